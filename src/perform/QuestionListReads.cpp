/*
 * Reads a section's questions, options and N/A state, and builds the statement that sets its N/A
 * mark without running it. The question reads all go through one helper that adds a different
 * condition to the same select, so their rows share the same columns; sectionRows alone then
 * filters and nests them. Nothing is cached, so each call sees the database as it is. The database
 * and clock are held by reference and must outlive the object.
 */
#include "perform/QuestionListReads.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/QuestionRows.h"
#include "platform/core/Clock.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const QString MARK_NA
    = u"UPDATE nv_audit_sections SET NA_FLG = :na_flg, MODIFY_DATE = :modify_date WHERE SEQ = :seq"_s;

bool isYes(const QVariant &flag)
{
    return flag.toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0;
}
} // namespace

QuestionListReads::QuestionListReads(Database &db, const Clock &clock)
    : m_db(db)
    , m_clock(clock)
{ }

// The condition becomes part of the SQL text, so it has to be a fixed fragment that uses the
// shared parameter name; only the key is bound as a value.
QList<QVariantMap> QuestionListReads::questions(const QString &where, const QString &key) const
{
    return m_db
        .executeQuery(AuditMasterSql::GET_QUESTIONS_FROM_SECTION + where,
            {AuditMasterSql::PARAMETER, u":mod_date"_s}, {key, m_clock.now()})
        .toMaps();
}

QList<QVariantMap> QuestionListReads::sectionRows(const QString &sectionSeq) const
{
    QList<QVariantMap> rows = allRows(sectionSeq);
    // Hiding comes before nesting because nest moves its anchor to a trigger row that has filled
    // triggers. A row about to be hidden could otherwise set the level of rows that stay.
    QuestionRows::hideUntriggeredChildren(rows);
    QuestionRows::nest(rows);
    return rows;
}

QList<QVariantMap> QuestionListReads::allRows(const QString &sectionSeq) const
{
    return questions(AuditMasterSql::SQL_SECTION_WHERE_INCLUSIVE, sectionSeq);
}

QList<QVariantMap> QuestionListReads::triggerRows(const QString &questionSeq) const
{
    return questions(AuditMasterSql::SQL_QUESTION_TRIGGER, questionSeq);
}

QList<QVariantMap> QuestionListReads::topLevelRows(const QString &sectionSeq) const
{
    return questions(AuditMasterSql::SQL_SECTION_WHERE, sectionSeq);
}

std::optional<QVariantMap> QuestionListReads::questionRow(const QString &questionSeq) const
{
    const QList<QVariantMap> rows = questions(AuditMasterSql::SQL_QUESTION_WHERE, questionSeq);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<QuestionListReads::SectionOptions> QuestionListReads::sectionOptions(
    const QString &sectionSeq) const
{
    const SqlResult rows
        = m_db.executeQuery(AuditMasterSql::QUERY_SECTION_OPTIONS, {AuditMasterSql::PARAMETER}, {sectionSeq});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap row = rows.toMaps().first();
    return SectionOptions{.naAllowed = isYes(row.value(u"NA_ALLOWED_FLG"_s)),
        .repeatable = isYes(row.value(u"REPEATED_FLG"_s))};
}

// Checks the section's own flag first and then climbs the tree one parent per query, stopping at
// the first ancestor marked N/A.
std::optional<bool> QuestionListReads::isBlocked(const QString &sectionSeq) const
{
    const SqlResult own = m_db.executeQuery(
        u"SELECT SEQ, NA_FLG FROM nv_audit_sections WHERE SEQ = :seq"_s, {u":seq"_s}, {sectionSeq});
    if (own.isEmpty())
        return std::nullopt;
    // The two tests differ: the section's own flag blocks unless it is "N" or "n", so NULL or
    // empty text blocks as well, while an ancestor blocks only with "Y" or "y".
    if (own.toMaps().first().value(u"NA_FLG"_s).toString().compare(u"N"_s, Qt::CaseInsensitive) != 0)
        return true;
    // The parents come from the template's section tree, within the same audit.
    QSet<QString> seen{sectionSeq};
    QString current = sectionSeq;
    // The climb ends at a section without a parent. If MAX_ANCESTORS steps find no mark, the
    // section counts as not blocked.
    for (int depth = 0; depth < MAX_ANCESTORS; ++depth) {
        const SqlResult parent = m_db.executeQuery(
            AuditMasterSql::QUERY_SECTION_PARENT_NA, {AuditMasterSql::PARAMETER}, {current});
        if (parent.isEmpty())
            return false;
        const QVariantMap row = parent.toMaps().first();
        if (isYes(row.value(u"NA_FLG"_s)))
            return true;
        current = row.value(u"SEQ"_s).toString();
        // A tree that leads back is not walked again.
        if (seen.contains(current))
            return false;
        seen.insert(current);
    }
    return false;
}

std::optional<QString> QuestionListReads::auditType(const QString &auditNumber) const
{
    const SqlResult rows = m_db.executeQuery(AuditMasterSql::QUERY_TEMPLATE, {u":audit_no"_s}, {auditNumber});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.toMaps().first().value(u"AUDIT_TYPE"_s).toString();
}

// Changes this one row only. Child sections keep their own flag and are covered by the climb in
// isBlocked.
Transaction QuestionListReads::markNA(const QString &sectionSeq, bool na) const
{
    Transaction transaction;
    transaction.addStatement(MARK_NA, {u":na_flg"_s, u":modify_date"_s, u":seq"_s},
        {na ? u"Y"_s : u"N"_s, m_clock.now(), sectionSeq});
    // These lists name what MARK_NA writes and have to change together with it.
    transaction.tables = {u"nv_audit_sections"_s};
    transaction.columns = {u"NA_FLG"_s, u"MODIFY_DATE"_s};
    return transaction;
}

} // namespace qtx
