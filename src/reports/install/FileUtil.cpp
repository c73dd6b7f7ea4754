/*
 * Writes or reads a file piece by piece, sending a FileUtilEvent after each piece. The first call
 * opens the file and handles the first piece; the caller then asks for the next one until an event
 * says isComplete. Writing and reading share m_file and m_step, so starting either ends the other.
 * The file stays open after the last piece, until cleanUp() or a new start. The error pointer must
 * not be null, as failures write through it.
 */
#include "reports/install/FileUtil.h"

#include "platform/events/EventTarget.h"
#include "reports/install/FileUtilEvent.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qtx {

FileUtil::FileUtil(QObject *parent)
    : QObject(parent)
{ }

FileUtil::~FileUtil() = default;

bool FileUtil::writeIncrementalBytesToFile(const QString &file, const QByteArray &bytes, QString *error)
{
    // QFile must not be given a new name while it is open.
    cleanUp();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        *error = u"the folder of \"%1\" cannot be made"_s.arg(file);
        return false;
    }
    m_file.setFileName(file);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = u"\"%1\" cannot be opened for writing: %2"_s.arg(file, m_file.errorString());
        return false;
    }
    // Kept for the later steps, which are given no bytes of their own.
    m_payload = bytes;
    m_step = 0;
    return writeIncrement(error);
}

bool FileUtil::writeNextIncrement(QString *error)
{
    ++m_step;
    return writeIncrement(error);
}

bool FileUtil::writeIncrement(QString *error)
{
    // A size below 1 becomes 1, so each step can advance. Ten bytes in fours start at 0, 4 and 8
    // with lengths 4, 4 and 2; a further step is held at 10 and writes nothing. The start is
    // worked out from the step, so bufferSize must not change during a write.
    const qint64 size = qMax<qint64>(1, bufferSize);
    const qint64 start = qMin(m_step * size, qint64(m_payload.size()));
    const qint64 length = qMin(size, qint64(m_payload.size()) - start);
    if (length > 0 && m_file.write(m_payload.constData() + start, length) != length) {
        *error = u"\"%1\" cannot be written: %2"_s.arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    FileUtilEvent event;
    event.bytesTotal = m_payload.size();
    event.bytesWritten = start + length;
    // An empty payload is complete at once, as 0 >= 0.
    event.isComplete = event.bytesWritten >= event.bytesTotal;
    EventTarget::dispatchEvent(this, event);
    return true;
}

bool FileUtil::readIncrementalBytesToFile(const QString &file, QString *error)
{
    cleanUp();
    m_file.setFileName(file);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *error = u"\"%1\" cannot be opened for reading: %2"_s.arg(file, m_file.errorString());
        return false;
    }
    m_read.clear();
    m_step = 0;
    return readIncrement(error);
}

bool FileUtil::readNextIncrement(QString *error)
{
    ++m_step;
    return readIncrement(error);
}

bool FileUtil::readIncrement(QString *error)
{
    // Reading goes on from the file's own position, not from m_step, so bufferSize may change
    // between pieces.
    const qint64 length = qMin(qMax<qint64>(1, bufferSize), m_file.size() - m_file.pos());
    if (length > 0) {
        const QByteArray chunk = m_file.read(length);
        // The length was cut to what the file has left, so a shorter chunk is a failure, not the
        // end.
        if (chunk.size() != length) {
            *error = u"\"%1\" cannot be read: %2"_s.arg(m_file.fileName(), m_file.errorString());
            return false;
        }
        m_read.append(chunk);
    }
    FileUtilEvent event;
    event.bytesWritten = m_file.pos();
    event.bytesTotal = m_file.size();
    event.isComplete = m_file.pos() >= m_file.size();
    // Earlier events carry only the counts; the last one brings the whole content.
    if (event.isComplete)
        event.readFileBytes = m_read;
    EventTarget::dispatchEvent(this, event);
    return true;
}

void FileUtil::cleanUp()
{
    if (m_file.isOpen())
        m_file.close();
}

} // namespace qtx

#include "moc_FileUtil.cpp"
