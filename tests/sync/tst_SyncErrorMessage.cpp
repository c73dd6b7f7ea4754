/*
 * Checks how a remote fault becomes the text a user reads. The fault's code, and for some codes
 * its detail, select a resource key, and the key selects a sentence of the current language. A few
 * faults have no key and give a fixed text instead. faultTable runs both steps for each row of
 * faultTable_data, and the last test shows that a fixed text ignores the locale.
 */
#include "platform/amf/RemoteFault.h"
#include "platform/i18n/ResourceManager.h"
#include "sync/SyncErrorMessage.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_SyncErrorMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt calls this before each test function and each data row. It is the right place for
    // failOnWarning, whose effect ends with the running test; the pattern matches any warning.
    void init()
    {
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    void faultTable_data();
    void faultTable();
    void deliveryInDoubtIsTheSameInEveryLanguage();
};

// Each row fills either key or message and leaves the other empty; faultTable chooses its checks
// by that.
void tst_SyncErrorMessage::faultTable_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("key"); // empty: no key, see `message`
    QTest::addColumn<QString>("message");

    const QString channel = u"Channel.Authentication.Error"_s;
    QTest::newRow("wrong password") << channel << u"[LDAP: error code 49 - Invalid Credentials]"_s
                                    << u"SyncWrongPassword"_s << QString();
    QTest::newRow("locked out") << channel << u"Username locked out"_s << u"SyncLockedOut"_s << QString();
    // The blanks around the words belong to the compared text. Without them, as in the next row,
    // the result is only the generic error.
    QTest::newRow("unknown user") << channel << u" Invalid Username "_s << u"SyncUsernameBad"_s << QString();
    QTest::newRow("unknown user without the blanks")
        << channel << u"Invalid Username"_s << u"SyncGenericError"_s << QString();
    QTest::newRow("not an auditor") << channel << u"Auditing privilages not given"_s << u"SyncNotAuditor"_s
                                    << QString();
    QTest::newRow("activation expired")
        << channel << u"Activation code error"_s << u"SyncActivationExpired"_s << QString();
    QTest::newRow("detail compared with case")
        << channel << u"username locked out"_s << u"SyncGenericError"_s << QString();
    QTest::newRow("other channel detail") << channel << u"whatever"_s << u"SyncGenericError"_s << QString();
    QTest::newRow("cannot send") << u"Client.Error.MessageSend"_s << u"anything"_s << u"SyncCannotConnect"_s
                                 << QString();
    QTest::newRow("connection lost") << u"Client.Error.DeliveryInDoubt"_s << QString() << QString()
                                     << u"Network connection lost during synchronization, please retry"_s;
    // The same detail under the channel code gives SyncActivationExpired. Here it gives a fixed
    // word, so code and detail must be looked at together.
    QTest::newRow("activation marker")
        << u"Client.Authentication"_s << u"Activation code error"_s << QString() << u"ACTIVATION"_s;
    QTest::newRow("other client authentication")
        << u"Client.Authentication"_s << u"Credentials are required"_s << u"UnknownError"_s << QString();
    QTest::newRow("time-out") << u"Client.Error.RequestTimeout"_s << QString() << u"UnknownError"_s
                              << QString();
    // A detail that is known under other codes does not help when the code itself is not.
    QTest::newRow("unnamed code") << u"Server.Processing"_s << u"Activation code error"_s << u"UnknownError"_s
                                  << QString();
}

void tst_SyncErrorMessage::faultTable()
{
    QFETCH(QString, code);
    QFETCH(QString, detail);
    QFETCH(QString, key);
    QFETCH(QString, message);

    // The fault string is the same for every row, so the differences in the results come from code
    // and detail alone.
    const RemoteFault fault(code, u"some fault string"_s, detail);
    QCOMPARE(SyncErrorMessage::faultToKey(fault), key);
    if (key.isEmpty()) {
        QCOMPARE(SyncErrorMessage::faultToMessage(fault), message);
    } else {
        // The bundle has a real sentence for every key: the user never sees the key.
        const std::optional<QString> text
            = ResourceManager::instance().findString(u"LocalizedStrings"_s, key);
        // A missing entry and an empty one both fail here, before the optional is read below.
        QVERIFY2(text && !text->isEmpty(), qPrintable(key));
        QCOMPARE(SyncErrorMessage::faultToMessage(fault), *text);
    }
}

void tst_SyncErrorMessage::deliveryInDoubtIsTheSameInEveryLanguage()
{
    const RemoteFault fault(u"Client.Error.DeliveryInDoubt"_s, {}, {});
    ResourceManager::instance().setLocaleChain({u"es_ES"_s});
    QCOMPARE(SyncErrorMessage::faultToMessage(fault),
        u"Network connection lost during synchronization, please retry"_s);
    // A failed comparison above returns early and skips this line, but init sets the same chain
    // before any further test.
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
}

QTEST_GUILESS_MAIN(tst_SyncErrorMessage)
#include "tst_SyncErrorMessage.moc"
