/*
 * Builds alert records from query rows. buildRows splits the column names of the first row once
 * and hands that split to buildRow for each row in turn. buildRow reads the values in one pass, in
 * which flag columns settle the icon and target columns settle the screen and its data, then makes
 * a second pass over the captions to collect the shown pairs. The small static helpers decide what
 * a column name or a value means and hold no state.
 */
#include "controls/AlertRows.h"

#include "controls/AlertActionUtil.h"
#include "database/SqlDates.h"
#include "database/SqlResult.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/NumberText.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

constexpr QLatin1StringView KIND_FLAG{"FLG"};
constexpr QLatin1StringView KIND_TARGET{"BTN"};
constexpr QLatin1StringView KIND_DATE{"DAT"};

// Null counts as no, and so does text other than a lone Y or y, such as "Yes".
bool isYes(const QVariant &value)
{
    return !value.isNull() && value.toString().compare("Y"_L1, Qt::CaseInsensitive) == 0;
}

// Goes by the stored type, not the content: a text such as "2460000" is no number here, so
// dateText gives "" for it.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A flag's place in the search results' order; past the end for no icon.
int flagRank(const QString &icon)
{
    if (icon.isEmpty())
        return 5;
    const QLatin1StringView order[] = {AuditConstants::FLAG_LOCKED, AuditConstants::FLAG_ATTEMPTED,
        AuditConstants::FLAG_SPECIAL_INSTRUCTIONS, AuditConstants::FLAG_REVIEW_REQUIRED};
    for (int rank = 0; rank < 4; ++rank)
        if (icon == order[rank])
            return rank;
    // Both visit kinds share rank 4, so neither replaces the other under the priority rule.
    if (icon == AuditConstants::FLAG_ANNOUNCED_VISIT || icon == AuditConstants::FLAG_UNANNOUNCED_VISIT)
        return 4;
    return 5;
}

} // namespace

// Splits at the first underscore, so "BTN_SCHEDULE_AUDIT" has the kind "BTN" and the name
// "SCHEDULE_AUDIT". A column without an underscore has an empty kind and is its own name, which
// makes it plain text in buildRow.
QString AlertRows::kindOf(const QString &column)
{
    const qsizetype underscore = column.indexOf(u'_');
    return underscore < 0 ? QString() : column.left(underscore);
}

QString AlertRows::nameOf(const QString &column)
{
    const qsizetype underscore = column.indexOf(u'_');
    return underscore < 0 ? column : column.mid(underscore + 1);
}

QString AlertRows::iconTypeFor(const QString &column, const QVariant &value)
{
    // The whole column name is compared, kind included and in any letter case, although buildRow
    // matches the kind itself exactly.
    const QString upper = column.toUpper();
    const bool yes = isYes(value);
    // This flag gives an icon for no and null as well; the flags below give one just for yes.
    if (upper == AuditConstants::FLAG_ANNOUNCED_VISIT)
        return QString(yes ? AuditConstants::FLAG_ANNOUNCED_VISIT : AuditConstants::FLAG_UNANNOUNCED_VISIT);
    for (const QLatin1StringView flag :
        {AuditConstants::FLAG_SPECIAL_INSTRUCTIONS, AuditConstants::FLAG_REVIEW_REQUIRED,
            AuditConstants::FLAG_ATTEMPTED, AuditConstants::FLAG_LOCKED}) {
        if (upper == flag)
            return yes ? QString(flag) : QString();
    }
    // A column that matches none of the flags becomes its own icon kind, whatever its value.
    return column;
}

QString AlertRows::iconStyleFor(const QString &iconType)
{
    static const QList<std::pair<QLatin1StringView, QString>> styles{
        {AuditConstants::FLAG_SPECIAL_INSTRUCTIONS, u"splInstIcon"_s},
        {AuditConstants::FLAG_ANNOUNCED_VISIT, u"announcedIcon"_s},
        {AuditConstants::FLAG_UNANNOUNCED_VISIT, u"unannouncedIcon"_s},
        {AuditConstants::FLAG_REVIEW_REQUIRED, u"reviewReqIcon"_s},
        {AuditConstants::FLAG_ATTEMPTED, u"attemptedIcon"_s},
        {AuditConstants::FLAG_LOCKED, u"lockedIcon"_s},
    };
    const QString upper = iconType.toUpper();
    for (const auto &[flag, style] : styles) {
        if (upper == flag)
            return style;
    }
    return {};
}

QString AlertRows::dateText(const QVariant &value)
{
    QDateTime date;
    if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime();
    else if (isNumber(value))
        date = SqlDates::fromJulianDay(value.toDouble());
    // Text and an empty variant leave the date invalid and end here.
    if (!date.isValid())
        return {};
    return date.toUTC().toString(u"MM/dd/yyyy"_s);
}

QString AlertRows::valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return NumberText::toText(value.toDouble());
    return value.toString();
}

std::optional<QTXAlertVO> AlertRows::buildRow(
    const SqlRow &row, const QList<ColumnCaption> &captions, QString *error)
{
    // Splits the column names for this one row; buildRows avoids that cost by sharing one split.
    return buildRow(row, Columns(row.keys()), captions, error);
}

AlertRows::Columns::Columns(const QStringList &columns)
    : names(columns)
{
    kinds.reserve(columns.size());
    shortNames.reserve(columns.size());
    for (const QString &column : columns) {
        kinds.append(kindOf(column));
        shortNames.append(nameOf(column));
    }
}

std::optional<QTXAlertVO> AlertRows::buildRow(const SqlRow &row, const Columns &columns,
    const QList<ColumnCaption> &captions, QString *error, FlagRule rule)
{
    QTXAlertVO vo;
    // Without captions the row stays blank: no icon or target is set, and a bad target column is
    // not reported either.
    if (captions.isEmpty())
        return vo;
    // Each value is read once. Visiting the columns again for every caption
    // would set the same icon and target each time, so flags and targets
    // take one pass and the captions pick their pairs from it.
    QVariantList values;
    // One value is stored per column, so an index into the names also fits the kinds, the short
    // names and the values.
    values.reserve(columns.names.size());
    for (qsizetype c = 0; c < columns.names.size(); ++c) {
        const QString &column = columns.names.at(c);
        const QString &kind = columns.kinds.at(c);
        values.append(row.value(column));
        const QVariant &value = values.constLast();
        if (kind == KIND_FLAG) {
            QString icon = iconTypeFor(column, value);
            // By priority, the strict comparison lets just a better rank in: attempted (1) does
            // not replace locked (0), and an icon that ranks 5 never gets in. By last visited, a
            // later flag that gives no icon clears an earlier one.
            if (rule == FlagRule::LastVisited || flagRank(icon) < flagRank(vo.iconType))
                vo.iconType = std::move(icon);
        } else if (kind == KIND_TARGET) {
            // The value is itself a column name: if BTN_SCHEDULE_AUDIT holds "ID" and the row's ID
            // holds "17", the row opens the scheduler screen with "17". With several target
            // columns the last one visited wins.
            const QString target = value.isNull() ? QString() : value.toString();
            if (target.isEmpty() || !row.contains(target)) {
                // The error text is written just on failure, so a string the caller reuses keeps
                // its old text after a success.
                if (error)
                    *error = u"the target column %1 names no column of the row"_s.arg(column);
                return std::nullopt;
            }
            vo.alertViewData = valueText(row.value(target));
            vo.alertView = AlertActionUtil::getActionClass(columns.shortNames.at(c));
        }
    }
    for (const ColumnCaption &caption : captions) {
        if (caption.caption.isEmpty())
            continue;
        // The search goes on after a match, because columns of different kinds can share a name;
        // each of them adds its own pair under the same caption.
        for (qsizetype c = 0; c < columns.names.size(); ++c) {
            if (columns.shortNames.at(c) != caption.name)
                continue;
            const QVariant &value = values.at(c);
            vo.alertData.append(
                {caption.caption, columns.kinds.at(c) == KIND_DATE ? dateText(value) : valueText(value)});
        }
    }
    return vo;
}

QList<QTXAlertVO> AlertRows::buildRows(
    const SqlResult &result, const QList<ColumnCaption> &captions, QString *error, FlagRule rule)
{
    QList<QTXAlertVO> rows;
    if (result.isEmpty())
        return rows;
    rows.reserve(result.size());
    // Every row of one result has the same columns.
    const Columns columns(result.first().keys());
    for (const SqlRow &row : result) {
        std::optional<QTXAlertVO> vo = buildRow(row, columns, captions, error, rule);
        if (!vo)
            break;
        rows.append(std::move(*vo));
    }
    return rows;
}

} // namespace qtx
