/*
 * Builds a database file for tests, with the server's tables, rows added step by step and, at the
 * end, the triggers. The constructor creates the tables and opens one transaction; the add methods
 * fill in default columns and go through insert() and execute(); finish() commits, creates the
 * triggers and closes the file. The first error is kept and turns the later steps into no-ops, so
 * a chain of calls needs checking only once, at finish(). Template rows have to come before the
 * audit rows made from them, because those copy names, groups and default answers out of the
 * template tables.
 */
#include "support/FixtureBuilder.h"

#include "database/AuditKeys.h"
#include "database/ServerSchema.h"
#include "database/SqlIdentifier.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {

// Written as both creator and modifier of the audit's section and question rows, whether they are
// added singly or by instantiateAudit().
const QString fixtureUser = u"fixture"_s;

// A fixed moment in March 2026, in UTC, so that neither the clock nor the time zone of the machine
// changes a fixture: sampleTime(10, 9) is 10 March, 09:00.
QDateTime sampleTime(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

} // namespace

FixtureBuilder::FixtureBuilder(const QString &filePath)
    : m_path(filePath)
{
    // A file left by an earlier run would bring its old tables and rows along. That there is often
    // nothing to remove is no error, so the result is ignored.
    QFile::remove(filePath);
    QString error;
    if (!m_connection.open(filePath, &error)) {
        fail(u"cannot open %1: %2"_s.arg(filePath, error));
        return;
    }
    // Only the tables are created here. The triggers wait for finish(), so that they do not fire
    // for the rows of the fixture itself.
    if (!ServerSchema::createTables(m_connection, &error)) {
        fail(u"cannot create the schema: "_s + error);
        return;
    }
    // One transaction for all the rows keeps building a fixture fast.
    if (!m_connection.execute(u"BEGIN"_s, &error))
        fail(error);
}

FixtureBuilder::~FixtureBuilder()
{
    // The connection is still open here only when finish() was not called. The rows added so far
    // are then dropped, and an error has nobody left to report to.
    if (m_connection.isOpen()) {
        QString ignored;
        if (m_connection.inTransaction())
            m_connection.execute(u"ROLLBACK"_s, &ignored);
        m_connection.close();
    }
}

// Keeps the first message only, since later errors tend to follow from it. It returns false so
// that a caller can report and return in one statement, as finish() does.
bool FixtureBuilder::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

// Returns no rows once a step has failed. An empty list can therefore mean an error as well as no
// match, and callers check isOk() before they take it as "not found".
QList<QVariantMap> FixtureBuilder::rows(const QString &sql, const QVariantMap &parameters)
{
    if (!isOk())
        return {};
    SqlResult result;
    QString error;
    // keys() and values() of a QVariantMap both follow the order of the keys, so each name stays
    // paired with its value.
    if (!m_connection.query(sql, parameters.keys(), parameters.values(), &result, &error))
        fail(error + u" in: "_s + sql);
    return result.toMaps();
}

// The one place where the builder's row changes reach the database. After an earlier error the
// statement is skipped; a new error is recorded together with its SQL text, which shows the step
// of a long chain that failed.
FixtureBuilder &FixtureBuilder::execute(const QString &sql, const QVariantMap &parameters)
{
    if (!isOk())
        return *this;
    QString error;
    if (!m_connection.execute(SqlStatement(sql, parameters), &error))
        fail(error + u" in: "_s + sql);
    return *this;
}

// Builds the statement from the map: SEQ = 7 and CODE = "X" become the columns CODE, SEQ with the
// values :CODE, :SEQ, in key order. The values are bound, so text with quotes in it needs no
// escaping.
FixtureBuilder &FixtureBuilder::insert(const QString &table, const QVariantMap &columns)
{
    if (!isOk())
        return *this;
    // Names cannot be bound as parameters and become part of the SQL text, so only plain ones are
    // let through.
    if (!SqlIdentifier::isPlain(table)) {
        fail(u"not a table name: "_s + table);
        return *this;
    }
    QStringList names;
    QStringList placeholders;
    QVariantMap parameters;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // The key serves twice, quoted as the column name and bare after the colon as the
        // placeholder, and the bare form would not work with spaces or punctuation in it.
        if (!SqlIdentifier::isPlain(it.key())) {
            fail(u"not a column name: "_s + it.key());
            return *this;
        }
        names.append(SqlIdentifier::quoted(it.key()));
        placeholders.append(u':' + it.key());
        parameters.insert(it.key(), it.value());
    }
    // arg() with several strings replaces all the markers in one pass, so a percent sign inside a
    // name cannot be taken for another marker.
    return execute(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                       SqlIdentifier::quoted(table), names.join(u", "_s), placeholders.join(u", "_s)),
        parameters);
}

// Values in `extra` win over the defaults, and it may add columns that have no default. Keys are
// compared with case: "seq" would not replace "SEQ" but stand beside it, and the INSERT would name
// the same column twice.
QVariantMap FixtureBuilder::merged(QVariantMap columns, const QVariantMap &extra)
{
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        columns.insert(it.key(), it.value());
    return columns;
}

// ---- template side -------------------------------------------------------

FixtureBuilder &FixtureBuilder::addTemplate(int seq, const QString &auditType, const QVariantMap &extra)
{
    return insert(u"nv_audit_templates"_s,
        merged({{u"SEQ"_s, seq}, {u"AUDIT_TYPE"_s, auditType}, {u"VERSION_NO"_s, 1},
                   {u"EFF_DATE"_s, sampleTime(1, 0)}, {u"INFORMATION_NOTE_FLG"_s, u"N"_s},
                   {u"ATTACH_PHOTO_FLG"_s, u"Y"_s}, {u"NVT_FLG2"_s, u"N"_s}},
            extra));
}

// The display id defaults to the order as text, so order 3 is shown as "3". Nested sections
// usually need another one, passed as SEC_DSP_ID in `extra`.
FixtureBuilder &FixtureBuilder::addSection(
    int seq, int templateSeq, const QString &name, int order, const QVariantMap &extra)
{
    return insert(u"nv_at_sections"_s,
        merged({{u"SEQ"_s, seq}, {u"AT_SEQ"_s, templateSeq}, {u"SECTION_NAME"_s, name},
                   {u"DSP_SEQ_NBR"_s, order}, {u"SEC_DSP_ID"_s, QString::number(order)},
                   {u"REPEATED_FLG"_s, u"N"_s}, {u"NA_ALLOWED_FLG"_s, u"N"_s},
                   {u"SCORE_APPLICABLE_FLG"_s, u"Y"_s}},
            extra));
}

// Has to run before instantiateAudit(), which reads this link to set the parent of the audit's
// section; a link added later leaves the sections already made without a parent.
FixtureBuilder &FixtureBuilder::nestSection(int parentSectionSeq, int childSectionSeq)
{
    return insert(u"nv_at_sec_xref"_s,
        {{u"PARENT_ATS_SEQ"_s, parentSectionSeq}, {u"CHILD_ATS_SEQ"_s, childSectionSeq}});
}

FixtureBuilder &FixtureBuilder::addQuestion(
    int seq, const QString &text, const QString &answerType, const QVariantMap &extra)
{
    return insert(u"nv_questions"_s,
        merged({{u"SEQ"_s, seq}, {u"QUES_TEXT"_s, text}, {u"ANSWER_TYPE"_s, answerType},
                   {u"SAME_FLG"_s, u"N"_s}},
            extra));
}

FixtureBuilder &FixtureBuilder::addOption(int seq, int questionSeq, const QString &answer, int order)
{
    return insert(u"nv_ques_answers"_s,
        {{u"SEQ"_s, seq}, {u"QUES_SEQ"_s, questionSeq}, {u"ANSWER"_s, answer}, {u"DSP_SEQ_NBR"_s, order}});
}

// Places a question in a section. `seq` identifies the placement and `questionSeq` the question,
// so one question can stand in several sections, each time with its own display id, maximum score
// and answer details.
FixtureBuilder &FixtureBuilder::addTemplateQuestion(
    int seq, int sectionSeq, int questionSeq, int order, const QVariantMap &extra)
{
    return insert(u"nv_at_sec_questions"_s,
        merged({{u"SEQ"_s, seq}, {u"ATS_SEQ"_s, sectionSeq}, {u"QUES_SEQ"_s, questionSeq},
                   {u"DSP_SEQ_NBR"_s, order}, {u"QUES_DSP_ID"_s, QString::number(order)},
                   {u"CONTROL_QUES_FLG"_s, u"N"_s}},
            extra));
}

// Says what one option means at one placement of a question. By default it scores 0 and sets no
// flag. At most one option of a placement should have DEFAULT_ANS_FLG = 'Y', because
// instantiateAudit() joins on it and would produce a row with the same SEQ for each default.
FixtureBuilder &FixtureBuilder::addAnswerDetail(
    int templateQuestionSeq, int optionSeq, const QVariantMap &extra)
{
    return insert(u"nv_at_sec_ques_dtls"_s,
        merged({{u"ATSQ_SEQ"_s, templateQuestionSeq}, {u"QA_SEQ"_s, optionSeq}, {u"ANS_SCORE"_s, 0},
                   {u"CA_APPLICABLE_FLG"_s, u"N"_s}, {u"CRITICAL_ANS_FLG"_s, u"N"_s},
                   {u"EXCL_QUES_FRM_CALC_FLG"_s, u"N"_s}, {u"DEFAULT_ANS_FLG"_s, u"N"_s}},
            extra));
}

// Ties a question to an answer: `optionSeq` chosen at `templateQuestionSeq` leads to
// `linkedTemplateQuestionSeq`. instantiateAudit() leaves the linked question out, so a test that
// wants it in an audit adds it with addAuditQuestion().
FixtureBuilder &FixtureBuilder::addTriggerLink(
    int seq, int templateSeq, int templateQuestionSeq, int optionSeq, int linkedTemplateQuestionSeq)
{
    return insert(u"nv_atsqd_atsq_xref"_s,
        {{u"SEQ"_s, seq}, {u"AT_SEQ"_s, templateSeq}, {u"ATSQ_SEQ"_s, templateQuestionSeq},
            {u"QA_SEQ"_s, optionSeq}, {u"LINKED_ATSQ_SEQ"_s, linkedTemplateQuestionSeq}});
}

FixtureBuilder &FixtureBuilder::addReferenceCode(
    const QString &domain, const QString &lowValue, const QString &meaning, const QVariantMap &extra)
{
    return insert(u"norvan_ref_codes"_s,
        merged({{u"RV_DOMAIN"_s, domain}, {u"RV_LOW_VALUE"_s, lowValue}, {u"RV_MEANING"_s, meaning}}, extra));
}

// ---- visit side ----------------------------------------------------------

FixtureBuilder &FixtureBuilder::addCustomer(
    int seq, const QString &code, const QString &name, const QVariantMap &extra)
{
    return insert(u"customers"_s, merged({{u"SEQ"_s, seq}, {u"CODE"_s, code}, {u"NAME"_s, name}}, extra));
}

FixtureBuilder &FixtureBuilder::addFacility(const QString &code, int customerSeq, const QVariantMap &extra)
{
    return insert(u"nv_facility"_s, merged({{u"CUS_CODE"_s, code}, {u"CUS_SEQ"_s, customerSeq}}, extra));
}

FixtureBuilder &FixtureBuilder::addVisit(const QString &visitNo, const QVariantMap &extra)
{
    return insert(u"nv_visits"_s,
        merged({{u"VISIT_NO"_s, visitNo}, {u"SCHDL_START_DATETIME"_s, sampleTime(10, 9)},
                   {u"SCHDL_END_DATETIME"_s, sampleTime(10, 17)}, {u"ATTEMPTED_FLG"_s, u"N"_s},
                   {u"TENTATIVE_FLG"_s, u"N"_s}, {u"DIRTY_FLG"_s, u"N"_s}},
            extra));
}

FixtureBuilder &FixtureBuilder::addAudit(const QString &auditNo, const QString &visitNo,
    const QString &facilityCode, const QString &auditType, const QVariantMap &extra)
{
    return insert(u"nv_audits"_s,
        merged({{u"AUDIT_NO"_s, auditNo}, {u"VISIT_NO"_s, visitNo}, {u"FACILITY_CODE"_s, facilityCode},
                   {u"AUDIT_TYPE"_s, auditType}, {u"DURATION_NBR"_s, 4}, {u"DURATION_UNIT"_s, u"HRS"_s},
                   {u"AUTOMATIC_TIMES_FLG"_s, u"N"_s}, {u"ANNOUNCED_FLG"_s, u"Y"_s},
                   {u"SCHEDULE_LOCK_FLG"_s, u"N"_s}, {u"RUSH_FLG"_s, u"N"_s}},
            extra));
}

// Connects an audit with its template through AT_SEQ. instantiateAudit() finds the template by
// this row, so it has to exist first.
FixtureBuilder &FixtureBuilder::addPerform(
    const QString &auditNo, const QString &visitNo, const QVariant &templateSeq, const QVariantMap &extra)
{
    return insert(u"nv_audit_perform"_s,
        merged({{u"AUDIT_NO"_s, auditNo}, {u"VISIT_NO"_s, visitNo}, {u"AT_SEQ"_s, templateSeq},
                   {u"AUDIT_STATUS"_s, u"CREATED"_s}, {u"COMPLETED_FLG"_s, u"N"_s},
                   {u"ATTEMPTED_FLG"_s, u"N"_s}, {u"DIRTY_FLG"_s, u"N"_s}},
            extra));
}

// ---- instance side -------------------------------------------------------

QString FixtureBuilder::sectionKey(const QString &auditNo, int templateSectionSeq, int copy)
{
    return AuditKeys::sectionKey(auditNo, templateSectionSeq, copy);
}

QString FixtureBuilder::questionKey(
    const QString &auditNo, int templateSectionSeq, int templateQuestionSeq, int copy)
{
    return AuditKeys::questionKey(auditNo, templateSectionSeq, templateQuestionSeq, copy);
}

// Adds a single section to an audit, for instance a further copy of a repeated one. Its name and
// category are read from the template, so the template section has to exist; a missing one is
// reported as an error instead of giving a row with empty names.
FixtureBuilder &FixtureBuilder::addAuditSection(const QString &auditNo, int templateSectionSeq, int copy,
    const QVariant &parentKey, const QVariantMap &extra)
{
    const QList<QVariantMap> found
        = rows(u"SELECT SECTION_NAME, CATG_LABEL, SECTION_CATEGORY FROM nv_at_sections WHERE SEQ = :seq"_s,
            {{u"seq"_s, templateSectionSeq}});
    if (!isOk())
        return *this;
    if (found.isEmpty()) {
        fail(u"no template section %1"_s.arg(templateSectionSeq));
        return *this;
    }
    const QString name = found.first().value(u"SECTION_NAME"_s).toString();
    // The first copy keeps the plain template name, while later ones get a hyphen and the padded
    // copy number. As `extra` is merged last, a test can still replace any of these values, the
    // key included.
    return insert(u"nv_audit_sections"_s,
        merged(
            {{u"SEQ"_s, sectionKey(auditNo, templateSectionSeq, copy)}, {u"AUDIT_NO"_s, auditNo},
                {u"ATS_SEQ"_s, templateSectionSeq}, {u"PARENT_AUS_SEQ"_s, parentKey},
                {u"SECTION_NAME"_s, copy == 1 ? name : name + u'-' + AuditKeys::paddedCopyNumber(copy)},
                {u"NA_FLG"_s, u"N"_s}, {u"SCORE"_s, 0},
                {u"CATG_LABEL"_s, found.first().value(u"CATG_LABEL"_s)},
                {u"CATG_NAME"_s, found.first().value(u"SECTION_CATEGORY"_s)}, {u"CREATE_USER"_s, fixtureUser},
                {u"MODIFY_USER"_s, fixtureUser}, {u"DIRTY_FLG"_s, u"N"_s}},
            extra));
}

// Adds a single question without an answer, unless `extra` supplies one. The section is used only
// to build the keys: nothing here checks that the question belongs to it or that the section copy
// was added to the audit.
FixtureBuilder &FixtureBuilder::addAuditQuestion(const QString &auditNo, int templateSectionSeq,
    int templateQuestionSeq, int copy, const QVariantMap &extra)
{
    const QList<QVariantMap> found = rows(
        u"SELECT QUES_SEQ, GROUP_LABEL, QUESTION_GROUP, QUES_IMPORTANCE_LEVEL FROM nv_at_sec_questions WHERE SEQ = :seq"_s,
        {{u"seq"_s, templateQuestionSeq}});
    if (!isOk())
        return *this;
    if (found.isEmpty()) {
        fail(u"no template question %1"_s.arg(templateQuestionSeq));
        return *this;
    }
    const QVariantMap &tq = found.first();
    return insert(u"nv_audit_sec_questions"_s,
        merged(
            {{u"SEQ"_s, questionKey(auditNo, templateSectionSeq, templateQuestionSeq, copy)},
                {u"AUDIT_NO"_s, auditNo}, {u"AUS_SEQ"_s, sectionKey(auditNo, templateSectionSeq, copy)},
                {u"ATSQ_SEQ"_s, templateQuestionSeq}, {u"QUES_SEQ"_s, tq.value(u"QUES_SEQ"_s)},
                {u"CA_FLG"_s, u"N"_s}, {u"CRITICAL_FLG"_s, u"N"_s}, {u"AUSQ_ATTRIBUTE1"_s, u"N"_s},
                {u"GROUP_LABEL"_s, tq.value(u"GROUP_LABEL"_s)},
                {u"GROUP_NAME"_s, tq.value(u"QUESTION_GROUP"_s)},
                {u"QUES_IMPORTANCE_LEVEL"_s, tq.value(u"QUES_IMPORTANCE_LEVEL"_s)},
                {u"CREATE_USER"_s, fixtureUser}, {u"MODIFY_USER"_s, fixtureUser}, {u"DIRTY_FLG"_s, u"N"_s}},
            extra));
}

// Makes the first copy of every section and of the questions that no answer has to trigger, as for
// a newly started audit. Without a perform row whose AT_SEQ names a template the joins match
// nothing, and the call adds no rows and reports no error.
FixtureBuilder &FixtureBuilder::instantiateAudit(const QString &auditNo)
{
    const QVariantMap parameters{{u"audit"_s, auditNo}, {u"user"_s, fixtureUser}};
    // The keys are put together in SQL: audit A1 and section 10 give "A1-10-01". A change to the
    // key format in AuditKeys has to be repeated here. The subquery builds the parent's key in the
    // same way and yields NULL for a section without a parent. OR IGNORE lets rows that are
    // already there stand.
    execute(uR"(INSERT OR IGNORE INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, PARENT_AUS_SEQ, SECTION_NAME,
            NA_FLG, SCORE, CATG_LABEL, CATG_NAME, CREATE_USER, MODIFY_USER, DIRTY_FLG)
        SELECT :audit || '-' || ats.SEQ || '-01', :audit, ats.SEQ,
            (SELECT :audit || '-' || sx.PARENT_ATS_SEQ || '-01' FROM nv_at_sec_xref sx
                WHERE sx.CHILD_ATS_SEQ = ats.SEQ LIMIT 1),
            ats.SECTION_NAME, 'N', 0, ats.CATG_LABEL, ats.SECTION_CATEGORY, :user, :user, 'N'
        FROM nv_at_sections ats JOIN nv_audit_perform ap ON ap.AT_SEQ = ats.AT_SEQ
        WHERE ap.AUDIT_NO = :audit)"_s,
        parameters);
    // Question keys end in an unpadded copy number: question 100 in section 10 of audit A1 becomes
    // "A1-10-100-1". The left joins keep questions that have no default answer; their answer and
    // score stay NULL and their flags fall back to 'N'. NOT EXISTS drops the questions that a
    // trigger link of this template points to.
    return execute(
        uR"(INSERT OR IGNORE INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ,
            QA_SEQ, ANSWER, CA_FLG, CRITICAL_FLG, AUSQ_ATTRIBUTE1, AUSQ_ATTRIBUTE2, SCORE, GROUP_LABEL, GROUP_NAME,
            QUES_IMPORTANCE_LEVEL, CREATE_USER, MODIFY_USER, DIRTY_FLG)
        SELECT :audit || '-' || ats.SEQ || '-' || tq.SEQ || '-1', :audit, :audit || '-' || ats.SEQ || '-01',
            tq.SEQ, tq.QUES_SEQ, dtl.QA_SEQ, qa.ANSWER, IFNULL(dtl.CA_APPLICABLE_FLG, 'N'),
            IFNULL(dtl.CRITICAL_ANS_FLG, 'N'), IFNULL(dtl.EXCL_QUES_FRM_CALC_FLG, 'N'), dtl.ATSQD_ATTRIBUTE1,
            dtl.ANS_SCORE, tq.GROUP_LABEL, tq.QUESTION_GROUP, tq.QUES_IMPORTANCE_LEVEL, :user, :user, 'N'
        FROM nv_at_sections ats
        JOIN nv_audit_perform ap ON ap.AT_SEQ = ats.AT_SEQ
        JOIN nv_at_sec_questions tq ON tq.ATS_SEQ = ats.SEQ
        LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = tq.SEQ AND dtl.DEFAULT_ANS_FLG = 'Y'
        LEFT JOIN nv_ques_answers qa ON qa.SEQ = dtl.QA_SEQ
        WHERE ap.AUDIT_NO = :audit
            AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx
                WHERE tx.LINKED_ATSQ_SEQ = tq.SEQ AND tx.AT_SEQ = ats.AT_SEQ))"_s,
        parameters);
}

// ---- sample data ---------------------------------------------------------

FixtureBuilder &FixtureBuilder::addSampleTemplate()
{
    using S = Sample;
    const QString bu = QString(S::BUSINESS_UNIT);
    const QString yes = u"Y"_s;
    addTemplate(S::TEMPLATE, QString(S::AUDIT_TYPE), {{u"INFORMATION_NOTE_FLG"_s, yes}});
    addSection(S::SECTION_STORAGE, S::TEMPLATE, u"Storage"_s, 1,
        {{u"REPEATED_FLG"_s, yes}, {u"NA_ALLOWED_FLG"_s, yes}, {u"CATG_LABEL"_s, u"Premises"_s}});
    // Cold storage is second in the overall order but is shown as 1.1, being nested in Storage.
    // Hygiene is therefore third in order and shown as 2, which is why both set their display id.
    addSection(S::SECTION_COLD, S::TEMPLATE, u"Cold storage"_s, 2, {{u"SEC_DSP_ID"_s, u"1.1"_s}});
    addSection(S::SECTION_HYGIENE, S::TEMPLATE, u"Hygiene"_s, 3, {{u"SEC_DSP_ID"_s, u"2"_s}});
    nestSection(S::SECTION_STORAGE, S::SECTION_COLD);

    addQuestion(S::QUESTION_CLEAN, u"Is the storage area clean?"_s, u"RADIO"_s,
        {{u"SAME_FLG"_s, yes}, {u"BU_CODE"_s, bu}});
    addQuestion(S::QUESTION_TEMPERATURE, u"Temperature of the cold room"_s, u"NUMERIC"_s);
    addQuestion(S::QUESTION_PEST, u"Describe the pest control in place"_s, u"NARRATIVE"_s);
    addQuestion(S::QUESTION_HANDS, u"Do staff wash their hands?"_s, u"RADIO"_s);
    addOption(S::OPTION_CLEAN_YES, S::QUESTION_CLEAN, u"Yes"_s, 1);
    addOption(S::OPTION_CLEAN_NO, S::QUESTION_CLEAN, u"No"_s, 2);
    addOption(S::OPTION_CLEAN_NA, S::QUESTION_CLEAN, u"Not applicable"_s, 3);
    addOption(S::OPTION_HANDS_YES, S::QUESTION_HANDS, u"Yes"_s, 1);
    addOption(S::OPTION_HANDS_NO, S::QUESTION_HANDS, u"No"_s, 2);

    // Five placements of four questions: the one about cleanliness stands in Storage and again in
    // Hygiene, where it has a policy and an information note only the first time.
    addTemplateQuestion(S::TQ_STORAGE_CLEAN, S::SECTION_STORAGE, S::QUESTION_CLEAN, 1,
        {{u"QUES_DSP_ID"_s, u"1.1"_s}, {u"POLICY_NO"_s, QString(S::POLICY)}, {u"QUES_MAX_SCORE"_s, 10},
            {u"INFORMATION_NOTE"_s, u"Look behind the shelves."_s}});
    addTemplateQuestion(
        S::TQ_STORAGE_PEST, S::SECTION_STORAGE, S::QUESTION_PEST, 2, {{u"QUES_DSP_ID"_s, u"1.2"_s}});
    addTemplateQuestion(S::TQ_COLD_TEMPERATURE, S::SECTION_COLD, S::QUESTION_TEMPERATURE, 1,
        {{u"QUES_DSP_ID"_s, u"1.1.1"_s}, {u"QUES_MAX_SCORE"_s, 5}});
    addTemplateQuestion(S::TQ_HYGIENE_HANDS, S::SECTION_HYGIENE, S::QUESTION_HANDS, 1,
        {{u"QUES_DSP_ID"_s, u"2.1"_s}, {u"QUES_MAX_SCORE"_s, 5}});
    addTemplateQuestion(S::TQ_HYGIENE_CLEAN, S::SECTION_HYGIENE, S::QUESTION_CLEAN, 2,
        {{u"QUES_DSP_ID"_s, u"2.2"_s}, {u"QUES_MAX_SCORE"_s, 10}});

    // The only default answer of the sample. A new audit starts with this question answered "Yes"
    // and scored 10 of 10, and with its other questions open.
    addAnswerDetail(
        S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_YES, {{u"ANS_SCORE"_s, 10}, {u"DEFAULT_ANS_FLG"_s, yes}});
    addAnswerDetail(S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO,
        {{u"CA_APPLICABLE_FLG"_s, yes}, {u"ATSQD_ATTRIBUTE1"_s, u"MAJOR"_s}});
    // "Not applicable" takes the question out of the score calculation, so its score of 0 is not
    // meant to count against the maximum of 10.
    addAnswerDetail(S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NA, {{u"EXCL_QUES_FRM_CALC_FLG"_s, yes}});
    addAnswerDetail(S::TQ_HYGIENE_HANDS, S::OPTION_HANDS_YES, {{u"ANS_SCORE"_s, 5}});
    addAnswerDetail(S::TQ_HYGIENE_HANDS, S::OPTION_HANDS_NO,
        {{u"CA_APPLICABLE_FLG"_s, yes}, {u"CRITICAL_ANS_FLG"_s, yes},
            {u"ATSQD_ATTRIBUTE1"_s, u"CRITICAL"_s}});
    addAnswerDetail(S::TQ_HYGIENE_CLEAN, S::OPTION_CLEAN_YES, {{u"ANS_SCORE"_s, 10}});
    addAnswerDetail(S::TQ_HYGIENE_CLEAN, S::OPTION_CLEAN_NO, {{u"CA_APPLICABLE_FLG"_s, yes}});
    // Answering "No" to the cleanliness question in Storage brings up the pest control question,
    // so that one is missing from a freshly instantiated audit.
    addTriggerLink(S::TRIGGER_LINK, S::TEMPLATE, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO, S::TQ_STORAGE_PEST);

    insert(u"nv_policies"_s,
        {{u"POLICY_NO"_s, QString(S::POLICY)}, {u"POLICY_NAME"_s, u"Storage hygiene"_s},
            {u"POLICY_TEXT"_s, u"Storage areas are kept clean and dry."_s},
            {u"CREATE_DATE"_s, sampleTime(1, 0)}});
    insert(u"nv_predef_note_master"_s,
        {{u"BU_CODE"_s, bu}, {u"CODE"_s, QString(S::NOTE_DIRTY)}, {u"NOTE_TEXT"_s, u"Dirt on the floor"_s}});
    insert(u"nv_predef_note_master"_s,
        {{u"BU_CODE"_s, bu}, {u"CODE"_s, QString(S::NOTE_CLUTTER)},
            {u"NOTE_TEXT"_s, u"Boxes block the aisle"_s}});
    // A predefined note is identified by business unit and code together, so the link to the
    // question carries both.
    insert(u"nv_ques_notes"_s,
        {{u"QUES_SEQ"_s, S::QUESTION_CLEAN}, {u"PN_CODE"_s, QString(S::NOTE_DIRTY)}, {u"PN_BU_CODE"_s, bu},
            {u"DSP_SEQ_NBR"_s, 1}});
    insert(u"nv_ques_notes"_s,
        {{u"QUES_SEQ"_s, S::QUESTION_CLEAN}, {u"PN_CODE"_s, QString(S::NOTE_CLUTTER)}, {u"PN_BU_CODE"_s, bu},
            {u"DSP_SEQ_NBR"_s, 2}});

    // The language code leads to the locale through RV_ABBREVIATION, and the locale selects the
    // translated rows. addSampleVisit() gives the facility's customer the same language code.
    const QString locale = QString(S::LOCALE);
    addReferenceCode(u"LANGUAGE TYPE"_s, QString(S::LANGUAGE), u"French"_s, {{u"RV_ABBREVIATION"_s, locale}});
    // Only this question, its "Yes" option and one of the two notes have a French text. The other
    // texts exist in the base language alone, so the sample covers both cases.
    insert(u"nv_questions_tl"_s,
        {{u"SEQ"_s, S::QUESTION_CLEAN}, {u"LOCALE"_s, locale},
            {u"QUES_TEXT"_s, u"La zone de stockage est-elle propre ?"_s}});
    insert(u"nv_ques_answers_tl"_s,
        {{u"SEQ"_s, S::OPTION_CLEAN_YES}, {u"LOCALE"_s, locale}, {u"ANSWER"_s, u"Oui"_s}});
    insert(u"nv_predef_note_master_tl"_s,
        {{u"BU_CODE"_s, bu}, {u"CODE"_s, QString(S::NOTE_DIRTY)}, {u"LOCALE"_s, locale},
            {u"NOTE_TEXT"_s, u"Saleté au sol"_s}});
    return insert(u"nv_audit_type_master"_s,
        {{u"AUDIT_TYPE"_s, QString(S::AUDIT_TYPE)}, {u"DESCR"_s, u"Food safety audit"_s},
            {u"STD_CODE"_s, QString(S::AUDIT_TYPE)}});
}

// Needs addSampleTemplate() first: without the template the two audits would be created with
// neither sections nor questions.
FixtureBuilder &FixtureBuilder::addSampleVisit()
{
    using S = Sample;
    const QString facility = QString(S::FACILITY);
    const QString visit = QString(S::VISIT);
    const QString type = QString(S::AUDIT_TYPE);
    const QString program = QString(S::PROGRAM);
    insert(u"programs"_s,
        {{u"CODE"_s, program}, {u"NAME"_s, u"Retail food"_s}, {u"BU_CODE"_s, QString(S::BUSINESS_UNIT)}});
    insert(u"countries"_s, {{u"CODE"_s, u"US"_s}, {u"NAME"_s, u"United States"_s}});
    insert(u"states"_s,
        {{u"CODE"_s, u"OR"_s}, {u"ABBREV"_s, u"OR"_s}, {u"NAME"_s, u"Oregon"_s}, {u"COU_CODE"_s, u"US"_s}});
    // The facility is stored twice, as a customer and as a facility row, joined by its code and by
    // the customer's SEQ. The client is a customer of its own, which the audits name in COCL_CODE.
    addCustomer(S::FACILITY_CUSTOMER, facility, u"Corner Grocery"_s,
        {{u"STORE_NO"_s, u"042"_s}, {u"LANGUAGE_TYPE"_s, QString(S::LANGUAGE)},
            {u"PRIM_PROG_CODE"_s, program}, {u"ADDRESS_LINE1"_s, u"1 Main Street"_s},
            {u"CITY"_s, u"Portland"_s}, {u"POSTAL_CODE"_s, u"97201"_s}, {u"STATE_CODE"_s, u"OR"_s},
            {u"COU_CODE"_s, u"US"_s}});
    addCustomer(S::CLIENT_CUSTOMER, QString(S::CLIENT), u"Grocery Holdings"_s);
    addFacility(facility, S::FACILITY_CUSTOMER,
        {{u"ADDRESS_LINE1"_s, u"1 Main Street"_s}, {u"CITY"_s, u"Portland"_s}, {u"POSTAL_CODE"_s, u"97201"_s},
            {u"STATE_CODE"_s, u"OR"_s}, {u"COU_CODE"_s, u"US"_s}, {u"PRIM_PH"_s, u"555-0100"_s},
            {u"HOURS_AND_CLOSING"_s, u"8 to 20"_s}, {u"DIRECTIONS"_s, u"Behind the station"_s},
            {u"MODIFY_FLG"_s, u"N"_s}, {u"DIRTY_FLG"_s, u"N"_s}});
    insert(u"employees"_s,
        {{u"EMP_NO"_s, QString(S::MANAGER)}, {u"USERNAME"_s, u"jdoe"_s}, {u"NAME"_s, u"Jane Doe"_s},
            {u"PHONE_NO"_s, u"555-0199"_s}, {u"EMAIL"_s, u"jane@example.org"_s}});
    // Links the facility's customer to the program and its manager. The primary contact below
    // hangs on this link through CUSPX_SEQ, not on the customer directly.
    insert(u"cus_prog_xref"_s,
        {{u"SEQ"_s, S::PROGRAM_LINK}, {u"CUS_SEQ"_s, S::FACILITY_CUSTOMER}, {u"PROG_CODE"_s, program},
            {u"PROG_REP_EMP_NO"_s, QString(S::MANAGER)}});
    insert(u"nv_contact_address"_s,
        {{u"SEQ"_s, QString(S::PRIMARY_CONTACT)}, {u"CUSPX_SEQ"_s, S::PROGRAM_LINK},
            {u"ADDRESS_TYPE"_s, u"CONT"_s}, {u"PRIMARY_FLG"_s, u"Y"_s}, {u"SALUTATION_TYPE"_s, u"Mr."_s},
            {u"FIRST_NAME"_s, u"Sam"_s}, {u"LAST_NAME"_s, u"Store"_s}, {u"PRIM_PH"_s, u"555-0111"_s},
            {u"EMAIL_ADDRESS"_s, u"sam@example.org"_s}, {u"MODIFY_FLG"_s, u"N"_s}, {u"DIRTY_FLG"_s, u"N"_s}});
    addVisit(visit, {{u"KQ_JOB_NO"_s, u"J77"_s}});
    // Both audits share the visit, facility and template. Their section and question keys begin
    // with the audit number, so the copies do not collide. Each audit gets three sections and four
    // of the five questions.
    for (QLatin1StringView audit : {S::AUDIT_1, S::AUDIT_2}) {
        const QString auditNo(audit);
        addAudit(
            auditNo, visit, facility, type, {{u"COCL_CODE"_s, QString(S::CLIENT)}, {u"CO_CODE"_s, u"C-9"_s}});
        // Has to come before instantiateAudit(), which looks up the template in this row.
        addPerform(auditNo, visit, S::TEMPLATE);
        instantiateAudit(auditNo);
    }
    return *this;
}

// Numbers the tables from 1 in the order of the list, so the caller's order becomes the sync
// order. A second call starts at 1 again.
FixtureBuilder &FixtureBuilder::addSyncTables(const QStringList &tables)
{
    int order = 1;
    for (const QString &table : tables)
        insert(u"nv_sync_tables"_s,
            {{u"TABLE_NAME"_s, table}, {u"SYNC_DIRECTION"_s, u"B"_s}, {u"SYNC_ORDER"_s, order++}});
    return *this;
}

// Ends the building and returns whether every step succeeded. It can be called once only, since it
// closes the connection.
bool FixtureBuilder::finish()
{
    // A file that could not be opened ends up here too, but fail() keeps the first message, so the
    // reason from the constructor is still the one reported.
    if (!m_connection.isOpen())
        return fail(u"the fixture is already finished"_s);
    QString error;
    if (isOk() && !m_connection.execute(u"COMMIT"_s, &error))
        fail(error);
    // Runs after the commit, when the rows are already in place, so the triggers act only on
    // changes made later by whoever opens the file.
    if (isOk() && !ServerSchema::createTriggers(m_connection, &error))
        fail(u"cannot create the triggers: "_s + error);
    // Still in a transaction when an earlier step or the COMMIT failed. None of the rows are kept
    // then, so a test does not get a half-filled fixture.
    if (m_connection.inTransaction())
        m_connection.execute(u"ROLLBACK"_s, &error);
    m_connection.close();
    return isOk();
}

} // namespace qtx::test
