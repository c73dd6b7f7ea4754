/*
 * Decides whether an edited question may be saved and builds the updates for it and for its copies
 * in related audits. commitContentNew validates first; a refusal travels up as a QuestionSaveError
 * and ends there as a message and an empty result. The checks combine the edited row with what the
 * database already holds. Nothing is written here: the caller receives the transaction.
 */
#include "perform/QuestionSave.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/QuestionSaveError.h"
#include "platform/core/Clock.h"

using namespace Qt::StringLiterals;

namespace qtx {

const QString QuestionSave::GET_SAVED_PREDEFINED_NOTES
    = u"SELECT PN_CODE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :seq"_s;

QuestionSave::QuestionSave(Database &db, const Clock &clock, TextLookup text)
    : m_db(db)
    , m_clock(clock)
    , m_text(std::move(text))
{ }

// Without a lookup the key itself serves as the message. Only the first placeholder is replaced by
// the question's display id, and a text without one stays as it is.
QString QuestionSave::refusal(QLatin1StringView key, const QVariantMap &row) const
{
    const QString name = QString(key);
    QString message = m_text ? m_text(name) : name;
    const QString placeholder = QString(DISPLAY_NUMBER);
    const qsizetype at = message.indexOf(placeholder);
    if (at >= 0)
        message.replace(at, placeholder.size(), row.value(u"QUES_DSP_ID"_s).toString());
    return message;
}

void QuestionSave::validate(const QVariantMap &row) const
{
    const QString seq = row.value(u"SEQ"_s).toString();
    const QList<QVariantMap> details = m_db.executeQuery(AuditMasterSql::GET_QUESTION_DETAILS,
                                               {u":qa_seq"_s, u":seq"_s}, {row.value(u"QA_SEQ"_s), seq})
                                           .toMaps();
    // A question with filled triggers needs no note of its own. When no details row is found, the
    // note check still applies.
    if (!details.isEmpty() && details.first().value(u"FILLED_TRIGGERS"_s).toInt() > 0)
        return;
    validateNotes(row);
}

void QuestionSave::validateNotes(const QVariantMap &row) const
{
    const QString seq = row.value(u"SEQ"_s).toString();
    // Only a CA_FLG of exactly "Y" with empty notes goes on to the checks below. A single space
    // already counts as a note.
    if (row.value(u"CA_FLG"_s).toString() != u"Y"_s || !row.value(u"NOTES"_s).toString().isEmpty())
        return;
    // Where predefined notes are offered, one stored choice replaces the written note. The query
    // sees stored rows only, so a newly ticked note must be written before this check can find it.
    if (row.value(u"PREDEF_COUNT"_s).toInt() > 0) {
        if (m_db.executeQuery(GET_SAVED_PREDEFINED_NOTES, {u":seq"_s}, {seq}).isEmpty())
            throw QuestionSaveError(refusal(NO_NOTES_KEY, row));
        return;
    }
    throw QuestionSaveError(refusal(NO_NOTES_ONLY_KEY, row));
}

Transaction QuestionSave::saveTransaction(
    const QVariantMap &row, const QList<QVariantMap> &relatedAudits) const
{
    const QDateTime now = m_clock.now();
    const QString naFlag = row.value(u"QUES_NA"_s).toString();
    // The copies and the main update share these values, so they cannot drift apart; an empty N/A
    // flag is stored as "N".
    const QVariantMap values{
        {u":answer"_s, row.value(u"ANSWER"_s)},
        {u":notes"_s, row.value(u"NOTES"_s)},
        {u":qa_seq"_s, row.value(u"QA_SEQ"_s)},
        {u":nc"_s, row.value(u"CA_FLG"_s)},
        {u":critical"_s, row.value(u"CRITICAL_FLG"_s)},
        {u":nc_level"_s, row.value(u"QUES_NC_LEVEL"_s)},
        {u":na_flg"_s, naFlag.isEmpty() ? u"N"_s : naFlag},
        {u":information_note"_s, row.value(u"INFORMATION_NOTE"_s)},
    };
    Transaction transaction;
    if (row.value(u"SAME_FLG"_s).toString() == u"Y"_s) {
        const QString copySql = AuditMasterSql::UPDATE_QUESTION_HEAD
            + AuditMasterSql::UPDATE_COPY_QUESTION_SET + AuditMasterSql::UPDATE_COPY_QUESTION_TAIL;
        const QString ownAudit = row.value(u"AUDIT_NO"_s).toString();
        for (const QVariantMap &audit : relatedAudits) {
            const QString auditNumber = audit.value(u"AUDIT_NO"_s).toString();
            // The row's own audit is left out: there another copy of the
            // same question (a repeated section) keeps its own answer.
            if (auditNumber == ownAudit)
                continue;
            // A copy is found by question key and audit number, while the main update uses the
            // row's own SEQ. For a row of audit A1 with related audits A1, A2 and A3, this gives
            // two copies plus the main update.
            SqlStatement copy(copySql, values);
            copy.bind(u":modify_date"_s, now);
            copy.bind(u":seq"_s, row.value(u"QUES_SEQ"_s));
            copy.bind(u":copy_audit_no"_s, auditNumber);
            transaction.addStatement(copy);
        }
    }
    SqlStatement main(AuditMasterSql::UPDATE_QUESTION_MAIN, values);
    main.bind(u":mod_date"_s, now);
    main.bind(u":seq"_s, row.value(u"SEQ"_s));
    transaction.addStatement(main);
    return transaction;
}

// The message pointer may be null and is written only on a refusal, so after a success it still
// holds its earlier text.
std::optional<Transaction> QuestionSave::commitContentNew(
    const QVariantMap &row, const QList<QVariantMap> &relatedAudits, QString *message) const
{
    try {
        validate(row);
    } catch (const QuestionSaveError &error) {
        if (message)
            *message = error.message();
        return std::nullopt;
    }
    return saveTransaction(row, relatedAudits);
}

} // namespace qtx
