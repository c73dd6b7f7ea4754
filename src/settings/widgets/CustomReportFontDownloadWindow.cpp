/*
 * Presents a font download in a row where one of three parts is visible at a time: the button, the
 * progress panel or the installed line. init picks the part on opening, and startDownload moves on
 * from the button. Both attach to the running download through follow, whose listeners feed the
 * bar and end in the installed state or back at the button. The download object is held by a weak
 * pointer, and the window adds and removes only its own listeners on it.
 */
#include "settings/widgets/CustomReportFontDownloadWindow.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QtxProgressBar.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "settings/ReportFontDownload.h"
#include "sync/DownloadEvent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

CustomReportFontDownloadWindow::CustomReportFontDownloadWindow(ReportFontDownload &download, QWidget *parent)
    : ToolWindow(ResourceManager::instance().getString(u"FontWindowTitle"_s), parent)
    , m_download(&download)
{
    const ResourceManager &texts = ResourceManager::instance();
    setObjectName(u"CustomReportFontDownloadWindow"_s);
    auto *row = new QHBoxLayout;
    row->setSpacing(qRound(10 * scale()));
    body()->addLayout(row);

    m_button = new QTXActionButton(texts.getString(u"FontWindowDownload"_s), this);
    m_button->setObjectName(u"downloadButton"_s);
    m_button->setMinimumHeight(qRound(42 * scale()));
    row->addWidget(m_button, 1);

    // One panel for the downloading state, so the state's parts come and go together.
    m_downloadPanel = new QWidget(this);
    auto *progressColumn = new QVBoxLayout(m_downloadPanel);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    m_message = new QLabel(m_downloadPanel);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(u"downloadMessage"_s);
    m_message->setWordWrap(true);
    progressColumn->addWidget(m_message);
    m_progress = new QtxProgressBar(m_downloadPanel);
    m_progress->setObjectName(u"progress"_s);
    progressColumn->addWidget(m_progress);
    row->addWidget(m_downloadPanel, 1);

    m_installed = new QLabel(texts.getString(u"FontWindowInstalled"_s), this);
    m_installed->setObjectName(u"installedLabel"_s);
    m_installed->setWordWrap(true);
    row->addWidget(m_installed, 1);

    connect(m_button, &QAbstractButton::clicked, this, &CustomReportFontDownloadWindow::startDownload);
    // Comes last because setCurrentState touches the button, the panel and the installed label.
    // Hidden widgets take no room in the row, so the visible one gets its full width.
    setCurrentState(QString(STATE_BASE));
}

void CustomReportFontDownloadWindow::init()
{
    // The pointer clears itself if the download object is destroyed first; the window then stays
    // in its base state and a click does nothing.
    if (!m_download)
        return;
    if (m_download->isInstalled()) {
        setCurrentState(QString(STATE_INSTALLED));
    } else if (m_download->isDownloading()) {
        // A download started from an earlier window still runs: follow it.
        setDownloadMessage(ResourceManager::instance().getString(
            u"SettingsPageSpellCheckDataTableDownloadingMessageRules"_s));
        setCurrentState(QString(STATE_DOWNLOAD));
        follow();
    }
}

void CustomReportFontDownloadWindow::setDownloadMessage(const QString &message)
{
    // An unchanged message is neither set nor announced. A new one is stored before the
    // announcement, so a listener that reads downloadMessage() gets the new text.
    if (m_downloadMessage == message)
        return;
    m_downloadMessage = message;
    m_message->setText(message);
    EventTarget::announceChange(this, u"downloadMessage"_s);
}

void CustomReportFontDownloadWindow::setCurrentState(const QString &state)
{
    m_state = state;
    m_button->setVisible(state == STATE_BASE);
    m_downloadPanel->setVisible(state == STATE_DOWNLOAD);
    m_installed->setVisible(state == STATE_INSTALLED);
    updateGeometry();
}

void CustomReportFontDownloadWindow::startDownload()
{
    // Outside the base state a click is dropped, since going on would call follow() again on top
    // of the listeners already there.
    if (!m_download || m_state != STATE_BASE)
        return;
    setDownloadMessage(
        ResourceManager::instance().getString(u"SettingsPageSpellCheckDataTableDownloadingMessageRules"_s));
    // Empties the bar, which may still show where a failed attempt stopped.
    m_progress->setProgress(0, 1);
    setCurrentState(QString(STATE_DOWNLOAD));
    // Listening begins before start(), with the state already at download, so an event raised
    // inside start() is neither missed nor overwritten.
    follow();
    // Refused only while a download runs, which this window then follows.
    m_download->start();
}

void CustomReportFontDownloadWindow::follow()
{
    EventTarget::listen<DownloadEvent>(m_download, QString(DownloadEvent::PROGRESS), this,
        [this](DownloadEvent &event) { m_progress->setProgress(event.progressLevel, event.progressMax); });
    EventTarget::listen<DownloadEvent>(
        m_download, QString(DownloadEvent::COMPLETE), this, [this](DownloadEvent &) {
            stopFollowing();
            setCurrentState(QString(STATE_INSTALLED));
        });
    EventTarget::listen<DownloadEvent>(
        m_download, QString(DownloadEvent::ERROR), this, [this](DownloadEvent &) {
            // The listeners go before the button returns, so the next try through follow() adds
            // one set and progress is not handled twice.
            stopFollowing();
            setCurrentState(QString(STATE_BASE));
        });
}

void CustomReportFontDownloadWindow::stopFollowing()
{
    // An event type added to follow() has to be listed here too, or its listener would stay behind
    // after the download ends.
    for (const QLatin1StringView type :
        {DownloadEvent::PROGRESS, DownloadEvent::COMPLETE, DownloadEvent::ERROR})
        EventTarget::removeEventListeners(m_download, QString(type), this);
}

} // namespace qtx

#include "moc_CustomReportFontDownloadWindow.cpp"
