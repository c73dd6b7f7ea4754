// The cause read from the reasons SQLite really gives, each made to happen on
// a real file, so a change in how the reasons are worded shows up here.
#include "database/DatabaseFailure.h"
#include "database/SqliteConnection.h"
#include "platform/core/WholeFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_DatabaseFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void causeIsReadFromTheReason();

private:
    QTemporaryDir m_dir;
};

void tst_DatabaseFailure::causeIsReadFromTheReason()
{
    using Kind = DatabaseFailure::Kind;
    QVERIFY(m_dir.isValid());

    // A file that is not a database at all.
    const QString garbage = m_dir.filePath(u"garbage.db"_s);
    QVERIFY(WholeFile::write(garbage, QByteArray(4096, 'z')));
    SqliteConnection damaged;
    QString reason;
    // Opening reads the file already; a lazier open fails on the first statement.
    if (damaged.open(garbage, &reason))
        QVERIFY(!damaged.execute(u"CREATE TABLE IF NOT EXISTS t (a)"_s, &reason));
    QVERIFY2(DatabaseFailure::kindOf(reason) == Kind::Damaged, qPrintable(reason));
    // The same reason inside a longer message of ours.
    QCOMPARE(DatabaseFailure::kindOf(u"cannot open the write connection: "_s + reason), Kind::Damaged);
    QCOMPARE(WholeFile::read(garbage).value_or(QByteArray()), QByteArray(4096, 'z'));

    // A database that cannot grow: SQLite's own "full".
    SqliteConnection full;
    QVERIFY(full.open(m_dir.filePath(u"full.db"_s)));
    QVERIFY(full.execute(u"CREATE TABLE t (a)"_s));
    QVERIFY(full.execute(u"PRAGMA max_page_count = 3"_s));
    bool filled = false;
    for (int i = 0; i < 100 && !filled; ++i)
        filled = !full.execute(u"INSERT INTO t VALUES (randomblob(2000))"_s, &reason);
    QVERIFY(filled);
    QCOMPARE(DatabaseFailure::kindOf(reason), Kind::StorageFull);

    // A write through a read-only connection.
    SqliteConnection readOnly;
    QVERIFY(readOnly.openReadOnly(m_dir.filePath(u"full.db"_s)));
    QVERIFY(!readOnly.execute(u"DELETE FROM t"_s, &reason));
    QCOMPARE(DatabaseFailure::kindOf(reason), Kind::NotWritable);

    // A file in a folder that does not exist.
    SqliteConnection nowhere;
    QVERIFY(!nowhere.openReadOnly(m_dir.filePath(u"no/such/folder/x.db"_s), &reason));
    QCOMPARE(DatabaseFailure::kindOf(reason), Kind::NotWritable);

    // Another connection holds the write lock.
    const QString shared = m_dir.filePath(u"shared.db"_s);
    SqliteConnection holder;
    SqliteConnection other;
    QVERIFY(holder.open(shared));
    QVERIFY(holder.execute(u"CREATE TABLE t (a)"_s));
    QVERIFY(other.open(shared, &reason));
    other.setBusyTimeout(0);
    QVERIFY(holder.execute(u"BEGIN EXCLUSIVE"_s));
    QVERIFY(!other.execute(u"INSERT INTO t VALUES (1)"_s, &reason));
    QCOMPARE(DatabaseFailure::kindOf(reason), Kind::InUse);
    QVERIFY(holder.execute(u"COMMIT"_s));

    // Our own reasons that name no cause get the general advice.
    QCOMPARE(DatabaseFailure::kindOf(u"cannot create the directory /a/b"_s), Kind::Other);
    QCOMPARE(DatabaseFailure::kindOf(QString()), Kind::Other);
}

QTEST_GUILESS_MAIN(tst_DatabaseFailure)
#include "tst_DatabaseFailure.moc"
