#include "enrolment/PinDigest.h"
#include "enrolment/PinRetryDelay.h"
#include "platform/core/Clock.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

// The stored PIN and the wait after a run of wrong PINs.
class tst_PinDigest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void checksCaseButNotBlanks_data();
    void checksCaseButNotBlanks();
    void storedFormDescribesItself();
    void unreadableStoredValuesMatchNothing_data();
    void unreadableStoredValuesMatchNothing();
    void waitGrowsAfterFiveWrongPins();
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

QTEST_GUILESS_MAIN(tst_PinDigest)
#include "tst_PinDigest.moc"
