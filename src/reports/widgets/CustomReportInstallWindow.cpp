/*
 * Drives a window that downloads, checks and installs a report generator and a Java runtime, with
 * one state name deciding what is shown and what the two buttons do. The generator is fetched,
 * checked against its digest and placed in the storage directory; a reinstall ends there, a Mac
 * goes on to the choice of a Java folder, and other systems fetch, check and unpack the runtime.
 * The steps are asynchronous, and each starts from the result of the one before. A failure is
 * logged and leads to the error state, while cancelling stops the work under way and closes the
 * window.
 */
#include "reports/widgets/CustomReportInstallWindow.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "controls/widgets/QtxProgressBar.h"
#include "platform/core/AppSettings.h"
#include "platform/core/RuntimeInfo.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/net/NetworkAccess.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/StyleRegistry.h"
#include "reports/ReportUtil.h"
#include "reports/install/DigestCheck.h"
#include "reports/install/ReportAttainmentClientV3.h"
#include "reports/install/ReportAttainmentEvent.h"
#include "reports/install/ReportDownloadClient.h"
#include "reports/install/ReportDownloadClientEvent.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const Logger &log()
{
    // Built at first use, so it does not depend on the order in which static objects are
    // initialised.
    static const Logger logger(u"org.qtx.reports.CustomReportInstallWindow"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

QLabel *wrappedLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text shows markup characters in a message as they are instead of interpreting them.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

CustomReportInstallWindow::Options CustomReportInstallWindow::Options::platform()
{
    // Fields not assigned here, such as the buffer size, the pause and the file chooser, keep the
    // values Options starts with.
    Options options;
    options.downloadHost = QUrl(AppSettings::text(u"download/host"_s));
    options.network = NetworkAccess::manager();
    options.operatingSystem = RuntimeInfo::deviceOS();
    // The digests are taken as configured; startGenerator stops before any download if one it
    // needs is unusable.
    options.generatorSha256 = AppSettings::text(QString(DigestCheck::SETTING_GENERATOR));
    options.runtimeSha256 = AppSettings::text(QString(DigestCheck::SETTING_RUNTIME));
    return options;
}

// All labels, bars and buttons are created before the first state is set, because setCurrentState
// touches them without checking for null.
CustomReportInstallWindow::CustomReportInstallWindow(Options options, QWidget *parent)
    : ToolWindow(text(u"ReportInstallWindowTitle"_s), parent)
    , m_options(std::move(options))
{
    setObjectName(u"CustomReportInstallWindow"_s);
    // The design's own size, whatever the density; a screen too small for it shrinks it.
    setMaximumSize(WINDOW_SIZE);
    // Every state names its own way out; the strip's icon would skip the Close of "complete".
    closeButton()->hide();

    // The texts scroll when the density's fonts need more room than the window has.
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(u"installScroller"_s);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setWidgetResizable(true);
    // The thin bar of the application's lists, not the desktop's.
    m_scroller->setVerticalScrollBar(
        new QTXVerticalScrollBarSkin(StyleRegistry::instance().densityClass(), m_scroller));
    auto *content = new QWidget;
    content->setObjectName(u"installContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(body()->spacing());
    m_scroller->setWidget(content);
    m_scroller->viewport()->setAutoFillBackground(false);
    // setWidget switches the content's background fill on, so it has to be switched off after that
    // call for the window's own background to show through.
    content->setAutoFillBackground(false);
    // The stretch gives the scroller the spare height; the buttons are added to the body after it,
    // so they stay in view while the texts scroll.
    body()->addWidget(m_scroller, 1);

    m_intro = wrappedLabel(u"intro"_s, content);
    column->addWidget(m_intro);
    m_status = wrappedLabel(u"status"_s, content);
    column->addWidget(m_status);
    m_downloadBar = new QtxProgressBar(content);
    m_downloadBar->setObjectName(u"downloadBar"_s);
    // Stays hidden until startRuntime; the generator's download does not use this bar.
    m_downloadBar->hide();
    column->addWidget(m_downloadBar);

    m_installPanel = new QWidget(content);
    auto *installColumn = new QVBoxLayout(m_installPanel);
    installColumn->setContentsMargins(0, 0, 0, 0);
    m_entryBar = new QtxProgressBar(m_installPanel);
    m_entryBar->setObjectName(u"entryBar"_s);
    installColumn->addWidget(m_entryBar);
    m_entryCaption = wrappedLabel(u"entryCaption"_s, m_installPanel);
    m_entryCaption->setText(text(u"ReportInstallEntryCaption"_s));
    installColumn->addWidget(m_entryCaption);
    m_overallBar = new QtxProgressBar(m_installPanel);
    m_overallBar->setObjectName(u"overallBar"_s);
    installColumn->addWidget(m_overallBar);
    column->addWidget(m_installPanel);

    m_message = wrappedLabel(u"message"_s, content);
    column->addWidget(m_message);
    // Takes the height left over, so the texts stay together at the top.
    column->addStretch(1);

    // A plain QBoxLayout, because arrangeButtons switches its direction between a row and a
    // column.
    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttons->setSpacing(body()->spacing());
    m_main = new QTXActionButton(this);
    m_main->setObjectName(u"mainButton"_s);
    m_main->setMinimumHeight(40);
    m_second = new QTXActionButton(this);
    m_second->setObjectName(u"secondButton"_s);
    m_second->setMinimumHeight(40);
    m_buttons->addWidget(m_main, 1);
    m_buttons->addWidget(m_second, 1);
    body()->addLayout(m_buttons);
    connect(m_main, &QAbstractButton::clicked, this, &CustomReportInstallWindow::onMain);
    connect(m_second, &QAbstractButton::clicked, this, &CustomReportInstallWindow::onSecond);

    // Decided before the window is first drawn.
    setCurrentState(QString(useOverride() ? STATE_OVERRIDE : STATE_BASE));
}

CustomReportInstallWindow::~CustomReportInstallWindow() = default;

void CustomReportInstallWindow::registerCompleteNavigate(const QString &screen, QtxViewNavigator *navigator)
{
    // Used by onSecond when the window is closed from the complete state; without a screen or a
    // navigator the window just closes.
    m_completeView = screen;
    m_navigator = navigator;
}

bool CustomReportInstallWindow::useOverride() const
{
    // An existing installation opens the window in the override state, where the main button
    // fetches the generator alone and leaves the runtime as it is.
    return ReportUtil::isReportingInstalledOn(m_options.operatingSystem);
}

bool CustomReportInstallWindow::isMac() const
{
    // Answers for the system named in the options, which platform() fills in from the running
    // device.
    return ReportUtil::isMac(m_options.operatingSystem);
}

QUrl CustomReportInstallWindow::sourceUrl(const QString &fileName) const
{
    QUrl url = m_options.downloadHost;
    // setPath replaces a path already present in the host setting and keeps the scheme, host and
    // port.
    url.setPath(QString(SOURCE_FOLDER) + fileName);
    return url;
}

// Derives the visible parts and the captions from the state name, so a new state has to be
// considered in each condition below. The status line's text is not set here: callers that enter a
// working state follow with setStatusText.
void CustomReportInstallWindow::setCurrentState(const QString &state)
{
    m_state = state;
    const bool working = state == STATE_DOWNLOAD || state == STATE_INSTALL;
    const bool ended = state == STATE_ERROR || state == STATE_COMPLETE;
    // Leaves the introduction visible in the base, override, download and install states.
    m_intro->setVisible(!ended && state != STATE_MAC);
    m_intro->setText(
        text(state == STATE_OVERRIDE ? u"ReportInstallIntroInstalled"_s : u"ReportInstallIntro"_s));
    m_status->setVisible(working);
    m_installPanel->setVisible(state == STATE_INSTALL);
    // Once startRuntime has set the flag, the bar also stays in the states that follow, showing
    // its last progress.
    m_downloadBar->setVisible(m_downloadBarAdded);
    m_message->setVisible(ended || state == STATE_MAC);
    if (state == STATE_ERROR)
        m_message->setText(text(u"ReportInstallErrorText"_s));
    else if (state == STATE_COMPLETE)
        m_message->setText(text(u"ReportInstallCompleteText"_s));
    else if (state == STATE_MAC)
        m_message->setText(text(u"ReportInstallMacInstruction"_s));

    QString mainLabel;
    // Close is the default caption; it stays for the override, Mac, error and complete states.
    QString secondLabel = text(u"ReportInstallCloseButton"_s);
    if (state == STATE_OVERRIDE)
        mainLabel = text(u"ReportInstallReinstallButton"_s);
    else if (state == STATE_BASE) {
        mainLabel = text(u"ReportInstallDownloadButton"_s);
        secondLabel = text(u"ReportInstallNotNowButton"_s);
    } else if (state == STATE_MAC)
        mainLabel = text(u"ReportInstallChooseFolderButton"_s);
    else if (working)
        secondLabel = text(u"ReportInstallCancelButton"_s);
    // An empty caption stands for "no main button", which is the case while working and in both
    // end states.
    m_main->setVisible(!mainLabel.isEmpty());
    m_main->setLabel(mainLabel);
    m_second->setLabel(secondLabel);
    // Comes after the captions and the visibility, since both decide whether the buttons fit side
    // by side.
    arrangeButtons();
    // The button the person most likely wants holds the keyboard.
    (m_main->isVisible() ? m_main : m_second)->setFocus(Qt::OtherFocusReason);
    // Announced last, so a listener finds the widgets already matching the new state.
    EventTarget::announceChange(this, u"currentState"_s);
}

QSize CustomReportInstallWindow::sizeHint() const
{
    return WINDOW_SIZE;
}

void CustomReportInstallWindow::resizeEvent(QResizeEvent *event)
{
    ToolWindow::resizeEvent(event);
    // The available width decides the direction of the buttons, so it is worked out again at each
    // new size.
    arrangeButtons();
}

void CustomReportInstallWindow::arrangeButtons()
{
    // Side by side while both captions fit; one above the other otherwise.
    const QMargins margins = body()->contentsMargins();
    const int room = width() - margins.left() - margins.right() - m_buttons->spacing();
    // isVisibleTo also counts a button whose window is not shown yet, as during construction;
    // isVisible would be false for it.
    const bool both = m_main->isVisibleTo(this);
    // With a room of 300 and hints of 180 and 140, the sum of 320 is too wide and the buttons are
    // stacked; with 160 and 140 they stay in a row. A button on its own stays in a row whatever
    // its width.
    const int wanted = (both ? m_main->sizeHint().width() : 0) + m_second->sizeHint().width();
    m_buttons->setDirection(both && wanted > room ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void CustomReportInstallWindow::setStatusText(const QString &statusText)
{
    m_statusText = statusText;
    m_status->setText(statusText);
}

void CustomReportInstallWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Repeats from a held key are ignored, so one long press cannot go on to click the button
        // of the next state. Where the main button is hidden, Enter clicks the second one, which
        // is Cancel during a download.
        if (!event->isAutoRepeat())
            (m_main->isVisible() ? m_main : m_second)->click();
        break;
    // Escape does what the second button does: it cancels while work is running and closes the
    // window otherwise.
    case Qt::Key_Escape:
        if (!event->isAutoRepeat())
            m_second->click();
        break;
    default:
        // Returns before the accept below, so the base class decides whether other keys travel on
        // to the parent.
        ToolWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CustomReportInstallWindow::onMain()
{
    // States not named here hide the main button, so a click in them has nothing to do.
    if (m_state == STATE_BASE)
        startGenerator(false);
    else if (m_state == STATE_OVERRIDE)
        startGenerator(true);
    else if (m_state == STATE_MAC)
        chooseMacFolder();
}

void CustomReportInstallWindow::onSecond()
{
    // cancel closes the window itself, hence the return before the code for the idle states.
    if (m_state == STATE_DOWNLOAD || m_state == STATE_INSTALL) {
        cancel();
        return;
    }
    // The follow-up screen opens only from the complete state; after an error or a refusal the
    // window closes without navigating.
    if (m_state == STATE_COMPLETE && m_navigator && !m_completeView.isEmpty())
        m_navigator->pushView(m_completeView);
    closeWindow();
}

void CustomReportInstallWindow::startGenerator(bool reinstall)
{
    setCurrentState(QString(STATE_DOWNLOAD));
    setStatusText(reinstall ? text(u"ReportInstallStatusTextLabelReinstallDownload"_s)
                            : text(u"ReportInstallDownloadStatus"_s));
    // A file that cannot be checked is never fetched.
    const bool runtimeFetched = !reinstall && !isMac();
    // Both digests are examined before the first download, so a first install does not place the
    // generator and then find that the runtime cannot be checked. A reinstall or a Mac fetches the
    // generator alone, and a missing runtime digest does not stop it.
    if (DigestCheck::normalised(m_options.generatorSha256).isEmpty()
        || (runtimeFetched && DigestCheck::normalised(m_options.runtimeSha256).isEmpty())) {
        fail(u"no SHA-256 digest is pinned for the files to download (settings %1, %2)"_s.arg(
            QString(DigestCheck::SETTING_GENERATOR), QString(DigestCheck::SETTING_RUNTIME)));
        return;
    }
    // The window is the client's parent and so deletes it at the latest with itself; the pointer
    // is kept for cancel.
    m_generatorClient = new ReportDownloadClient(m_options.network, m_options.intervals, this);
    m_generatorClient->downloadFileName = QString(ReportDownloadClient::GENERATOR_FILE);
    // The listeners are attached before the download starts, so even an event sent from within
    // that call is heard. The reinstall flag travels in the callback because the download state is
    // the same for both ways in.
    EventTarget::listen<ReportDownloadClientEvent>(m_generatorClient,
        QString(ReportDownloadClientEvent::COMPLETE), this,
        [this, reinstall](
            ReportDownloadClientEvent &event) { onGeneratorDownloaded(event.reportFile, reinstall); });
    EventTarget::listen<ReportDownloadClientEvent>(m_generatorClient,
        QString(ReportDownloadClientEvent::ERROR), this,
        [this](ReportDownloadClientEvent &) { fail(u"the report generator's download failed"_s); });
    m_generatorClient->downloadGen(sourceUrl(QString(ReportDownloadClient::GENERATOR_FILE)));
}

void CustomReportInstallWindow::onGeneratorDownloaded(const QString &file, bool reinstall)
{
    m_digest = new DigestCheck(this);
    connect(
        m_digest, &DigestCheck::finished, this, [this, file, reinstall](bool matches, const QString &why) {
            // The check is still emitting its signal here, so it must not be deleted on the spot.
            // Clearing the pointer keeps cancel from deleting it a second time and frees the
            // member for the runtime's check.
            m_digest->deleteLater();
            m_digest = nullptr;
            if (!matches) {
                // A refused file is removed before the failure is shown, and nothing is copied to
                // the storage directory.
                QFile::remove(file);
                fail(u"the downloaded report generator is refused: "_s + why);
                return;
            }
            placeGenerator(file, reinstall);
        });
    // Started after the connection is made, so the result cannot arrive unheard.
    m_digest->start(file, m_options.generatorSha256);
}

void CustomReportInstallWindow::placeGenerator(const QString &file, bool reinstall)
{
    QString why;
    // The order matters: the copy needs the directory, and it is not tried if the directory cannot
    // be made. Either call can leave its reason in the same string.
    if (!StoragePaths::ensureStorageDirectory(&why)
        || !WholeFile::copy(
            file, StoragePaths::filePath(QString(ReportDownloadClient::GENERATOR_FILE)), &why)) {
        fail(u"the report generator cannot be placed: "_s + why);
        return;
    }
    // Reached only after a successful copy, so a failed one leaves the download where it was.
    QFile::remove(file);
    log().info(u"The report generator is placed in the storage directory"_s);
    // Reinstall is tested first, so a reinstall on a Mac completes without asking for the Java
    // folder again.
    if (reinstall)
        setCurrentState(QString(STATE_COMPLETE));
    else if (isMac())
        setCurrentState(QString(STATE_MAC));
    else
        startRuntime();
}

void CustomReportInstallWindow::startRuntime()
{
    // The state remains "download" from the generator's step, so setCurrentState does not run here
    // and the bar has to be shown by hand. The flag keeps it visible when the state changes later.
    m_downloadBarAdded = true;
    m_downloadBar->setProgress(0, 1);
    m_downloadBar->show();
    setStatusText(text(u"ReportInstallStatusTextLabelJREDownload"_s));
    m_runtimeClient = new ReportDownloadClient(m_options.network, m_options.intervals, this);
    m_runtimeClient->downloadFileName = QString(ReportDownloadClient::RUNTIME_FILE);
    connect(
        m_runtimeClient, &ReportDownloadClient::progressChanged, this, [this](qint64 written, qint64 total) {
            // A total of 0 or -1 is raised to 1, so the bar is not given a maximum below 1.
            m_downloadBar->setProgress(double(written), double(qMax<qint64>(total, 1)));
        });
    EventTarget::listen<ReportDownloadClientEvent>(m_runtimeClient,
        QString(ReportDownloadClientEvent::COMPLETE), this,
        [this](ReportDownloadClientEvent &event) { onRuntimeDownloaded(event.reportFile); });
    EventTarget::listen<ReportDownloadClientEvent>(m_runtimeClient, QString(ReportDownloadClientEvent::ERROR),
        this, [this](ReportDownloadClientEvent &) { fail(u"the Java runtime's download failed"_s); });
    m_runtimeClient->downloadJRE(sourceUrl(QString(ReportDownloadClient::RUNTIME_FILE)));
}

void CustomReportInstallWindow::onRuntimeDownloaded(const QString &file)
{
    // The member is free again: the generator's check cleared it before this download began.
    m_digest = new DigestCheck(this);
    connect(m_digest, &DigestCheck::finished, this, [this, file](bool matches, const QString &why) {
        m_digest->deleteLater();
        m_digest = nullptr;
        if (!matches) {
            // The refused archive is deleted and never reaches the unpacker.
            QFile::remove(file);
            fail(u"the downloaded Java runtime is refused: "_s + why);
            return;
        }
        unpack(file);
    });
    m_digest->start(file, m_options.runtimeSha256);
}

void CustomReportInstallWindow::unpack(const QString &archive)
{
    // Entering the state first reveals the panel with the two bars before the unpacker reports any
    // progress.
    setCurrentState(QString(STATE_INSTALL));
    setStatusText(text(u"ReportInstallStatusTextLabelInstall"_s));
    ReportAttainmentClientV3::Options unpacking;
    unpacking.bufferSize = m_options.bufferSize;
    unpacking.pauseMs = m_options.pauseMs;
    m_unpacker = new ReportAttainmentClientV3(unpacking, this);
    // Both bars start from zero; afterwards one follows the unpacker's progressChanged and the
    // other its totalProgressChanged.
    m_entryBar->setProgress(0, 100);
    m_overallBar->setProgress(0, 1);
    connect(m_unpacker, &ReportAttainmentClientV3::progressChanged, this,
        [this](qint64 value, qint64 maximum) { m_entryBar->setProgress(double(value), double(maximum)); });
    connect(m_unpacker, &ReportAttainmentClientV3::totalProgressChanged, this,
        [this](qint64 value, qint64 maximum) { m_overallBar->setProgress(double(value), double(maximum)); });
    EventTarget::listen<ReportAttainmentEvent>(
        m_unpacker, QString(ReportAttainmentEvent::COMPLETE), this, [this](ReportAttainmentEvent &) {
            log().info(u"The Java runtime is installed"_s);
            setCurrentState(QString(STATE_COMPLETE));
        });
    EventTarget::listen<ReportAttainmentEvent>(
        m_unpacker, QString(ReportAttainmentEvent::ERROR), this, [this](ReportAttainmentEvent &event) {
            fail(u"the Java runtime cannot be unpacked: "_s + event.message);
        });
    // Called once all connections and listeners are in place, so neither progress nor an early
    // error is missed.
    m_unpacker->extractZipBytes(archive);
}

void CustomReportInstallWindow::chooseMacFolder()
{
    // A chooser given in the options takes precedence over the system's.
    FileChooser &chooser = m_options.fileChooser ? *m_options.fileChooser : FileChooser::system();
    chooser.browseForFolder(text(u"ReportInstallMacJREBrowseFolderLabel"_s), this, this,
        [this](const std::optional<QString> &folder) {
            // The answer comes through a callback: no folder means that nothing was chosen, and a
            // folder is ignored if the window has left the Mac state in the meantime.
            if (folder && m_state == STATE_MAC)
                onMacFolder(*folder);
        });
}

void CustomReportInstallWindow::onMacFolder(const QString &folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    QString why;
    // Recorded before the folder is examined: a wrong folder stays recorded until a right one is chosen.
    if (!StoragePaths::ensureStorageDirectory(&why)
        || !WholeFile::write(StoragePaths::filePath(QString(MAC_FOLDER_FILE)), native.toUtf8(), &why)) {
        fail(u"the Java folder cannot be recorded: "_s + why);
        return;
    }
    // Hidden entries are not asked for, while the System flag also lists special files and broken
    // links.
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // The name must match exactly: an entry "java" is accepted, "Java" is not. Whether it is a
    // file or a folder makes no difference.
    if (entries.contains(u"java"_s)) {
        m_message->clear();
        setCurrentState(QString(STATE_COMPLETE));
        return;
    }
    // The state stays as it is, so the main button can be used to choose again. Calling
    // setCurrentState here would put the general instruction back over this text.
    m_message->setText(text(u"ReportInstallMacJREIncorrectFolderLabel"_s));
}

void CustomReportInstallWindow::fail(const QString &why)
{
    // The reason goes to the log alone; the window shows one fixed error text for all failures.
    log().error(u"The report generator is not installed: {0}"_s, why);
    setCurrentState(QString(STATE_ERROR));
}

void CustomReportInstallWindow::cancel()
{
    log().info(u"The report generator's installation is cancelled in state {0}"_s, m_state);
    // Client pointers are not cleared when a step ends, so during the runtime's download the
    // finished generator client is cancelled as well.
    if (m_generatorClient)
        m_generatorClient->cancel();
    if (m_runtimeClient)
        m_runtimeClient->cancel();
    if (m_unpacker)
        m_unpacker->cancel();
    // Deleting the check also ends its connection, so a late result can no longer place or unpack
    // a file. With no check running the pointer is null and the delete does nothing.
    delete m_digest;
    m_digest = nullptr;
    closeWindow();
}

void CustomReportInstallWindow::closeWindow()
{
    finish();
}

} // namespace qtx

#include "moc_CustomReportInstallWindow.cpp"
