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
// Only a whole font replaces the installed one: a file of the length the
// host announced, in TrueType or OpenType form, whose every table lies
// inside it, flushed to the disk before the rename. Anything else (a page of
// the host's, a cut body) is removed and reported as "DownloadError", and the
// earlier font stays.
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

    // True for the bytes of a whole TrueType or OpenType font (or collection)
    // of `announced` bytes (0: the host did not say); else false with why.
    [[nodiscard]] static bool isWholeFont(const QByteArray &bytes, qint64 announced, QString *why = nullptr);

private:
    void finish(qint64 announced);
    void fail();

    QUrl m_source;
    ResumableDownloaderClient *m_downloader;
    bool m_running = false;
};

} // namespace qtx
