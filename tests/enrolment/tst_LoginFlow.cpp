/*
 * Checks the decisions behind signing in: which mode and screen come next, what the carrier holds
 * after a step, which text a failed password check gives, and how the lockout countdown reads.
 * Most tests are tables: a _data slot fills named rows, and the test of the same name runs once
 * for each of them, fetching the columns by name. The carrier tests instead build a LoginCarrier,
 * hand it to a LoginFlow function that changes it in place, and read the result back. The tests
 * share nothing of their own, but ResourceManager is a singleton, so its locale is set again
 * before each run.
 */
#include "enrolment/LockoutTimerUtil.h"
#include "enrolment/LoginFlow.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/LoginCarrier.h"
#include "shell/ScreenNames.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

// The decisions of the login flow and the countdown text, without screens.
class tst_LoginFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every row of every test. It also drops the failOnWarning patterns
    // when a test ends, so they have to be registered here and not once for the class. The pattern
    // matches any text, so a single warning fails the running test.
    void init()
    {
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    // QtTest pairs a table with its test by name alone. Renaming one without the other leaves the
    // test without its columns, and QFETCH then fails.
    void screenModesFromTheCarrier_data();
    void screenModesFromTheCarrier();
    void nextScreens_data();
    void nextScreens();
    void activationFillsTheCarrierAndKeepsModeAndUser();
    void synchronisationUpperCasesTheUserAndSetsTheNextMode_data();
    void synchronisationUpperCasesTheUserAndSetsTheNextMode();
    void pinLoginLinksPrepareTheCarrier();
    void carrierFromForeignData();
    void passwordCheckFailures_data();
    void passwordCheckFailures();
    void countdownTexts_data();
    void countdownTexts();
};

// One carrier mode is read in two ways. The credential screen knows INITIAL, SWITCH and VERIFY and
// takes anything else as INITIAL; the PIN screen knows SET, SWITCH and RESET and takes anything
// else as SET. So VERIFY gives VERIFY and SET, while RESET gives INITIAL and RESET.
void tst_LoginFlow::screenModesFromTheCarrier_data()
{
    QTest::addColumn<QString>("carrierMode");
    QTest::addColumn<QString>("credentialLogin");
    QTest::addColumn<QString>("setPin");
    QTest::newRow("INITIAL") << u"INITIAL"_s << u"INITIAL"_s << u"SET"_s;
    QTest::newRow("SWITCH") << u"SWITCH"_s << u"SWITCH"_s << u"SWITCH"_s;
    QTest::newRow("VERIFY") << u"VERIFY"_s << u"VERIFY"_s << u"SET"_s;
    QTest::newRow("SET") << u"SET"_s << u"INITIAL"_s << u"SET"_s;
    QTest::newRow("RESET") << u"RESET"_s << u"INITIAL"_s << u"RESET"_s;
    QTest::newRow("missing") << QString() << u"INITIAL"_s << u"SET"_s;
    QTest::newRow("unknown") << u"whatever"_s << u"INITIAL"_s << u"SET"_s;
    // Modes are compared exactly: a lower-case mode is none of them.
    QTest::newRow("lower case") << u"verify"_s << u"INITIAL"_s << u"SET"_s;
}

// Works on bare mode strings; reading the mode out of a carrier is checked in
// carrierFromForeignData.
void tst_LoginFlow::screenModesFromTheCarrier()
{
    QFETCH(QString, carrierMode);
    QFETCH(QString, credentialLogin);
    QFETCH(QString, setPin);
    QCOMPARE(LoginFlow::credentialLoginMode(carrierMode), credentialLogin);
    QCOMPARE(LoginFlow::setPinMode(carrierMode), setPin);
}

// The functions take different arguments, so they are called while the table is filled and their
// results are stored as data. A further transition needs only a new row.
void tst_LoginFlow::nextScreens_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("activation") << LoginFlow::screenAfterActivation(false)
                                << QString(ScreenNames::INITIAL_LOGIN_VIEW);
    QTest::newRow("activation, PIN bypass")
        << LoginFlow::screenAfterActivation(true) << QString(ScreenNames::HOME_VIEW);
    QTest::newRow("synchronisation") << LoginFlow::screenAfterSynchronisation(false)
                                     << QString(ScreenNames::SET_PIN_VIEW);
    QTest::newRow("synchronisation, PIN bypass")
        << LoginFlow::screenAfterSynchronisation(true) << QString(ScreenNames::HOME_VIEW);
    // The first flag says that custom reporting is on, the second that the generator is installed.
    // The downloader comes up only when reporting is on and the generator is missing.
    QTest::newRow("PIN set, custom reporting off")
        << LoginFlow::screenAfterPinSet(false, false) << QString(ScreenNames::HOME_VIEW);
    QTest::newRow("PIN set, generator missing")
        << LoginFlow::screenAfterPinSet(true, false) << QString(ScreenNames::REPORT_DOWNLOADER);
    QTest::newRow("PIN set, generator installed")
        << LoginFlow::screenAfterPinSet(true, true) << QString(ScreenNames::HOME_VIEW);
}

void tst_LoginFlow::nextScreens()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// The code picks the kind of answer. Under the channel's authentication error the detail makes no
// difference, so four different details expect the same text.
void tst_LoginFlow::passwordCheckFailures_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("shown");
    const QString wrong = ResourceManager::instance().getString(u"PasswordWrong"_s);
    const QString channel = u"Channel.Authentication.Error"_s;
    // Whatever the channel says of the credentials, they are refused.
    QTest::newRow("wrong password") << channel << u"[LDAP: error code 49 - Invalid Credentials]"_s << wrong;
    QTest::newRow("locked out") << channel << u"Username locked out"_s << wrong;
    QTest::newRow("not an auditor") << channel << u"Auditing privilages not given"_s << wrong;
    QTest::newRow("unknown detail") << channel << u"something new"_s << wrong;
    // The rest is not about the password and says what it is.
    QTest::newRow("no connection") << u"Client.Error.MessageSend"_s << QString()
                                   << ResourceManager::instance().getString(u"SyncCannotConnect"_s);
    // This text is written out and not looked up, so a change of wording has to be made here as
    // well.
    QTest::newRow("connection lost") << u"Client.Error.DeliveryInDoubt"_s << QString()
                                     << u"Network connection lost during synchronization, please retry"_s;
    // The answer here is the bare word ACTIVATION and not a sentence to show.
    QTest::newRow("expired code") << u"Client.Authentication"_s << u"Activation code error"_s
                                  << u"ACTIVATION"_s;
    QTest::newRow("server fault") << u"Server.Processing"_s << u"boom"_s
                                  << ResourceManager::instance().getString(u"UnknownError"_s);
}

void tst_LoginFlow::passwordCheckFailures()
{
    QFETCH(QString, code);
    QFETCH(QString, detail);
    QFETCH(QString, shown);
    QCOMPARE(LoginFlow::passwordCheckFailure(code, detail), shown);
}

// The carrier starts with old values so that replaced and kept entries can be told apart: url and
// code change, language is added, mode and username stay. The mode has to survive because the
// credential screen derives its own from it; without it a change of user would fall back from
// SWITCH to INITIAL.
void tst_LoginFlow::activationFillsTheCarrierAndKeepsModeAndUser()
{
    LoginCarrier carrier(QVariantMap{{u"mode"_s, u"SWITCH"_s}, {u"username"_s, u"JDOE"_s},
        {u"url"_s, u"http://old/"_s}, {u"code"_s, u"OLD"_s}});
    LoginFlow::acceptActivation(carrier, u"http://new/amf"_s, u"ZRV-DEMO-2024"_s, u"es_ES"_s);
    QCOMPARE(carrier.mode(), u"SWITCH"_s);
    QCOMPARE(carrier.username(), u"JDOE"_s);
    QCOMPARE(carrier.url(), u"http://new/amf"_s);
    QCOMPARE(carrier.code(), u"ZRV-DEMO-2024"_s);
    QCOMPARE(carrier.language(), u"es_ES"_s);
}

// The mode column is what the PIN screen receives next: a first enrolment goes from INITIAL to
// SET, while SWITCH is handed on unchanged.
void tst_LoginFlow::synchronisationUpperCasesTheUserAndSetsTheNextMode_data()
{
    QTest::addColumn<QString>("viewMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("mode");
    QTest::newRow("first enrolment") << u"INITIAL"_s << u"jdoe"_s << u"JDOE"_s << u"SET"_s;
    QTest::newRow("change of user") << u"SWITCH"_s << u"aSmith"_s << u"ASMITH"_s << u"SWITCH"_s;
    // Blanks are the server's business: the name travels as typed.
    QTest::newRow("blanks kept") << u"INITIAL"_s << u" jdoe "_s << u" JDOE "_s << u"SET"_s;
}

void tst_LoginFlow::synchronisationUpperCasesTheUserAndSetsTheNextMode()
{
    QFETCH(QString, viewMode);
    QFETCH(QString, typed);
    QFETCH(QString, username);
    QFETCH(QString, mode);
    LoginCarrier carrier(QVariantMap{{u"mode"_s, viewMode}, {u"url"_s, u"http://s/"_s}});
    LoginFlow::acceptSynchronisation(carrier, viewMode, typed);
    QCOMPARE(carrier.username(), username);
    QCOMPARE(carrier.mode(), mode);
    QCOMPARE(carrier.url(), u"http://s/"_s);

    // This part does not depend on the row. A passed password check turns VERIFY into RESET, which
    // setPinMode keeps; had VERIFY stayed, the PIN screen would have fallen back to SET.
    LoginCarrier checked(QVariantMap{{u"mode"_s, u"VERIFY"_s}});
    LoginFlow::acceptPasswordCheck(checked, u"JDOE"_s);
    QCOMPARE(checked.mode(), u"RESET"_s);
    QCOMPARE(checked.username(), u"JDOE"_s);
}

// User, code and address are three strings in a row, so the compiler cannot notice two of them
// swapped. The values differ from each other to make a swap show.
void tst_LoginFlow::pinLoginLinksPrepareTheCarrier()
{
    LoginCarrier forgotten;
    LoginFlow::prepareForgottenPin(forgotten, u"JDOE"_s, u"ZRV-DEMO-2024"_s, u"http://s/amf"_s);
    // Comparing the whole map also catches a key that should not be there. The extra parentheses
    // keep the macro from splitting the initialiser at its commas.
    QCOMPARE(forgotten.map(),
        (QVariantMap{{u"username"_s, u"JDOE"_s}, {u"mode"_s, u"VERIFY"_s}, {u"code"_s, u"ZRV-DEMO-2024"_s},
            {u"url"_s, u"http://s/amf"_s}}));
    LoginCarrier change;
    LoginFlow::prepareChangeOfUser(change, u"JDOE"_s, u"ZRV-DEMO-2024"_s, u"http://s/amf"_s);
    QCOMPARE(change.mode(), u"SWITCH"_s);
    QCOMPARE(change.username(), u"JDOE"_s);
    QCOMPARE(change.code(), u"ZRV-DEMO-2024"_s);
    QCOMPARE(change.url(), u"http://s/amf"_s);
}

void tst_LoginFlow::carrierFromForeignData()
{
    // Data that is no map, be it a null variant or a string, gives an empty carrier and no error.
    QVERIFY(LoginCarrier::fromData(QVariant()).map().isEmpty());
    QVERIFY(LoginCarrier::fromData(u"text"_s).map().isEmpty());
    const LoginCarrier carrier = LoginCarrier::fromData(QVariantMap{{u"mode"_s, u"INITIAL"_s}});
    QCOMPARE(carrier.mode(), u"INITIAL"_s);
    QCOMPARE(carrier.toData().toMap(), carrier.map());
}

// Both numbers are seconds. 90 less 31 leaves 59, shown as 0 min 59 s; 90 less 95 would be
// negative and is held at zero. Minutes and seconds are both written even when they are zero,
// without padding.
void tst_LoginFlow::countdownTexts_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 90 << 0 << u"1 min 30 s"_s;
    QTest::newRow("after 30 ticks") << 90 << 30 << u"1 min 0 s"_s;
    QTest::newRow("after 31 ticks") << 90 << 31 << u"0 min 59 s"_s;
    QTest::newRow("last tick") << 90 << 89 << u"0 min 1 s"_s;
    QTest::newRow("over") << 90 << 90 << u"0 min 0 s"_s;
    QTest::newRow("late tick") << 90 << 95 << u"0 min 0 s"_s;
    QTest::newRow("five minutes") << 300 << 0 << u"5 min 0 s"_s;
}

void tst_LoginFlow::countdownTexts()
{
    QFETCH(int, total);
    QFETCH(int, elapsed);
    QFETCH(QString, text);
    QCOMPARE(LockoutTimerUtil::convertRemainingTime(total, elapsed), text);
}

// Runs on QCoreApplication, so no display is needed. The include after it brings in moc's output,
// which a Q_OBJECT class declared in a source file needs.
QTEST_GUILESS_MAIN(tst_LoginFlow)
#include "tst_LoginFlow.moc"
