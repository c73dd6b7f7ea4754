#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

namespace qtx {

// Serves the files of one folder over HTTP with byte ranges (206 and
// "Content-Range: bytes a-b/total"), and can be told to misbehave the way
// real networks and servers do, so the download client can be proved to
// survive them. Names from requests are plain file names inside the folder.
//
// Lives on the thread of the QHttpServer it is registered on.
class DownloadHost : public QObject
{
    Q_OBJECT

public:
    enum class Misbehaviour {
        DropConnection, // announce the full length, send `afterBytes` of the body, close the connection
        Stall, // send the headers and `afterBytes` of the body, then nothing, keeping the connection
        ServerError, // answer 500
        IgnoreRange, // answer 200 with the whole file and no Content-Range
        ShortResponse, // announce the range asked for, but send and declare only `afterBytes` of it
        HideTotal, // "*" in place of the file's size in Content-Range
        // answer 200 with no Content-Length, send `afterBytes` of the file and
        // close: the body ends where the connection does, as HTTP allows
        CutUnannounced,
        // answer 206 for the range that begins `afterBytes` after the one
        // asked for, as a confused cache between the two may
        ShiftedRange,
    };
    Q_ENUM(Misbehaviour)

    // What one request got, in arrival order.
    struct ServedRequest {
        QString fileName;
        QByteArray range;
        int status = 0;
        std::optional<Misbehaviour> misbehaviour;
    };

    static constexpr int EveryRequest = -1;

    explicit DownloadHost(QString folder, QObject *parent = nullptr);
    ~DownloadHost() override;

    // Serves GET <pathPrefix>/<file name>. A host may answer under several
    // prefixes; pathPrefix() is the first.
    void registerRoutes(QHttpServer &server, const QString &pathPrefix = QStringLiteral("/files"));
    [[nodiscard]] QString pathPrefix() const { return m_pathPrefix; }
    // Serves a file from outside the folder under a name of the folder's own
    // (a font of an installed package, which is never copied into the tree).
    void publish(const QString &fileName, const QString &sourcePath);
    [[nodiscard]] QString folder() const { return m_folder; }

    // Queues a misbehaviour for the next `requests` requests (EveryRequest:
    // all of them until behave()). Queued misbehaviours apply in order.
    void misbehave(Misbehaviour kind, int requests = 1, qint64 afterBytes = 0);
    // Queues `requests` well-behaved answers, so a misbehaviour queued after
    // them strikes a later request.
    void behaveFor(int requests);
    void behave();

    [[nodiscard]] const QList<ServedRequest> &servedRequests() const { return m_served; }
    [[nodiscard]] QList<QByteArray> rangeHeaders() const;
    void clearServedRequests() { m_served.clear(); }

private:
    struct Fault {
        Misbehaviour kind;
        qint64 afterBytes;
    };

    void serve(const QString &fileName, const QHttpServerRequest &request, QHttpServerResponder &&responder);
    [[nodiscard]] std::optional<Fault> takeFault();

    QString m_folder;
    QString m_pathPrefix;
    QHash<QString, QString> m_published;
    QList<std::optional<Fault>> m_queued;
    std::optional<Fault> m_persistent;
    QList<ServedRequest> m_served;
};

} // namespace qtx
