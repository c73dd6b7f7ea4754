/*
 * Checks ActivationClient end to end: a request goes over loopback to a DevServer, and the event
 * that comes back is compared with the expected type and payload. init() starts a new server for
 * every row and writes its address and channel credentials into AppSettings, so a case changes the
 * settings or the server before it calls activate(). activate() turns the asynchronous answer into
 * a plain Heard value. On success the payload is the sync server's address, on failure a text of
 * the ResourceManager.
 */
#include "devserver/AmfEndpoint.h"
#include "devserver/DevServer.h"
#include "enrolment/ActivationClient.h"
#include "platform/core/AppSettings.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/TestStorage.h"
#include "sync/SyncResponder.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// types collects events in order of arrival, so a second answer makes the list longer; data keeps
// only the last payload.
struct Heard {
    QStringList types;
    QString data;
};

// Sends one code and runs the event loop until an answer arrives or 15 s pass. On a time-out types
// is empty, which no caller accepts.
Heard activate(const QString &code)
{
    SyncResponder responder;
    Heard heard;
    QObject listener;
    for (const QLatin1StringView type :
        {SynchronizationEvent::SYNC_COMPLETE, SynchronizationEvent::SYNC_FAILED}) {
        responder.addEventListener(QString(type), &listener, [&](SynchronizationEvent &e) {
            heard.types << e.type();
            heard.data = e.data.toString();
        });
    }
    // Declared after the responder it points to, so it is destroyed first.
    ActivationClient client(&responder);
    client.getSyncUrl(code);
    // The callers compare what was heard, so a time-out fails them there.
    (void)QTest::qWaitFor([&] { return !heard.types.isEmpty(); }, 15000);
    // Exactly one answer: a second would show here.
    QTest::qWait(20);
    return heard;
}

QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}
} // namespace

// The activation client against the stand-in activation service on loopback.
class tst_ActivationClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void endpointFromTheSetting_data();
    void endpointFromTheSetting();
    void answerThatIsNoAddressIsRefused_data();
    void answerThatIsNoAddressIsRefused();
    void unreachableOrUnsetServiceCannotConnect();

private:
    void useService(const QString &url);

    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
};

void tst_ActivationClient::init()
{
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_storage = std::make_unique<test::TestStorage>();
    m_server = std::make_unique<DevServer>(DevServer::Options{});
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    useService(m_server->baseUrl().toString());
    AppSettings::setValue(QString(ActivationClient::SETTING_USERNAME), m_server->data().activationUsername());
    AppSettings::setValue(QString(ActivationClient::SETTING_PASSWORD), m_server->data().activationPassword());
    // The pattern matches any text, so from here to the end of the case a Qt warning fails it; the
    // setup above is not covered.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_ActivationClient::cleanup()
{
    m_server.reset();
    m_storage.reset();
}

void tst_ActivationClient::useService(const QString &url)
{
    AppSettings::setValue(QString(ActivationClient::SETTING_URL), url);
}

// Qt Test runs this before init() has made the row's server, so a row cannot name the server's
// address or password. Empty columns stand for them, and answers() fills them in.
void tst_ActivationClient::answers_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("channelPassword"); // empty: the right one
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data"); // empty: the sync server's address
    QTest::newRow("demo code") << u"ZRV-DEMO-2024"_s << QString() << u"SyncComplete"_s << QString();
    QTest::newRow("unknown code") << u"ZRV-NOPE"_s << QString() << u"SyncFailed"_s
                                  << text("ActivatingCodeWrong");
    QTest::newRow("expired code") << u"ZRV-OLD-2019"_s << QString() << u"SyncFailed"_s
                                  << text("ActivatingCodeWrong");
    // A code of blanks only reaches the service trimmed to nothing.
    QTest::newRow("empty code") << QString() << QString() << u"SyncFailed"_s << text("ActivatingCodeWrong");
    // The code is a good one; only the password in the settings differs, and the text is the
    // general one instead of the wrong-code one.
    QTest::newRow("channel refused") << u"ZRV-DEMO-2024"_s << u"wrong"_s << u"SyncFailed"_s
                                     << text("SyncGenericError");
}

void tst_ActivationClient::answers()
{
    QFETCH(QString, code);
    QFETCH(QString, channelPassword);
    QFETCH(QString, type);
    QFETCH(QString, data);
    if (!channelPassword.isEmpty())
        AppSettings::setValue(QString(ActivationClient::SETTING_PASSWORD), channelPassword);
    test::LogCapture log;
    const Heard heard = activate(code);
    QCOMPARE(heard.types, QStringList{type});
    QCOMPARE(heard.data, data.isEmpty() ? m_server->syncUrl().toString() : data);
    if (type == u"SyncFailed"_s)
        QVERIFY(log.contains(LogLevel::Error, u"handleRemoteFault:Activation fault. message="_s));
    // Neither the code nor the channel's password reaches the log.
    for (const QString &line : log.lines()) {
        // Every string contains the empty one, so the row without a code has to skip this check.
        QVERIFY2(code.isEmpty() || !line.contains(code, Qt::CaseInsensitive), qPrintable(line));
        QVERIFY2(!line.contains(m_server->data().activationPassword()), qPrintable(line));
    }
}

// The scheme, host and port of the setting survive, while its path gives way to the fixed one, as
// /other/place does below. Without a host the result is empty.
void tst_ActivationClient::endpointFromTheSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("host") << u"https://act.example.org"_s
                          << u"https://act.example.org/ZorvikActivationServer/activation/amfsecure/"_s;
    QTest::newRow("host and port, slash")
        << u"http://127.0.0.1:8080/"_s
        << u"http://127.0.0.1:8080/ZorvikActivationServer/activation/amfsecure/"_s;
    QTest::newRow("whole address")
        << u"https://act.example.org/ZorvikActivationServer/activation/amfsecure/"_s
        << u"https://act.example.org/ZorvikActivationServer/activation/amfsecure/"_s;
    QTest::newRow("another path is replaced")
        << u"https://act.example.org/other/place"_s
        << u"https://act.example.org/ZorvikActivationServer/activation/amfsecure/"_s;
    QTest::newRow("unset") << QString() << QString();
    QTest::newRow("no host") << u"just words"_s << QString();
}

void tst_ActivationClient::endpointFromTheSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, endpoint);
    useService(setting);
    QCOMPARE(ActivationClient::endpoint().toString(), endpoint);
}

void tst_ActivationClient::answerThatIsNoAddressIsRefused_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("http") << u"http://127.0.0.1:1234/zorvik/messagebroker/amf"_s << true;
    QTest::newRow("https") << u"https://sync.example.org/amf"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("words") << u"try again later"_s << false;
    QTest::newRow("another scheme") << u"file:///etc/passwd"_s << false;
    QTest::newRow("script") << u"javascript:alert(1)"_s << false;
    QTest::newRow("no host") << u"http:///amf"_s << false;
    QTest::newRow("surrounding blanks") << u" https://sync.example.org/amf"_s << false;
    const QString host = u"https://sync.example.org/"_s;
    // The host part has 25 characters, so 2,023 letters bring the address to exactly 2,048, the
    // longest one accepted; the next row adds one more and is refused.
    QTest::newRow("2,048 characters") << host + QString(2048 - host.size(), u'a') << true;
    QTest::newRow("2,049 characters") << host + QString(2049 - host.size(), u'a') << false;
    QTest::newRow("20 MB") << host + QString(20 * 1024 * 1024, u'a') << false;
}

// Replaces the server's getUrl operation with one that returns the row's text. The refused answers
// end like a wrong code, with the same message, and the accepted ones come back unchanged as the
// event's data.
void tst_ActivationClient::answerThatIsNoAddressIsRefused()
{
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    // A service that answers something else than an address or "NOT VALID".
    m_server->activationEndpoint().registerOperation(
        u"Activate"_s, u"getUrl"_s, [answer](const RemotingCall &) { return RemotingReply::ok(answer); });
    const Heard heard = activate(u"ZRV-DEMO-2024"_s);
    QCOMPARE(heard.types, QStringList{accepted ? u"SyncComplete"_s : u"SyncFailed"_s});
    QCOMPARE(heard.data, accepted ? answer : text("ActivatingCodeWrong"));
}

// Two ways to have no service: first the setting still names a server that is gone, then the
// setting itself is empty. Both end in the same event and text; only the second is checked for a
// log line naming the setting.
void tst_ActivationClient::unreachableOrUnsetServiceCannotConnect()
{
    const QString url = m_server->baseUrl().toString();
    m_server.reset();
    Heard heard = activate(u"ZRV-DEMO-2024"_s);
    QCOMPARE(heard.types, QStringList{u"SyncFailed"_s});
    QCOMPARE(heard.data, text("SyncCannotConnect"));

    useService(QString());
    // Started after the first half, so the error found below can only come from the run with the
    // empty setting.
    test::LogCapture log;
    heard = activate(u"ZRV-DEMO-2024"_s);
    QCOMPARE(heard.types, QStringList{u"SyncFailed"_s});
    QCOMPARE(heard.data, text("SyncCannotConnect"));
    QVERIFY(log.contains(LogLevel::Error, u"activation/url"_s));
}

// A core application is enough: the client needs an event loop but no widgets.
QTEST_GUILESS_MAIN(tst_ActivationClient)
#include "tst_ActivationClient.moc"
