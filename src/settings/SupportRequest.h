#pragma once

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
// snapshot taken through the backup API, so a write in progress is never
// sent half done, with every stored PIN blanked in the copy.
//
// One request is followed at a time: a new send() forgets the earlier one.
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

    // False when nothing could be sent (a file that cannot be read); the
    // reason is logged and finished() follows in either case.
    bool send(const Request &request);

    // The database bytes that a request sends: a snapshot with `users.pin` blanked.
    [[nodiscard]] std::optional<QByteArray> databaseSnapshot(QString *error = nullptr) const;

    void setRequestTimeoutMsForTesting(int ms) { m_timeoutMsForTesting = ms; }

Q_SIGNALS:
    // The newest request's outcome: sent, or the reason it was not.
    void finished(bool sent, const QString &reason);

private:
    Database &m_db;
    QUrl m_syncUrl;
    QString m_username;
    QPointer<RemoteObject> m_remote;
    int m_timeoutMsForTesting = 0;
};

} // namespace qtx
