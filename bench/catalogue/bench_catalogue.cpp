// How long the catalogue's reads take on the UI thread over a device-sized
// database: many audits instantiated from one large template, every question
// translated, with policies, notes and attachments. Prints milliseconds per
// read (median of several runs) and the rows each returns.

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "platform/events/EventTarget.h"
#include "support/FixtureBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;
using qtx::AuditMasterSql;
using qtx::test::FixtureBuilder;

namespace {

// These sizes multiply: 20 sections of 25 questions make 500 questions for an audit, and 40 visits
// with 2 audits make 80 audits, so the fixture holds 40,000 instantiated questions. Raising any
// one of them lengthens the build as well as the reads.
constexpr int templateSeq = 1;
constexpr int sections = 20;
constexpr int questionsPerSection = 25;
constexpr int visits = 40;
constexpr int auditsPerVisit = 2;

// The four number functions keep to separate ranges, so a number shows which kind of row it
// belongs to. Sections run from 100 to 119.
int sectionSeq(int s)
{
    return 100 + s;
}
int templateQuestionSeq(int s, int q)
{
    // Sections are 100 numbers apart, which keeps the numbers unique as long as a section has no
    // more than 100 questions. Section 1, question 3 is 10103 here and 20103 as a master question.
    return 10000 + s * 100 + q;
}
int masterQuestionSeq(int s, int q)
{
    return 20000 + s * 100 + q;
}
int optionSeq(int s, int q, int o)
{
    // Leaves room for ten options per question: section 1, question 3, option 1 is 301031.
    return 300000 + (s * 100 + q) * 10 + o;
}
QString auditNo(int v, int a)
{
    return u"AUD-%1-%2"_s.arg(v).arg(a);
}

// Fills a database file in dependency order: the template and its codes, then sections with their
// questions, and last the visits whose audits are instantiated from that finished template.
// Returns whether the builder succeeded and writes its error text to the pointer, which must not
// be null.
bool build(const QString &path, QString *error)
{
    FixtureBuilder f(path);
    f.addTemplate(templateSeq, u"FOOD"_s);
    f.insert(u"nv_audit_type_master"_s,
        {{u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"DESCR"_s, u"Food"_s}, {u"STD_CODE"_s, u"FOOD"_s}});
    // Ties the language type FR, which the customers below carry, to the locale fr_FR under which
    // the translated questions are stored. The three values have to agree for a translation to be
    // matched.
    f.addReferenceCode(u"LANGUAGE TYPE"_s, u"FR"_s, u"French"_s, {{u"RV_ABBREVIATION"_s, u"fr_FR"_s}});
    f.insert(u"nv_predef_note_master"_s,
        {{u"BU_CODE"_s, u"BU"_s}, {u"CODE"_s, u"N1"_s}, {u"NOTE_TEXT"_s, u"one"_s}});
    f.insert(u"nv_predef_note_master"_s,
        {{u"BU_CODE"_s, u"BU"_s}, {u"CODE"_s, u"N2"_s}, {u"NOTE_TEXT"_s, u"two"_s}});
    for (int s = 0; s < sections; ++s) {
        f.addSection(
            sectionSeq(s), templateSeq, u"Section %1"_s.arg(s), s + 1, {{u"REPEATED_FLG"_s, u"Y"_s}});
        // Groups the sections by five: 0, 5, 10 and 15 stay at the top and the next four go under
        // each, so section 7 is nested in 5. A parent has the lower index and is therefore added
        // before its children.
        if (s % 5 != 0)
            f.nestSection(sectionSeq(s - s % 5), sectionSeq(s));
        for (int q = 0; q < questionsPerSection; ++q) {
            const QString policy = u"P%1-%2"_s.arg(s).arg(q);
            f.addQuestion(masterQuestionSeq(s, q), u"Question %1.%2"_s.arg(s).arg(q), u"RADIO"_s,
                {{u"BU_CODE"_s, u"BU"_s}, {u"SAME_FLG"_s, u"Y"_s}});
            f.insert(u"nv_questions_tl"_s,
                {{u"SEQ"_s, masterQuestionSeq(s, q)}, {u"LOCALE"_s, u"fr_FR"_s},
                    {u"QUES_TEXT"_s, u"Question %1.%2 (fr)"_s.arg(s).arg(q)}});
            f.insert(u"nv_policies"_s, {{u"POLICY_NO"_s, policy}, {u"POLICY_TEXT"_s, u"Policy text"_s}});
            for (const char *note : {"N1", "N2"})
                f.insert(u"nv_ques_notes"_s,
                    {{u"QUES_SEQ"_s, masterQuestionSeq(s, q)}, {u"PN_CODE"_s, QString::fromLatin1(note)}});
            f.addTemplateQuestion(templateQuestionSeq(s, q), sectionSeq(s), masterQuestionSeq(s, q), q + 1,
                {{u"POLICY_NO"_s, policy}, {u"QUES_MAX_SCORE"_s, 10}});
            // The scores fall 10, 5, 0. The first option is the default and the middle one has the
            // corrective flag set, so that the answers of a question are not all alike.
            for (int o = 0; o < 3; ++o) {
                f.addOption(optionSeq(s, q, o), masterQuestionSeq(s, q), u"Option %1"_s.arg(o), o + 1);
                f.addAnswerDetail(templateQuestionSeq(s, q), optionSeq(s, q, o),
                    {{u"ANS_SCORE"_s, 10 - 5 * o}, {u"CA_APPLICABLE_FLG"_s, o == 1 ? u"Y"_s : u"N"_s},
                        {u"DEFAULT_ANS_FLG"_s, o == 0 ? u"Y"_s : u"N"_s}});
            }
            // Questions 4, 9, 14, 19 and 24 of a section are linked to option 1 of the question
            // before them. In section 1, option 301031 of question 10103 leads to question 10104.
            // The earlier question already exists, as the loop adds them in order.
            if (q % 5 == 4)
                f.addTriggerLink(templateQuestionSeq(s, q), templateSeq, templateQuestionSeq(s, q - 1),
                    optionSeq(s, q - 1, 1), templateQuestionSeq(s, q));
        }
    }
    f.insert(u"programs"_s, {{u"CODE"_s, u"PRG"_s}, {u"BU_CODE"_s, u"BU"_s}});
    for (int v = 0; v < visits; ++v) {
        const QString facility = u"FAC%1"_s.arg(v);
        // Customer numbers start at 1 while the loop starts at 0, so facility FAC20 belongs to
        // customer 21. The facility and the programme link below use the same v + 1.
        f.addCustomer(v + 1, facility, u"Facility %1"_s.arg(v),
            {{u"LANGUAGE_TYPE"_s, u"FR"_s}, {u"PRIM_PROG_CODE"_s, u"PRG"_s}});
        f.addFacility(facility, v + 1);
        f.insert(u"cus_prog_xref"_s, {{u"SEQ"_s, v + 1}, {u"CUS_SEQ"_s, v + 1}, {u"PROG_CODE"_s, u"PRG"_s}});
        const QString visitNo = u"V%1"_s.arg(v);
        f.addVisit(visitNo);
        for (int a = 0; a < auditsPerVisit; ++a) {
            f.addAudit(auditNo(v, a), visitNo, facility, u"FOOD"_s, {{u"COCL_CODE"_s, facility}});
            f.addPerform(auditNo(v, a), visitNo, templateSeq);
            f.instantiateAudit(auditNo(v, a));
            // Sections 0, 4, 8, 12 and 16 get one attachment on their first question: five for an
            // audit, 400 in the whole file. The key has to be built from the audit, section and
            // template question to point at the instantiated question.
            for (int s = 0; s < sections; s += 4)
                f.insert(u"nv_attachments"_s,
                    {{u"ID"_s, u"att-%1-%2-%3"_s.arg(v).arg(a).arg(s)}, {u"NVAT_ATTRIBUTE2"_s, u"QUESTION"_s},
                        {u"NVAT_ATTRIBUTE3"_s,
                            FixtureBuilder::questionKey(
                                auditNo(v, a), sectionSeq(s), templateQuestionSeq(s, 0))}});
        }
    }
    // The results of the calls above are not looked at one by one; finish reports for the whole
    // build.
    const bool ok = f.finish();
    *error = f.errorText();
    return ok;
}

// Runs the read 15 times and returns the middle time, index 7 after sorting, so a slow first run
// with cold caches does not set the figure. The row count is overwritten by each run and ends as
// that of the last.
double medianMs(const std::function<int()> &read, int *rows)
{
    QList<double> times;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        *rows = read();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QElapsedTimer buildTimer;
    buildTimer.start();
    QString error;
    // The file gets the name that Database looks for, in the directory handed to it below. The
    // builder is local to build, so it is gone before the database is opened.
    if (!build(dir.filePath(QString(qtx::Database::LIVE_FILE)), &error)) {
        out << "fixture failed: " << error << Qt::endl;
        return 1;
    }
    out << "fixture: " << visits * auditsPerVisit << " audits x " << sections * questionsPerSection
        << " questions built in " << buildTimer.elapsed() << " ms" << Qt::endl;

    qtx::Database db(dir.path());
    qtx::DatabaseResponder responder;
    bool opened = false;
    // Registered before init is called, so that the result cannot arrive while nobody listens. The
    // flag is captured by reference and lives until main ends.
    qtx::EventTarget::addEventListener(
        &responder, QString(qtx::DatabaseEvent::RESULT_EVENT), &app, [&](qtx::Event &) { opened = true; });
    db.init(&responder);
    QElapsedTimer wait;
    wait.start();
    // Keeps events flowing until the listener has set the flag. The limit of ten seconds turns a
    // database that never answers into an error message and exit code 1 instead of a hang.
    while (!opened && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!opened) {
        out << "database did not open" << Qt::endl;
        return 1;
    }

    // An audit from the middle of the data, AUD-20-0 of visit V20, so the reads do not profit from
    // hitting the first rows.
    const QString audit = auditNo(visits / 2, 0);
    const QString section = FixtureBuilder::sectionKey(audit, sectionSeq(1));
    // Question 3 of section 1 is the one whose option 1 has a trigger link, and it has two notes
    // and three options, so the reads for triggers, notes and answers have rows to find.
    const QString question = FixtureBuilder::questionKey(audit, sectionSeq(1), templateQuestionSeq(1, 3));
    // Taken once, so that both base selects are bound to the same moment in all their runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Read {
        const char *name;
        QString sql;
        // Keys and values are handed to executeQuery as two lists. A map returns both in key
        // order, so each name stays beside its value.
        QVariantMap parameters;
    };
    // The literal V20 in two of the entries has to match the audit chosen above, which depends on
    // the visits constant; with another number of visits it would name a different visit from the
    // other reads.
    const QList<Read> reads{
        {"question base select, one section",
            AuditMasterSql::GET_QUESTIONS_FROM_SECTION + AuditMasterSql::SQL_SECTION_WHERE,
            {{u":parameter"_s, section}, {u":mod_date"_s, now}}},
        {"question base select, one question",
            AuditMasterSql::GET_QUESTIONS_FROM_SECTION + AuditMasterSql::SQL_QUESTION_WHERE,
            {{u":parameter"_s, question}, {u":mod_date"_s, now}}},
        {"QUERY_QUESTIONS_FROM_SECTION", AuditMasterSql::QUERY_QUESTIONS_FROM_SECTION,
            {{u":parameter"_s, section}}},
        {"QUERY_INITIALIZE", AuditMasterSql::QUERY_INITIALIZE, {{u":parameter"_s, audit}}},
        {"GET_SECTIONS_FROM_ROOT", AuditMasterSql::GET_SECTIONS_FROM_ROOT, {{u":param"_s, audit}}},
        {"GET_ALL_QUESTIONS_FROM_SECTION", AuditMasterSql::GET_ALL_QUESTIONS_FROM_SECTION,
            {{u":parameter"_s, section}}},
        {"GET_UNANSWERED_QUESTIONS_FROM_SECTION", AuditMasterSql::GET_UNANSWERED_QUESTIONS_FROM_SECTION,
            {{u":parameter"_s, section}}},
        {"QUERY_ANSWER_OPTIONS", AuditMasterSql::QUERY_ANSWER_OPTIONS,
            {{u":seq"_s, masterQuestionSeq(1, 3)}, {u":oasq_seq"_s, question}}},
        {"QUERY_PREDEFINED_NOTES", AuditMasterSql::QUERY_PREDEFINED_NOTES, {{u":parameter"_s, question}}},
        {"GET_TRIGGER_QUESTIONS", AuditMasterSql::GET_TRIGGER_QUESTIONS, {{u":parameter"_s, question}}},
        {"MASTER_QUERY", AuditMasterSql::MASTER_QUERY, {{u":visit_no"_s, u"V20"_s}}},
        {"GET_AUDIT_INFO", AuditMasterSql::GET_AUDIT_INFO, {{u":param"_s, u"V20"_s}}},
        {"audit search, all audits",
            AuditMasterSql::audCols + u' ' + AuditMasterSql::audFrom + u' ' + AuditMasterSql::audBaseWhere,
            {}},
        {"visit search, all visits",
            AuditMasterSql::visitCols + u' ' + AuditMasterSql::visitFrom + u' '
                + AuditMasterSql::visitBaseWhere,
            {}},
    };
    // QTX_BENCH_PLANS=1 also prints how the engine runs each read.
    const bool showPlans = qEnvironmentVariableIntValue("QTX_BENCH_PLANS") == 1;
    out << Qt::left;
    for (const Read &read : reads) {
        int rows = 0;
        // The timed call takes in the query and the building of its result list, since the rows
        // are counted from the returned list.
        const double ms = medianMs(
            [&] {
                return int(
                    db.executeQuery(read.sql, read.parameters.keys(), read.parameters.values()).size());
            },
            &rows);
        // Runs after the timing, so printing plans does not alter the figures. The plan query is
        // given the same parameters as the read itself.
        if (showPlans) {
            for (const qtx::SqlRow &step : db.executeQuery(
                     u"EXPLAIN QUERY PLAN "_s + read.sql, read.parameters.keys(), read.parameters.values()))
                out << "    plan: " << step.text(u"detail"_s) << Qt::endl;
        }
        // The field width of a text stream stays in force until it is changed, so it is set back
        // to 0 after the name; otherwise the time and the row count would be padded to 40
        // characters too.
        out << qSetFieldWidth(40) << read.name << qSetFieldWidth(0) << QString::number(ms, 'f', 3) << " ms, "
            << rows << " rows" << Qt::endl;
    }
    return 0;
}
