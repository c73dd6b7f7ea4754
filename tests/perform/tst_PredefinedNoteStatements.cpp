/*
 * Checks how the choices made among a question's predefined notes turn into SQL statements, and
 * what those statements leave in the database. The main test loads the offered notes from a
 * prepared fixture, edits the selection in memory, runs the built statements as one Transaction
 * and loads again. It then saves a second time from the reloaded list with the clock moved on, so
 * its last checks depend on the rows the first save left.
 */
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/PredefinedNoteStatements.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
const QString question
    = FixtureBuilder::questionKey(QString::fromLatin1(S::AUDIT_1), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
} // namespace

class tst_PredefinedNoteStatements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest drops the pattern when a test function ends, so it is set in init(), which runs
    // before each of them, and not once for the class.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void noRowsNoStatements();
    void savedChoiceRewritesEveryOfferedNote();
};

void tst_PredefinedNoteStatements::noRowsNoStatements()
{
    ManualClock clock(QDateTime::currentDateTimeUtc());
    // No rows give no value at all, not an empty list, so a caller has to test the result before
    // dereferencing it.
    QVERIFY(!PredefinedNoteStatements(clock, u"jdoe"_s).getNoteSQLStatements(question, {}));
}

void tst_PredefinedNoteStatements::savedChoiceRewritesEveryOfferedNote()
{
    PerformDatabase fixture;
    // The seeded row makes the clutter note a stored one, so the question starts with one stored
    // and one unstored note.
    QVERIFY2(
        fixture.openPrepared(
            {u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE, "
             "ADDL_NOTES, CREATE_DATE, CREATE_USER) VALUES ('%1', '%2', '%3', 'old', 1, 'x')"_s.arg(
                 question, QString::fromLatin1(S::BUSINESS_UNIT), QString::fromLatin1(S::NOTE_CLUTTER))}),
        qPrintable(fixture.errorText()));
    const auto load = [&] {
        return fixture.rows(AuditMasterSql::QUERY_PREDEFINED_NOTES, {{u":parameter"_s, question}});
    };
    QList<QVariantMap> notes = load();
    // The unstored note comes first and the stored clutter note second; the edits below rely on
    // that order.
    QCOMPARE(notes.size(), 2);
    // Tick the first with an empty text, untick the stored second.
    notes[0].insert(u"isSelected"_s, true);
    notes[0].insert(u"ADDL_NOTES"_s, u""_s);
    notes[1].insert(u"isSelected"_s, false);
    const PredefinedNoteStatements builder(fixture.clock(), PerformDatabase::user());
    const auto statements = builder.getNoteSQLStatements(question, notes);
    QVERIFY(statements);
    // The ticked note gives one statement and the unticked one two, 1 + 2 = 3. The deletion is
    // recorded before the row is deleted.
    QCOMPARE(statements->size(), 3);
    QCOMPARE(statements->at(0).text, AuditMasterSql::INSERT_PREDEFINED_NOTE);
    QCOMPARE(statements->at(1).text, AuditMasterSql::RECORD_DELETE_PREDEFINED_NOTE);
    QCOMPARE(statements->at(2).text, AuditMasterSql::DELETE_PREDEFINED_NOTE);
    Transaction save;
    save.statements = *statements;
    QVERIFY2(fixture.run(save), qPrintable(fixture.errorText()));

    notes = load();
    QCOMPARE(notes.at(0).value(u"AUSQ_SEQ"_s).toString(), question);
    // The empty text that went in comes back as null.
    QVERIFY(notes.at(0).value(u"ADDL_NOTES"_s).isNull());
    // The query lists a note whether or not it is stored; a null AUSQ_SEQ marks one that is not.
    QVERIFY(notes.at(1).value(u"AUSQ_SEQ"_s).isNull());
    QCOMPARE(fixture.recordedDeletions(),
        QStringList({u"DELETE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = '%1' AND PN_BU_CODE = '%2' AND "
                     "PN_CODE = '%3'"_s.arg(question, QString::fromLatin1(S::BUSINESS_UNIT),
                         QString::fromLatin1(S::NOTE_CLUTTER))}));
    const QVariantMap stored = fixture.rows(u"SELECT * FROM nv_audit_qdtl_adnl_note"_s).value(0);
    QCOMPARE(stored.value(u"CREATE_USER"_s).toString(), PerformDatabase::user().left(30));
    QCOMPARE(stored.value(u"MODIFY_USER"_s).toString(), PerformDatabase::user().left(30));
    QCOMPARE(stored.value(u"CREATE_DATE"_s).toDateTime(), fixture.clock().now());

    // Saved again unchanged a minute later: the same rows, both dates new.
    fixture.clock().advanceMs(60'000);
    // load() replaced the maps, and the flags set on them went with it, so the selection is given
    // again.
    notes[0].insert(u"isSelected"_s, true);
    notes[1].insert(u"isSelected"_s, false);
    save.statements = *PredefinedNoteStatements(fixture.clock(), PerformDatabase::user())
                           .getNoteSQLStatements(question, notes);
    QVERIFY2(fixture.run(save), qPrintable(fixture.errorText()));
    const QList<QVariantMap> again = fixture.rows(u"SELECT * FROM nv_audit_qdtl_adnl_note"_s);
    // The insert runs again for a key that is already there and still leaves one row, with
    // CREATE_DATE renewed too.
    QCOMPARE(again.size(), 1);
    QCOMPARE(again.first().value(u"CREATE_DATE"_s).toDateTime(), fixture.clock().now());
    QCOMPARE(again.first().value(u"MODIFY_DATE"_s).toDateTime(), fixture.clock().now());
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_PredefinedNoteStatements)
#include "tst_PredefinedNoteStatements.moc"
