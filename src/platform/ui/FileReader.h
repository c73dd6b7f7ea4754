#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

namespace qtx {

// What reading a chosen file gave: its bytes, its name with the extension
// and the extension alone (as the file system reports them), or why not.
struct FileRead {
    enum class Status { Read, TooLarge, Failed };
    Status status = Status::Failed;
    QByteArray bytes;
    QString name;
    QString extension;
    qint64 size = 0;
};

// Reads a chosen file whole, later: the answer comes once, on the UI thread,
// and not at all once `context` is gone. A file larger than `maxBytes` is
// not read (a multi-gigabyte pick would exhaust memory before any check of
// its size could refuse it).
class FileReader
{
public:
    using Answer = std::function<void(const FileRead &read)>;

    virtual ~FileReader();

    virtual void read(const QString &path, qint64 maxBytes, QObject *context, Answer answer) = 0;

    // The local file system's.
    [[nodiscard]] static FileReader &system();
};

} // namespace qtx
