/*
 * Loads what the scheduler screen shows for one visit and checks the times its Save proposes. load
 * runs two queries: the first fills the display texts, the initial date and the save bounds, the
 * second the picker's duration. save needs those bounds, so load comes first; it returns either a
 * transaction for the caller to queue or a message.
 */
#include "calendar/SchedulerScreenData.h"

#include "calendar/BlackoutProcessor.h"
#include "calendar/DateUtil.h"
#include "calendar/SchedulingError.h"
#include "calendar/VisitReschedule.h"
#include "database/Database.h"
#include "platform/core/NumberText.h"
#include "platform/i18n/ResourceManager.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

SchedulerScreenData::SchedulerScreenData(Database &db, QString visitNumber)
    : m_db(db)
    , m_visitNumber(std::move(visitNumber))
{ }

QString SchedulerScreenData::longDateText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    const int offset = local.offsetFromUtc() / 60;
    // The sign is written once and the digits come from absolute values: an offset of -210 minutes
    // gives GMT-0330.
    const QString zone = u"GMT"_s + (offset < 0 ? u'-' : u'+')
        + QString::number(std::abs(offset) / 60).rightJustified(2, u'0')
        + QString::number(std::abs(offset) % 60).rightJustified(2, u'0');
    // Formatted in two parts because the zone stands between the time and the year.
    return local.toString(u"ddd MMM d HH:mm:ss "_s) + zone + local.toString(u" yyyy"_s);
}

void SchedulerScreenData::load()
{
    const SqlResult rows = m_db.executeQuery(
        QString(BlackoutProcessor::QUERY_SCHEDULE_WINDOW), {u":visit_no"_s}, {m_visitNumber});
    if (!rows.isEmpty()) {
        // The display texts come from the first row alone, while the save bounds below take in
        // every row.
        const SqlRow first = rows.first();
        m_customerName = first.text(u"VAR_NAME"_s);
        m_auditType = first.text(u"VAR_AUDIT_TYPE"_s);
        const double duration = first.isNull(u"NUM_DURATION"_s) ? 0 : first.real(u"NUM_DURATION"_s);
        // A null, zero or non-finite duration is shown as empty text, not as 0.
        m_auditDuration
            = duration == 0 || !std::isfinite(duration) ? QString() : NumberText::toText(duration);
        m_auditSchBeforeTxt = longDateText(DateUtil::toLocal(first.dateTime(u"DAT_RANGE_LOW"_s)));
        m_auditDeadLineTxt = longDateText(DateUtil::toLocal(first.dateTime(u"DAT_RANGE_HIGH"_s)));
        const QDateTime start = first.dateTime(u"currentStart"_s);
        if (start.isValid() && first.dateTime(u"currentEnd"_s).isValid())
            m_popOverInitialDate = start.toLocalTime();
    }
    for (const SqlRow &row : rows) {
        const QDateTime low = DateUtil::toLocal(row.dateTime(u"DAT_RANGE_LOW"_s));
        const QDateTime high = DateUtil::toLocal(row.dateTime(u"DAT_RANGE_HIGH"_s));
        // The strictest limits win: deadlines of 20 and 18 March leave the 18th, and a row without
        // a date changes nothing.
        if (low.isValid() && (!m_saveLowerBound.isValid() || low > m_saveLowerBound))
            m_saveLowerBound = low;
        if (high.isValid() && (!m_saveUpperBound.isValid() || high < m_saveUpperBound))
            m_saveUpperBound = high;
    }
    const SqlResult audit = m_db.executeQuery(QString(QUERY_FIRST_AUDIT), {u":visit_no"_s}, {m_visitNumber});
    if (audit.isEmpty()) {
        m_pickerDuration = 1;
        return;
    }
    const SqlRow first = audit.first();
    const double number = first.isNull(u"DURATION_NBR"_s) ? 0 : first.real(u"DURATION_NBR"_s);
    // 2 with the unit DAYS gives 48; with any other unit text the number is taken as it is.
    m_pickerDuration = first.text(u"DURATION_UNIT"_s) == u"DAYS"_s ? number * 24 : number;
}

SchedulerScreenData::SaveCheck SchedulerScreenData::save(BlackoutProcessor &rules,
    const VisitReschedule &reschedule, ResourceManager &texts, const QDateTime &start,
    const QDateTime &end) const
{
    SaveCheck check;
    if (!start.isValid() || !end.isValid()) {
        check.message = texts.getString(QString(DATES_EMPTY_KEY));
        return check;
    }
    // An end equal to the start is refused too.
    if (end <= start) {
        check.message = texts.getString(QString(END_BEFORE_START_KEY));
        return check;
    }
    // From here on the times are filled in even when a later check fails, so success shows in the
    // transaction, not in the dates.
    check.start = DateUtil::toMinute(start);
    check.end = DateUtil::toMinute(end);
    try {
        // The rules throw on the first breach, and its text becomes the message unchanged.
        rules.validateVisitSchedule(
            m_visitNumber, check.start, check.end, m_saveLowerBound, m_saveUpperBound);
    } catch (const SchedulingError &error) {
        check.message = error.message();
        return check;
    }
    check.transaction = reschedule.reschedule(m_visitNumber, check.start, check.end);
    if (!check.transaction)
        check.message = texts.getString(u"SchedulerProcessorMessageError"_s);
    return check;
}

} // namespace qtx
