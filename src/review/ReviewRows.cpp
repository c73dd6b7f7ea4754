/*
 * Builds the flat row list of a question tab from nested queries, and the package for a tapped
 * row. questionRows() goes from the audit's sections to each section's information, its questions
 * in the chosen mode and the children of questions with triggers. Queries pass through read(),
 * which counts them. Question rows carry their band's section values, so packageFor() needs just
 * one more query.
 */
#include "review/ReviewRows.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

struct FetchStatements {
    const QString *questions;
    const QString *children;
};

// Pairs the two statements of a mode, so that children are filtered the same way as their
// questions. An unknown mode gives nullopt, and questionRows() then returns before reading
// anything.
std::optional<FetchStatements> statementsFor(QAnyStringView fetchMode)
{
    if (fetchMode == ReviewRows::FETCH_ALL_QUESTION)
        return FetchStatements{&AuditMasterSql::GET_ALL_QUESTIONS_FROM_SECTION,
            &AuditMasterSql::GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION};
    if (fetchMode == ReviewRows::FETCH_UA_QUESTION)
        return FetchStatements{&AuditMasterSql::GET_UNANSWERED_QUESTIONS_FROM_SECTION,
            &AuditMasterSql::GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION};
    if (fetchMode == ReviewRows::FETCH_NC_QUESTION)
        return FetchStatements{&AuditMasterSql::GET_NC_QUESTIONS_FROM_SECTION,
            &AuditMasterSql::GET_NC_TRIGGER_QUESTIONS_FROM_SECTION};
    return std::nullopt;
}

QString sectionText(const QVariantMap &info)
{
    // An id "3" with the name "Safety" gives "3: Safety"; without an id the name stands alone.
    const QString id = info.value(u"SEC_DSP_ID"_s).toString();
    const QString name = info.value(u"SECTION_NAME"_s).toString();
    return id.isEmpty() ? name : id + u": "_s + name;
}

} // namespace

ReviewRows::ReviewRows(Database &db)
    : m_db(db)
{ }

QList<QVariantMap> ReviewRows::read(const QString &sql, const QString &name, const QString &value)
{
    ++m_statements;
    return m_db.executeQuery(sql, {name}, {value}).toMaps();
}

QList<ReviewSectionVO> ReviewRows::questionRows(const QString &auditNumber, QAnyStringView fetchMode)
{
    // The count covers one call. Two sections with matches, holding five questions of which two
    // have triggers, take 1 + 2 * 2 + 2 = 7 statements.
    m_statements = 0;
    const std::optional<FetchStatements> statements = statementsFor(fetchMode);
    if (!statements || auditNumber.isEmpty())
        return {};
    const QString &parameter = AuditMasterSql::PARAMETER;
    QList<ReviewSectionVO> rows;
    for (const QVariantMap &section : read(AuditMasterSql::GET_SECTIONS_REVIEW, parameter, auditNumber)) {
        ReviewSectionVO band;
        band.sectionSeq = section.value(u"SEQ"_s).toString();
        band.inType = QString(ReviewSectionVO::DATA_TYPE_SECTION);
        // A section whose information row is missing keeps its band, without text.
        const QList<QVariantMap> info
            = read(AuditMasterSql::GET_SECTION_INFO_REVIEW, parameter, band.sectionSeq);
        if (!info.isEmpty()) {
            band.secDSPID = info.first().value(u"SEC_DSP_ID"_s).toString();
            band.sectionText = sectionText(info.first());
        }
        const QList<QVariantMap> questions = read(*statements->questions, parameter, band.sectionSeq);
        // The band is added only after this check, so no band stands without questions below it.
        if (questions.isEmpty())
            continue;
        rows.append(band);
        // Copied from the band for its section fields; only sectionData changes from row to row,
        // and each append stores a copy.
        ReviewSectionVO question = band;
        question.inType = QString(ReviewSectionVO::DATA_TYPE_QUESTION);
        for (const QVariantMap &data : questions) {
            question.sectionData = data;
            rows.append(question);
            // Only one level: a listed child's own children are not looked up.
            if (data.value(u"NUM_TRIGGERS"_s).toInt() <= 0)
                continue;
            for (const QVariantMap &child :
                read(*statements->children, parameter, data.value(u"SEQ"_s).toString())) {
                question.sectionData = child;
                rows.append(question);
            }
        }
    }
    return rows;
}

std::optional<PerformAuditPackage> ReviewRows::packageFor(
    const QString &auditNumber, const ReviewSectionVO &row)
{
    m_statements = 0;
    // Bands have no sectionData, so this must come before it is dereferenced below.
    if (row.isBand())
        return std::nullopt;
    PerformAuditPackage package;
    package.auditNumber = auditNumber;
    package.goToSpecificQuestion = row.sectionData->value(u"SEQ"_s).toString();
    package.currentSectionSeq = row.sectionSeq;
    package.currentSectionName = row.sectionText;
    package.relatedAudits = read(AuditMasterSql::GET_RELATED_AUDITS, u":audit_no"_s, auditNumber);
    return package;
}

} // namespace qtx
