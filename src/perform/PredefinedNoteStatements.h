#pragma once

#include "database/Transaction.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qtx {

class Clock;

// The statements that store a question's predefined-note choice. A note row
// is one row of the offered-notes query with the pane's `isSelected`: a
// ticked note is written again (insert or replace, both dates now), an
// unticked one is deleted, the deletion recorded first so the next
// synchronisation removes it on the server too instead of bringing it back.
class PredefinedNoteStatements
{
public:
    static constexpr QLatin1StringView IS_SELECTED{"isSelected"};

    PredefinedNoteStatements(const Clock &clock, const QString &userName);

    [[nodiscard]] QList<SqlStatement> getSQLStatement(
        const QString &qSectionID, const QVariantMap &row) const;
    // Every row's statements in row order; nothing when no rows are loaded.
    [[nodiscard]] std::optional<QList<SqlStatement>> getNoteSQLStatements(
        const QString &qSectionID, const QList<QVariantMap> &rows) const;

private:
    const Clock &m_clock;
    QString m_user;
};

} // namespace qtx
