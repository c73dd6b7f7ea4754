/*
 * Puts a deferred factory under each online screen's name, and fetches the real factories the
 * first time one is run or the network is to be watched. Both paths go through load(), which fills
 * m_screens and m_watch once and keeps its outcome for later calls. registerScreens has to come
 * first, because load() dereferences the application pointer set there.
 */
#include "app/OnlineModule.h"

#include "platform/core/BuildConfig.h"
#include "platform/log/Logger.h"
#include "shell/widgets/UnavailableView.h"
#include "shell/widgets/ZorvikMobileApp.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.app.OnlineModule"_s);
    return logger;
}
} // namespace

OnlineModule::OnlineModule(Database &database, EnrolmentScreens::Options options)
    : m_database(database)
    , m_options(std::move(options))
{
    // Every symbol is resolved as it loads, so a module that does not fit
    // this executable fails here, with its reason, not at a later call.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

void OnlineModule::registerScreens(ZorvikMobileApp &app)
{
    m_app = &app;
    // The lambda holds this object's address and its own copy of the name, so this object must
    // outlive any use of the registered factories.
    for (const QString &name : EnrolmentScreens::onlineScreenNames())
        app.registerView(name, [this, name] { return make(name); });
}

void OnlineModule::watchNetwork()
{
    if (load())
        m_watch();
}

bool OnlineModule::load()
{
    // A failed attempt counts too: later calls return false at once without trying the library
    // again.
    if (m_tried)
        return m_loaded;
    m_tried = true;
#if QTX_ONLINE_MODULE
    // The exact name, so the loader tries no other.
    m_library.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath(u"zorvik-online.so"_s));
    if (!m_library.load()) {
        log().error(u"The online screens cannot be loaded: {0}"_s, m_library.errorString());
        return false;
    }
    const auto screens = reinterpret_cast<ScreensEntry>(m_library.resolve(SCREENS_ENTRY));
    m_watch = reinterpret_cast<WatchEntry>(m_library.resolve(WATCH_ENTRY));
    if (!screens || !m_watch) {
        log().error(
            u"The online screens cannot be loaded: {0} lacks its entry points"_s, m_library.fileName());
        return false;
    }
#else
    const ScreensEntry screens = &qtx_online_screens;
    m_watch = &qtx_online_watch_network;
#endif
    screens(*m_app, m_database, m_options, m_screens);
    m_loaded = true;
    return true;
}

QTXMobileView *OnlineModule::make(const QString &name)
{
    // value() yields an empty factory for an unknown name, so that case and a failed load meet in
    // the one test below.
    const QtxViewNavigator::Factory factory = load() ? m_screens.value(name) : QtxViewNavigator::Factory();
    if (!factory) {
        if (m_loaded)
            log().error(u"The online screens have no screen {0}"_s, name);
        else
            log().error(u"{0} cannot be opened: the online screens are not loaded"_s, name);
        return new UnavailableView(name);
    }
    return factory();
}

} // namespace qtx
