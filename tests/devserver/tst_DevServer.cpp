/*
 * Starts a development server inside the test process and talks to it as a client would. Most
 * tests go through call(), which sends one remote operation with given credentials and waits for
 * an Outcome holding a result or a fault; the faults are then compared with the text keys that
 * SyncErrorMessage derives from them. The login log and garbage tests skip the network and hand
 * encoded packets straight to the sync endpoint, and one test starts the separate executable.
 * Users and codes are mainly picked from the server's demo data by their properties, so a missing
 * kind of user or code fails a test.
 */
#include "devserver/ActivationService.h"
#include "devserver/AmfEndpoint.h"
#include "devserver/ChannelAuthenticator.h"
#include "devserver/DevServer.h"
#include "platform/amf/AmfMessage.h"
#include "platform/amf/AmfPacket.h"
#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/core/AppSettings.h"
#include "platform/net/NetworkAccess.h"
#include "support/LogCapture.h"
#include "support/LoopbackCertificate.h"
#include "support/RemoteCall.h"
#include "support/TestStorage.h"
#include "sync/SyncErrorMessage.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using Outcome = test::RemoteCallOutcome;

// Makes a new RemoteObject for each call, so the endpoint and credentials of one call are not left
// over on the object for the next. The TLS test passes its own network manager to control which
// connections can be reused.
Outcome call(const QUrl &endpoint, const QString &destination, const QString &operation, const QString &user,
    const QString &password, const QVariantList &args = {}, QNetworkAccessManager *network = nullptr)
{
    RemoteObject remote(destination, nullptr, network);
    remote.setEndpoint(endpoint);
    remote.setCredentials(user, password);
    return test::callAndWait(remote, operation, args);
}

// Returns the first user that the predicate accepts, in the order of the demo data, or a null
// string if there is none. Callers have to check for that before they look the user up.
QString userWhere(const DemoData &data, const std::function<bool(const DemoData::DemoUser &)> &pick)
{
    for (const DemoData::DemoUser &u : data.users()) {
        if (pick(u))
            return u.name;
    }
    return {};
}
} // namespace

class tst_DevServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void activationAnswersTheSyncAddress();
    void activationChecksItsChannel();
    void syncLoginFaultsMapToTheirTexts_data();
    void syncLoginFaultsMapToTheirTexts();
    void expiredActivationCodeIsTheMarker();
    void serverDownIsCannotConnect();
    void tlsNeedsTheConfiguredCa();
    void executablePrintsItsAddress();
    void refusedLoginNeverLogsTheCredential_data();
    void refusedLoginNeverLogsTheCredential();
    void endpointSurvivesGarbage();

private:
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
};

void tst_DevServer::init()
{
    // The storage is created before the server and, in cleanup(), destroyed after it, so it is
    // there for the server's whole life.
    m_storage = std::make_unique<test::TestStorage>();
    m_server = std::make_unique<DevServer>(DevServer::Options{});
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    // Set after the start, so a warning logged while the server comes up does not fail the test,
    // but one logged during the test does.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_DevServer::cleanup()
{
    // May already be empty, because serverDownIsCannotConnect() destroys the server itself;
    // resetting an empty pointer does nothing.
    m_server.reset();
    m_storage.reset();
}

void tst_DevServer::activationAnswersTheSyncAddress()
{
    const DemoData &data = m_server->data();
    QString valid, expired;
    // The conditional picks which of the two strings is assigned. With several codes of one kind
    // the last one wins, and the check below makes sure that both kinds exist.
    for (const DemoData::ActivationCode &c : data.activationCodes())
        (c.expired ? expired : valid) = c.code;
    QVERIFY(!valid.isEmpty() && !expired.isEmpty());

    const auto activate = [&](const QString &code) {
        return call(m_server->activationUrl(), u"Activate"_s, u"getUrl"_s, data.activationUsername(),
            data.activationPassword(), {code});
    };
    const Outcome ok = activate(valid);
    QVERIFY2(ok.ok, qPrintable(ok.fault.toString()));
    QCOMPARE(ok.result.toString(), m_server->syncUrl().toString());
    // A refused code is an ordinary text result, not a fault, so the caller has to compare the
    // text. Unknown, expired and empty codes get the same answer.
    QCOMPARE(activate(u"NO-SUCH-CODE"_s).result.toString(), u"NOT VALID"_s);
    QCOMPARE(activate(expired).result.toString(), u"NOT VALID"_s);
    QCOMPARE(activate(QString()).result.toString(), u"NOT VALID"_s);
}

void tst_DevServer::activationChecksItsChannel()
{
    const DemoData &data = m_server->data();
    // The activation code is taken from the demo data and just the channel password is wrong. The
    // refusal then arrives as a fault, unlike a bad code, which gets "NOT VALID" as its result.
    const Outcome outcome = call(m_server->activationUrl(), u"Activate"_s, u"getUrl"_s,
        data.activationUsername(), u"not the password"_s, {data.activationCodes().at(0).code});
    QVERIFY(outcome.done && !outcome.ok);
    QCOMPARE(outcome.fault.faultCode, u"Channel.Authentication.Error"_s);
}

void tst_DevServer::syncLoginFaultsMapToTheirTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("wrong password") << u"wrong password"_s << u"SyncWrongPassword"_s;
    QTest::newRow("locked out") << u"locked"_s << u"SyncLockedOut"_s;
    QTest::newRow("unknown user") << u"unknown"_s << u"SyncUsernameBad"_s;
    QTest::newRow("not an auditor") << u"not auditor"_s << u"SyncNotAuditor"_s;
    QTest::newRow("activation expired") << u"expired"_s << u"SyncActivationExpired"_s;
    // An empty key means that the login has to succeed.
    QTest::newRow("valid") << u"valid"_s << QString();
}

void tst_DevServer::syncLoginFaultsMapToTheirTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    const DemoData &data = m_server->data();
    QString user;
    QString password;
    if (kind == "unknown"_L1) {
        // This user is in no list, so the lookup below is skipped and the password stays empty.
        user = u"nobody-at-all"_s;
    } else {
        user = userWhere(data, [&](const DemoData::DemoUser &u) {
            if (kind == "locked"_L1)
                return u.locked;
            // The conditions rule each other out where it matters: a locked account that is also
            // no auditor would leave open which reason the server reports.
            if (kind == "not auditor"_L1)
                return !u.auditor && !u.locked;
            if (kind == "expired"_L1)
                return u.activationExpired && !u.locked;
            // Serves both "valid" and "wrong password": a user with nothing against them, so that
            // the password alone decides.
            return u.auditor && !u.locked && !u.activationExpired;
        });
        // Has to come before findUser(), whose result is dereferenced right away.
        QVERIFY2(!user.isEmpty(), "the demo data has no such user");
        password = data.findUser(user)->password;
    }
    if (kind == "wrong password"_L1)
        password += u"-typo"_s;

    const Outcome outcome = call(m_server->syncUrl(), u"ResetCredentials"_s, u"reset"_s, user, password);
    QVERIFY(outcome.done);
    if (key.isEmpty()) {
        QVERIFY2(outcome.ok, qPrintable(outcome.fault.toString()));
        return;
    }
    QVERIFY(!outcome.ok);
    // The five refusals share this one fault code, so the code alone cannot select the text; the
    // key must come from something else in the fault.
    QCOMPARE(outcome.fault.faultCode, u"Channel.Authentication.Error"_s);
    QCOMPARE(SyncErrorMessage::faultToKey(outcome.fault), key);
}

void tst_DevServer::expiredActivationCodeIsTheMarker()
{
    const ChannelAuthenticator &auth = m_server->authenticator();
    for (const DemoData::ActivationCode &c : m_server->data().activationCodes()) {
        // No value means that the code is accepted; a value is the fault to report. That is why
        // its presence is compared with the expired flag.
        const std::optional<RemoteFault> fault = auth.checkActivationCode(c.code);
        QCOMPARE(bool(fault), c.expired);
        if (fault)
            QCOMPARE(SyncErrorMessage::faultToMessage(*fault), u"ACTIVATION"_s);
    }
    // A code that was never issued is refused as well, not passed over as unknown.
    QVERIFY(auth.checkActivationCode(u"never issued"_s));

    // A code that lapses while a device is enrolled with it: good for its
    // synchronisations, then expired for the sync server and the activation alike.
    DemoData &data = m_server->data();
    // Holds a copy, so the loop limit below stays fixed whatever recordSynchronisation() does to
    // the server's data.
    std::optional<DemoData::ActivationCode> lapsing;
    for (const DemoData::ActivationCode &c : data.activationCodes()) {
        if (c.synchronisations > 0 && !c.expired)
            lapsing = c;
    }
    QVERIFY2(lapsing, "the demo data has no lapsing code");
    const auto activate = [&] {
        return call(m_server->activationUrl(), u"Activate"_s, u"getUrl"_s, data.activationUsername(),
            data.activationPassword(), {lapsing->code})
            .result.toString();
    };
    // The code is checked before each use is recorded. With a limit of 3 it is accepted at used =
    // 0, 1 and 2, and after the third recording the check that follows the loop must refuse it.
    for (int used = 0; used < lapsing->synchronisations; ++used) {
        QVERIFY(!auth.checkActivationCode(lapsing->code));
        QCOMPARE(activate(), m_server->syncUrl().toString());
        data.recordSynchronisation(lapsing->code);
    }
    const std::optional<RemoteFault> fault = auth.checkActivationCode(lapsing->code);
    QVERIFY(fault);
    QCOMPARE(SyncErrorMessage::faultToMessage(*fault), u"ACTIVATION"_s);
    QCOMPARE(activate(), u"NOT VALID"_s);
    // Codes without a limit never lapse.
    data.recordSynchronisation(data.activationCodes().at(0).code);
    QVERIFY(!auth.checkActivationCode(data.activationCodes().at(0).code));
}

void tst_DevServer::serverDownIsCannotConnect()
{
    // Copied while the server still exists. The address was in use a moment ago, and after the
    // reset nothing listens on it.
    const QUrl url = m_server->syncUrl();
    m_server.reset();
    const Outcome outcome = call(url, u"ResetCredentials"_s, u"reset"_s, u"jdoe"_s, u"x"_s);
    QVERIFY(outcome.done && !outcome.ok);
    // No server is left to answer, so this fault is made on the client side.
    QCOMPARE(outcome.fault.faultCode, u"Client.Error.MessageSend"_s);
    QCOMPARE(SyncErrorMessage::faultToKey(outcome.fault), u"SyncCannotConnect"_s);
}

void tst_DevServer::tlsNeedsTheConfiguredCa()
{
    // The certificate pair is made with the openssl tool at run time, so without the tool there is
    // nothing to test with.
    if (test::LoopbackCertificate::openssl().isEmpty())
        QSKIP("openssl is not installed");
    QTemporaryDir dir;
    test::LoopbackCertificate pair;
    QString made;
    QVERIFY2(pair.make(dir.path(), &made), qPrintable(made));
    const QString &cert = pair.certificateFile;
    const QString &key = pair.keyFile;

    DevServer::Options options;
    options.certificateFile = cert;
    options.keyFile = key;
    // A second server next to m_server, with demo data and addresses of its own; the calls below
    // must use those of this one.
    DevServer tls(options);
    QString error;
    QVERIFY2(tls.start(&error), qPrintable(error));
    QCOMPARE(tls.activationUrl().scheme(), u"https"_s);
    const DemoData &data = tls.data();
    const QString code = data.activationCodes().at(0).code;

    // Each case on its own manager, so no connection outlives its trust decision.
    {
        QNetworkAccessManager network;
        const Outcome untrusted = call(tls.activationUrl(), u"Activate"_s, u"getUrl"_s,
            data.activationUsername(), data.activationPassword(), {code}, &network);
        // A refused certificate ends in the same fault code as an unreachable server.
        QVERIFY(untrusted.done && !untrusted.ok);
        QCOMPARE(untrusted.fault.faultCode, u"Client.Error.MessageSend"_s);
    }
    // The server's own certificate is named as the CA file. The call that follows is otherwise the
    // same as the refused one, so this setting and the new manager make the difference.
    AppSettings::setValue(QString(NetworkAccess::SETTING_CA_FILE), cert);
    {
        QNetworkAccessManager network;
        const Outcome trusted = call(tls.activationUrl(), u"Activate"_s, u"getUrl"_s,
            data.activationUsername(), data.activationPassword(), {code}, &network);
        QVERIFY2(trusted.ok, qPrintable(trusted.fault.toString()));
        QCOMPARE(trusted.result.toString(), tls.syncUrl().toString());
    }
}

void tst_DevServer::executablePrintsItsAddress()
{
    const QString program = QString::fromUtf8(QTX_DEVSERVER_EXECUTABLE);
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QProcess process;
    // Port 0 lets the system choose a free port, so the real one is known from the printed line
    // alone.
    process.start(program, {u"--port"_s, u"0"_s});
    QVERIFY(process.waitForStarted());
    QVERIFY(process.waitForReadyRead(10000));
    const QString first = QString::fromUtf8(process.readLine()).trimmed();
    // Anchored at both ends: the first line must hold the address and nothing else, since it is
    // used as a URL below.
    const QRegularExpressionMatch m = QRegularExpression(u"^http://127\\.0\\.0\\.1:(\\d+)/$"_s).match(first);
    QVERIFY2(m.hasMatch(), qPrintable(first));

    // The printed address answers.
    const QUrl activation = QUrl(first).resolved(QUrl(QString(ActivationService::PATH)));
    // The credentials come from the server in this process, so this works as long as the
    // executable uses the same demo accounts.
    const DemoData &data = m_server->data();
    const Outcome outcome = call(activation, u"Activate"_s, u"getUrl"_s, data.activationUsername(),
        data.activationPassword(), {u"NO-SUCH-CODE"_s});
    QCOMPARE(outcome.result.toString(), u"NOT VALID"_s);
    process.kill();
    // A QProcess destroyed while its child still runs logs a warning, and a warning fails the
    // test.
    process.waitForFinished();
}

void tst_DevServer::refusedLoginNeverLogsTheCredential_data()
{
    QTest::addColumn<QString>("credential");
    QTest::addColumn<QString>("logged");
    // Without a colon the name cannot be told from the password, so the log may give the reason
    // but no part of the credential.
    QTest::newRow("no colon") << u"jdoeAudit-2024"_s << u"the credential has no name part"_s;
    // With a colon the part before it is the user name, which may be logged.
    QTest::newRow("wrong password") << u"jdoe:Audit-2025"_s << u"user=jdoe"_s;
}

void tst_DevServer::refusedLoginNeverLogsTheCredential()
{
    QFETCH(QString, credential);
    QFETCH(QString, logged);
    AmfPacket packet;
    // The login command carries the credential as Base64 of its UTF-8 bytes.
    const AmfMessage login
        = AmfMessage::command(AmfMessage::COMMAND_LOGIN, QString::fromLatin1(credential.toUtf8().toBase64()));
    packet.bodies.append({u"null"_s, u"/1"_s, QVariantList{login.toAmfObject().toVariant()}});
    test::LogCapture log;
    // Calls the endpoint directly, with no network in between, so what it logs while handling the
    // packet has been captured when the answer returns. A refused login is still answered with a
    // readable packet.
    const std::optional<AmfPacket> answer
        = AmfPacket::decode(m_server->syncEndpoint().handle(packet.encode()));
    QVERIFY(answer);
    QVERIFY(log.contains(LogLevel::Info, u"answer:login refused. "_s + logged));
    for (const LogEvent &event : log.events()) {
        // "Audit-202" is common to both passwords, so one check serves both rows. The next check
        // catches the first row's credential from its start.
        QVERIFY2(!event.message.contains(u"Audit-202"_s), qPrintable(event.message));
        QVERIFY2(!event.message.contains(u"jdoeAudit"_s), qPrintable(event.message));
    }
}

void tst_DevServer::endpointSurvivesGarbage()
{
    AmfPacket packet;
    const AmfMessage login = AmfMessage::command(AmfMessage::COMMAND_LOGIN, u"amRvZTpBdWRpdC0yMDI0"_s);
    const AmfMessage call = AmfMessage::remoting(u"ResetCredentials"_s, u"reset"_s, {});
    packet.bodies.append({u"null"_s, u"/1"_s, QVariantList{login.toAmfObject().toVariant()}});
    packet.bodies.append({u"null"_s, u"/2"_s, QVariantList{call.toAmfObject().toVariant()}});
    const QByteArray sample = packet.encode();
    // The unchanged packet has to work first. Otherwise the loop below could pass on empty answers
    // alone and prove little.
    QVERIFY(AmfPacket::decode(m_server->syncEndpoint().handle(sample)));

    // The fixed seed gives the same sequence of damaged packets in each run, so a failure can be
    // repeated.
    QRandomGenerator random(31337);
    for (int i = 0; i < 5000; ++i) {
        QByteArray bytes = sample;
        // The upper bound is exclusive, so one to three bytes are overwritten. The packet keeps
        // its length, and most of it stays intact, which lets the damage reach deeper than random
        // bytes would.
        for (int e = random.bounded(1, 4); e > 0; --e)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        const QByteArray answer = m_server->syncEndpoint().handle(bytes);
        // Either refused as a whole (empty: HTTP 400) or a readable answer packet.
        if (!answer.isEmpty())
            QVERIFY(AmfPacket::decode(answer));
    }
}

QTEST_GUILESS_MAIN(tst_DevServer)
#include "tst_DevServer.moc"
