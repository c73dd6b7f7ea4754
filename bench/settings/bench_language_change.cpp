// A language change on the settings screen, offscreen at 1024x768: from
// English to Japanese and to Hebrew beside English to English, each the work
// that follows a person's choice in the language list (the texts looked up,
// the direction and faces set, the screen laid out and painted once). The
// three alternate round by round, so the ratios hold while the machine's
// speed drifts; every round starts from English, reached untimed.

#include "bench/BenchSupport.h"
#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "enrolment/InterfaceLanguages.h"
#include "enrolment/widgets/EnrolmentScreens.h"
#include "home/widgets/HomeScreens.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "settings/widgets/QTXSettingView.h"
#include "settings/widgets/SettingsScreens.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/Session.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/NorvanHolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
constexpr int ROUNDS = 21;

int indexOf(QLatin1StringView locale)
{
    const QList<InterfaceLanguage> &languages = interfaceLanguages();
    for (qsizetype i = 0; i < languages.size(); ++i) {
        if (languages.at(i).locale == locale)
            return int(i);
    }
    return -1;
}

// What the drop-down sends once a row is tapped, then everything that follows
// until the screen has been painted in the new language.
double change(QTXSettingView *settings, int row)
{
    return bench::timeMs([&] {
        MobileDropDownEvent chosen(QString(MobileDropDownEvent::ITEM_SELECTED), row);
        EventTarget::dispatchEvent(settings->languageList(), chosen);
        QCoreApplication::processEvents();
        settings->window()->grab();
    });
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir storage;
    qputenv("QTX_STORAGE_DIR", storage.path().toUtf8());
    NorvanHolder::resetForTesting();

    DatabaseResponder responder;
    Database db(storage.path());
    Session session(db);
    ZorvikMobileApp app(&db, &responder);
    NorvanHolder::follow(db);
    PlaceholderScreens::registerScreens(app);
    const ScreenServices services{.database = db, .session = session};
    EnrolmentScreens::registerScreens(app, services);
    HomeScreens::registerScreens(app, services);
    SettingsScreens::registerScreens(app, services);
    app.resize(1024, 768);
    app.start(storage.path());
    app.show();
    if (!QTest::qWaitFor([&] { return app.navigator() && app.isFirstScreenChosen(); }, 60000)) {
        std::fprintf(stderr, "bench: the first screen did not show\n");
        return 1;
    }
    db.initializeUsers(u"auditor"_s, {}, u"https://sync.invalid"_s, u"en_US"_s, u"ACT-1"_s, u"TWOWEEKS"_s);
    if (!db.waitForWrites())
        return 1;
    app.navigator()->setTransitionDuration(0);
    app.navigator()->pushView(QString(ScreenNames::SETTING_VIEW));
    if (!QTest::qWaitFor(
            [&] { return qobject_cast<QTXSettingView *>(app.navigator()->activeView()); }, 10000))
        return 1;
    auto *settings = qobject_cast<QTXSettingView *>(app.navigator()->activeView());
    QTest::qWait(200);

    const int english = indexOf("en_US"_L1);
    const int japanese = indexOf("ja_JP"_L1);
    const int hebrew = indexOf("he_IL"_L1);
    // One untimed pass through each language, so every face is loaded before the first figure.
    for (const int row : {japanese, hebrew, english})
        change(settings, row);

    std::vector<double> same, toJapanese, toHebrew;
    for (int i = 0; i < ROUNDS; ++i) {
        same.push_back(change(settings, english));
        toJapanese.push_back(change(settings, japanese));
        change(settings, english);
        toHebrew.push_back(change(settings, hebrew));
        change(settings, english);
    }
    if (ResourceManager::instance().localeChain() != QStringList{u"en_US"_s}) {
        std::fprintf(stderr, "bench: the language list did not switch the locale\n");
        return 1;
    }
    const double base = bench::median(same);
    std::printf("language change on the settings screen, offscreen, 1024x768, %d rounds (median)\n", ROUNDS);
    std::printf("  en_US to en_US  %7.2f ms\n", base);
    std::printf(
        "  en_US to ja_JP  %7.2f ms  %5.2fx\n", bench::median(toJapanese), bench::median(toJapanese) / base);
    std::printf(
        "  en_US to he_IL  %7.2f ms  %5.2fx\n", bench::median(toHebrew), bench::median(toHebrew) / base);
    return 0;
}
