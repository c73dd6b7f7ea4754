#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qtx {

// The writes of a visit's contact person and actual times, which the Info
// tab, the Sign & Submit tab and the actual-times pane share. The times
// are stored in the visit's scheduled columns and in every audit's perform
// row; the visit's two flags say which of them was ever entered.
class VisitTimesStatements
{
public:
    using Time = std::optional<QDateTime>;

    VisitTimesStatements(const QString &visitNumber, const QString &userName, const QDateTime &now);

    // A contact without a value is written as null.
    [[nodiscard]] SqlStatement auditContact(const QVariant &contact) const;
    // The visit row, then every audit's perform row. A time without a value
    // is written as null and leaves its flag as it was.
    [[nodiscard]] QList<SqlStatement> actualTimes(const Time &start, const Time &end) const;
    // The start alone, or the end alone, as the Start and End buttons stamp them.
    [[nodiscard]] QList<SqlStatement> actualStart(const QDateTime &start) const;
    [[nodiscard]] QList<SqlStatement> actualEnd(const QDateTime &end) const;

    // A missing time counts as the earliest of all: a missing start never
    // comes after anything, a missing end comes before every start.
    [[nodiscard]] static bool isStartAfterEnd(const Time &start, const Time &end);
    [[nodiscard]] static QVariant bound(const Time &time);

    [[nodiscard]] const QString &user() const { return m_user; }

private:
    [[nodiscard]] QList<SqlStatement> stamped(const QString &visitSql, const QString &auditSql,
        const QString &parameter, const QDateTime &time) const;

    QString m_visitNumber;
    QString m_user;
    QDateTime m_now;
};

} // namespace qtx
