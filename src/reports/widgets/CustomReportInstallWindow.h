#pragma once

#include "shell/widgets/ToolWindow.h"
#include "sync/ResumableDownloaderClient.h"

#include <QPointer>
#include <QSize>
#include <QUrl>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QNetworkAccessManager;

namespace qtx {

class DigestCheck;
class FileChooser;
class QTXActionButton;
class QtxProgressBar;
class QtxViewNavigator;
class ReportAttainmentClientV3;
class ReportDownloadClient;

// Installs the external report generator of desktop builds: downloads
// "ZorvikReportGen.jar", checks it against its pinned digest and places it
// in the storage directory; then, outside the Mac, downloads the runtime
// archive "jre.zip", checks it and unpacks it there; on a Mac it asks for the
// folder of a Java runtime already on the machine instead and records it in
// "jre_mac.txt". With the generator installed, it offers to download the
// generator again. Nothing that fails its digest is installed.
//
// Cancel (or Escape) stops the download or the unpacking in progress: its
// temporary and staging files go and the window closes. The window removes
// itself when closed; its downloads' temporary folder goes with it.
class CustomReportInstallWindow : public ToolWindow
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_OVERRIDE{"override"};
    static constexpr QLatin1StringView STATE_BASE{"base"};
    static constexpr QLatin1StringView STATE_DOWNLOAD{"download"};
    static constexpr QLatin1StringView STATE_INSTALL{"install"};
    static constexpr QLatin1StringView STATE_ERROR{"error"};
    static constexpr QLatin1StringView STATE_COMPLETE{"complete"};
    static constexpr QLatin1StringView STATE_MAC{"mac"};
    static constexpr QLatin1StringView SOURCE_FOLDER{"/zorvikdld/"};
    static constexpr QLatin1StringView MAC_FOLDER_FILE{"jre_mac.txt"};
    static constexpr QSize WINDOW_SIZE{400, 300};

    struct Options {
        // The download host (scheme, host and port); its "zorvikdld" folder holds both files.
        QUrl downloadHost;
        QNetworkAccessManager *network = nullptr;
        // The operating system's description: "mac" in it takes the Mac's way.
        QString operatingSystem;
        // The pinned SHA-256 digests of the two files.
        QString generatorSha256;
        QString runtimeSha256;
        // The folder dialog; the system's when unset.
        FileChooser *fileChooser = nullptr;
        ResumableDownloaderClient::Intervals intervals = {.stallTimeout = 60000, .idleTimeout = 60000};
        // The unpacking's pace: bytes per increment and the pause between two.
        qint64 bufferSize = 262144;
        int pauseMs = 100;

        // The settings' host and digests, the running system and the application's network.
        [[nodiscard]] static Options platform();
    };

    explicit CustomReportInstallWindow(Options options, QWidget *parent = nullptr);
    ~CustomReportInstallWindow() override;

    // Pushes `screen` on `navigator` when the window is closed after a completed installation.
    void registerCompleteNavigate(const QString &screen, QtxViewNavigator *navigator);

    // Whether the generator and a runtime are installed for the window's system.
    [[nodiscard]] bool useOverride() const;

    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] const QString &statusText() const { return m_statusText; }
    [[nodiscard]] QLabel *introLabel() const { return m_intro; }
    [[nodiscard]] QLabel *statusLabel() const { return m_status; }
    [[nodiscard]] QLabel *messageLabel() const { return m_message; }
    [[nodiscard]] QTXActionButton *mainButton() const { return m_main; }
    [[nodiscard]] QTXActionButton *secondButton() const { return m_second; }
    [[nodiscard]] QtxProgressBar *downloadBar() const { return m_downloadBar; }
    [[nodiscard]] QtxProgressBar *entryBar() const { return m_entryBar; }
    [[nodiscard]] QtxProgressBar *overallBar() const { return m_overallBar; }
    // Whether the download bar has been added to the panel.
    [[nodiscard]] bool hasDownloadBar() const { return m_downloadBarAdded; }

    // The design's 400 by 300, not multiplied by the density's scale.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] bool isMac() const;
    [[nodiscard]] QUrl sourceUrl(const QString &fileName) const;
    void setCurrentState(const QString &state);
    void setStatusText(const QString &text);
    void arrangeButtons();
    void onMain();
    void onSecond();
    void startGenerator(bool reinstall);
    void onGeneratorDownloaded(const QString &file, bool reinstall);
    void placeGenerator(const QString &file, bool reinstall);
    void startRuntime();
    void onRuntimeDownloaded(const QString &file);
    void unpack(const QString &archive);
    void chooseMacFolder();
    void onMacFolder(const QString &folder);
    void fail(const QString &why);
    void cancel();
    void closeWindow();

    Options m_options;
    QString m_state;
    QString m_statusText;
    QString m_completeView;
    QPointer<QtxViewNavigator> m_navigator;

    QLabel *m_intro = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_entryCaption = nullptr;
    QtxProgressBar *m_downloadBar = nullptr;
    QtxProgressBar *m_entryBar = nullptr;
    QtxProgressBar *m_overallBar = nullptr;
    QWidget *m_installPanel = nullptr;
    QScrollArea *m_scroller = nullptr;
    QBoxLayout *m_buttons = nullptr;
    QTXActionButton *m_main = nullptr;
    QTXActionButton *m_second = nullptr;
    bool m_downloadBarAdded = false;

    ReportDownloadClient *m_generatorClient = nullptr;
    ReportDownloadClient *m_runtimeClient = nullptr;
    ReportAttainmentClientV3 *m_unpacker = nullptr;
    DigestCheck *m_digest = nullptr;
};

} // namespace qtx
