/*
 * Drives RemoteObject against an AmfEndpoint served over loopback HTTP and checks the result or
 * fault that each kind of server behaviour produces. init() builds a fresh endpoint with one
 * accepted login, an operation that echoes its arguments and one that fails; the tests then make
 * the endpoint misbehave and look at the outcome of call(). The echo operation records what it
 * receives in m_calls, so a test can tell a call that failed before running from one that ran and
 * lost its answer. That difference is what the separate fault codes are checked against.
 */
#include "devserver/AmfEndpoint.h"
#include "platform/amf/AmfObject.h"
#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/core/AppSettings.h"
#include "support/RemoteCall.h"
#include "support/TestStorage.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using Outcome = test::RemoteCallOutcome;

Outcome call(RemoteObject &remote, const QString &operation, const QVariantList &args = {})
{
    return test::callAndWait(remote, operation, args, 10000);
}

quint16 freePort()
{
    // The probe closes when it goes out of scope, so the returned port is one that was just free
    // and has no listener of its own.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

class tst_RemoteObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void callCarriesArgumentsAndCredentials();
    void loginFaultEndsTheCall();
    void serverFaultArrivesWithItsFields();
    void unreachableServerIsMessageSend_data();
    void unreachableServerIsMessageSend();
    void droppedConnectionIsDeliveryInDoubt();
    void resentRequestRunsTheCallOnce();
    void answerCutShortIsDeliveryInDoubt();
    void destroyedRemoteObjectHearsNothing();
    void stalledServerTimesOut();
    void requestTimeoutComesFromTheSettings();

private:
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<QHttpServer> m_http;
    std::unique_ptr<AmfEndpoint> m_endpoint;
    QUrl m_url;
    // Filled only by the echo handler, so its size is the number of times that operation really
    // ran.
    QList<RemotingCall> m_calls;
};

void tst_RemoteObject::init()
{
    m_storage = std::make_unique<test::TestStorage>();
    m_http = std::make_unique<QHttpServer>();
    m_endpoint = std::make_unique<AmfEndpoint>(u"/amf"_s);
    // Returning no fault accepts the login. The password holds a colon, a space and a non-ASCII
    // letter, so mistakes in splitting or encoding the credentials show up as a refused login.
    m_endpoint->setAuthenticator(
        [](const QString &user, const QString &password) -> std::optional<RemoteFault> {
            if (user == "jdoe"_L1 && password == u"p:ss wörd"_s)
                return std::nullopt;
            return RemoteFault(u"Channel.Authentication.Error"_s, u"Authentication failed"_s, u"nope"_s);
        });
    m_calls.clear();
    m_endpoint->registerOperation(u"Echo"_s, u"echo"_s, [this](const RemotingCall &c) {
        m_calls.append(c);
        return RemotingReply::ok(c.arguments);
    });
    m_endpoint->registerOperation(u"Echo"_s, u"fail"_s, [](const RemotingCall &) {
        return RemotingReply::failure(u"Server.Processing"_s, u"It broke"_s, u"detail text"_s);
    });
    m_endpoint->attach(*m_http);
    // The routes are attached before listening starts, and the port the system picks here goes
    // into m_url.
    const quint16 port = m_http->listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    m_url = QUrl(u"http://127.0.0.1:%1/amf"_s.arg(port));
    // Set last, so it covers the test itself; an unexpected warning then fails the test even if
    // its comparisons hold.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_RemoteObject::cleanup()
{
    // Torn down in the reverse of the order of creation: the endpoint before the HTTP server it is
    // attached to, the storage last.
    m_endpoint.reset();
    m_http.reset();
    m_storage.reset();
}

void tst_RemoteObject::callCarriesArgumentsAndCredentials()
{
    RemoteObject remote(u"Echo"_s);
    remote.setEndpoint(m_url);
    remote.setCredentials(u"jdoe"_s, u"p:ss wörd"_s);
    // Mixes a string, an integer, a null, bytes and a nested list with a fraction, so the echo has
    // to keep each type through both directions. The explicit length 2 is needed because the byte
    // array starts with a zero.
    const QVariantList args{u"text"_s, 7, QVariant(), QByteArray("\x00\x01", 2), QVariantList{1.5}};
    const Outcome first = call(remote, u"echo"_s, args);
    QVERIFY(first.done);
    QVERIFY2(first.ok, qPrintable(first.fault.toString()));
    QCOMPARE(first.result.toList(), args);
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls.at(0).username, u"jdoe"_s);
    QCOMPARE(m_calls.at(0).password, u"p:ss wörd"_s); // the colon splits only once
    QVERIFY(m_calls.at(0).authenticated);

    // A second call goes without a ping but still logs the channel in.
    const Outcome second = call(remote, u"echo"_s, {u"again"_s});
    QVERIFY(second.ok);
    // Two calls make two requests in total.
    QCOMPARE(m_endpoint->requestCount(), 2);
    QCOMPARE(m_endpoint->callLog(), (QStringList{u"Echo/echo"_s, u"Echo/echo"_s}));
}

void tst_RemoteObject::loginFaultEndsTheCall()
{
    RemoteObject remote(u"Echo"_s);
    remote.setEndpoint(m_url);
    remote.setCredentials(u"jdoe"_s, u"wrong"_s);
    const Outcome outcome = call(remote, u"echo"_s, {1});
    QVERIFY(outcome.done && !outcome.ok);
    // The code and detail are the ones set by the authenticator in init(), passed through
    // unchanged. The empty m_calls shows that the operation did not run.
    QCOMPARE(outcome.fault.faultCode, u"Channel.Authentication.Error"_s);
    QCOMPARE(outcome.fault.faultDetail, u"nope"_s);
    QVERIFY(m_calls.isEmpty());

    // With no credentials set, the fault carries a different code from a refused login, so the
    // caller can tell "not logged in" from "wrong password".
    RemoteObject anonymous(u"Echo"_s);
    anonymous.setEndpoint(m_url);
    const Outcome noLogin = call(anonymous, u"echo"_s, {1});
    QCOMPARE(noLogin.fault.faultCode, u"Client.Authentication"_s);
    QVERIFY(m_calls.isEmpty());
}

void tst_RemoteObject::serverFaultArrivesWithItsFields()
{
    RemoteObject remote(u"Echo"_s);
    remote.setEndpoint(m_url);
    remote.setCredentials(u"jdoe"_s, u"p:ss wörd"_s);
    const Outcome outcome = call(remote, u"fail"_s);
    // The constructor takes the code first and the text second, while toString() prints the text
    // first; comparing both forms catches swapped fields.
    QCOMPARE(outcome.fault, RemoteFault(u"Server.Processing"_s, u"It broke"_s, u"detail text"_s));
    QCOMPARE(outcome.fault.toString(),
        u"[RPC Fault faultString=\"It broke\" faultCode=\"Server.Processing\" faultDetail=\"detail text\"]"_s);

    // The destination exists and only the operation is unknown, which still has to come back as a
    // fault rather than leave the call waiting.
    const Outcome unknown = call(remote, u"noSuchOperation"_s);
    QCOMPARE(unknown.fault.faultCode, u"Server.ResourceUnavailable"_s);
}

void tst_RemoteObject::unreachableServerIsMessageSend_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("nothing listens") << u"refused"_s;
    QTest::newRow("server answers 500") << u"500"_s;
    QTest::newRow("wrong path") << u"404"_s;
    // For this row no branch in the test sets an endpoint, so the call has nowhere to go.
    QTest::newRow("no endpoint") << u"none"_s;
}

void tst_RemoteObject::unreachableServerIsMessageSend()
{
    QFETCH(QString, kind);
    RemoteObject remote(u"Echo"_s);
    remote.setCredentials(u"jdoe"_s, u"p:ss wörd"_s);
    if (kind == "refused"_L1) {
        remote.setEndpoint(QUrl(u"http://127.0.0.1:%1/amf"_s.arg(freePort())));
    } else if (kind == "500"_L1) {
        m_endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::ServerError);
        remote.setEndpoint(m_url);
    } else if (kind == "404"_L1) {
        remote.setEndpoint(m_url.resolved(QUrl(u"/elsewhere"_s)));
    }
    const Outcome outcome = call(remote, u"echo"_s, {1});
    QVERIFY(outcome.done && !outcome.ok);
    // All four cases share one code, which tells the caller that the operation did not run;
    // m_calls confirms it.
    QCOMPARE(outcome.fault.faultCode, u"Client.Error.MessageSend"_s);
    QVERIFY(m_calls.isEmpty());
}

void tst_RemoteObject::droppedConnectionIsDeliveryInDoubt()
{
    m_endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::DropConnection, -1);
    RemoteObject remote(u"Echo"_s);
    remote.setEndpoint(m_url);
    remote.setCredentials(u"jdoe"_s, u"p:ss wörd"_s);
    const Outcome outcome = call(remote, u"echo"_s, {1});
    QVERIFY(outcome.done && !outcome.ok);
    // The handler did not run here either, yet the code differs from the unreachable cases: a
    // client that loses the connection after sending cannot know whether the server acted.
    QCOMPARE(outcome.fault.faultCode, u"Client.Error.DeliveryInDoubt"_s);
    QVERIFY(m_calls.isEmpty());

    // Once the server behaves again the same remote object works.
    m_endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::None);
    QVERIFY(call(remote, u"echo"_s, {2}).ok);
}

void tst_RemoteObject::resentRequestRunsTheCallOnce()
{
    // The network stack sends a request again when the connection drops
    // before any answer; the endpoint answers the repeat from its memory.
    m_endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::DropAfterHandling, 1);
    RemoteObject remote(u"Echo"_s);
    remote.setEndpoint(m_url);
    remote.setCredentials(u"jdoe"_s, u"p:ss wörd"_s);
    const Outcome outcome = call(remote, u"echo"_s, {u"once"_s});
    QVERIFY(outcome.done);
    // Holds whether or not the request was sent again. The outcome may be either of the two below,
    // depending on whether a repeat got the remembered answer.
    QCOMPARE(m_calls.size(), 1);
    if (outcome.ok)
        QCOMPARE(outcome.result.toList(), QVariantList{u"once"_s});
    else
        QCOMPARE(outcome.fault.faultCode, u"Client.Error.DeliveryInDoubt"_s);
}

void tst_RemoteObject::answerCutShortIsDeliveryInDoubt()
{
    m_endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::TruncatedAnswer, 1);
    RemoteObject remote(u"Echo"_s);
    remote.setEndpoint(m_url);
    remote.setCredentials(u"jdoe"_s, u"p:ss wörd"_s);
    // The echo sends the 20000 characters back, so the answer is long enough to be cut in the
    // middle.
    const Outcome outcome = call(remote, u"echo"_s, {QString(20000, u'x')});
    QVERIFY(outcome.done && !outcome.ok);
    QCOMPARE(outcome.fault.faultCode, u"Client.Error.DeliveryInDoubt"_s);
    QCOMPARE(m_calls.size(), 1); // it ran; only its answer was lost
}

void tst_RemoteObject::destroyedRemoteObjectHearsNothing()
{
    m_endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::Stall);
    bool heard = false;
    {
        RemoteObject remote(u"Echo"_s);
        remote.setEndpoint(m_url);
        RemoteOperation *op = remote.getOperation(u"echo"_s);
        // The context object is the test, not the remote object, so the connection would still
        // deliver a late fault to this lambda. The flag is declared outside the inner scope
        // because it must outlive the remote object.
        connect(op, &RemoteOperation::fault, this, [&heard] { heard = true; });
        op->send({});
        // Gives the request time to leave, so that the remote object is destroyed while its call
        // is still pending.
        QTest::qWait(100);
    }
    // Time for a late fault to show itself; without this wait the check would pass too early.
    QTest::qWait(200);
    QVERIFY(!heard);
}

void tst_RemoteObject::stalledServerTimesOut()
{
    m_endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::Stall);
    RemoteObject remote(u"Echo"_s);
    remote.setEndpoint(m_url);
    // A short limit makes the client end the call itself; the fault code shows that it was this
    // limit and not a lost connection.
    remote.setRequestTimeoutMsForTesting(300);
    const Outcome outcome = call(remote, u"echo"_s, {1});
    QVERIFY(outcome.done && !outcome.ok);
    QCOMPARE(outcome.fault.faultCode, u"Client.Error.RequestTimeout"_s);
}

void tst_RemoteObject::requestTimeoutComesFromTheSettings()
{
    QCOMPARE(RemoteObject(u"X"_s).requestTimeout(), 10000);
    AppSettings::setValue(QString(RemoteObject::SETTING_REQUEST_TIMEOUT), 42);
    // A new object is made for each check, so a value read at construction would be picked up too.
    // Text that is not a number falls back to the default of 10000.
    QCOMPARE(RemoteObject(u"X"_s).requestTimeout(), 42);
    AppSettings::setValue(QString(RemoteObject::SETTING_REQUEST_TIMEOUT), u"nonsense"_s);
    QCOMPARE(RemoteObject(u"X"_s).requestTimeout(), 10000);
}

QTEST_GUILESS_MAIN(tst_RemoteObject)
#include "tst_RemoteObject.moc"
