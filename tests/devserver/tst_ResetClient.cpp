/*
 * Checks that ResetClient turns a credential check against a running DevServer into exactly one
 * completion or failure event. init() starts a server and picks a usable demo user; verify() runs
 * one check and returns what a listener heard. The tests compare the event, its data and its fault
 * code, and two of them also compare the log.
 */
#include "devserver/DevServer.h"
#include "support/LogCapture.h"
#include "support/TestStorage.h"
#include "sync/ResetClient.h"
#include "sync/SyncResponder.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Stays empty when no event arrives. A list of types rather than one value lets a second event be
// noticed.
struct Heard {
    QStringList types;
    QVariant data;
    QString faultCode;
};

Heard verify(const QUrl &url, const QString &user, const QString &password)
{
    SyncResponder responder;
    Heard heard;
    QObject listener;
    // Listens for both outcomes, so an event of the wrong kind is recorded instead of ending in a
    // time-out.
    for (QLatin1StringView type : {SynchronizationEvent::SYNC_COMPLETE, SynchronizationEvent::SYNC_FAILED}) {
        responder.addEventListener(type, &listener, [&](SynchronizationEvent &e) {
            heard.types << e.type();
            heard.data = e.data;
            heard.faultCode = e.faultCode;
        });
    }
    ResetClient client(url);
    client.verify(&responder, user, password);
    // The callers compare what was heard, so a time-out fails them there.
    (void)QTest::qWaitFor([&] { return !heard.types.isEmpty(); }, 15000);
    // Leaves time for a further event; two entries in types would then fail the comparison with a
    // one-element list.
    QTest::qWait(20);
    return heard;
}
} // namespace

class tst_ResetClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void validCredentialsComplete();
    void wrongPasswordFailsWithTheServersDetail();
    void unreachableServerFails();

private:
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    QString m_user;
    QString m_password;
};

void tst_ResetClient::init()
{
    m_storage = std::make_unique<test::TestStorage>();
    m_server = std::make_unique<DevServer>(DevServer::Options{});
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    for (const DemoData::DemoUser &u : m_server->data().users()) {
        // The first auditor who is neither locked nor expired is taken, since the tests need an
        // account whose login succeeds.
        if (u.auditor && !u.locked && !u.activationExpired) {
            m_user = u.name;
            m_password = u.password;
            break;
        }
    }
    QVERIFY(!m_user.isEmpty());
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_ResetClient::cleanup()
{
    // The server goes before the storage. It may already be gone after unreachableServerFails(),
    // and resetting an empty pointer does nothing.
    m_server.reset();
    m_storage.reset();
}

void tst_ResetClient::validCredentialsComplete()
{
    // Must exist before the check starts, or the line it looks for would be missed.
    test::LogCapture log;
    const Heard heard = verify(m_server->syncUrl(), m_user, m_password);
    QCOMPARE(heard.types, QStringList{u"SyncComplete"_s});
    QCOMPARE(heard.data, QVariant(u"COMPLETE"_s));
    QVERIFY(log.contains(LogLevel::Info, u"handleRemoteResult:PIN reset success"_s));
    // The device keeps the name in upper case; the directory ignores case.
    QCOMPARE(verify(m_server->syncUrl(), m_user.toUpper(), m_password).types, QStringList{u"SyncComplete"_s});
}

void tst_ResetClient::wrongPasswordFailsWithTheServersDetail()
{
    test::LogCapture log;
    // The appended letter keeps the real password as a part of the wrong one, so the search of the
    // log below finds either of them.
    const Heard heard = verify(m_server->syncUrl(), m_user, m_password + u"x"_s);
    QCOMPARE(heard.types, QStringList{u"SyncFailed"_s});
    QCOMPARE(heard.data, QVariant(u"[LDAP: error code 49 - Invalid Credentials]"_s));
    QCOMPARE(heard.faultCode, u"Channel.Authentication.Error"_s);
    QVERIFY(log.contains(LogLevel::Error,
        u"handleRemoteFault:PIN reset error. message=[LDAP: error code 49 - Invalid Credentials]"_s));
    // The password itself is never logged, by any component.
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(m_password), qPrintable(line));
}

void tst_ResetClient::unreachableServerFails()
{
    // The address is read while the server still exists; after the reset nothing answers there.
    const QUrl url = m_server->syncUrl();
    m_server.reset();
    const Heard heard = verify(url, m_user, m_password);
    QCOMPARE(heard.types, QStringList{u"SyncFailed"_s});
    QVERIFY(!heard.data.toString().isEmpty());
    // Not a refusal of the credentials: the caller can tell the two apart.
    QCOMPARE(heard.faultCode, u"Client.Error.MessageSend"_s);
}

QTEST_GUILESS_MAIN(tst_ResetClient)
#include "tst_ResetClient.moc"
