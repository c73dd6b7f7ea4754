#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace qtx {

class ResumableDownloaderClient;

// The Unicode report font's download into the storage directory. The bytes go
// to a partial file beside the target and are renamed into place only once
// whole, so a file under the font's name is always a complete one. It lives
// as long as the application: a window that started a download may close,
// the download goes on, and the next window finds the font installed.
//
// Passes the downloader's DownloadEvents on, dispatched on this object
// (EventTarget); "DownloadComplete" comes after the rename.
class ReportFontDownload : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SOURCE_PATH{"/zorvikdld/arunicode.ttf"};
    static constexpr QLatin1StringView TARGET_FILE{"fonts/arunicode.ttf"};
    static constexpr QLatin1StringView PARTIAL_FILE{"fonts/arunicode.ttf.part"};
    // The download host's address (scheme, host and port) in the settings.
    static constexpr QLatin1StringView SETTING_DOWNLOAD_HOST{"download/host"};

    // `downloader` becomes this object's child.
    ReportFontDownload(
        const QUrl &downloadHost, ResumableDownloaderClient *downloader, QObject *parent = nullptr);

    [[nodiscard]] static QString targetPath();
    [[nodiscard]] bool isInstalled() const;
    [[nodiscard]] bool isDownloading() const;

    // Fetches the whole file afresh; refused (false) while one runs.
    bool start();

private:
    void finish();

    QUrl m_source;
    ResumableDownloaderClient *m_downloader;
    bool m_running = false;
};

} // namespace qtx
