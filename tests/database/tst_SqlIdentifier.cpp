/*
 * Checks how SqlIdentifier tells plain names from others and how it quotes a name for use in SQL.
 * The first test is driven by a table of names; the second runs a quoted name through a real
 * SQLite file and reads it back from the schema.
 */
#include "database/SqlIdentifier.h"
#include "database/SqliteConnection.h"
#include "support/TestStorage.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_SqlIdentifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainNames_data();
    void plainNames();
    void quotedNameStaysOneIdentifier();
};

void tst_SqlIdentifier::plainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("table") << u"nv_audit_sections"_s << true;
    QTest::newRow("leading underscore") << u"_tmp1"_s << true;
    QTest::newRow("upper case") << u"DIRTY_FLG"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("leading digit") << u"1k"_s << false;
    QTest::newRow("statement") << u"t; DROP"_s << false;
    QTest::newRow("quote") << u"a\"b"_s << false;
    QTest::newRow("blank") << u"a b"_s << false;
    // The letter is a letter in Unicode, so a test for letters in general would accept it; plain
    // names are limited to ASCII.
    QTest::newRow("non-ASCII letter") << u"t\u00e4ble"_s << false;
}

void tst_SqlIdentifier::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(SqlIdentifier::isPlain(name), plain);
}

void tst_SqlIdentifier::quotedNameStaysOneIdentifier()
{
    QCOMPARE(SqlIdentifier::quoted(u"nv_visits"_s), u"\"nv_visits\""_s);
    test::TestStorage storage;
    SqliteConnection connection;
    QString error;
    QVERIFY2(connection.open(storage.filePath(u"names.db"_s), &error), qPrintable(error));
    // A name that would end the quoting early stays one name.
    const QString odd = u"x\" (a); DROP TABLE keep; --"_s;
    QVERIFY2(connection.execute(u"CREATE TABLE keep (a)"_s, &error), qPrintable(error));
    // Without doubling the inner quote, the text would read as CREATE TABLE "x" (a); followed by
    // DROP TABLE keep; and a comment.
    QVERIFY2(connection.execute(u"CREATE TABLE %1 (a)"_s.arg(SqlIdentifier::quoted(odd)), &error),
        qPrintable(error));
    SqlResult rows;
    QVERIFY(connection.query(
        u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s, {}, {}, &rows, &error));
    // Both tables must exist, and ORDER BY puts "keep" before the name starting with "x".
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value(u"name"_s).toString(), u"keep"_s);
    QCOMPARE(rows.at(1).value(u"name"_s).toString(), odd);
}

QTEST_GUILESS_MAIN(tst_SqlIdentifier)
#include "tst_SqlIdentifier.moc"
