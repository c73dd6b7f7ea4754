#pragma once

#include "database/Transaction.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace qtx {

class Clock;
class Database;

// The validation and the save transaction of one question row, shared by the
// question list screen and the question detail panel.
class QuestionSave
{
public:
    // Resolves a user text by its key (the profile's wording).
    using TextLookup = std::function<QString(const QString &key)>;

    static constexpr QLatin1StringView NO_NOTES_KEY{"AuditPerformSaveErrorCANoNotes"};
    static constexpr QLatin1StringView NO_NOTES_ONLY_KEY{"AuditPerformSaveErrorCANoNotesOnly"};
    static constexpr QLatin1StringView DISPLAY_NUMBER{"%DISPLAY_NUMBER%"};
    static const QString GET_SAVED_PREDEFINED_NOTES;

    QuestionSave(Database &db, const Clock &clock, TextLookup text);

    // A non-conformance needs notes or a chosen predefined note, unless the
    // chosen answer brings in trigger questions. Throws QuestionSaveError.
    void validate(const QVariantMap &row) const;
    // The same without the trigger questions' exception: a screen that lists
    // the trigger rows themselves asks notes of every non-conformance.
    void validateNotes(const QVariantMap &row) const;

    // The copies of the answer to the same master question of the other
    // related audits when the question is answered alike, then the row itself.
    [[nodiscard]] Transaction saveTransaction(
        const QVariantMap &row, const QList<QVariantMap> &relatedAudits) const;

    // Validates and builds the save; nothing, with the refusal's text in
    // `message`, when the row is refused.
    [[nodiscard]] std::optional<Transaction> commitContentNew(
        const QVariantMap &row, const QList<QVariantMap> &relatedAudits, QString *message = nullptr) const;

private:
    [[nodiscard]] QString refusal(QLatin1StringView key, const QVariantMap &row) const;

    Database &m_db;
    const Clock &m_clock;
    TextLookup m_text;
};

} // namespace qtx
