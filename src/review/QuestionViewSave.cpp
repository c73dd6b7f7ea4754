/*
 * Turns the displayed rows into transactions for the caller to run, gathering a message for each
 * refused row on the way.
 */
#include "review/QuestionViewSave.h"

#include "perform/QuestionSaveError.h"

namespace qtx {

QuestionViewSave::QuestionViewSave(Database &db, const Clock &clock, QuestionSave::TextLookup text)
    : m_save(db, clock, std::move(text))
{ }

std::optional<QList<Transaction>> QuestionViewSave::commitContentNew(
    const QList<SharedQuestionRow> &rows, const QList<QVariantMap> &relatedAudits)
{
    m_errors.clear();
    QList<Transaction> transactions;
    transactions.reserve(rows.size());
    for (const SharedQuestionRow &row : rows) {
        if (!row)
            continue;
        // Caught inside the loop, so a refusal of row 2 still lets row 3 be checked.
        try {
            m_save.validateNotes(row->values);
            transactions.append(m_save.saveTransaction(row->values, relatedAudits));
        } catch (const QuestionSaveError &error) {
            m_errors.append(error.message());
        }
    }
    // Without rows there are no messages either, which tells that case from a refusal.
    if (!m_errors.isEmpty() || transactions.isEmpty())
        return std::nullopt;
    return transactions;
}

} // namespace qtx
