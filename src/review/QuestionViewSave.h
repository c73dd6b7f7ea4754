#pragma once

#include "database/Transaction.h"
#include "perform/QuestionRow.h"
#include "perform/QuestionSave.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace qtx {

class Clock;
class Database;

// The save of every row the inline-edit question screen shows. Every row is
// validated before any is written: one refused row refuses the whole save,
// and the refusals of all rows are kept, in list order, for one alert. Trigger
// rows are listed and edited on that screen like any other, so a
// non-conformance needs its notes there whatever the answer brings in.
class QuestionViewSave
{
public:
    QuestionViewSave(Database &db, const Clock &clock, QuestionSave::TextLookup text);

    // One transaction per row, in list order, changed or not; nothing when
    // a row is refused or there are no rows.
    [[nodiscard]] std::optional<QList<Transaction>> commitContentNew(
        const QList<SharedQuestionRow> &rows, const QList<QVariantMap> &relatedAudits);

    // The refusals of the last call, in list order.
    [[nodiscard]] const QStringList &errorMessages() const { return m_errors; }

private:
    QuestionSave m_save;
    QStringList m_errors;
};

} // namespace qtx
