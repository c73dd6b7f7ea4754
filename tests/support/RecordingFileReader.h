#pragma once

#include "platform/ui/FileReader.h"

#include <QList>

namespace qtx::test {

// The local file system's reader, recording what each read was asked and
// what it gave, so a test can tell a file refused unread from one read.
class RecordingFileReader : public FileReader
{
public:
    struct Request {
        QString path;
        qint64 maxBytes = 0;
    };

    void read(const QString &path, qint64 maxBytes, QObject *context, Answer answer) override
    {
        m_requests.append({path, maxBytes});
        FileReader::system().read(
            path, maxBytes, context, [this, answer = std::move(answer)](const FileRead &read) {
                m_bytesRead += read.bytes.size();
                m_statuses.append(read.status);
                answer(read);
            });
    }

    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }
    [[nodiscard]] const QList<FileRead::Status> &statuses() const { return m_statuses; }
    [[nodiscard]] qint64 bytesRead() const { return m_bytesRead; }

private:
    QList<Request> m_requests;
    QList<FileRead::Status> m_statuses;
    qint64 m_bytesRead = 0;
};

} // namespace qtx::test
