/*
 * Checks the order and the limits of the audit walk by watching its hooks. Each test fills a
 * ScoringDatabase with sections, questions and trigger links, opens it, runs traverseAudit on a
 * passer that notes or counts its hook calls, and compares them with what is expected. Child
 * sections come before their parent, and a triggered question comes before the one that triggered
 * it. Rows are added before open(), and a passer serves one walk, because its list of calls is not
 * cleared.
 */
#include "scoring/AuditPasser.h"
#include "scoring/ScoringLimits.h"
#include "scoring/ScoringPasser.h"
#include "support/LogCapture.h"
#include "support/ScoringDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {
// Records every hook in the order the walk calls it.
class RecordingPasser : public AuditPasser
{
public:
    using AuditPasser::AuditPasser;
    using AuditPasser::m_traverseSections;
    using AuditPasser::m_traverseTriggerQuestions;

    // Only ever appended to, so an index such as calls.at(1) is a position within a single walk.
    QStringList calls;

protected:
    void performCategoryAction() override { calls << u"category"_s; }
    void performSectionAction(const SqlRow &row) override { calls << u"section "_s + label(row); }
    void performGroupAction(const SqlRow &row) override { calls << u"group "_s + label(row); }
    void performQuestionAction(const SqlRow &row) override { calls << u"question "_s + label(row); }
    void performTriggerQuestionAction(const SqlRow &row) override { calls << u"trigger "_s + label(row); }
    // The walk reads its rows through these select lists, and they have to bring back SEQ, which
    // label() needs. A passer that keeps the defaults gets no section or question hooks, as Bare
    // shows below.
    QString sqlSectionsColumns() const override { return ScoringPasser::SCORING_SECTION_COLUMNS; }
    QString sqlChildSectionColumns() const override { return ScoringPasser::SCORING_CHILD_SECTION_COLUMNS; }
    QString sqlQuestionsColumns() const override { return ScoringPasser::SCORING_QUESTION_COLUMNS; }
    QString sqlTriggerQuestionColumns() const override { return ScoringPasser::SCORING_QUESTION_COLUMNS; }

private:
    // "A-1-11-01" -> "11", "A-1-11-201-1" -> "201"
    static QString label(const SqlRow &row)
    {
        // The audit number A-1 holds a dash itself and takes up the first two parts, so the
        // section number sits at index 2. A fifth part marks a question key, where index 3 is the
        // question number. An audit number with more or fewer dashes would shift both.
        const QStringList parts = row.value(u"SEQ"_s).toString().split(u'-');
        return parts.size() >= 5 ? parts.at(3) : parts.value(2);
    }
};

const QVariantMap na{{u"NA_FLG"_s, u"Y"_s}};
// Option 2 equals the answer number given to addTriggerLink below, so a question stored with this
// answer fires its link.
const QVariantMap chosen{{u"QA_SEQ"_s, 2}, {u"ANSWER"_s, u"No"_s}};
} // namespace

class tst_AuditPasser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Any Qt warning fails the test. The two tests that expect a warning in the log hold a
    // LogCapture while they walk.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void walksInHookOrder();
    void walksNothingWithoutSelectLists();
    void switchesLimitTheWalk();
    void stopsAtTriggerLinksThatLoop();
    void stopsAtTheDepthCap();

private:
    // Kept out of the slots, because Qt Test would run a private slot as a test of its own. It
    // only fills the builder; the caller opens the database afterwards.
    static void buildAudit(ScoringDatabase &db);
};

void tst_AuditPasser::buildAudit(ScoringDatabase &db)
{
    // 11 holds 12 holding 13; 14 is marked N/A. In 11, question 201 answered
    // with option 2 triggers 203, whose option 2 triggers 204; 202 triggers
    // nothing. Questions of child section 12 are never walked.
    db.section(11, 1).section(12, 2, {}, {}, 11).section(13, 3, {}, {}, 12).section(14, 4, {}, na);
    db.question(11, 201, 1, {}, chosen).question(11, 202, 2);
    db.question(11, 203, 3, {}, chosen).question(11, 204, 4);
    db.question(12, 121, 1).question(14, 141, 1);
    db.builder().addTriggerLink(1, ScoringDatabase::TEMPLATE, 201, 2, 203);
    db.builder().addTriggerLink(2, ScoringDatabase::TEMPLATE, 203, 2, 204);
    // A second audit of the same template holds its own copy of the triggered question.
    auto &b = db.builder();
    b.addAudit(u"A-2"_s, QString(ScoringDatabase::VISIT), QString(ScoringDatabase::FACILITY),
        QString(ScoringDatabase::AUDIT_TYPE));
    b.addPerform(u"A-2"_s, QString(ScoringDatabase::VISIT), ScoringDatabase::TEMPLATE);
    b.addAuditSection(u"A-2"_s, 11);
    // A-2 lies in the same visit, and label() drops the audit number. If this 203 were picked up
    // while walking A-1, "trigger 203" would show twice in the list.
    b.addAuditQuestion(u"A-2"_s, 11, 203, 1, chosen);
}

void tst_AuditPasser::walksInHookOrder()
{
    ScoringDatabase db;
    buildAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    RecordingPasser walker(db.db());
    walker.traverseAudit(QString(ScoringDatabase::AUDIT));
    // The walk goes down to the deepest child before it calls a section hook, so 13 comes first.
    // From 201 it follows option 2 to 203 and from there to 204, which has no answer and triggers
    // nothing, so it gets no hook. Neither 203 nor 204 comes up again as a plain question. Group
    // hooks run for the top sections 11 and 14 alone, and 14 is walked although it is N/A.
    const QStringList expected{u"category"_s, u"section 13"_s, u"section 12"_s, u"section 11"_s,
        u"group 11"_s, u"trigger 203"_s, u"trigger 201"_s, u"question 201"_s, u"question 202"_s,
        u"section 14"_s, u"group 14"_s, u"question 141"_s};
    QCOMPARE(walker.calls, expected);
    QCOMPARE(walker.loopsDetected(), 0);
}

void tst_AuditPasser::walksNothingWithoutSelectLists()
{
    ScoringDatabase db;
    buildAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    struct Bare : AuditPasser {
        using AuditPasser::AuditPasser;
        // Counts section and question hooks alone. The category hook is not overridden, so a call
        // to it would not show here.
        int hooks = 0;
        void performSectionAction(const SqlRow &) override { ++hooks; }
        void performQuestionAction(const SqlRow &) override { ++hooks; }
    } bare(db.db());
    bare.traverseAudit(QString(ScoringDatabase::AUDIT));
    QCOMPARE(bare.hooks, 0);
}

void tst_AuditPasser::switchesLimitTheWalk()
{
    ScoringDatabase db;
    buildAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    const QString audit = QString(ScoringDatabase::AUDIT);

    RecordingPasser noSections(db.db());
    noSections.m_traverseSections = false;
    noSections.traverseAudit(audit);
    // The category hook does not depend on sections: it runs with them switched off, and also for
    // an audit number that has none.
    QCOMPARE(noSections.calls, QStringList{u"category"_s});

    // The triggering question still gets its hook; what it triggered is not visited.
    RecordingPasser noTriggers(db.db());
    noTriggers.m_traverseTriggerQuestions = false;
    noTriggers.traverseAudit(audit);
    QVERIFY(noTriggers.calls.contains(u"trigger 201"_s));
    QVERIFY(!noTriggers.calls.contains(u"trigger 203"_s));

    // An audit without section instances.
    RecordingPasser other(db.db());
    other.traverseAudit(u"NO-SUCH-AUDIT"_s);
    QCOMPARE(other.calls, QStringList{u"category"_s});
}

void tst_AuditPasser::stopsAtTriggerLinksThatLoop()
{
    ScoringDatabase db;
    db.section(11, 1);
    db.question(11, 201, 1, {}, chosen).question(11, 203, 2, {}, chosen).question(11, 204, 3, {}, chosen);
    db.builder().addTriggerLink(1, ScoringDatabase::TEMPLATE, 201, 2, 203);
    db.builder().addTriggerLink(2, ScoringDatabase::TEMPLATE, 203, 2, 204);
    // Closes the circle 203, 204, 203. The walk goes from 201 down to 204 and meets 203 again, so
    // it warns and counts one loop, then still calls the trigger hooks of 204, 203 and 201 on its
    // way back.
    db.builder().addTriggerLink(3, ScoringDatabase::TEMPLATE, 204, 2, 203);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::LogCapture log;
    RecordingPasser walker(db.db());
    walker.traverseAudit(QString(ScoringDatabase::AUDIT));
    const QStringList expected{u"category"_s, u"section 11"_s, u"group 11"_s, u"trigger 204"_s,
        u"trigger 203"_s, u"trigger 201"_s, u"question 201"_s};
    QCOMPARE(walker.calls, expected);
    QCOMPARE(walker.loopsDetected(), 1);
    QVERIFY(log.contains(LogLevel::Warn, u"lead back to"_s));
}

void tst_AuditPasser::stopsAtTheDepthCap()
{
    // A chain of 70 sections, each the only child of the one before.
    ScoringDatabase db;
    db.section(100, 1);
    // 101 gets display order 2 and parent 100, and so on up to 169. The chain has to stay longer
    // than MaxDepth, or the cap is not reached.
    for (int ats = 101; ats < 170; ++ats)
        db.section(ats, ats - 99, {}, {}, ats - 1);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::LogCapture log;
    RecordingPasser walker(db.db());
    walker.traverseAudit(QString(ScoringDatabase::AUDIT));
    QCOMPARE(walker.calls.filter(u"section "_s).size(), ScoringLimits::MaxDepth);
    // calls.at(0) is the category. With a cap of 64 the deepest section reached is 100 + 64 - 1 =
    // 163, and its hook runs first. The log check below spells out 64, so it has to change
    // together with MaxDepth.
    QCOMPARE(walker.calls.at(1), u"section %1"_s.arg(100 + ScoringLimits::MaxDepth - 1));
    QCOMPARE(walker.loopsDetected(), 1);
    QVERIFY(log.contains(LogLevel::Warn, u"nest deeper than 64"_s));
}

} // namespace qtx

QTEST_GUILESS_MAIN(qtx::tst_AuditPasser)
#include "tst_AuditPasser.moc"
