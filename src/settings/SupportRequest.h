#pragma once

#include "platform/amf/RemoteOperation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

namespace qtx {

class Database;
class RemoteObject;

// The support request of the contact-support screen: the comment, the whole
// log file and, when asked, the database, sent as "sendDbAndCreateIssue" of
// "SupportCall" with the user's own credentials. The database goes as a
// SupportSnapshot, so a write in progress is never sent half done and no
// stored PIN goes with it.
//
// The files are read on a thread of their own, so a large log or a database
// locked by a commit never holds the screen; the request is sent once both
// are read. One request is followed at a time: a new send() forgets the
// earlier one.
class SupportRequest : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DESTINATION{"SupportCall"};
    static constexpr QLatin1StringView OPERATION{"sendDbAndCreateIssue"};
    static constexpr int REQUEST_TIMEOUT_SECONDS = 10000;

    struct Request {
        QString comment;
        QString password;
        bool withDatabase = false;
    };

    // `syncUrl` and `username` are the enrolled user's (the `users` row).
    SupportRequest(Database &db, QUrl syncUrl, QString username, QObject *parent = nullptr);
    ~SupportRequest() override;

    // Starts reading the files; finished() follows, also when a file cannot
    // be read (nothing is sent then, and the reason is logged).
    void send(const Request &request);

    void setRequestTimeoutMsForTesting(int ms) { m_timeoutMsForTesting = ms; }

Q_SIGNALS:
    // The newest request's outcome: sent, or the reason it was not.
    void finished(bool sent, const QString &reason);
    // The newest request went out as this operation (a status panel follows it).
    void operationStarted(RemoteOperation *operation);

private:
    struct Files;
    void sendRead(const Request &request, const Files &files);

    Database &m_db;
    QUrl m_syncUrl;
    QString m_username;
    QPointer<RemoteObject> m_remote;
    int m_timeoutMsForTesting = 0;
    // Counts the sends, so the files of an earlier one are dropped.
    quint64 m_generation = 0;
};

} // namespace qtx
