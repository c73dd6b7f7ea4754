#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QuaZip;
class QuaZipFile;
class QTimer;

namespace qtx {

// Unpacks the runtime archive into the application storage directory, an
// entry at a time and each file in increments with a pause between, so the
// UI thread stays free to draw the bars. It ends with exactly one
// ReportAttainmentEvent, "ReportAttainmentComplete" or "ReportAttainmentError",
// dispatched on this object (an archive without entries completes within
// extractZipBytes, so listen first).
//
// The archive comes from a network: before anything is written every entry
// name is checked (each "/" part a plain file name, so no parent or absolute
// path and no drive), and symbolic links, encrypted entries, more than
// maxEntries entries and a declared size above the cap or the free space
// refuse it. Files are written into ".runtime-staging" and renamed into place
// at the end, the runtime's marker "jre/README.txt" last, so a failure,
// Cancel or a killed process never leaves the marker without the runtime. A
// file already present stays as it is.
class ReportAttainmentClientV3 : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STAGING_FOLDER{".runtime-staging"};
    static constexpr QLatin1StringView MARKER{"jre/README.txt"};

    struct Options {
        // Where the archive's paths lead; the storage directory when empty.
        QString storageDirectory;
        qint64 bufferSize = 262144;
        int pauseMs = 100;
        int maxEntries = 100000;
        qint64 maxTotalBytes = 2LL * 1024 * 1024 * 1024;
    };

    explicit ReportAttainmentClientV3(Options options, QObject *parent = nullptr);
    explicit ReportAttainmentClientV3(QObject *parent = nullptr);
    ~ReportAttainmentClientV3() override;

    void extractZipBytes(const QString &archive);
    // Stops the unpacking and removes what it staged; no event follows.
    void cancel();
    [[nodiscard]] bool isRunning() const { return m_running; }

Q_SIGNALS:
    // The current entry's bar and the whole archive's.
    void progressChanged(qint64 value, qint64 maximum);
    void totalProgressChanged(qint64 value, qint64 maximum);

private:
    struct Entry {
        QString name;
        bool directory = false;
        qint64 size = 0;
        bool executable = false;
    };

    [[nodiscard]] QString checkEntries(const QString &storage);
    void nextEntry();
    void finishEntry();
    void writeIncrement();
    void placeStaged();
    void fail(const QString &message);
    void stop();

    Options m_options;
    QString m_storage;
    QString m_staging;
    std::unique_ptr<QuaZip> m_zip;
    std::unique_ptr<QuaZipFile> m_entryFile;
    std::unique_ptr<QFile> m_target;
    QList<Entry> m_entries;
    QStringList m_staged;
    qsizetype m_index = 0;
    qint64 m_written = 0;
    bool m_running = false;
    QTimer *m_pause = nullptr;
};

} // namespace qtx
