/*
 * Serves files over HTTP with byte ranges, and can be told to fail in chosen ways. A request goes
 * through serve, which finds the file, takes the next planned fault, settles status, range and
 * declared length, and writes the header itself; streamBody and pumpBody then feed the body to the
 * socket as it drains. Planned answers come from a queue first, and a lasting fault applies once
 * that is empty. Answers are recorded before their body goes out, so one that is later cut or
 * stalled is on record too.
 */
#include "devserver/DownloadHost.h"

#include "devserver/RequestLog.h"
#include "platform/core/StoragePaths.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Enough queued on the socket to keep the connection busy, little enough to
// keep memory flat for files of hundreds of megabytes.
constexpr qint64 HighWaterMark = 4 * 1024 * 1024;
// A read starts only while less than 4 MiB is queued, so a chunk of 1 MiB leaves less than 5 MiB
// waiting.
constexpr qint64 ChunkSize = 1024 * 1024;

// Both ends are inclusive, as in the HTTP header: 0 to 99 is 100 bytes.
struct ByteRange {
    qint64 first = 0;
    qint64 last = 0;
};

enum class RangeResult { None, Satisfiable, Unsatisfiable };

// One "bytes=a-b", "bytes=a-" or "bytes=-n"; anything else (several ranges,
// other units) is answered with the whole file, as HTTP allows.
RangeResult parseRange(const QByteArray &header, qint64 total, ByteRange *range)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes=") || value.contains(','))
        return RangeResult::None;
    const QByteArray rangeSet = value.mid(6).trimmed();
    const qsizetype dash = rangeSet.indexOf('-');
    if (dash < 0)
        return RangeResult::None;
    const QByteArray firstText = rangeSet.left(dash).trimmed();
    const QByteArray lastText = rangeSet.mid(dash + 1).trimmed();
    bool ok = false;
    if (firstText.isEmpty()) {
        const qint64 suffix = lastText.toLongLong(&ok);
        if (!ok || suffix <= 0)
            return RangeResult::None;
        if (total == 0)
            return RangeResult::Unsatisfiable;
        // The last n bytes: of 1000, "-200" gives 800 to 999, and "-5000" is cut to the whole
        // file.
        range->first = qMax<qint64>(0, total - suffix);
        range->last = total - 1;
        return RangeResult::Satisfiable;
    }
    const qint64 first = firstText.toLongLong(&ok);
    if (!ok || first < 0)
        return RangeResult::None;
    qint64 last = total - 1;
    if (!lastText.isEmpty()) {
        last = lastText.toLongLong(&ok);
        // A reversed range such as "500-100" is malformed and so ignored, whatever the file's
        // size; that is why this comes before the test against the total.
        if (!ok || last < first)
            return RangeResult::None;
    }
    // Of 1000 bytes, "999-" still gives one byte while "1000-" can't be met. An empty file has no
    // valid start at all.
    if (first >= total)
        return RangeResult::Unsatisfiable;
    range->first = first;
    // An end past the file is cut: "900-2000" of 1000 bytes gives 900 to 999.
    range->last = qMin(last, total - 1);
    return RangeResult::Satisfiable;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    default:
        return "Internal Server Error";
    }
}

// A negative length announces none: the body ends when the connection closes.
QByteArray head(int status, qint64 contentLength, const QByteArray &contentRange = {})
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    text += "Content-Type: application/octet-stream\r\n";
    text += "Accept-Ranges: bytes\r\n";
    if (contentLength >= 0)
        text += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    else
        text += "Connection: close\r\n";
    if (!contentRange.isEmpty())
        text += "Content-Range: " + contentRange + "\r\n";
    text += "\r\n";
    return text;
}

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    const auto headers = request.headers();
    // Header names are compared without regard to case. A missing header gives an empty value,
    // which parseRange takes as no range.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Sends `length` bytes of `file` from its current position as the socket can
// take them. With a limit, stops after that many bytes and then either
// closes the connection (a drop) or goes silent (a stall).
struct BodyStream {
    explicit BodyStream(RequestLog log)
        : requestLog(std::move(log))
    { }
    // A client that goes away mid-body still gets its line, with what was sent.
    ~BodyStream() { logOnce(); }
    void logOnce()
    {
        // pumpBody logs when it finishes and the destructor runs after that, so the flag keeps the
        // request to one line.
        if (!logged)
            requestLog.answered(status, sent);
        logged = true;
    }

    RequestLog requestLog;
    int status = 0;
    std::unique_ptr<QFile> file;
    // Bytes of the declared length not yet sent; above 0 when a limit stops the body early.
    qint64 remaining = 0;
    // Bytes left until the cut: negative for no limit, 0 once it is reached.
    qint64 limit = -1;
    qint64 sent = 0;
    bool dropAtLimit = false;
    bool logged = false;
    // The connection's lambda shares ownership of this object, so disconnecting it lets the body
    // go.
    QMetaObject::Connection pump;
};

void pumpBody(QTcpSocket *socket, const std::shared_ptr<BodyStream> &body)
{
    // Tops up the socket's queue and returns at the mark; the next bytesWritten signal calls it
    // again. A limit of 0 skips the loop, so that only the headers go out.
    while (socket->bytesToWrite() < HighWaterMark && body->remaining > 0 && body->limit != 0) {
        qint64 want = qMin(ChunkSize, body->remaining);
        if (body->limit > 0)
            want = qMin(want, body->limit);
        const QByteArray chunk = body->file->read(want);
        if (chunk.isEmpty()) {
            // The file shrank under us: the promised length cannot be kept.
            body->logOnce();
            socket->abort();
            return;
        }
        socket->write(chunk);
        body->sent += chunk.size();
        body->remaining -= chunk.size();
        if (body->limit > 0)
            body->limit -= chunk.size();
    }
    // Reached when the body is complete or the cut has come. A drop closes the connection after
    // the queued bytes are sent; a stall leaves it open, with the client still waiting for the
    // rest of the declared length.
    if (body->remaining == 0 || body->limit == 0) {
        QObject::disconnect(body->pump);
        body->file.reset();
        body->logOnce();
        if (body->remaining > 0 && body->dropAtLimit)
            socket->disconnectFromHost();
    }
}

void streamBody(QTcpSocket *socket, RequestLog requestLog, int status, std::unique_ptr<QFile> file,
    qint64 length, qint64 limit, bool dropAtLimit)
{
    auto body = std::make_shared<BodyStream>(std::move(requestLog));
    body->status = status;
    body->file = std::move(file);
    body->remaining = length;
    body->limit = limit;
    body->dropAtLimit = dropAtLimit;
    // With the socket as context the connection goes when the socket does, which releases the body
    // and so logs a transfer the client broke off.
    body->pump = QObject::connect(
        socket, &QTcpSocket::bytesWritten, socket, [socket, body] { pumpBody(socket, body); });
    // Starts the body without waiting for a signal, and finishes an empty one at once.
    pumpBody(socket, body);
}

} // namespace

DownloadHost::DownloadHost(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{ }

DownloadHost::~DownloadHost() = default;

void DownloadHost::registerRoutes(QHttpServer &server, const QString &pathPrefix)
{
    if (m_pathPrefix.isEmpty())
        m_pathPrefix = pathPrefix;
    server.route(pathPrefix + u"/<arg>"_s, QHttpServerRequest::Method::Get,
        [this](const QString &fileName, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            serve(fileName, request, std::move(responder));
        });
}

void DownloadHost::publish(const QString &fileName, const QString &sourcePath)
{
    // Stores just the path; the file is opened per request, so a missing source shows up as a 404
    // then.
    m_published.insert(fileName, sourcePath);
}

void DownloadHost::misbehave(Misbehaviour kind, int requests, qint64 afterBytes)
{
    if (requests == EveryRequest) {
        // Kept apart from the queue, so queued answers are used up first even when they were asked
        // for later.
        m_persistent = Fault{kind, afterBytes};
        return;
    }
    for (int i = 0; i < requests; ++i)
        m_queued.append(Fault{kind, afterBytes});
}

void DownloadHost::behaveFor(int requests)
{
    for (int i = 0; i < requests; ++i)
        m_queued.append(std::nullopt);
}

void DownloadHost::behave()
{
    m_queued.clear();
    m_persistent.reset();
}

QList<QByteArray> DownloadHost::rangeHeaders() const
{
    QList<QByteArray> ranges;
    for (const ServedRequest &served : m_served)
        ranges.append(served.range);
    return ranges;
}

std::optional<DownloadHost::Fault> DownloadHost::takeFault()
{
    // A queued entry is used up by its request, even an empty one; the lasting fault is copied and
    // stays.
    if (!m_queued.isEmpty())
        return m_queued.takeFirst();
    return m_persistent;
}

void DownloadHost::serve(
    const QString &fileName, const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    // The body is written straight to the connection, so that it can be cut,
    // stalled or misdeclared at any byte; the server only parses requests.
    QTcpSocket *socket = responder.socket();
    // Headers and body go out in separate writes; without this, Nagle's
    // algorithm holds the body back until the client acknowledges the headers.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const RequestLog requestLog(request);
    ServedRequest served;
    served.fileName = fileName;
    served.range = headerValue(request, "range");

    // A published name wins over a file of the same name in the folder.
    const auto published = m_published.constFind(fileName);
    auto file = std::make_unique<QFile>(
        published != m_published.cend() ? *published : QDir(m_folder).filePath(fileName));
    // The name is tested first, so a refused one is not opened; this covers published names too. A
    // 404 returns before takeFault and leaves the planned faults for later requests.
    if (!StoragePaths::isSafeFileName(fileName) || !file->open(QIODevice::ReadOnly)) {
        served.status = 404;
        m_served.append(served);
        socket->write(head(404, 0));
        requestLog.answered(404, 0);
        return;
    }
    const std::optional<Fault> fault = takeFault();
    if (fault)
        served.misbehaviour = fault->kind;
    const auto strikes = [&fault](Misbehaviour kind) { return fault && fault->kind == kind; };
    const qint64 total = file->size();

    if (strikes(Misbehaviour::ServerError)) {
        const QByteArray text = "Internal Server Error";
        served.status = 500;
        m_served.append(served);
        socket->write(head(500, text.size()) + text);
        requestLog.answered(500, text.size());
        return;
    }

    ByteRange range{0, total - 1};
    // These two answer a resuming client with status 200 and the file from byte 0, as if it had
    // sent no range.
    const bool wholeFile = strikes(Misbehaviour::IgnoreRange) || strikes(Misbehaviour::CutUnannounced);
    const RangeResult parsed = wholeFile ? RangeResult::None : parseRange(served.range, total, &range);
    if (parsed == RangeResult::Unsatisfiable) {
        served.status = 416;
        m_served.append(served);
        socket->write(head(416, 0, "bytes */" + QByteArray::number(total)));
        requestLog.answered(416, 0);
        return;
    }
    // Moves the start and keeps the end: 500 to 999 shifted by 100 declares and sends 600 to 999.
    // The bound leaves at least the last byte.
    if (strikes(Misbehaviour::ShiftedRange) && parsed == RangeResult::Satisfiable)
        range.first = qMin(range.first + fault->afterBytes, range.last);
    // A short answer always declares a range, so the client can tell it is short.
    const bool ranged
        = parsed == RangeResult::Satisfiable || (strikes(Misbehaviour::ShortResponse) && total > 0);
    // An empty file has a last byte of -1 and gets its length of 0 directly.
    const qint64 length = total == 0 ? 0 : range.last - range.first + 1;
    const QByteArray totalText = strikes(Misbehaviour::HideTotal) ? "*"_ba : QByteArray::number(total);
    const QByteArray contentRange = ranged
        ? "bytes " + QByteArray::number(range.first) + '-' + QByteArray::number(range.last) + '/' + totalText
        : QByteArray();
    served.status = ranged ? 206 : 200;
    m_served.append(served);

    // There are two ways to fall short: limit stops the body below the announced length, while
    // declared lowers the announced length itself.
    qint64 declared = length;
    qint64 limit = -1;
    if (fault) {
        switch (fault->kind) {
        case Misbehaviour::DropConnection:
        case Misbehaviour::Stall:
        case Misbehaviour::CutUnannounced:
            limit = qMin(fault->afterBytes, length);
            break;
        case Misbehaviour::ShortResponse:
            // For a plain request of 1000 bytes cut at 300, the header says range 0-999/1000 but
            // length 300, and 300 bytes follow.
            declared = qMin(fault->afterBytes, length);
            break;
        default:
            break;
        }
    }
    // Nothing has been written yet, so the connection is broken off without a status.
    if (!file->seek(range.first)) {
        socket->abort();
        requestLog.answered(RequestLog::NO_STATUS, 0);
        return;
    }
    const bool unannounced = strikes(Misbehaviour::CutUnannounced);
    // Without a length the client takes the close as the end of the body, so nothing in the header
    // reveals the cut.
    socket->write(head(served.status, unannounced ? -1 : declared, contentRange));
    streamBody(socket, requestLog, served.status, std::move(file), declared, limit,
        strikes(Misbehaviour::DropConnection) || unannounced);
}

} // namespace qtx
