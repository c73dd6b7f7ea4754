/*
 * Checks how TableUpsert turns a received table and the local schema into one INSERT OR REPLACE
 * statement. Columns are matched without regard to case, unknown ones are set aside by name, and
 * the values are read per row with entry().
 */
#include "sync/wire/TableUpsert.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
Column column(const QString &name, const QVariantList &values)
{
    Column c;
    c.name = name;
    c.type = u"VARCHAR2(30)"_s;
    c.values = values;
    return c;
}
} // namespace

class tst_TableUpsert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownColumnsInTheSchemasSpelling();
    void nothingKnownIsNoStatement();
};

void tst_TableUpsert::knownColumnsInTheSchemasSpelling()
{
    const QList<ColumnSchema> schema{{u"SEQ"_s, u"NUMBER"_s}, {u"Odd\"Name"_s, u"TEXT"_s}};
    Table payload;
    payload.name = u"nv_reports"_s;
    // EXTRA stands between two known columns to show that skipping it leaves no gap in the
    // parameters: they are :c1 and :c2, not :c3. The quote inside Odd"Name has to be doubled in
    // the SQL.
    payload.columns
        = {column(u"seq"_s, {1, 2, 3}), column(u"EXTRA"_s, {u"x"_s}), column(u"odd\"name"_s, {u"a"_s})};
    const TableUpsert upsert = TableUpsert::build(u"NV_REPORTS"_s, schema, payload);
    QCOMPARE(
        upsert.sql, u"INSERT OR REPLACE INTO \"NV_REPORTS\" (\"SEQ\", \"Odd\"\"Name\") VALUES (:c1, :c2)"_s);
    QCOMPARE(upsert.parameters, (QStringList{u":c1"_s, u":c2"_s}));
    QCOMPARE(upsert.unknownColumns, QStringList{u"EXTRA"_s});
    QCOMPARE(upsert.columns.size(), 2);
    // The kept column still has the payload's spelling; only the SQL text uses the schema's.
    QCOMPARE(upsert.columns.at(1)->name, u"odd\"name"_s);
    // The first written column sets the row count; a shorter one reads as null.
    QCOMPARE(upsert.rowCount(), 3);
    QCOMPARE(TableUpsert::entry(*upsert.columns.at(1), 0), QVariant(u"a"_s));
    QVERIFY(!TableUpsert::entry(*upsert.columns.at(1), 2).isValid());
}

void tst_TableUpsert::nothingKnownIsNoStatement()
{
    Table payload;
    payload.name = u"t"_s;
    payload.columns = {column(u"A"_s, {1})};
    // No column is shared, so there is nothing to run. The row count is 0 although A holds a
    // value, and A is still reported as unknown.
    const TableUpsert upsert = TableUpsert::build(u"t"_s, {{u"B"_s, u"TEXT"_s}}, payload);
    QVERIFY(upsert.isEmpty());
    QCOMPARE(upsert.rowCount(), 0);
    QCOMPARE(upsert.unknownColumns, QStringList{u"A"_s});
}

QTEST_GUILESS_MAIN(tst_TableUpsert)
#include "tst_TableUpsert.moc"
