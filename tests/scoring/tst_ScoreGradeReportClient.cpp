#include "database/Database.h"
#include "platform/core/Clock.h"
#include "platform/core/NativeServices.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/i18n/ResourceManager.h"
#include "scoring/ScoreGradeReportClient.h"
#include "support/ClientEventLog.h"
#include "support/FakeJavaRuntime.h"
#include "support/LogCapture.h"
#include "support/ScoringDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ClientEventLog;
using qtx::test::FakeRuntime;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {

// The 14 lines of a full run: seven scoring steps counted from 0/7 to 6/7, the change to grading,
// five grading steps from 0/5 to 4/5, then the end. Steps are counted from zero, so no line ever
// shows 7/7 or 5/5. Tests rely on positions here: index 7 is the change to grading, and the last
// entry is the completion.
const QStringList scoreAndGrade{u"progress 4 0/7"_s, u"progress 4 1/7"_s, u"progress 4 2/7"_s,
    u"progress 4 3/7"_s, u"progress 4 4/7"_s, u"progress 4 5/7"_s, u"progress 4 6/7"_s, u"progress 1"_s,
    u"progress 5 0/5"_s, u"progress 5 1/5"_s, u"progress 5 2/5"_s, u"progress 5 3/5"_s, u"progress 5 4/5"_s,
    u"complete"_s};

using test::generatorBytes;
using test::sha256;

// An audit whose question and section formulas write, so every pass commits through the queue.
void buildScoredAudit(ScoringDatabase &db, const QString &sectionFormula = u"[SSUM]"_s)
{
    // The tag adds up the stored question scores of one section, so the section formula can only
    // see scores that an earlier pass has already written.
    db.scoring().addTag(u"SSUM"_s, u"SECTION"_s,
        u"SELECT SUM(FINAL_SCORE) FROM nv_audit_sec_questions WHERE AUS_SEQ = :parameter"_s);
    // Formula 1 gives each question that uses it a constant 4; formula 2 is the section's. With
    // one question and the default tag the section sum is therefore 4. Passing another text for
    // formula 2 breaks only the section pass.
    db.scoring().addFormula(1, u"4"_s).addFormula(2, sectionFormula);
    db.section(11, 1, {{u"SECTION_SCORE_FORMULA"_s, 2}});
    db.question(11, 111, 1, {{u"QUESTION_SCORE_FORMULA"_s, 1}});
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name without the suffix, so each
// such pair must keep matching names, column names and column types.
class tst_ScoreGradeReportClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so an unexpected warning fails a test even when its
    // comparisons hold.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // The handler set by a test captures that test's local list by reference. Clearing it
        // here, which also happens after a failed check has returned early, keeps later tests from
        // calling into a destroyed list.
        NativeServices::setBackupExclusion({});
    }

    void scoresThenGradesWithEveryPassAnnounced();
    void failsDuringScoringWithoutGrading();
    void runsTwiceOnOneClient();
    void completesInsideTheCallWhenNothingIsWritten();
    void writesAndOpensTheInAppReport();
    void failsWhenTheReportCannotBeMade_data();
    void failsWhenTheReportCannotBeMade();
    void startsTheNamedReportWithItsArguments_data();
    void startsTheNamedReportWithItsArguments();
    void startsTheAuditFormWhenATemplateAsksForIt();
    void waitsForTheWholeCompletionText();
    void failsOnErrorOutputOrAnEndWithoutCompletion_data();
    void failsOnErrorOutputOrAnEndWithoutCompletion();
    void startsNothingThatCannotBeTrusted_data();
    void startsNothingThatCannotBeTrusted();
    void knowsWhetherTheGeneratorIsInstalled();
    void resolvesOnlyDocumentsOfTheReportsFolder_data();
    void resolvesOnlyDocumentsOfTheReportsFolder();
};

void tst_ScoreGradeReportClient::scoresThenGradesWithEveryPassAnnounced()
{
    ScoringDatabase db;
    buildScoredAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // Empty options are enough here, since scoring and grading without a report need neither a
    // storage directory nor a report builder.
    ScoreGradeReportClient client(db.db(), db.clock(), {});
    ClientEventLog log(&client);
    client.scoreAndGradeAudit(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    QCOMPARE(log.lines, scoreAndGrade);
    QCOMPARE(client.mode(), QString(ScoreGradeReportClient::MODE_NO_GENERATE));
    // Only the pass events carry levels; the others leave them unset.
    QVERIFY(std::isnan(log.events.at(7).progressLevel) && std::isnan(log.events.at(7).progressMax));
    QVERIFY(std::isnan(log.events.last().progressLevel));
    QVERIFY(log.events.last().reportPath.isNull());
    // The completion event is not taken as proof that the database can be read back; the write
    // queue is drained before the column is compared.
    db.db().waitForWrites();
    QCOMPARE(db.sectionColumn(11, u"SEC_FINAL_SCORE"_s).toDouble(), 4.0);
}

void tst_ScoreGradeReportClient::failsDuringScoringWithoutGrading()
{
    ScoringDatabase db;
    // The formula ends after its operator, so evaluating the section fails while the question
    // formula before it still works.
    buildScoredAudit(db, u"1 +"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    ScoreGradeReportClient client(db.db(), db.clock(), {});
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.scoreAndGradeAudit(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    // The question, trigger and group passes committed; the section pass failed.
    QCOMPARE(
        log.lines.mid(0, 3), (QStringList{u"progress 4 0/7"_s, u"progress 4 1/7"_s, u"progress 4 2/7"_s}));
    // Three progress lines and one failure. The line for 3/7 never comes, because a step is
    // announced only after the pass before it has succeeded.
    QCOMPARE(log.lines.size(), 4);
    QVERIFY2(log.lines.last().startsWith(u"failed Unexpected token"_s), qPrintable(log.lines.last()));
    // Gives a late event, such as grading starting anyway, time to arrive before the count is
    // checked again.
    QTest::qWait(50);
    QCOMPARE(log.lines.size(), 4);
    db.db().waitForWrites();
    // A failed run is not rolled back: the question score from the earlier pass stays in the
    // database.
    QCOMPARE(db.questionColumn(11, 111, u"FINAL_SCORE"_s).toDouble(), 4.0);
}

void tst_ScoreGradeReportClient::runsTwiceOnOneClient()
{
    ScoringDatabase db;
    buildScoredAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    ScoreGradeReportClient client(db.db(), db.clock(), {});
    // Each round has its own log, so the second comparison shows that the client starts again from
    // 0/7 and carries no progress or end state over from the first run.
    for (int run = 0; run < 2; ++run) {
        ClientEventLog log(&client);
        client.scoreAndGradeAudit(QString(ScoringDatabase::AUDIT));
        QVERIFY(log.waitForEnd());
        QCOMPARE(log.lines, scoreAndGrade);
    }
}

void tst_ScoreGradeReportClient::completesInsideTheCallWhenNothingIsWritten()
{
    // Grading a section without grade rules writes nothing, so the run is
    // over before the call returns: the host must have subscribed first.
    ScoringDatabase db;
    db.section(11, 1);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    ScoreGradeReportClient client(db.db(), db.clock(), {});
    ClientEventLog log(&client);
    client.gradeAudit(QString(ScoringDatabase::AUDIT));
    // Compared without waiting for the end, which proves that the event was delivered
    // synchronously.
    QCOMPARE(log.lines, QStringList{u"complete"_s});
    QCOMPARE(client.mode(), QString(ScoreGradeReportClient::MODE_GRADE_ONLY));
    // The same audit scored and graded: grading runs inside the scoring's completion.
    ClientEventLog full(&client);
    client.scoreAndGradeAudit(QString(ScoringDatabase::AUDIT));
    // Waits only for the change to grading, then compares the whole list at once. That holds only
    // if the five grading steps and the completion follow without a return to the event loop.
    QVERIFY(QTest::qWaitFor([&] { return full.lines.contains(u"progress 1"_s); }, 20000));
    QCOMPARE(full.lines, scoreAndGrade);
}

void tst_ScoreGradeReportClient::writesAndOpensTheInAppReport()
{
    ScoringDatabase db;
    buildScoredAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // The report's file name is built from the clock in milliseconds, so this value yields
    // report1700000000123.pdf.
    db.clock().setNow(QDateTime::fromMSecsSinceEpoch(1700000000123));
    QTemporaryDir storage;
    QStringList built;
    QStringList opened;
    QStringList excluded;
    NativeServices::setBackupExclusion([&excluded](const QString &path) { excluded << path; });
    ScoreGradeReportClient::Options options;
    options.storageDirectory = storage.path();
    options.deviceType = ZorvikUtils::DEVICE_IOS;
    // The builder receives the audit number and returns the document's bytes; putting the number
    // into them lets the last check tie the file's content to this audit.
    options.reportBuilder = [&built](const QString &auditNo, QString *) {
        built << auditNo;
        return QByteArray("%PDF-1.4 report of ") + auditNo.toUtf8();
    };
    options.openReport = [&opened](const QString &file) { opened << file; };
    ScoreGradeReportClient client(db.db(), db.clock(), options);
    ClientEventLog log(&client);
    client.scoreAndGenerateReport(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    QStringList expected = scoreAndGrade;
    // The report step belongs between the last grading step and the completion, so it goes in at
    // index 13, directly before the final entry.
    expected.insert(expected.size() - 1, u"progress 2"_s);
    QCOMPARE(log.lines, expected);
    // A report made in the application is handed over through the open callback, so the completion
    // event carries no path for the host to open.
    QVERIFY(log.events.last().reportPath.isEmpty());
    QCOMPARE(built, QStringList{QString(ScoringDatabase::AUDIT)});
    const QString file = storage.filePath(u"reports/report1700000000123.pdf"_s);
    QCOMPARE(opened, QStringList{file});
    // The path excluded from backup must be the very file that was written and opened, and be
    // passed exactly once.
    QCOMPARE(excluded, QStringList{file});
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("%PDF-1.4 report of A-1"));
}

void tst_ScoreGradeReportClient::failsWhenTheReportCannotBeMade_data()
{
    QTest::addColumn<bool>("withBuilder");
    QTest::addColumn<QString>("failure");
    QTest::newRow("no builder") << false << u"failed No report builder is available"_s;
    QTest::newRow("the builder makes nothing") << true << u"failed the face did not load"_s;
}

void tst_ScoreGradeReportClient::failsWhenTheReportCannotBeMade()
{
    QFETCH(bool, withBuilder);
    QFETCH(QString, failure);
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QTemporaryDir storage;
    bool opened = false;
    ScoreGradeReportClient::Options options;
    options.storageDirectory = storage.path();
    if (withBuilder) {
        // A builder reports failure by returning no bytes and filling in the error text, which the
        // client passes on as the text of its failure event.
        options.reportBuilder = [](const QString &, QString *error) {
            *error = u"the face did not load"_s;
            return QByteArray();
        };
    }
    options.openReport = [&opened](const QString &) { opened = true; };
    ScoreGradeReportClient client(db.db(), db.clock(), options);
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.scoreAndGenerateReport(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    QCOMPARE(log.lines.last(), failure);
    // The report step is announced before the failure, so scoring and grading were already over
    // when the report was refused.
    QCOMPARE(log.lines.at(log.lines.size() - 2), u"progress 2"_s);
    QVERIFY(!opened);
    // Neither case may leave a partial or empty file. The check also passes when the folder was
    // never created, as listing a missing directory gives nothing.
    QVERIFY(QDir(storage.filePath(u"reports"_s)).entryList(QDir::Files).isEmpty());
}

void tst_ScoreGradeReportClient::startsTheNamedReportWithItsArguments_data()
{
    QTest::addColumn<QVariant>("extension");
    QTest::addColumn<bool>("mac");
    QTest::addColumn<int>("parameters");
    QTest::addColumn<QString>("reportPath");
    // An invalid variant means that no template row is inserted, and the client then falls back to
    // the extension PDF. Stored extensions keep their case, as in report5000.CSV.
    QTest::newRow("no master row, two parameters") << QVariant() << false << 2 << u"report5000.PDF"_s;
    QTest::newRow("an extension as stored, no parameters")
        << QVariant(u"xlsx"_s) << false << 0 << u"report5000.xlsx"_s;
    QTest::newRow("a Mac runtime") << QVariant(u"CSV"_s) << true << 2 << u"report5000.CSV"_s;
}

void tst_ScoreGradeReportClient::startsTheNamedReportWithItsArguments()
{
    QFETCH(QVariant, extension);
    QFETCH(bool, mac);
    QFETCH(int, parameters);
    QFETCH(QString, reportPath);
    ScoringDatabase db;
    if (extension.isValid()) {
        db.builder().insert(u"nv_report_template_master"_s,
            {{u"REPORT_NAME"_s, u"RVL_TIMESHEET"_s}, {u"RTM_ATTRIBUTE2"_s, extension}});
    }
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    db.clock().setNow(QDateTime::fromMSecsSinceEpoch(5000));
    // The script's only output ends in "Complete", the word these tests use to end a successful
    // run; the text before it is kept in the event.
    FakeRuntime runtime(u"echo \"Report Complete\""_s, mac);
    ScoreGradeReportClient client(db.db(), db.clock(), runtime.options);
    QVERIFY(client.canGenerateCustomReports());
    ClientEventLog log(&client);
    test::LogCapture captured;
    QList<ScoreGradeReportClient::Parameter> list{
        {u"auditor"_s, u"E-17"_s}, {u"weekstartdate"_s, u"03/04/2024"_s}};
    // Takes the first pairs of the list, so a count of 0 passes an empty list and 2 passes both.
    client.generateCustomReport(u"RVL_TIMESHEET"_s, list.mid(0, parameters));
    QVERIFY(log.waitForEnd());
    QCOMPARE(
        log.lines, (QStringList{u"progress 3"_s, u"complete "_s + reportPath + u" | Report Complete"_s}));
    // Eight arguments are always present. The third, which holds the audit number when an audit
    // form is started, is the word "null" for a named report, and the file name is passed without
    // its extension.
    QStringList expected{u"-jar"_s, QDir::toNativeSeparators(runtime.path(u"ZorvikReportGen.jar"_s)),
        u"null"_s, u"report5000"_s, QDir::toNativeSeparators(runtime.options.storageDirectory),
        QDir::toNativeSeparators(runtime.path(u"reports"_s)), u"null"_s, u"RVL_TIMESHEET"_s};
    // Each parameter adds its name and then its value as separate arguments, so two parameters
    // raise the total from 8 to 12.
    if (parameters == 2)
        expected << u"auditor"_s << u"E-17"_s << u"weekstartdate"_s << u"03/04/2024"_s;
    QTRY_COMPARE(runtime.arguments(), expected);
    QCOMPARE(expected.size(), parameters == 2 ? 12 : 8);
}

void tst_ScoreGradeReportClient::startsTheAuditFormWhenATemplateAsksForIt()
{
    // The choice of the audit form follows a chain: the audit's option names FAC_RPT, the template
    // row of that name names fac.jrxml, and the files table lists that file as JRXML. The rows
    // below supply the remaining links.
    ScoringDatabase db({{u"FAC_REPORT_OPTION"_s, u"FAC_RPT"_s}});
    buildScoredAudit(db);
    db.builder().insert(u"nv_report_template_master"_s,
        {{u"REPORT_NAME"_s, u"FAC_RPT"_s}, {u"RTM_ATTRIBUTE2"_s, u"docx"_s},
            {u"QUERY_TEMPLATE_FOR_ZORVIK"_s, u"fac.jrxml"_s}});
    db.builder().insert(
        u"nv_report_template_files"_s, {{u"FILE_NAME"_s, u"fac.jrxml"_s}, {u"FILE_TYPE"_s, u"JRXML"_s}});
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    db.clock().setNow(QDateTime::fromMSecsSinceEpoch(7000));
    // In the script $4 is the report name and $6 the reports folder, matching the argument list
    // checked at the end, so it writes report7000.docx into that folder.
    FakeRuntime runtime(u"printf 'x' > \"$6/$4.docx\"; echo Complete"_s);
    bool built = false;
    runtime.options.reportBuilder = [&built](const QString &, QString *) {
        built = true;
        return QByteArray("%PDF");
    };

    // Without the switch the audit's report is made in the application.
    {
        ScoreGradeReportClient inApp(db.db(), db.clock(), runtime.options);
        QVERIFY(!inApp.determineReportingMethod(QString(ScoringDatabase::AUDIT)));
    }
    runtime.options.useCustomReporting = true;
    ScoreGradeReportClient client(db.db(), db.clock(), runtime.options);
    // The switch alone is not enough: an audit number without a matching row still gets the
    // in-application report.
    QVERIFY(!client.determineReportingMethod(u"A-OTHER"_s));
    QVERIFY(client.determineReportingMethod(QString(ScoringDatabase::AUDIT)));
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.scoreAndGenerateReport(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    // Both report steps appear here: the general one first, then the one for the external
    // generator. The extension docx comes from the template row.
    QCOMPARE(log.lines.mid(log.lines.size() - 4),
        (QStringList{u"progress 5 4/5"_s, u"progress 2"_s, u"progress 3"_s,
            u"complete report7000.docx | Complete"_s}));
    // The builder is present in the options, yet must stay unused once the external generator has
    // been chosen.
    QVERIFY(!built);
    // The audit form gets six arguments, with the audit number in third place and no template name
    // or parameters after the reports folder.
    QTRY_COMPARE(runtime.arguments(),
        (QStringList{u"-jar"_s, QDir::toNativeSeparators(runtime.path(u"ZorvikReportGen.jar"_s)),
            QString(ScoringDatabase::AUDIT), u"report7000"_s,
            QDir::toNativeSeparators(runtime.options.storageDirectory),
            QDir::toNativeSeparators(runtime.path(u"reports"_s))}));
}

void tst_ScoreGradeReportClient::waitsForTheWholeCompletionText()
{
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // The completion word arrives in two pieces 0.3 seconds apart, so a client that examined each
    // piece by itself would never recognise it. The last pause keeps the program alive after the
    // word is whole.
    FakeRuntime runtime(
        u"printf 'Working\\n'; sleep 0.3; printf 'Comp'; sleep 0.3; printf 'lete\\n'; sleep 0.2"_s);
    ScoreGradeReportClient client(db.db(), db.clock(), runtime.options);
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.generateCustomReport(u"RVL_TIMESHEET"_s, {});
    // Once the first piece has been logged, the client has seen "Comp" and must still be waiting.
    // The log is empty because even the generator's progress step is held back until the output is
    // complete.
    QTRY_VERIFY(captured.contains(LogLevel::Error, u"Comp"_s));
    QVERIFY(log.lines.isEmpty());
    QVERIFY(log.waitForEnd());
    QCOMPARE(log.lines.size(), 2);
    QCOMPARE(log.lines.first(), u"progress 3"_s);
    // The event carries all output gathered so far, with the pieces joined and the final line
    // break removed.
    QVERIFY2(log.lines.last().endsWith(u"| Working\nComplete"_s), qPrintable(log.lines.last()));
    // The program's own end afterwards changes nothing.
    QTest::qWait(400);
    QCOMPARE(log.lines.size(), 2);
}

void tst_ScoreGradeReportClient::failsOnErrorOutputOrAnEndWithoutCompletion_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("failure");
    // Error output ends the run at once. The script still prints the completion word 0.4 seconds
    // later, which must not turn the failure into a success.
    QTest::newRow("a warning before completing")
        << u"printf 'warning: no font\\n' >&2; sleep 0.4; echo Complete"_s << u"failed warning: no font"_s;
    QTest::newRow("an end without a word")
        << u"exit 3"_s << u"failed The report generator ended before it completed (exit code 3)"_s;
    // Exit code 0 does not count as success by itself; without the completion word the run fails
    // just as it does with code 3.
    QTest::newRow("an end after other output")
        << u"echo 'half way'"_s << u"failed The report generator ended before it completed (exit code 0)"_s;
}

void tst_ScoreGradeReportClient::failsOnErrorOutputOrAnEndWithoutCompletion()
{
    QFETCH(QString, body);
    QFETCH(QString, failure);
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    FakeRuntime runtime(body);
    ScoreGradeReportClient client(db.db(), db.clock(), runtime.options);
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.generateCustomReport(u"RVL_TIMESHEET"_s, {});
    QVERIFY(log.waitForEnd());
    QCOMPARE(log.lines, QStringList{failure});
    // Longer than the 0.4 seconds in the first row, so its late completion word has been printed
    // by the time the log is compared again.
    QTest::qWait(600);
    QCOMPARE(log.lines, QStringList{failure});
}

void tst_ScoreGradeReportClient::startsNothingThatCannotBeTrusted_data()
{
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("processes");
    QTest::addColumn<QString>("failure");
    // The digest of the bytes that stand for the generator. Rows using it get past the digest
    // check, so their failure comes from the other condition they set.
    const QString good = sha256(generatorBytes);
    QTest::newRow("no recorded digest")
        << QString() << u"PDF"_s << true << u"failed No digest of the report generator is recorded"_s;
    QTest::newRow("another generator") << sha256("another") << u"PDF"_s << true
                                       << u"failed The report generator does not match its recorded digest"_s;
    // The extension becomes part of the output file's name, so one containing path separators
    // could lead outside the reports folder and is refused.
    QTest::newRow("an extension naming a folder")
        << good << u"../../x"_s << true
        << u"failed The report's file type \"../../x\" is not a plain extension"_s;
    QTest::newRow("no native processes")
        << good << u"PDF"_s << false
        << u"failed "_s + ResourceManager::instance().getString(u"AuditReviewScoreClientCompleteLabel"_s);
}

void tst_ScoreGradeReportClient::startsNothingThatCannotBeTrusted()
{
    QFETCH(QString, digest);
    QFETCH(QString, extension);
    QFETCH(bool, processes);
    QFETCH(QString, failure);
    ScoringDatabase db;
    db.builder().insert(u"nv_report_template_master"_s,
        {{u"REPORT_NAME"_s, u"RVL_TIMESHEET"_s}, {u"RTM_ATTRIBUTE2"_s, extension}});
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    FakeRuntime runtime(u"echo Complete"_s);
    runtime.options.generatorSha256 = digest;
    runtime.options.canStartProcesses = processes;
    ScoreGradeReportClient client(db.db(), db.clock(), runtime.options);
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.generateCustomReport(u"RVL_TIMESHEET"_s, {});
    // Refused before anything starts, so inside the call.
    QCOMPARE(log.lines, QStringList{failure});
    QTest::qWait(200);
    // Recorded arguments would show that the script had run; the wait before this gives a process
    // started by mistake time to leave them.
    QVERIFY(runtime.arguments().isEmpty());
}

void tst_ScoreGradeReportClient::knowsWhetherTheGeneratorIsInstalled()
{
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    FakeRuntime windows(u"true"_s);
    QVERIFY(ScoreGradeReportClient(db.db(), db.clock(), windows.options).canGenerateCustomReports());
    // The first check succeeded with this same setup, so the missing generator file alone accounts
    // for the changed answer.
    QFile::remove(windows.path(u"ZorvikReportGen.jar"_s));
    QVERIFY(!ScoreGradeReportClient(db.db(), db.clock(), windows.options).canGenerateCustomReports());

    FakeRuntime mac(u"true"_s, true);
    QVERIFY(ScoreGradeReportClient(db.db(), db.clock(), mac.options).canGenerateCustomReports());
    // The Windows runtime's marker does not count on a Mac.
    QDir().mkpath(mac.path(u"jre"_s));
    QFile(mac.path(u"jre/README.txt"_s)).open(QIODevice::WriteOnly);
    // With the Mac marker gone, only the other runtime's marker is left while the generator file
    // is untouched, so the refusal depends on the marker alone.
    QFile::remove(mac.path(u"jre_mac.txt"_s));
    QVERIFY(!ScoreGradeReportClient(db.db(), db.clock(), mac.options).canGenerateCustomReports());
}

void tst_ScoreGradeReportClient::resolvesOnlyDocumentsOfTheReportsFolder_data()
{
    QTest::addColumn<QString>("reportPath");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a pdf") << u"report1.PDF"_s << true;
    QTest::newRow("a spreadsheet") << u"report1.xlsx"_s << true;
    QTest::newRow("a program") << u"report1.sh"_s << false;
    QTest::newRow("a missing file") << u"report2.pdf"_s << false;
    // This file really exists beside the reports folder and has an accepted extension, so only its
    // location can be the reason for refusing it.
    QTest::newRow("another folder") << u"../outside.pdf"_s << false;
    QTest::newRow("nothing") << QString() << false;
}

void tst_ScoreGradeReportClient::resolvesOnlyDocumentsOfTheReportsFolder()
{
    QFETCH(QString, reportPath);
    QFETCH(bool, opened);
    QTemporaryDir storage;
    QDir().mkpath(storage.filePath(u"reports"_s));
    // Empty files are enough, because the accepted rows resolve without any content. The name
    // report2.pdf is left out on purpose to serve the missing-file row.
    for (const QString &name :
        {u"reports/report1.PDF"_s, u"reports/report1.xlsx"_s, u"reports/report1.sh"_s, u"outside.pdf"_s})
        QFile(storage.filePath(name)).open(QIODevice::WriteOnly);
    const QString file = ScoreGradeReportClient::openableReport(storage.path(), reportPath);
    // An empty result means refusal, so the row's flag is compared with whether any path came
    // back.
    QCOMPARE(!file.isEmpty(), opened);
    if (opened)
        QCOMPARE(file, QFileInfo(storage.filePath(u"reports/"_s + reportPath)).absoluteFilePath());
}

} // namespace qtx

// Supplies a main function with a core application but no GUI, which is enough for the event loop
// that the waits depend on.
QTEST_GUILESS_MAIN(qtx::tst_ScoreGradeReportClient)
#include "tst_ScoreGradeReportClient.moc"
