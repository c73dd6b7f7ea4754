#pragma once

#include "shell/widgets/ToolWindow.h"

#include <QPointer>

class QLabel;

namespace qtx {

class QTXActionButton;
class QtxProgressBar;
class ReportFontDownload;

// Downloads the Unicode report font and says whether it is installed: a
// download button, then the downloading message with the progress, then the
// installed line. A failed download offers the button again. The download
// belongs to the application, not to the window: closing the window lets it
// finish, and a window opened meanwhile follows it.
class CustomReportFontDownloadWindow : public ToolWindow
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_BASE{"base"};
    static constexpr QLatin1StringView STATE_DOWNLOAD{"download"};
    static constexpr QLatin1StringView STATE_INSTALLED{"installed"};

    explicit CustomReportFontDownloadWindow(ReportFontDownload &download, QWidget *parent = nullptr);

    // Called once by the opener before showing: an installed font shows as such.
    void init();

    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] const QString &downloadMessage() const { return m_downloadMessage; }
    void setDownloadMessage(const QString &message);

    [[nodiscard]] QTXActionButton *downloadButton() const { return m_button; }
    [[nodiscard]] QLabel *messageLabel() const { return m_message; }
    [[nodiscard]] QtxProgressBar *progressBar() const { return m_progress; }
    [[nodiscard]] QLabel *installedLabel() const { return m_installed; }

private:
    void setCurrentState(const QString &state);
    void startDownload();
    void follow();
    void stopFollowing();

    QPointer<ReportFontDownload> m_download;
    QString m_state;
    QString m_downloadMessage;
    QTXActionButton *m_button = nullptr;
    QWidget *m_downloadPanel = nullptr;
    QLabel *m_message = nullptr;
    QtxProgressBar *m_progress = nullptr;
    QLabel *m_installed = nullptr;
};

} // namespace qtx
