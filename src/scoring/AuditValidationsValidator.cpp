/*
 * Runs the validation queries stored with each audit's template and turns every row they return
 * into a finding. The audits come from one visit, and each definition supplies a query and the key
 * of its message. A query that returns no row adds no finding.
 */
#include "scoring/AuditValidationsValidator.h"

#include "database/Database.h"
#include "database/StoredSql.h"
#include "scoring/ValidatorSupport.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qtx {

AuditValidationsValidator::AuditValidationsValidator(Database &db)
    : m_db(db)
{ }

std::optional<QList<ValidationError>> AuditValidationsValidator::validate(const QString &visitNumber)
{
    // The lookahead accepts only the whole name, so a longer one such as :parameter2 does not
    // count as a use.
    static const QRegularExpression usesParameter(u":parameter(?![A-Za-z0-9_])"_s);
    QList<ValidationError> findings;
    for (const SqlRow &audit : ValidatorSupport::auditsWithTemplate(m_db, visitNumber)) {
        const QString auditNumber = audit.text(u"AUDIT_NO"_s);
        const auto definitions
            = m_db.executeQuery(u"SELECT BNF_VALIDATION, ERROR_LABEL_REF FROM nv_audit_validations "
                                "WHERE nv_at_seq = :at_seq"_s,
                {u":at_seq"_s}, {audit.value(u"AT_SEQ"_s)});
        for (const SqlRow &definition : definitions) {
            const QString query = definition.text(u"BNF_VALIDATION"_s);
            if (query.trimmed().isEmpty())
                continue;
            // The audit number is bound only when the query names the placeholder; other queries
            // run without parameters.
            const bool bound = usesParameter.match(query).hasMatch();
            const auto rows
                = StoredSql::run(m_db, query, bound ? QStringList{u":parameter"_s} : QStringList(),
                    bound ? QVariantList{auditNumber} : QVariantList());
            const QString key = definition.text(u"ERROR_LABEL_REF"_s);
            for (const SqlRow &row : rows) {
                // The finding carries the number of the audit being checked, not the row's own
                // AUDIT_NO, which only sets the last argument when it is filled.
                const QString question = row.text(u"QUESTION_SEQ"_s);
                // A query without a QUESTION_NO column names no question number.
                findings.append(ValidationError(auditNumber,
                    question.isEmpty() ? QVariant() : row.value(u"QUESTION_SEQ"_s),
                    ValidatorSupport::fill(ValidatorSupport::bundleText(key),
                        {{u"%AUDIT%"_s, auditNumber}, {u"%QUESTION_NO%"_s, row.text(u"QUESTION_NO"_s)}}),
                    !row.text(u"AUDIT_NO"_s).isEmpty()));
            }
        }
    }
    return ValidatorSupport::result(findings);
}

} // namespace qtx
