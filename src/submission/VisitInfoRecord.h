#pragma once

#include "database/Transaction.h"
#include "visit/QTXVisitInfoVO.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace qtx {

class Database;

// The Info tab's record of a visit: read from the first audit's facility
// row, and written back, every field whatever changed, in one transaction.
struct VisitInfoRecord {
    QTXVisitInfoVO info;
    std::optional<QDateTime> scheduledStart;
    std::optional<QDateTime> scheduledEnd;
    // The SEQ of the facility's customer, when it has a customer row.
    QVariant customerSequence;

    // No row (a visit without audits): an empty record.
    [[nodiscard]] static VisitInfoRecord load(Database &db, const QString &visitNumber);
    // Each present part followed by a line break and a blank.
    [[nodiscard]] static QString addressText(const QTXVisitInfoVO &info);

    // What the tab holds when it is saved. A contact without a value is written as null.
    struct Edits {
        QVariant contact;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        QString hours;
        QString directions;
    };
    [[nodiscard]] Transaction saveTransaction(
        const QString &visitNumber, const Edits &edits, const QString &userName, const QDateTime &now) const;
};

} // namespace qtx
