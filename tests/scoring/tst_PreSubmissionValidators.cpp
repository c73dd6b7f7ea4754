/*
 * Runs the checks made before a visit is submitted, first one validator at a time and then through
 * PreSubmissionValidators, which joins them. Each test stores answers and flags, opens the
 * database, calls validate() or run() for the visit and compares the findings, mostly as short
 * lines of text. A validator with nothing to report returns nullopt, while run() returns an empty
 * list. The joined run holds back its other checks as long as a question is unanswered. Wording
 * can depend on the active profile, which is shared state and is reset after each test.
 */
#include "database/Database.h"
#include "scoring/AuditValidationsValidator.h"
#include "scoring/AutomaticTimesValidator.h"
#include "scoring/ControlTriggerValidator.h"
#include "scoring/InformationNoteValidator.h"
#include "scoring/PreSubmissionValidators.h"
#include "scoring/QuestionCompletionValidator.h"
#include "scoring/TriggerQuestionNCValidator.h"
#include "scoring/UploadReportValidator.h"
#include "state/ProfileLabelProcessor.h"
#include "support/ScoringDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {
const QString AUDIT = QString(ScoringDatabase::AUDIT);
const QString VISIT = QString(ScoringDatabase::VISIT);

QVariantMap answer(const QString &flag, const QVariantMap &more = {})
{
    // CA_FLG decides whether an answer is a non-conformance: Y makes it one, although ANSWER says
    // Yes in both cases. QA_SEQ 1 is the option that trigger links are compared with. Entries in
    // more replace these defaults, since insert() overwrites an existing key.
    QVariantMap row{{u"QA_SEQ"_s, 1}, {u"ANSWER"_s, u"Yes"_s}, {u"CA_FLG"_s, flag}};
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

QVariantMap id(const QString &displayId, const QVariantMap &more = {})
{
    QVariantMap row{{u"QUES_DSP_ID"_s, displayId}};
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// "<question key or -> <message>" per finding, for compact comparisons.
QStringList lines(const std::optional<QList<ValidationError>> &findings)
{
    // nullopt and an empty list both come out as no lines, so tests that care about the difference
    // compare validate() with std::nullopt directly.
    QStringList out;
    for (const ValidationError &finding : findings.value_or(QList<ValidationError>())) {
        // A key such as A-1-11-111-1 splits into five parts, and index 3 is the question number
        // 111. A finding without a question shows a dash, and the audit number is put in front
        // only when it is not A-1.
        const QString question = finding.question().toString();
        out << (finding.auditNumber() == AUDIT ? QString() : finding.auditNumber() + u' ')
                + (question.isEmpty() ? u"-"_s : question.split(u'-').value(3)) + u' ' + finding.toString();
    }
    return out;
}
} // namespace

class tst_PreSubmissionValidators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        // The chosen profile outlives a test. Without the reset, the wording set by one test would
        // carry over into the messages the next ones compare.
        ProfileLabelProcessor::resetForTesting();
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    void cleanVisitGivesNothing();
    void questionCompletionStopsAtTheFirstUnanswered();
    void questionCompletionTakesTheProfilesWording();
    void controlQuestionsAndTheirQuestions();
    void informationNotesAndReportDocuments();
    void triggeringNonConformances();
    void templateValidationQueries();
    void automaticTimes();
    void hostRunsTheRestOnlyWhenAllIsAnswered();
};

void tst_PreSubmissionValidators::cleanVisitGivesNothing()
{
    ScoringDatabase db({{u"ATTACH_DOC_FLG"_s, u"N"_s}});
    db.section(11, 1);
    db.question(11, 111, 1, id(u"1.1"_s), answer(u"N"_s));
    // A non-conformance too, but its notes satisfy the completion check, so the visit still gives
    // no findings.
    db.question(11, 112, 2, id(u"1.2"_s), answer(u"Y"_s, {{u"NOTES"_s, u"Seen at the back door."_s}}));
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    PreSubmissionValidators validators(db.db());
    QVERIFY(validators.run(VISIT).isEmpty());
    QCOMPARE(validators.automaticTimes().validate(VISIT), std::nullopt);
    QCOMPARE(PreSubmissionValidators::alertText({}), QString());
}

void tst_PreSubmissionValidators::questionCompletionStopsAtTheFirstUnanswered()
{
    ScoringDatabase db;
    db.section(11, 1, {{u"SECTION_NAME"_s, u"Storage"_s}});
    db.section(12, 2, {}, {{u"NA_FLG"_s, u"Y"_s}}).section(13, 3, {}, {}, 11);
    db.question(11, 111, 1, id(u"1.1"_s), answer(u"Y"_s)); // finding
    db.question(11, 112, 2, id(u"1.2"_s), answer(u"Y"_s, {{u"NOTES"_s, u"Noted."_s}})); // notes
    db.question(11, 113, 3, id(u"1.3"_s), answer(u"Y"_s)); // predefined note
    db.builder().insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, ScoringDatabase::questionKey(11, 113)}, {u"PN_BU_CODE"_s, u"BU"_s},
            {u"PN_CODE"_s, u"N1"_s}});
    // The link fires on option 1, which is what answer() stores. A non-conformance that triggers a
    // further question needs no notes, so 114 gives no finding.
    db.question(11, 114, 4, id(u"1.4"_s), answer(u"Y"_s)); // triggers 119
    // Exists in the template only; the audit holds no row for it.
    db.templateQuestion(11, 119, 9);
    db.builder().addTriggerLink(1, ScoringDatabase::TEMPLATE, 114, 1, 119);
    // The check stops here. 115 and 116 are both unanswered, but the result has one line for the
    // audit as a whole, placed after the findings collected so far.
    db.question(11, 115, 5, id(u"1.5"_s)); // unanswered
    db.question(11, 116, 6, id(u"1.6"_s));
    db.question(11, 117, 7, id(u"1.7"_s), answer(u"Y"_s)); // after it: not reported
    db.question(12, 121, 1, id(u"2.1"_s), answer(u"Y"_s)); // N/A section
    db.question(13, 131, 1, id(u"3.1"_s), answer(u"Y"_s)); // child section
    QVERIFY2(db.open(), qPrintable(db.errorText()));

    QuestionCompletionValidator validator(db.db());
    const QStringList expected{
        u"111 Question 1.1 in section Storage of audit A-1 is a non-conformance and needs "
        "notes or a predefined note."_s,
        u"- Audit A-1 still has questions without an answer."_s};
    QCOMPARE(lines(validator.validate(VISIT)), expected);
    QCOMPARE(lines(validator.validate(VISIT)), expected); // a new list on every run
    QCOMPARE(validator.validate(u"NO-SUCH-VISIT"_s), std::nullopt);
}

void tst_PreSubmissionValidators::questionCompletionTakesTheProfilesWording()
{
    ScoringDatabase db;
    db.builder().insert(u"nv_profiles"_s, {{u"SEQ"_s, 1}, {u"CODE"_s, u"P1"_s}});
    // LABEL_VALUE is taken as the key of another message, not as text to show. The unanswered
    // question below is therefore reported in the words of the missing report document, which
    // proves that the profile's entry was used.
    db.builder().insert(u"nv_profile_labels"_s,
        {{u"PROFILE_SEQ"_s, 1}, {u"LABEL_REF"_s, u"ValidationTriggerQuestionsUnanswered"_s},
            {u"LABEL_VALUE"_s, u"ValidationInfoAuditReportNotFound"_s}});
    db.section(11, 1);
    db.question(11, 111, 1, id(u"1.1"_s));
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // Sets the active profile for the whole process; cleanup() undoes it.
    QVERIFY(ProfileLabelProcessor::setAppTitleProperty(u"P1"_s));
    QuestionCompletionValidator validator(db.db());
    QCOMPARE(lines(validator.validate(VISIT)),
        QStringList{u"- Audit A-1 needs its audit report document attached before it can be submitted."_s});
}

void tst_PreSubmissionValidators::controlQuestionsAndTheirQuestions()
{
    ScoringDatabase db;
    db.section(11, 1).section(12, 2, {}, {{u"NA_FLG"_s, u"Y"_s}});
    // Marks a question as a control question. The questions it controls point back to it through
    // CONTROL_ATSQ_SEQ, which holds its template number, such as 111.
    const QVariantMap control{{u"CONTROL_QUES_FLG"_s, u"Y"_s}};
    // 111 is a non-conformance whose controlled questions conform.
    db.question(11, 111, 1, id(u"C1"_s, control), answer(u"Y"_s));
    db.question(11, 112, 2, id(u"C1.a"_s, {{u"CONTROL_ATSQ_SEQ"_s, 111}}), answer(u"N"_s));
    // 113 conforms while two of its controlled questions do not.
    db.question(11, 113, 3, id(u"C2"_s, control), answer(u"N"_s));
    db.question(11, 114, 4, id(u"C2.a"_s, {{u"CONTROL_ATSQ_SEQ"_s, 113}}), answer(u"Y"_s));
    db.question(11, 115, 5, id(u"C2.b"_s, {{u"CONTROL_ATSQ_SEQ"_s, 113}}), answer(u"Y"_s));
    // A control question without a flag, and one in an N/A section, are skipped.
    db.question(11, 116, 6, id(u"C3"_s, control), answer(QString()));
    db.question(11, 117, 7, id(u"C3.a"_s, {{u"CONTROL_ATSQ_SEQ"_s, 116}}), answer(u"Y"_s));
    db.question(12, 121, 1, id(u"C4"_s, control), answer(u"Y"_s));
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    ControlTriggerValidator validator(db.db());
    // The two mismatches are reported in different places: a control question that stands alone as
    // a non-conformance is named itself, once, while in the other direction each controlled
    // question gets a finding, here 114 and 115. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(lines(validator.validate(VISIT)),
        (QStringList{
            u"111 Control question C1 is a non-conformance, but none of the questions it controls is one."_s,
            u"114 Question C2.a is a non-conformance, but its control question C2 is not one."_s,
            u"115 Question C2.b is a non-conformance, but its control question C2 is not one."_s}));
}

void tst_PreSubmissionValidators::informationNotesAndReportDocuments()
{
    ScoringDatabase db({{u"ATTACH_DOC_FLG"_s, u"Y"_s}});
    db.section(11, 1).section(12, 2, {}, {{u"NA_FLG"_s, u"Y"_s}});
    // All answers here conform, so the findings come from the notes alone. A note counts as
    // unfilled when it holds both an opening and a closing bracket.
    db.question(
        11, 111, 1, id(u"1.1"_s), answer(u"N"_s, {{u"INFORMATION_NOTE"_s, u"Fridge at [ ] degrees"_s}}));
    // A closing bracket alone is not a blank, so 112 is absent from the findings.
    db.question(11, 112, 2, id(u"1.2"_s), answer(u"N"_s, {{u"INFORMATION_NOTE"_s, u"Only ] here"_s}}));
    // The order of the brackets does not matter, so this note is reported too. The display id is
    // itself a placeholder: once it is put in, the text reads "question %AUDIT% in audit %AUDIT%",
    // and filling the first one gives "question A-1 in audit %AUDIT%".
    db.question(11, 113, 3, id(u"%AUDIT%"_s), answer(u"N"_s, {{u"INFORMATION_NOTE"_s, u"] backwards ["_s}}));
    db.question(12, 121, 1, id(u"2.1"_s), answer(u"N"_s, {{u"INFORMATION_NOTE"_s, u"[ ]"_s}}));
    QVERIFY2(db.open(), qPrintable(db.errorText()));

    InformationNoteValidator notes(db.db());
    // The number goes in first, so an audit placeholder it brings is the first one the audit fills.
    QCOMPARE(lines(notes.validate(VISIT)),
        (QStringList{u"111 The information note of question 1.1 in audit A-1 still has blanks to fill in."_s,
            u"113 The information note of question A-1 in audit %AUDIT% still has blanks to fill in."_s}));

    UploadReportValidator upload(db.db());
    const auto missing = upload.validate(VISIT);
    QCOMPARE(lines(missing),
        QStringList{u"- Audit A-1 needs its audit report document attached before it can be submitted."_s});
    // The finding concerns the document and not a question, so it offers no way into the audit.
    QCOMPARE(missing->first().navigateToAudit(), false);
}

void tst_PreSubmissionValidators::triggeringNonConformances()
{
    ScoringDatabase db;
    db.section(11, 1);
    // 111 answered with 1 triggers nothing; its answer 2 would trigger 119.
    db.question(11, 111, 1, id(u"1.1"_s), answer(u"Y"_s));
    // Only in the template, because the answer that would add it was not chosen. 111 is reported
    // all the same: it could trigger a question, and no added question is a non-conformance.
    db.templateQuestion(11, 119, 9);
    db.builder().addTriggerLink(1, ScoringDatabase::TEMPLATE, 111, 2, 119);
    // 112 triggered 118 with its answer, and 118 is a non-conformance.
    db.question(11, 112, 2, id(u"1.2"_s), answer(u"Y"_s));
    db.question(11, 118, 8, id(u"1.2.1"_s), answer(u"Y"_s));
    db.builder().addTriggerLink(2, ScoringDatabase::TEMPLATE, 112, 1, 118);
    // 113 triggered 117, which conforms.
    db.question(11, 113, 3, id(u"1.3"_s), answer(u"Y"_s));
    // The added question exists but has flag N, so it does not back up 113. 118 above has flag Y,
    // which clears 112. 118 itself has no trigger links and is not checked.
    db.question(11, 117, 7, id(u"1.3.1"_s), answer(u"N"_s));
    db.builder().addTriggerLink(3, ScoringDatabase::TEMPLATE, 113, 1, 117);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    TriggerQuestionNCValidator validator(db.db());
    const QString text
        = u" is a non-conformance, but none of the questions its answer added is marked as one."_s;
    QCOMPARE(lines(validator.validate(VISIT)),
        (QStringList{u"111 Question 1.1 in audit A-1"_s + text, u"113 Question 1.3 in audit A-1"_s + text}));
}

void tst_PreSubmissionValidators::templateValidationQueries()
{
    ScoringDatabase db;
    db.section(11, 1);
    for (int i = 1; i <= 5; ++i)
        db.question(11, 110 + i, i, id(u"1.%1"_s.arg(i)), answer(u"Y"_s));
    // The query gives one row per question, and each row becomes a finding. ORDER BY fixes the
    // order, so finding i belongs to question 111 + i. QUESTION_SEQ supplies the key to navigate
    // to and QUESTION_NO the number in the text.
    db.scoring().addValidation(ScoringDatabase::TEMPLATE,
        u"SELECT q.AUDIT_NO, q.SEQ AS QUESTION_SEQ, t.QUES_DSP_ID AS QUESTION_NO "
        "FROM nv_audit_sec_questions q JOIN nv_at_sec_questions t ON t.SEQ = q.ATSQ_SEQ "
        "WHERE q.AUDIT_NO = :parameter ORDER BY t.DSP_SEQ_NBR"_s,
        u"ValidationTemplateQuestionNotValid"_s);
    // The row has none of the columns a finding reads, so the finding is about the audit as a
    // whole and has no question to go to.
    db.scoring().addValidation(
        ScoringDatabase::TEMPLATE, u"SELECT 'x' AS OTHER"_s, u"ValidationFindingWithoutText"_s);
    // Not a select: it adds no finding and must not run. The count at the end checks that all five
    // question rows are still there.
    db.scoring().addValidation(
        ScoringDatabase::TEMPLATE, u"DELETE FROM nv_audit_sec_questions"_s, u"ValidationInfoNoteNotFilled"_s);
    db.scoring().addValidation(ScoringDatabase::TEMPLATE, u"SELECT 1 AS QUESTION_NO"_s, u"NoSuchKey"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    AuditValidationsValidator validator(db.db());
    const auto findings = validator.validate(VISIT);
    QVERIFY(findings);
    // Five rows from the first query, one from the second, none from the DELETE and one from the
    // last: 5 + 1 + 0 + 1 = 7.
    QCOMPARE(findings->size(), 7);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(findings->at(i).toString(),
            u"Question 1.%1 of audit A-1 does not pass a check of its template."_s.arg(i + 1));
        QCOMPARE(findings->at(i).question().toString(), ScoringDatabase::questionKey(11, 111 + i));
        QVERIFY(findings->at(i).navigateToAudit());
    }
    QCOMPARE(
        findings->at(5).toString(), u"Audit A-1 does not pass one of the checks its template defines."_s);
    QCOMPARE(findings->at(5).navigateToAudit(), false);
    QCOMPARE(findings->at(6).message(), std::nullopt); // a key the bundle lacks
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions"_s).toInt(), 5);
    // A finding without a message still gets a line in the alert, with the general wording in its
    // place, so the user does not see an empty entry.
    QCOMPARE(PreSubmissionValidators::alertText({findings->at(6)}),
        u"\nAudit A-1 does not pass one of the checks its template defines."_s);
}

void tst_PreSubmissionValidators::automaticTimes()
{
    ScoringDatabase db;
    // Switches automatic times on while no actual start and end times are stored, which is the
    // state the validator reports.
    db.builder().execute(u"UPDATE nv_audits SET AUTOMATIC_TIMES_FLG = 'Y'"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    AutomaticTimesValidator validator(db.db());
    QCOMPARE(lines(validator.validate(VISIT)),
        QStringList{u"- The actual start and end times of audit A-1 have not been recorded."_s});
}

void tst_PreSubmissionValidators::hostRunsTheRestOnlyWhenAllIsAnswered()
{
    ScoringDatabase db({{u"ATTACH_DOC_FLG"_s, u"Y"_s}});
    db.section(11, 1);
    const QVariantMap control{{u"CONTROL_QUES_FLG"_s, u"Y"_s}};
    // The notes on 111 and 113 keep the completion check quiet about them. Otherwise their
    // findings would mix with the ones this test looks for.
    db.question(11, 111, 1, id(u"C1"_s, control), answer(u"Y"_s, {{u"NOTES"_s, u"Noted."_s}}));
    db.question(11, 112, 2, id(u"1.2"_s, {{u"CONTROL_ATSQ_SEQ"_s, 111}}),
        answer(u"N"_s, {{u"INFORMATION_NOTE"_s, u"Seal [ ]"_s}}));
    db.question(11, 113, 3, id(u"1.3"_s), answer(u"Y"_s, {{u"NOTES"_s, u"Noted."_s}}));
    db.templateQuestion(11, 119, 9);
    // 113 is answered with option 1 and the link needs 2, so no question was added and the trigger
    // check reports 113.
    db.builder().addTriggerLink(1, ScoringDatabase::TEMPLATE, 113, 2, 119);
    // Returns a question number but no QUESTION_SEQ, so its finding names question 7 and yet shows
    // a dash for the key.
    db.scoring().addValidation(ScoringDatabase::TEMPLATE,
        u"SELECT :parameter AS AUDIT_NO, '7' AS QUESTION_NO"_s, u"ValidationTemplateQuestionNotValid"_s);
    // Left without an answer for the first run. The faults set up above are all present by then,
    // but they must not show yet.
    db.question(11, 114, 4, id(u"1.4"_s));
    QVERIFY2(db.open(), qPrintable(db.errorText()));

    PreSubmissionValidators validators(db.db());
    // An unanswered question: only the completion finding.
    QCOMPARE(
        lines(validators.run(VISIT)), QStringList{u"- Audit A-1 still has questions without an answer."_s});

    db.db().executeNonQuery(
        u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', CA_FLG = 'N' WHERE SEQ = :seq"_s, {u":seq"_s},
        {ScoringDatabase::questionKey(11, 114)});
    // The update has to be finished before the validators read again, or 114 could still count as
    // unanswered.
    db.db().waitForWrites();
    const QStringList expected{
        u"111 Control question C1 is a non-conformance, but none of the questions it controls is one."_s,
        u"112 The information note of question 1.2 in audit A-1 still has blanks to fill in."_s,
        u"- Audit A-1 needs its audit report document attached before it can be submitted."_s,
        u"113 Question 1.3 in audit A-1 is a non-conformance, but none of the questions its answer added is "
        u"marked "
        "as one."_s,
        u"- Question 7 of audit A-1 does not pass a check of its template."_s};
    // With 114 answered the other checks run, and their findings come in a fixed order: control
    // questions, information notes, report document, triggered questions, template queries.
    const QList<ValidationError> findings = validators.run(VISIT);
    QCOMPARE(lines(findings), expected);
    QCOMPARE(lines(validators.run(VISIT)), expected); // the same findings again, not more
    QString alert;
    // Drops the key that lines() put in front, so "111 Control question C1 ..." becomes "Control
    // question C1 ...". Each finding starts with a line break, the first one included.
    for (const QString &line : expected)
        alert += u'\n' + line.section(u' ', 1);
    QCOMPARE(PreSubmissionValidators::alertText(findings), alert);
    QCOMPARE(QString(PreSubmissionValidators::ALERT_TITLE), u"Cannot Submit"_s);
}

} // namespace qtx

QTEST_GUILESS_MAIN(qtx::tst_PreSubmissionValidators)
#include "tst_PreSubmissionValidators.moc"
