/*
 * Runs the transactions that UserEnrolment builds and reads the table back to see what they left.
 * Each test gets its own storage and an opened database from init; run carries out one transaction
 * and waits for its end, and users fetches the rows afterwards. Because run blocks until the
 * transaction is complete, a test can read straight after it.
 */
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "enrolment/UserEnrolment.h"
#include "support/EventSpy.h"
#include "support/TestStorage.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

// The login flow's writes to `users`, on a real database file.
class tst_UserEnrolment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstLoginLeavesARowWithoutPin();
    void pinSetReplacesEveryRowWithTheTrimmedUser();
    void resetGivesEveryRowTheNewPin();

private:
    bool run(const Transaction &transaction);
    QList<QVariantMap> users();

    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<Database> m_db;
    // Fixed, so that the dates read back can be compared exactly.
    const QDateTime m_now{QDate(2026, 5, 4), QTime(9, 30), Qt::UTC};
};

// The storage is made before the database and dropped after it, so that it exists for the
// database's whole life.
void tst_UserEnrolment::init()
{
    m_storage = std::make_unique<test::TestStorage>();
    m_db = std::make_unique<Database>();
    DatabaseResponder responder;
    // The spy listens before init is called, so the result cannot slip by unnoticed. Responder and
    // spy are locals, so the wait also keeps them alive until the answer is in.
    EventSpy<DatabaseEvent> opened(&responder, DatabaseEvent::RESULT_EVENT);
    m_db->init(&responder);
    QVERIFY(opened.wait(10000));
    // Registered last, so warnings count only once the database is open.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

// Pending writes are finished first, while the database and its storage still exist.
void tst_UserEnrolment::cleanup()
{
    m_db->waitForWrites();
    m_db.reset();
    m_storage.reset();
}

// True only if the manager reported completion within ten seconds and without an error; a timeout
// and a failed statement look the same to the caller.
bool tst_UserEnrolment::run(const Transaction &transaction)
{
    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    manager.addTransaction(transaction);
    if (!done.wait(10000))
        return false;
    return !done.first().errorEncountered();
}

// The order by id matters to resetGivesEveryRowTheNewPin, which expects the second inserted user
// at index 1.
QList<QVariantMap> tst_UserEnrolment::users()
{
    return m_db
        ->executeQuery(
            u"SELECT "
            u"username,pin,loggedindate,last_sync_date,locale,sync_url,sync_code,sync_profile,language "
            "FROM users ORDER BY id"_s)
        .toMaps();
}

void tst_UserEnrolment::firstLoginLeavesARowWithoutPin()
{
    QVERIFY(run(UserEnrolment::insertAfterLogin({.username = u"JDOE"_s,
        .now = m_now,
        .locale = u"es_ES"_s,
        .syncUrl = u"http://127.0.0.1/amf"_s,
        .syncCode = u"ZRV-DEMO-2024"_s,
        .language = u"es_ES"_s})));
    const QList<QVariantMap> rows = users();
    QCOMPARE(rows.size(), 1);
    const QVariantMap row = rows.first();
    QCOMPARE(row.value(u"username"_s), QVariant(u"JDOE"_s));
    // The column has to be NULL, and not merely an empty string.
    QVERIFY(row.value(u"pin"_s).isNull());
    QCOMPARE(row.value(u"loggedindate"_s).toDateTime(), m_now);
    QCOMPARE(row.value(u"last_sync_date"_s).toDateTime(), m_now);
    QCOMPARE(row.value(u"locale"_s), QVariant(u"es_ES"_s));
    QCOMPARE(row.value(u"sync_url"_s), QVariant(u"http://127.0.0.1/amf"_s));
    QCOMPARE(row.value(u"sync_code"_s), QVariant(u"ZRV-DEMO-2024"_s));
    // The profile is not among the values passed in; the insert supplies it itself.
    QCOMPARE(row.value(u"sync_profile"_s), QVariant(u"TWOWEEKS"_s));
    QCOMPARE(row.value(u"language"_s), QVariant(u"es_ES"_s));
}

// Two rows are put in first, to show that the replacement clears them all and not just one. The
// blanks around the name are removed before it is stored.
void tst_UserEnrolment::pinSetReplacesEveryRowWithTheTrimmedUser()
{
    for (const QString &name : {u"OLD1"_s, u"OLD2"_s})
        QVERIFY(run(UserEnrolment::insertAfterLogin({.username = name, .now = m_now})));
    QVERIFY(run(UserEnrolment::replaceWithPin({.username = u"  ASMITH "_s,
        .pin = u"pbkdf2-sha256$1$c2FsdA==$x"_s,
        .now = m_now,
        .locale = u"en_US"_s,
        .syncUrl = u"http://s/amf"_s,
        .syncCode = u"ZRV-DEMO-2024"_s,
        .language = u"en_US"_s})));
    const QList<QVariantMap> rows = users();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(u"username"_s), QVariant(u"ASMITH"_s));
    // The value is not a complete digest, yet it comes back unchanged: replaceWithPin stores what
    // it is given, and hashing is up to the caller.
    QCOMPARE(rows.first().value(u"pin"_s), QVariant(u"pbkdf2-sha256$1$c2FsdA==$x"_s));
    QCOMPARE(rows.first().value(u"sync_profile"_s), QVariant(u"TWOWEEKS"_s));
}

// The reset names no user and changes every row, but only the PIN: the second row still belongs to
// B.
void tst_UserEnrolment::resetGivesEveryRowTheNewPin()
{
    for (const QString &name : {u"A"_s, u"B"_s})
        QVERIFY(run(UserEnrolment::insertAfterLogin({.username = name, .now = m_now})));
    QVERIFY(run(UserEnrolment::resetPin(u"new-stored-value"_s)));
    const QList<QVariantMap> rows = users();
    QCOMPARE(rows.size(), 2);
    for (const QVariantMap &row : rows)
        QCOMPARE(row.value(u"pin"_s), QVariant(u"new-stored-value"_s));
    QCOMPARE(rows.at(1).value(u"username"_s), QVariant(u"B"_s));
}

QTEST_GUILESS_MAIN(tst_UserEnrolment)
#include "tst_UserEnrolment.moc"
