#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

namespace qtx {

// Writes or reads one file in increments, reporting each with a
// FileUtilEvent on this object. It handles exactly one increment a call and
// never schedules the next: the caller paces them, asks for the next only
// while the last report was not complete, and calls cleanUp at the end. One
// write or read at a time; starting one replaces the one before.
class FileUtil : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 DEFAULT_BUFFER_SIZE = 262144;

    explicit FileUtil(QObject *parent = nullptr);
    ~FileUtil() override;

    qint64 bufferSize = DEFAULT_BUFFER_SIZE;

    // Opens the file for writing (made with its folders, or emptied) and
    // writes the first increment; false, and why, when the file cannot be
    // opened or written.
    [[nodiscard]] bool writeIncrementalBytesToFile(
        const QString &file, const QByteArray &bytes, QString *error);
    [[nodiscard]] bool writeNextIncrement(QString *error);
    // Opens the file for reading and reads the first increment.
    [[nodiscard]] bool readIncrementalBytesToFile(const QString &file, QString *error);
    [[nodiscard]] bool readNextIncrement(QString *error);
    // Closes the open file, if any.
    void cleanUp();

private:
    bool writeIncrement(QString *error);
    bool readIncrement(QString *error);

    QFile m_file;
    qint64 m_step = 0;
    QByteArray m_payload;
    QByteArray m_read;
};

} // namespace qtx
