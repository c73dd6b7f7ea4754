#pragma once

#include "database/Transaction.h"

#include <QString>

#include <optional>

namespace qtx {

class Clock;
class Database;

// The one free-text note an audit keeps in its perform row.
class AuditNotes
{
public:
    AuditNotes(Database &db, const Clock &clock, const QString &userName);

    // The stored note (empty for a null one); nothing when the audit has no perform row.
    [[nodiscard]] std::optional<QString> note(const QString &auditNumber) const;
    // Stores the text as given, an empty one included.
    [[nodiscard]] Transaction saveTransaction(const QString &auditNumber, const QString &note) const;

private:
    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
};

} // namespace qtx
