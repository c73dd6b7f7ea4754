/*
 * Checks the password that opens the query page: how it is digested and compared, what an unusable
 * stored setting gives, and how wrong tries make the user wait. Time comes from a ManualClock that
 * the tests move themselves, so waits of many seconds pass instantly. The count of wrong tries and
 * the wait outlive a QueryPagePassword object, which is why each test starts with new storage.
 */
#include "platform/core/Clock.h"
#include "settings/QueryPagePassword.h"
#include "support/TestStorage.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;
using Outcome = QueryPagePassword::Outcome;

class tst_QueryPagePassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Digested once for all tests, because the iterations make it slow by design; 1000 keeps it
    // short here. It runs before the _data functions, one of which uses the result.
    void initTestCase() { m_stored = QueryPagePassword::digest(u"Support-Tool 7"_s, 1000); }
    // Called before each data row too. Without new storage, the refusal in one row would make the
    // next one answer Waiting.
    void init() { m_storage = std::make_unique<test::TestStorage>(); }
    void cleanup() { m_storage.reset(); }

    void comparesExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << u"Support-Tool 7"_s << true;
        QTest::newRow("letter case") << u"support-tool 7"_s << false;
        QTest::newRow("trailing blank") << u"Support-Tool 7 "_s << false;
        QTest::newRow("leading blank") << u" Support-Tool 7"_s << false;
        QTest::newRow("empty") << QString() << false;
        // Someone who can read the setting must not get in by typing what it holds.
        QTest::newRow("the stored digest itself") << m_stored << false;
    }
    void comparesExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ManualClock clock;
        QueryPagePassword password(m_stored, clock);
        QCOMPARE(password.check(typed), accepted ? Outcome::Accepted : Outcome::Refused);
    }

    // The same password gives a different text each time because of the salt, so two digests
    // cannot be compared directly. matches() has to take salt and iterations from the stored text.
    void digestIsSaltedAndNeverThePassword()
    {
        const QString again = QueryPagePassword::digest(u"Support-Tool 7"_s, 1000);
        QVERIFY(again != m_stored);
        QVERIFY(!m_stored.contains(u"Support-Tool"_s));
        QVERIFY(m_stored.startsWith(u"pbkdf2-sha256$1000$"_s));
        QVERIFY(QueryPagePassword::matches(u"Support-Tool 7"_s, again));
    }

    // A missing or blank setting is reported as NotConfigured, while one that is present but
    // unreadable refuses even the right password.
    void unusableSettingOpensNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("none") << QString() << Outcome::NotConfigured;
        QTest::newRow("blank") << u"   "_s << Outcome::NotConfigured;
        QTest::newRow("a password in clear") << u"Support-Tool 7"_s << Outcome::Refused;
        QTest::newRow("other scheme") << u"md5$1$c2FsdA==$ZGlnZXN0"_s << Outcome::Refused;
        QTest::newRow("bad iterations") << u"pbkdf2-sha256$0$c2FsdA==$ZGlnZXN0"_s << Outcome::Refused;
        // An iteration count beyond the limit is refused without being computed, as it would block
        // the page for a long time.
        QTest::newRow("huge iterations")
            << u"pbkdf2-sha256$999999999$c2FsdA==$ZGlnZXN0"_s << Outcome::Refused;
        QTest::newRow("bad base64") << u"pbkdf2-sha256$10$***$***"_s << Outcome::Refused;
    }
    void unusableSettingOpensNothing()
    {
        QFETCH(QString, stored);
        QFETCH(Outcome, outcome);
        ManualClock clock;
        QueryPagePassword password(stored, clock);
        QCOMPARE(password.check(u"Support-Tool 7"_s), outcome);
    }

    // Each wrong try doubles the wait; inside the wait even the right
    // password is not looked at; the wait is capped.
    void wrongTriesGrowTheWait()
    {
        ManualClock clock;
        QueryPagePassword password(m_stored, clock);
        QCOMPARE(password.check(u"guess"_s), Outcome::Refused);
        QCOMPARE(password.msToWait(), qint64(1000));
        // An answer of Waiting does not count as a wrong try: the next refusal gives 2000, not
        // 4000.
        QCOMPARE(password.check(u"Support-Tool 7"_s), Outcome::Waiting);
        clock.advanceMs(1000);
        QCOMPARE(password.check(u"guess"_s), Outcome::Refused);
        QCOMPARE(password.msToWait(), qint64(2000));
        clock.advanceMs(2000);
        QCOMPARE(password.check(u"guess"_s), Outcome::Refused);
        QCOMPARE(password.msToWait(), qint64(4000));
        // With the three tries above this makes 15. Doubling alone would reach 1000 * 2^14 =
        // 16,384,000 ms, so the wait must have met its cap.
        for (int i = 0; i < 12; ++i) {
            clock.advanceMs(password.msToWait());
            QCOMPARE(password.check(u"guess"_s), Outcome::Refused);
        }
        QCOMPARE(password.msToWait(), qint64(QueryPagePassword::MAX_DELAY_MS));
        clock.advanceMs(QueryPagePassword::MAX_DELAY_MS);
        // The right password, once the wait is over, clears both the count and the wait.
        QCOMPARE(password.check(u"Support-Tool 7"_s), Outcome::Accepted);
        QCOMPARE(password.wrongTries(), 0);
        QCOMPARE(password.msToWait(), qint64(0));
    }

    // A new page (the screen opened again, or the application started
    // again) keeps the wait, and a clock set back does not shorten it.
    void waitOutlivesANewPageAndABackwardClock()
    {
        ManualClock clock;
        {
            QueryPagePassword password(m_stored, clock);
            // Four wrong tries, each waited out, then a fifth: 1000 * 2^4 = 16000 ms.
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(password.check(u"guess"_s), Outcome::Refused);
                clock.advanceMs(password.msToWait());
            }
            QCOMPARE(password.check(u"guess"_s), Outcome::Refused);
            QCOMPARE(password.msToWait(), qint64(16000));
        }
        clock.advanceMs(6000);
        QueryPagePassword reopened(m_stored, clock);
        QCOMPARE(reopened.wrongTries(), 5);
        // Six of the sixteen seconds have passed, and the new object continues with the ten that
        // remain.
        QCOMPARE(reopened.msToWait(), qint64(10000));
        QCOMPARE(reopened.check(u"Support-Tool 7"_s), Outcome::Waiting);
        // One day back. The wait starts again at its full 16000 ms; it neither ends nor grows by
        // the day.
        clock.advanceMs(-24 * 3600 * 1000);
        QCOMPARE(reopened.msToWait(), qint64(16000));
        clock.advanceMs(16000);
        QCOMPARE(reopened.check(u"Support-Tool 7"_s), Outcome::Accepted);
        // Another new object sees no tries, so the reset was stored and not just held in memory.
        QCOMPARE(QueryPagePassword(m_stored, clock).wrongTries(), 0);
    }

private:
    std::unique_ptr<test::TestStorage> m_storage;
    QString m_stored;
};

QTEST_GUILESS_MAIN(tst_QueryPagePassword)
#include "tst_QueryPagePassword.moc"
