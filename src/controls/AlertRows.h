#pragma once

#include "controls/QTXAlertVO.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qtx {

class SqlResult;
class SqlRow;

// Turns the rows of a listed query into QTXAlertVOs. Result columns are named
// KIND_NAME (the kind before the first underscore, matched exactly): FLG_
// columns decide the row's icon, a BTN_ column names the column whose value the
// row's target screen gets, DAT_ values are shown as dates, anything else as
// text. Only the columns a caption names are shown, in caption order.
class AlertRows
{
public:
    AlertRows() = delete;

    // A shown column: the NAME part of a result column and its caption.
    struct ColumnCaption {
        QString name;
        QString caption;
    };

    [[nodiscard]] static QString kindOf(const QString &column);
    [[nodiscard]] static QString nameOf(const QString &column);

    // The icon kind a FLG column gives for its value.
    [[nodiscard]] static QString iconTypeFor(const QString &column, const QVariant &value);
    // The theme's icon style for an icon kind, "" for none.
    [[nodiscard]] static QString iconStyleFor(const QString &iconType);

    // MM/dd/yyyy, in the zone dates are stored in (UTC), so a date-only value
    // keeps its day; "" for what is no date.
    [[nodiscard]] static QString dateText(const QVariant &value);
    [[nodiscard]] static QString valueText(const QVariant &value);

    // Which flag column decides a row's single icon: the last one visited (the
    // home alert list), or the first in the order locked, attempted, special
    // instructions, review required, announced or unannounced that gives one
    // (the search results).
    enum class FlagRule { LastVisited, ByPriority };

    // Nothing, with the reason, when a BTN column's value is null or names no
    // column of the row.
    [[nodiscard]] static std::optional<QTXAlertVO> buildRow(
        const SqlRow &row, const QList<ColumnCaption> &captions, QString *error = nullptr);

    // The result columns in the order they are visited (by name), split once
    // for all the rows of a result.
    struct Columns {
        explicit Columns(const QStringList &columns);
        QStringList names;
        QStringList kinds;
        QStringList shortNames;
    };
    [[nodiscard]] static std::optional<QTXAlertVO> buildRow(const SqlRow &row, const Columns &columns,
        const QList<ColumnCaption> &captions, QString *error = nullptr,
        FlagRule rule = FlagRule::LastVisited);

    // Every row in result order; building stops at the first row that cannot
    // be built, keeping the rows before it.
    [[nodiscard]] static QList<QTXAlertVO> buildRows(const SqlResult &result,
        const QList<ColumnCaption> &captions, QString *error = nullptr,
        FlagRule rule = FlagRule::LastVisited);
};

} // namespace qtx
