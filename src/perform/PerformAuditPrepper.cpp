/*
 * Turns templates into per-audit rows and takes them away again through fixed SQL texts, assembled
 * once at program start from shared fragments. The builder methods pick some of these texts, bind
 * them through one helper and return them in execution order as a transaction. That order carries
 * the logic: a template choice feeds the section rows, sections feed the question rows, and parent
 * links need both. Deletions run the other way, from notes and attachments up to sections.
 * Builders that touch the completion flag also read the database while building, so they see it
 * before their own statements have run.
 */
#include "perform/PerformAuditPrepper.h"

#include "database/Database.h"
#include "database/UserDeleteRecord.h"
#include "perform/CQCProcessor.h"
#include "platform/core/Clock.h"
#include "platform/log/Logger.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// The logger is created on the first call and shared by later ones, so nothing is set up while the
// SQL constants are being initialised.
const Logger &log()
{
    static const Logger logger(u"org.qtx.perform.PerformAuditPrepper"_s);
    return logger;
}

// The newest template of an audit type that is valid at a perform's scheduled
// start. Dates are day numbers, so an expiry date holds for one full day
// after it; a perform without a start matches no template.
QString validTemplate(const QString &auditTypeCondition)
{
    // The text refers to the outer nv_audit_perform row, so it works only inside a statement on
    // that table. With EXP_DATE 45000, starts of 45000.75 and 45001.0 match and 45001.25 does not.
    // When nothing matches, MAX over no rows gives NULL, and the update that uses it stores NULL
    // as the template. "Newest" means the highest SEQ, not the latest EFF_DATE.
    return uR"((SELECT MAX(tpl.SEQ) FROM nv_audit_templates tpl
        WHERE %1
            AND ((tpl.EXP_DATE IS NOT NULL AND nv_audit_perform.SCHDL_START_DATETIME >= tpl.EFF_DATE
                    AND nv_audit_perform.SCHDL_START_DATETIME <= tpl.EXP_DATE + 1)
                OR (tpl.EXP_DATE IS NULL AND nv_audit_perform.SCHDL_START_DATETIME >= tpl.EFF_DATE))))"_s.arg(
        auditTypeCondition);
}

// Constants in one source file are initialised in the order they are written. The fragments must
// therefore stay above the statements that join them; placed below, they would still be empty when
// read.
const QString ownAuditType = uR"(tpl.AUDIT_TYPE =
            (SELECT ta.AUDIT_TYPE FROM nv_audits ta WHERE ta.AUDIT_NO = nv_audit_perform.AUDIT_NO))"_s;

// An audit type may have several active agreements, hence IN instead of "=". validTemplate then
// takes the highest SEQ among the templates of all the types found.
const QString attemptedAuditType = uR"(tpl.AUDIT_TYPE IN (SELECT agr.ATTEMPTED_AUDIT_TYPE
            FROM nv_agreements agr JOIN nv_audits ta ON ta.AUDIT_TYPE = agr.AUDIT_TYPE
            WHERE ta.AUDIT_NO = nv_audit_perform.AUDIT_NO AND agr.ACTIVE_FLG = 'Y'))"_s;

// The locales whose translations the facility customer reads.
const QString customerLocales = uR"((SELECT lrc.RV_ABBREVIATION FROM norvan_ref_codes lrc
            WHERE lrc.RV_DOMAIN = 'LANGUAGE TYPE' AND lrc.RV_LOW_VALUE = cus.LANGUAGE_TYPE))"_s;

// One section row per template section of the perform's template. `name` is
// the section name expression; several qualifying translations give one
// name, the same one every time (the first locale in order).
QString sectionInsert(const QString &name, const QString &attempted)
{
    // The key makes a repeat harmless: audit "A7" with template section 12 gives "A7-12-01", and a
    // second run ignores that row. The joins are inner, so an audit without a facility, a customer
    // or a chosen template gets no sections. Both arguments go into one arg call, which
    // substitutes them together, so a percent sign inside the name expression is not taken for a
    // placeholder.
    return uR"(INSERT OR IGNORE INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, SECTION_NAME, SCORE,
        CREATE_USER, MODIFY_USER, CREATE_DATE, MODIFY_DATE, NA_FLG, CATG_LABEL, CATG_NAME)
    SELECT nva.AUDIT_NO || '-' || ats.SEQ || '-01', nva.AUDIT_NO, ats.SEQ, %1, 0.0,
        :user, :user, :now, :now, 'N', ats.CATG_LABEL, ats.SECTION_CATEGORY
    FROM nv_audits nva
    JOIN nv_audit_perform ap ON ap.AUDIT_NO = nva.AUDIT_NO
    JOIN nv_facility fac ON fac.CUS_CODE = nva.FACILITY_CODE
    JOIN customers cus ON cus.SEQ = fac.CUS_SEQ
    JOIN nv_at_sections ats ON ats.AT_SEQ = ap.AT_SEQ
    WHERE nva.AUDIT_NO = :audit_no AND ap.ATTEMPTED_FLG = '%2')"_s.arg(name, attempted);
}

// The columns a new question row takes from its template question and the
// template's default answer, shared by instantiation and trigger insertion.
// Without a default the question starts unanswered and not N/A. %3 is the
// copy number its key ends in.
const QString questionColumns = uR"((SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, QA_SEQ, ANSWER,
        CA_FLG, SCORE, MAX_QUESTION_SCORE, AUSQ_ATTRIBUTE1, CREATE_USER, MODIFY_USER, CREATE_DATE, MODIFY_DATE,
        GROUP_LABEL, GROUP_NAME, CRITICAL_FLG, INFORMATION_NOTE, QUES_IMPORTANCE_LEVEL%1)
    SELECT aus.AUDIT_NO || '-' || aus.ATS_SEQ || '-' || tq.SEQ || '-' || %3, aus.AUDIT_NO, aus.SEQ, tq.SEQ,
        tq.QUES_SEQ, dtl.QA_SEQ, qa.ANSWER, IFNULL(dtl.CA_APPLICABLE_FLG, 'N'), IFNULL(dtl.ANS_SCORE, 0.0),
        CASE WHEN dtl.EXCL_QUES_FRM_CALC_FLG = 'Y' THEN IFNULL(tq.QUES_MAX_SCORE, 0) * 100 ELSE 0 END,
        IFNULL(dtl.EXCL_QUES_FRM_CALC_FLG, 'N'), :user, :user, :now, :now, tq.GROUP_LABEL, tq.QUESTION_GROUP,
        IFNULL(dtl.CRITICAL_ANS_FLG, 'N'), tq.INFORMATION_NOTE, tq.QUES_IMPORTANCE_LEVEL%2
    FROM nv_audit_sections aus
    JOIN nv_audit_perform ap ON ap.AUDIT_NO = aus.AUDIT_NO
    JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ AND ats.AT_SEQ = ap.AT_SEQ
    JOIN nv_at_sec_questions tq ON tq.ATS_SEQ = aus.ATS_SEQ
    LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = tq.SEQ AND dtl.DEFAULT_ANS_FLG = 'Y'
    LEFT JOIN nv_ques_answers qa ON qa.SEQ = dtl.QA_SEQ
    WHERE aus.AUDIT_NO = :audit_no)"_s;

// The trigger rows below the question that another of its options links
// and the chosen one does not. Only its own children: in a repeated section
// each copy of the question has its own, with their notes and attachments.
const QString unlinkedChildren = uR"(SELECT uq.SEQ FROM nv_audit_sec_questions uq
        WHERE uq.AUDIT_NO = :audit_no AND uq.PARENT_AUSQ_SEQ = :parent_seq
            AND uq.ATSQ_SEQ IN (SELECT ax.LINKED_ATSQ_SEQ FROM nv_atsqd_atsq_xref ax WHERE ax.ATSQ_SEQ = :atsq_seq)
            AND uq.ATSQ_SEQ NOT IN (SELECT cx.LINKED_ATSQ_SEQ FROM nv_atsqd_atsq_xref cx
                WHERE cx.ATSQ_SEQ = :atsq_seq AND cx.QA_SEQ = :qa_seq))"_s;

// A question of a section copy takes the copy's number, as a repeat makes it
// ("AUD-10-02" holds "AUD-10-<question>-2"), so preparing an audit again after
// its template gained a question gives every copy its own row.
const QString sectionCopyNumber
    = uR"(CASE WHEN substr(aus.SEQ, 1, length(aus.AUDIT_NO || '-' || aus.ATS_SEQ || '-'))
            = aus.AUDIT_NO || '-' || aus.ATS_SEQ || '-'
        THEN CAST(substr(aus.SEQ, length(aus.AUDIT_NO || '-' || aus.ATS_SEQ || '-') + 1) AS INTEGER) ELSE 1 END)"_s;

// Attachments are tied to a question by NVAT_ATTRIBUTE3, which holds the question row's key, and
// to the audit by OBJECT_REF. The statements below add whichever of the two they need.
const QString questionAttachment = u"OBJECT_TYPE = 'AUDIT' AND NVAT_ATTRIBUTE2 = 'QUESTION'"_s;

// Key columns handed to recordSql for each table. A predefined note takes three, because one
// question can hold several notes.
const QStringList noteKey = {u"AUSQ_SEQ"_s, u"PN_BU_CODE"_s, u"PN_CODE"_s};
const QStringList attachmentKey = {u"ID"_s};
const QStringList instanceKey = {u"SEQ"_s};

} // namespace

// Works on the whole visit: every audit sharing the VISIT_NO gets its template, not just the one
// asked for. A row with both AT_SEQ and MARK_NUMBER set is left alone, so an audit already under
// way keeps its template when a newer one becomes valid. If either is NULL, both are chosen anew
// and get the same value.
const QString PerformAuditPrepper::UPDATE_NV_AUDIT_PERFORM = uR"(UPDATE nv_audit_perform
    SET AT_SEQ = )"_s
    + validTemplate(ownAuditType) + u",\n        MARK_NUMBER = "_s + validTemplate(ownAuditType) + uR"(,
        MODIFY_USER = :user, MODIFY_DATE = :now
    WHERE VISIT_NO = (SELECT va.VISIT_NO FROM nv_audits va WHERE va.AUDIT_NO = :audit_no)
        AND ATTEMPTED_FLG = 'N' AND (AT_SEQ IS NULL OR MARK_NUMBER IS NULL))"_s;

// The suffix is added outside IFNULL, so it follows a translated name and the template's own name
// alike: a repeated section "Kitchen" becomes "Kitchen-01", and one that is not repeated stays
// "Kitchen".
const QString PerformAuditPrepper::NV_AUDIT_SECTIONS = sectionInsert(uR"(IFNULL((SELECT stl.SECTION_NAME
            FROM nv_at_sections_tl stl WHERE stl.SEQ = ats.SEQ AND stl.SECTION_NAME IS NOT NULL
                AND stl.LOCALE IN )"_s
        + customerLocales + uR"(
            ORDER BY stl.LOCALE LIMIT 1), ats.SECTION_NAME)
        || CASE WHEN ats.REPEATED_FLG = 'Y' THEN '-01' ELSE '' END)"_s,
    u"N"_s);

// The shared text ends inside its WHERE clause, so whatever is appended must begin with AND.
// Questions that an answer option of the same template links are left out here; they get rows only
// once such an option is chosen. The first two placeholders are filled with nothing, so no parent
// is written.
const QString PerformAuditPrepper::NV_AUDIT_SEC_QUESTIONS = u"INSERT OR IGNORE INTO nv_audit_sec_questions "_s
    + questionColumns.arg(QString(), QString(), sectionCopyNumber) + uR"(
        AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx
            WHERE tx.LINKED_ATSQ_SEQ = tq.SEQ AND tx.AT_SEQ = ap.AT_SEQ))"_s;

// The first parent found is the lowest key, so the choice is the same every time.
const QString PerformAuditPrepper::UPDATE_SECTIONS_SET_PARENT = uR"(UPDATE nv_audit_sections
    SET PARENT_AUS_SEQ = (SELECT par.SEQ FROM nv_at_sec_xref sx
        JOIN nv_audit_sections par ON par.ATS_SEQ = sx.PARENT_ATS_SEQ AND par.AUDIT_NO = nv_audit_sections.AUDIT_NO
        WHERE sx.CHILD_ATS_SEQ = nv_audit_sections.ATS_SEQ ORDER BY par.SEQ LIMIT 1)
    WHERE AUDIT_NO = :audit_no AND PARENT_AUS_SEQ IS NULL
        AND ATS_SEQ IN (SELECT px.CHILD_ATS_SEQ FROM nv_at_sec_xref px))"_s;

// Fills only missing parents, so a link written by the trigger insertion, which may point into a
// particular section copy, is not overwritten. If no parent question has a row in the audit, the
// subquery gives NULL and the row stays without a parent.
const QString PerformAuditPrepper::UPDATE_QUESTIONS_SET_PARENT = uR"(UPDATE nv_audit_sec_questions
    SET PARENT_AUSQ_SEQ = (SELECT par.SEQ FROM nv_atsqd_atsq_xref tx
        JOIN nv_audit_sec_questions par ON par.ATSQ_SEQ = tx.ATSQ_SEQ
            AND par.AUDIT_NO = nv_audit_sec_questions.AUDIT_NO
        WHERE tx.LINKED_ATSQ_SEQ = nv_audit_sec_questions.ATSQ_SEQ ORDER BY par.SEQ LIMIT 1)
    WHERE AUDIT_NO = :audit_no AND PARENT_AUSQ_SEQ IS NULL
        AND ATSQ_SEQ IN (SELECT lx.LINKED_ATSQ_SEQ FROM nv_atsqd_atsq_xref lx))"_s;

const QString PerformAuditPrepper::GET_COMPLETED
    = u"SELECT COMPLETED_FLG FROM nv_audit_perform WHERE AUDIT_NO = :audit_no"_s;

const QString PerformAuditPrepper::UPDATE_SET_COMPLETED = uR"(UPDATE nv_audit_perform
    SET COMPLETED_FLG = :completed, MODIFY_DATE = :now, MODIFY_USER = :user WHERE AUDIT_NO = :audit_no)"_s;

// A child whose template section is the parent's own goes into the parent's
// own copy of it, otherwise into the lowest key of the copies, and takes that
// copy's number as preparing does: each copy of a repeated section gets its
// own children.
const QString PerformAuditPrepper::NV_AUDIT_SEC_QUESTIONS_TRIGGERS
    = u"INSERT OR IGNORE INTO nv_audit_sec_questions "_s
    + questionColumns.arg(u", PARENT_AUSQ_SEQ"_s, u", :parent_seq"_s, sectionCopyNumber) + uR"(
        AND tq.SEQ IN (SELECT lx.LINKED_ATSQ_SEQ FROM nv_atsqd_atsq_xref lx
            WHERE lx.ATSQ_SEQ = :atsq_seq AND lx.QA_SEQ = :qa_seq)
        AND aus.SEQ = IFNULL((SELECT pq.AUS_SEQ FROM nv_audit_sec_questions pq
                JOIN nv_audit_sections ps ON ps.SEQ = pq.AUS_SEQ
                WHERE pq.SEQ = :parent_seq AND ps.ATS_SEQ = aus.ATS_SEQ),
            (SELECT MIN(os.SEQ) FROM nv_audit_sections os
                WHERE os.AUDIT_NO = aus.AUDIT_NO AND os.ATS_SEQ = aus.ATS_SEQ)))"_s;

// The condition selects the same notes as the deletion that follows, with the row to be recorded
// named "row". A change to one of the pair must be made in the other, or the records and the
// deletions drift apart.
const QString PerformAuditPrepper::RECORD_PN_TRIGGERS = UserDeleteRecord::recordSql(
    u"nv_audit_qdtl_adnl_note"_s, noteKey, u"row.AUSQ_SEQ IN ("_s + unlinkedChildren + u")"_s);
const QString PerformAuditPrepper::DELETE_PN_TRIGGERS
    = u"DELETE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ IN ("_s + unlinkedChildren + u")"_s;

const QString PerformAuditPrepper::RECORD_ATTACHMENTS_TRIGGERS
    = UserDeleteRecord::recordSql(u"nv_attachments"_s, attachmentKey,
        u"row."_s + questionAttachment + u" AND row.NVAT_ATTRIBUTE3 IN ("_s + unlinkedChildren + u")"_s);
// Only attachments marked as belonging to a question are reached, and they are found through the
// child rows, which must still exist at this point.
const QString PerformAuditPrepper::DELETE_ATTACHMENTS_TRIGGERS = u"DELETE FROM nv_attachments WHERE "_s
    + questionAttachment + u" AND NVAT_ATTRIBUTE3 IN ("_s + unlinkedChildren + u")"_s;

const QString PerformAuditPrepper::RECORD_QUESTIONS_TRIGGERS = UserDeleteRecord::recordSql(
    u"nv_audit_sec_questions"_s, instanceKey, u"row.SEQ IN ("_s + unlinkedChildren + u")"_s);
// Comes last of the group because unlinkedChildren reads this very table: once these rows are
// gone, the note and attachment conditions match nothing.
const QString PerformAuditPrepper::DELETE_QUESTIONS_TRIGGERS
    = u"DELETE FROM nv_audit_sec_questions WHERE SEQ IN ("_s + unlinkedChildren + u")"_s;

// Sets the audit complete although its questions are about to be removed, and clears the result
// and score they led to. AT_SEQ keeps its value until the attempted template is chosen.
const QString PerformAuditPrepper::UPDATE_SET_ATTEMPTED = uR"(UPDATE nv_audit_perform
    SET ATTEMPTED_FLG = 'Y', ATTEMPTED_REASON = :reason, COMPLETED_FLG = 'Y', AUDIT_RESULT = NULL,
        FINAL_SCORE = NULL, MODIFY_DATE = :now
    WHERE AUDIT_NO = :audit_no)"_s;

// Found by audit number and not through the question rows, so this pair does not depend on those
// rows still being there.
const QString PerformAuditPrepper::RECORD_ATTEMPTED_ATTACHMENTS
    = UserDeleteRecord::recordSql(u"nv_attachments"_s, attachmentKey,
        u"row.OBJECT_TYPE = 'AUDIT' AND row.NVAT_ATTRIBUTE2 = 'QUESTION' AND row.OBJECT_REF = :audit_no"_s);
const QString PerformAuditPrepper::DELETE_ATTEMPTED_ATTACHMENTS
    = u"DELETE FROM nv_attachments WHERE "_s + questionAttachment + u" AND OBJECT_REF = :audit_no"_s;

// The condition reaches notes only through their question rows, so this pair has to run before the
// questions are deleted.
const QString PerformAuditPrepper::RECORD_ATTEMPTED_PN
    = UserDeleteRecord::recordSql(u"nv_audit_qdtl_adnl_note"_s, noteKey,
        u"row.AUSQ_SEQ IN (SELECT aq.SEQ FROM nv_audit_sec_questions aq WHERE aq.AUDIT_NO = :audit_no)"_s);
const QString PerformAuditPrepper::DELETE_ATTEMPTED_PN = uR"(DELETE FROM nv_audit_qdtl_adnl_note
    WHERE AUSQ_SEQ IN (SELECT aq.SEQ FROM nv_audit_sec_questions aq WHERE aq.AUDIT_NO = :audit_no))"_s;

const QString PerformAuditPrepper::RECORD_ATTEMPTED_QUESTIONS
    = UserDeleteRecord::recordSql(u"nv_audit_sec_questions"_s, instanceKey, u"row.AUDIT_NO = :audit_no"_s);
const QString PerformAuditPrepper::DELETE_ATTEMPTED_QUESTIONS
    = u"DELETE FROM nv_audit_sec_questions WHERE AUDIT_NO = :audit_no"_s;

const QString PerformAuditPrepper::RECORD_ATTEMPTED_SECTIONS
    = UserDeleteRecord::recordSql(u"nv_audit_sections"_s, instanceKey, u"row.AUDIT_NO = :audit_no"_s);
const QString PerformAuditPrepper::DELETE_ATTEMPTED_SECTIONS
    = u"DELETE FROM nv_audit_sections WHERE AUDIT_NO = :audit_no"_s;

// Needs ATTEMPTED_FLG 'Y', which UPDATE_SET_ATTEMPTED sets, and puts COMPLETED_FLG back to 'N'.
// There is no check for an existing template, so each run chooses again. Unlike the ordinary
// choice it changes one audit, not the visit, and leaves MARK_NUMBER as it is.
const QString PerformAuditPrepper::UPDATE_NV_AUDIT_PERFORM_ATTEMPTED_TEMPLATE = uR"(UPDATE nv_audit_perform
    SET AT_SEQ = )"_s
    + validTemplate(attemptedAuditType) + uR"(,
        MODIFY_USER = :user, MODIFY_DATE = :now, COMPLETED_FLG = 'N'
    WHERE AUDIT_NO = :audit_no AND ATTEMPTED_FLG = 'Y')"_s;

// Differs from NV_AUDIT_SECTIONS in three ways: it takes attempted audits only, compares the
// translation's locale with the customer's LANGUAGE_TYPE directly, and adds no "-01" to the name
// of a repeated section.
const QString PerformAuditPrepper::NV_AUDIT_SECTIONS_UTP = sectionInsert(uR"(IFNULL((SELECT stl.SECTION_NAME
            FROM nv_at_sections_tl stl WHERE stl.SEQ = ats.SEQ AND stl.SECTION_NAME IS NOT NULL
                AND stl.LOCALE = cus.LANGUAGE_TYPE LIMIT 1), ats.SECTION_NAME))"_s,
    u"Y"_s);

// Changes the reason alone; the template, the instance rows and the completion flag stay as they
// are.
const QString PerformAuditPrepper::UPDATE_EDIT_ATTEMPTED = uR"(UPDATE nv_audit_perform
    SET ATTEMPTED_REASON = :reason, MODIFY_DATE = :now WHERE AUDIT_NO = :audit_no)"_s;

// The database and clock are held by reference and must outlive this object.
PerformAuditPrepper::PerformAuditPrepper(Database &db, const Clock &clock, const QString &userName)
    : m_db(db)
    , m_clock(clock)
    , m_user(userName.left(USER_COLUMN_LENGTH))
{ }

// Looks for placeholders in the SQL text, so one helper serves statements with different
// parameters; UPDATE_SET_ATTEMPTED, for example, names no :user. The search is by substring, so a
// new placeholder that merely begins with ":now" or ":user" would trigger those bindings too.
SqlStatement PerformAuditPrepper::statement(
    const QString &sql, const QString &auditNumber, const QVariantMap &extra) const
{
    SqlStatement result(sql);
    // One clock reading per statement, so :now and the deletion record's date agree within it.
    // Statements of the same transaction may differ slightly, as each reads the clock again.
    const QDateTime now = m_clock.now();
    result.bind(u":audit_no"_s, auditNumber);
    if (sql.contains(u":now"_s))
        result.bind(u":now"_s, now);
    if (sql.contains(u":user"_s))
        result.bind(u":user"_s, m_user);
    // The record's user and date are taken as a pair: finding the first binds both.
    if (sql.contains(QLatin1StringView(UserDeleteRecord::USER))) {
        result.bind(QString(UserDeleteRecord::USER), m_user);
        result.bind(QString(UserDeleteRecord::DATE), now);
    }
    // Bound without looking in the text, so each key passed must be one the statement names.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        result.bind(it.key(), it.value());
    return result;
}

// Each step reads what the one before it wrote: sections join on the AT_SEQ just chosen, questions
// are selected from the section rows, and the parent updates look for parents among the finished
// rows.
Transaction PerformAuditPrepper::getPrepperTransaction(const QString &auditNumber)
{
    m_auditNumber = auditNumber;
    Transaction transaction;
    for (const QString *sql : {&UPDATE_NV_AUDIT_PERFORM, &NV_AUDIT_SECTIONS, &NV_AUDIT_SEC_QUESTIONS,
             &UPDATE_SECTIONS_SET_PARENT, &UPDATE_QUESTIONS_SET_PARENT})
        transaction.addStatement(statement(*sql, auditNumber));

    // The flag is corrected only for an audit whose rows exist, from the
    // database as it is before this transaction runs.
    const CQCProcessor processor(m_db);
    // On a first preparation there are no questions yet, so the transaction ends with the five
    // statements and the flag stays untouched.
    if (!processor.questionsExist(auditNumber))
        return transaction;
    const QList<QVariantMap> stored
        = m_db.executeQuery(GET_COMPLETED, {u":audit_no"_s}, {auditNumber}).toMaps();
    if (stored.isEmpty())
        return transaction;
    const std::optional<bool> completed = processor.completionState(auditNumber);
    if (!completed)
        return transaction;
    // Anything other than "Y", NULL included, counts as not complete. A stored NULL with
    // unanswered questions therefore needs no correction.
    const bool storedCompleted = stored.first().value(u"COMPLETED_FLG"_s).toString() == u"Y"_s;
    // Equal flags add no statement, which leaves the perform's MODIFY_DATE and MODIFY_USER alone.
    if (storedCompleted != *completed) {
        transaction.addStatement(
            statement(UPDATE_SET_COMPLETED, auditNumber, {{u":completed"_s, *completed ? u"Y"_s : u"N"_s}}));
    }
    return transaction;
}

// Writes the flag even when it equals the stored one, unlike getPrepperTransaction. Answers still
// waiting to be written are not counted, so it has to be called after they are stored.
Transaction PerformAuditPrepper::getCompletionTransaction(const QString &auditNumber)
{
    m_auditNumber = auditNumber;
    Transaction transaction;
    const std::optional<bool> completed = CQCProcessor(m_db).completionState(auditNumber);
    if (!completed) {
        log().warn(u"Completion of audit {0} not read; its flag stays as stored"_s, auditNumber);
        return transaction;
    }
    transaction.addStatement(
        statement(UPDATE_SET_COMPLETED, auditNumber, {{u":completed"_s, *completed ? u"Y"_s : u"N"_s}}));
    return transaction;
}

// Suppose option 1 links questions 21 and 22, and option 2 links 22 and 23. Changing the answer
// from 1 to 2 inserts 23, keeps 22 with its answer because its key exists, and removes 21 with its
// notes and attachments. A null option links nothing, so nothing is inserted and every child that
// some option links is removed.
Transaction PerformAuditPrepper::getTrigggerQuestionTransaction(const QString &auditNumber,
    const QString &parentQuestionSeq, const QVariant &templateQuestionSeq, const QVariant &answerOptionSeq)
{
    m_auditNumber = auditNumber;
    // One map serves all seven statements because each of them names all three parameters.
    const QVariantMap links{{u":parent_seq"_s, parentQuestionSeq}, {u":atsq_seq"_s, templateQuestionSeq},
        {u":qa_seq"_s, answerOptionSeq}};
    Transaction transaction;
    // Notes and attachments go before the rows through which they are found,
    // and each deletion's record before the deletion.
    for (const QString *sql : {&NV_AUDIT_SEC_QUESTIONS_TRIGGERS, &RECORD_PN_TRIGGERS, &DELETE_PN_TRIGGERS,
             &RECORD_ATTACHMENTS_TRIGGERS, &DELETE_ATTACHMENTS_TRIGGERS, &RECORD_QUESTIONS_TRIGGERS,
             &DELETE_QUESTIONS_TRIGGERS})
        transaction.addStatement(statement(*sql, auditNumber, links));
    return transaction;
}

Transaction PerformAuditPrepper::getAuditAttemptedTransaction(
    const QString &auditNumber, const QString &reason)
{
    m_auditNumber = auditNumber;
    Transaction transaction;
    transaction.addStatement(statement(UPDATE_SET_ATTEMPTED, auditNumber, {{u":reason"_s, reason}}));
    // Every record runs while its rows still exist. Questions go after their notes, and sections
    // last.
    for (const QString *sql : {&RECORD_ATTEMPTED_ATTACHMENTS, &DELETE_ATTEMPTED_ATTACHMENTS,
             &RECORD_ATTEMPTED_PN, &DELETE_ATTEMPTED_PN, &RECORD_ATTEMPTED_QUESTIONS,
             &DELETE_ATTEMPTED_QUESTIONS, &RECORD_ATTEMPTED_SECTIONS, &DELETE_ATTEMPTED_SECTIONS})
        transaction.addStatement(statement(*sql, auditNumber));
    return transaction;
}

// Expects the audit to be marked attempted already; otherwise the first two statements match
// nothing. If no agreement leads to a valid template, AT_SEQ becomes NULL and the joins on it add
// neither sections nor questions.
Transaction PerformAuditPrepper::getAuditSpecialTemplateTransactions(const QString &auditNumber)
{
    m_auditNumber = auditNumber;
    Transaction transaction;
    // The parent links end it, so the nested sections of the attempted-type
    // template sit under their parents at once.
    for (const QString *sql : {&UPDATE_NV_AUDIT_PERFORM_ATTEMPTED_TEMPLATE, &NV_AUDIT_SECTIONS_UTP,
             &NV_AUDIT_SEC_QUESTIONS, &UPDATE_SECTIONS_SET_PARENT, &UPDATE_QUESTIONS_SET_PARENT})
        transaction.addStatement(statement(*sql, auditNumber));
    return transaction;
}

Transaction PerformAuditPrepper::getAuditEditAttemptedTransaction(
    const QString &auditNumber, const QString &reason)
{
    m_auditNumber = auditNumber;
    Transaction transaction;
    transaction.addStatement(statement(UPDATE_EDIT_ATTEMPTED, auditNumber, {{u":reason"_s, reason}}));
    return transaction;
}

} // namespace qtx
