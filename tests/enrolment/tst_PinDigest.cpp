#include "enrolment/PinDigest.h"
#include "enrolment/PinRetryDelay.h"
#include "platform/core/Clock.h"
#include "support/TestStorage.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

// The stored PIN and the wait after a run of wrong PINs.
class tst_PinDigest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_storage = std::make_unique<test::TestStorage>();
    }
    void cleanup() { m_storage.reset(); }

    void checksCaseButNotBlanks_data();
    void checksCaseButNotBlanks();
    void storedFormDescribesItself();
    void digestsFromEarlierBuildsStillMatch_data();
    void digestsFromEarlierBuildsStillMatch();
    void unreadableStoredValuesMatchNothing_data();
    void unreadableStoredValuesMatchNothing();
    void waitGrowsAfterFiveWrongPins();
    void waitOutlivesARestartAndABackwardClock();

private:
    std::unique_ptr<test::TestStorage> m_storage;
};

void tst_PinDigest::checksCaseButNotBlanks_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same digits") << u"2468"_s << u"2468"_s << true;
    QTest::newRow("other digits") << u"2468"_s << u"2469"_s << false;
    QTest::newRow("set lower, typed upper") << u"ab12"_s << u"AB12"_s << true;
    QTest::newRow("set upper, typed lower") << u"AB12"_s << u"ab12"_s << true;
    QTest::newRow("blank before") << u"2468"_s << u" 2468"_s << false;
    QTest::newRow("blank after") << u"2468"_s << u"2468 "_s << false;
    QTest::newRow("set with a blank, typed with it") << u"2468 "_s << u"2468 "_s << true;
    QTest::newRow("set with a blank, typed without") << u"2468 "_s << u"2468"_s << false;
    QTest::newRow("non-ASCII case") << u"\u00e9t\u00e91"_s << u"\u00c9T\u00c91"_s << true;
    QTest::newRow("empty typed") << u"2468"_s << QString() << false;
}

void tst_PinDigest::checksCaseButNotBlanks()
{
    QFETCH(QString, set);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Few iterations: the rule is the same at every cost.
    const QString stored = PinDigest(1000).hash(set);
    QCOMPARE(PinDigest::matches(typed, stored), accepted);
}

void tst_PinDigest::storedFormDescribesItself()
{
    const QString a = PinDigest(1234).hash(u"2468"_s);
    const QString b = PinDigest(1234).hash(u"2468"_s);
    const QStringList parts = a.split(u'$');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.at(0), u"pbkdf2-sha256"_s);
    QCOMPARE(parts.at(1), u"1234"_s);
    QCOMPARE(QByteArray::fromBase64(parts.at(2).toLatin1()).size(), PinDigest::SALT_BYTES);
    QCOMPARE(QByteArray::fromBase64(parts.at(3).toLatin1()).size(), PinDigest::DIGEST_BYTES);
    QVERIFY(!a.contains(u"2468"_s));
    // A new salt every time, and each value checks against its own salt.
    QVERIFY(a != b);
    QVERIFY(PinDigest::matches(u"2468"_s, a));
    QVERIFY(PinDigest::matches(u"2468"_s, b));
    // The cost travels with the value: a PIN stored at another cost still checks.
    QVERIFY(PinDigest::matches(u"2468"_s, PinDigest(2000).hash(u"2468"_s)));
    QVERIFY(PinDigest::isStoredForm(a));
    // The cap itself is a cost a value may carry, and no digest is made above it.
    QVERIFY(PinDigest::isStoredForm(
        u"pbkdf2-sha256$%1$%2$%3"_s.arg(PinDigest::MAX_ITERATIONS).arg(parts.at(2), parts.at(3))));
    QCOMPARE(PinDigest(PinDigest::MAX_ITERATIONS + 1).iterations(), PinDigest::MAX_ITERATIONS);
}

void tst_PinDigest::digestsFromEarlierBuildsStillMatch_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<PinDigest::LetterCase>("letterCase");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("digest");
    // Devices hold digests made by earlier builds, so these bytes come from
    // another PBKDF2-HMAC-SHA256 and not from this code; the first two are the
    // first 32 bytes of the published 64-byte test vectors.
    const auto counts = PinDigest::LetterCase::Counts;
    const auto ignored = PinDigest::LetterCase::Ignored;
    const QByteArray salt = "field-audit-salt";
    QTest::newRow("published vector, one round")
        << u"passwd"_s << counts << QByteArray("salt") << 1
        << QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    QTest::newRow("published vector, 80000 rounds")
        << u"Password"_s << counts << QByteArray("NaCl") << 80000
        << QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
    QTest::newRow("case ignored derives from the lower-cased text")
        << u"Password"_s << ignored << QByteArray("NaCl") << 1000
        << QByteArray::fromHex("67dbcc78548a75328f6890125bec2c59876e8de2e4c92c99b201872a760e2aec");
    QTest::newRow("empty PIN") << QString() << ignored << salt << 1000
                               << QByteArray::fromHex(
                                      "5b10faf520f78164b595943a1d522959ac4f5e25c8f48a6da1417b08e1e62fc7");
    QTest::newRow("non-ASCII, case counts")
        << u"\u00c4\u00d612"_s << counts << salt << 1000
        << QByteArray::fromHex("5cfc52fe906c23bbc181562be2ae07f88dc833d159a49501013b77c3b8e81ca6");
    QTest::newRow("non-ASCII, case ignored")
        << u"\u00c4\u00d612"_s << ignored << salt << 1000
        << QByteArray::fromHex("3b99f0ef2e42a97887563dd5e726c536d5784e254a26cd08baa14bb62aea611e");
    QTest::newRow("salt with zero bytes")
        << u"2468"_s << ignored << QByteArray::fromHex("00ff00ff102030405060708090a0b0c0") << 1
        << QByteArray::fromHex("de2354f374cb009b88f4abef640f07aeea6cd07ae6801d19cd74ec529cfab6b2");
    QTest::newRow("secret longer than a hash block")
        << u"1234567890"_s.repeated(10) << counts << salt << 1
        << QByteArray::fromHex("e4c2f1c36dc2f42038a6a949d61c0c129275f572863fdf472d347b3688ce5f40");
}

void tst_PinDigest::digestsFromEarlierBuildsStillMatch()
{
    QFETCH(QString, pin);
    QFETCH(PinDigest::LetterCase, letterCase);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, digest);
    QCOMPARE(digest.size(), PinDigest::DIGEST_BYTES);
    const auto storedWith = [&](const QByteArray &bytes) {
        return u"pbkdf2-sha256$%1$%2$%3"_s.arg(iterations)
            .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(bytes.toBase64()));
    };
    QVERIFY(PinDigest::isStoredForm(storedWith(digest)));
    QVERIFY(PinDigest::matches(pin, storedWith(digest), letterCase));
    // A match means every derived byte agrees, the first and the last included.
    for (const qsizetype at : {qsizetype(0), digest.size() - 1}) {
        QByteArray altered = digest;
        altered[at] = char(altered.at(at) ^ 0x01);
        QVERIFY2(!PinDigest::matches(pin, storedWith(altered), letterCase), qPrintable(u"byte %1"_s.arg(at)));
    }
}

void tst_PinDigest::unreadableStoredValuesMatchNothing_data()
{
    QTest::addColumn<QString>("stored");
    const QString good = PinDigest(1000).hash(u"2468"_s);
    const QStringList parts = good.split(u'$');
    QTest::newRow("empty") << QString();
    QTest::newRow("the PIN in clear") << u"2468"_s;
    QTest::newRow("another scheme") << QString(good).replace(u"pbkdf2-sha256"_s, u"md5"_s);
    QTest::newRow("no iterations") << u"pbkdf2-sha256$$%1$%2"_s.arg(parts.at(2), parts.at(3));
    QTest::newRow("zero iterations") << u"pbkdf2-sha256$0$%1$%2"_s.arg(parts.at(2), parts.at(3));
    QTest::newRow("absurd cost") << u"pbkdf2-sha256$999999999$%1$%2"_s.arg(parts.at(2), parts.at(3));
    QTest::newRow("just above the cap")
        << u"pbkdf2-sha256$%1$%2$%3"_s.arg(PinDigest::MAX_ITERATIONS + 1).arg(parts.at(2), parts.at(3));
    QTest::newRow("salt not Base64") << u"pbkdf2-sha256$1000$***$%1"_s.arg(parts.at(3));
    QTest::newRow("short digest") << u"pbkdf2-sha256$1000$%1$AAAA"_s.arg(parts.at(2));
    QTest::newRow("extra part") << good + u"$x"_s;
}

void tst_PinDigest::unreadableStoredValuesMatchNothing()
{
    QFETCH(QString, stored);
    QVERIFY(!PinDigest::isStoredForm(stored));
    QVERIFY(!PinDigest::matches(u"2468"_s, stored));
    QVERIFY(!PinDigest::matches(stored, stored));
}

void tst_PinDigest::waitGrowsAfterFiveWrongPins()
{
    ManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC));
    PinRetryDelay delay(clock);
    // Five wrong PINs in a row cost nothing.
    for (int i = 0; i < 4; ++i) {
        delay.recordFailure();
        QCOMPARE(delay.secondsToWait(), 0);
    }
    // Each further one makes the next try wait twice as long, at most five minutes.
    for (int expected : {30, 60, 120, 240, 300, 300}) {
        delay.recordFailure();
        QCOMPARE(delay.secondsToWait(), expected);
        clock.advanceMs(expected * 1000 - 1);
        QCOMPARE(delay.secondsToWait(), 1); // rounded up until it is really open
        clock.advanceMs(1);
        QCOMPARE(delay.secondsToWait(), 0);
    }
    QCOMPARE(delay.failuresInARow(), 10);
    delay.recordSuccess();
    QCOMPARE(delay.failuresInARow(), 0);
    delay.recordFailure();
    QCOMPARE(delay.secondsToWait(), 0);
}

// The run of wrong PINs and its wait are the device's, not the screen's: a
// new PIN login (a restart) waits as long, and a clock set back gives no
// shorter wait.
void tst_PinDigest::waitOutlivesARestartAndABackwardClock()
{
    ManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::UTC));
    {
        PinRetryDelay delay(clock);
        for (int i = 0; i < 5; ++i)
            delay.recordFailure();
        QCOMPARE(delay.secondsToWait(), 30);
    }
    clock.advanceMs(10000);
    {
        PinRetryDelay restarted(clock);
        QCOMPARE(restarted.failuresInARow(), 5);
        QCOMPARE(restarted.secondsToWait(), 20);
        // Set back an hour: the wait starts again from now, it is not over.
        clock.advanceMs(-3600 * 1000);
        QCOMPARE(restarted.secondsToWait(), 30);
        clock.advanceMs(29000);
        QCOMPARE(restarted.secondsToWait(), 1);
        clock.advanceMs(1000);
        QCOMPARE(restarted.secondsToWait(), 0);
        // The sixth wrong PIN in a row doubles the wait, as it would have without the restart.
        restarted.recordFailure();
        QCOMPARE(restarted.secondsToWait(), 60);
    }
    PinRetryDelay again(clock);
    QCOMPARE(again.secondsToWait(), 60);
    again.recordSuccess();
    QCOMPARE(PinRetryDelay(clock).failuresInARow(), 0);
    QCOMPARE(PinRetryDelay(clock).secondsToWait(), 0);
}

QTEST_GUILESS_MAIN(tst_PinDigest)
#include "tst_PinDigest.moc"
