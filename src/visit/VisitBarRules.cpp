/*
 * Works out the state of the visit view's buttons from one audit row. Whether Perform Now is shown
 * is passed in to decide, which does not call needsPerformNow itself. The database is read only
 * for the cutoff rule, once the other conditions for Perform hold.
 */
#include "visit/VisitBarRules.h"

#include "calendar/DateUtil.h"
#include "visit/BUPerformCutoffUtil.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
bool equals(const QVariantMap &row, const QString &column, const QString &expected)
{
    const QVariant value = row.value(column);
    return !value.isNull() && value.toString() == expected;
}

bool isN(const QVariantMap &row, const QString &column)
{
    return equals(row, column, u"N"_s);
}
} // namespace

bool VisitBarRules::needsPerformNow(const QVariantMap &master, bool profileGrantsPerformNow)
{
    return profileGrantsPerformNow && master.value(u"SCHDL_START_DATETIME"_s).isNull();
}

VisitBarState VisitBarRules::decide(
    Database &db, const QVariantMap &master, bool hasPerformNow, const QDateTime &now)
{
    VisitBarState state;
    state.hasPerformNow = hasPerformNow;
    const bool isCreated = equals(master, u"AUDIT_STATUS"_s, QString(CREATED_TXT));
    const QString businessUnit = master.value(u"BU_CODE"_s).toString();
    if (!hasPerformNow && isCreated && !master.value(u"SCHDL_START_DATETIME"_s).isNull()) {
        // Only the local day of the start counts: a visit at 08:00 on 7 March is compared as 7
        // March 00:00, so an allowance of 2 days enables it from 5 March.
        const QDateTime start = DateUtil::toLocal(master.value(u"SCHDL_START_DATETIME"_s).toDateTime());
        state.performEnabled = start.isValid()
            && BUPerformCutoffUtil::checkBURule(db, businessUnit, DateUtil::startOfDay(start.date()), now);
    }
    // A lock or automatic flag that is null is not "N", so it keeps scheduling disabled.
    state.scheduleEnabled = isCreated && isN(master, u"FLG_LOCKED"_s) && isN(master, u"AUTOMATIC_TIMES_FLG"_s)
        && isN(master, u"AUTO_START_FLG"_s);
    state.lockVisible
        = (businessUnit == u"HMZ"_s || businessUnit == u"DIVO"_s) && isN(master, u"FLG_LOCKED"_s);
    state.jobAttachmentsVisible = !master.value(u"KQ_JOB_NO"_s).toString().isEmpty();
    return state;
}

} // namespace qtx
