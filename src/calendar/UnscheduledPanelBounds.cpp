/*
 * Reads a visit's two limiting dates as display texts and joins them into one line, with an empty
 * text standing for a missing date.
 */
#include "calendar/UnscheduledPanelBounds.h"

#include "calendar/DateUtil.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace qtx {

QString UnscheduledPanelBounds::Bounds::line() const
{
    if (!floorDate.isEmpty() && !deadlineDate.isEmpty())
        return u"Schedule Range: "_s + floorDate + u" - "_s + deadlineDate;
    if (!floorDate.isEmpty())
        return u"Don't Schedule Before: "_s + floorDate;
    if (!deadlineDate.isEmpty())
        return u"Deadline Date: "_s + deadlineDate;
    return {};
}

std::optional<UnscheduledPanelBounds::Bounds> UnscheduledPanelBounds::read(
    Database &db, const QString &visitNumber)
{
    const SqlResult rows = db.executeQuery(QString(QUERY_BOUNDS), {u":param"_s}, {visitNumber});
    if (rows.isEmpty())
        return std::nullopt;
    // The query sorts by AUDIT_NO, so the lowest audit decides alone, even when its dates are null
    // and a later audit has some.
    const SqlRow first = rows.first();
    const auto text = [&first](const QString &column) {
        const QDateTime date = DateUtil::toLocal(first.dateTime(column));
        // An invalid date becomes the empty text that line() tests for.
        return date.isValid() ? date.toString(u"MM/dd/yyyy"_s) : QString();
    };
    return Bounds{text(u"DONT_SCHDL_BEFORE_DATE"_s), text(u"DEADLINE_DATE"_s)};
}

} // namespace qtx
