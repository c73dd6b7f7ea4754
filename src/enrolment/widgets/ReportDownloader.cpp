/*
 * Offers two buttons, one opening an installer window and one going straight to the home screen.
 * The window is made by a factory shared by all instances, which must be set before a view creates
 * its children, because the install button's state is decided there. After an install click the
 * window receives the home screen's name and the navigator, so moving on is left to it.
 */
#include "enrolment/widgets/ReportDownloader.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Held inside a function so that it exists from the first call, whatever the order in which other
// statics are set up. It is empty until a factory is set.
ReportDownloader::InstallWindowFactory &installWindowFactory()
{
    static ReportDownloader::InstallWindowFactory s_factory;
    return s_factory;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

void ReportDownloader::setInstallWindowFactory(InstallWindowFactory factory)
{
    installWindowFactory() = std::move(factory);
}

ReportDownloader::ReportDownloader(QWidget *parent)
    : QTXMobileView(parent)
{
    setObjectName(u"ReportDownloader"_s);
}

ReportDownloader::~ReportDownloader() = default;

void ReportDownloader::createChildren()
{
    setTitle(text(u"ReportInstallTitle"_s));
    const double scale = scaleFactor();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        qRound(20 * scale), qRound(40 * scale), qRound(20 * scale), qRound(20 * scale));
    layout->setSpacing(qRound(20 * scale));
    m_install = new QPushButton(text(u"ReportInstallButton"_s), this);
    m_install->setObjectName(u"installButton"_s);
    m_install->setEnabled(static_cast<bool>(installWindowFactory()));
    m_skip = new QPushButton(text(u"ReportInstallSkip"_s), this);
    m_skip->setObjectName(u"skipButton"_s);
    for (QPushButton *button : {m_install, m_skip}) {
        StyleRegistry::instance().applyTextStyle(button, u"text14Normal"_s);
        button->setMinimumHeight(qRound(44 * scale));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    connect(m_install, &QPushButton::clicked, this, &ReportDownloader::onInstallClick);
    connect(m_skip, &QPushButton::clicked, this, &ReportDownloader::onSkipClick);
}

void ReportDownloader::commitProperties()
{
    QTXMobileView::commitProperties();
    // The title only, as on a plain screen.
    setNavigationContent({});
    setActionContent({});
}

void ReportDownloader::onInstallClick()
{
    const InstallWindowFactory &factory = installWindowFactory();
    // This method is public and the factory can be replaced by an empty one later, so the button's
    // state is not enough. Calling an empty std::function would throw.
    if (!factory)
        return;
    // A repeated click replaces the window. The pointer turns null if the window was destroyed in
    // the meantime, so it is not deleted twice.
    if (m_window)
        m_window->deleteLater();
    m_window = factory(this, QString(ScreenNames::HOME_VIEW), navigator());
}

void ReportDownloader::onSkipClick()
{
    if (navigator())
        navigator()->pushView(QString(ScreenNames::HOME_VIEW));
}

} // namespace qtx

#include "moc_ReportDownloader.cpp"
