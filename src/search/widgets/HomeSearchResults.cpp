/*
 * Turns a search result into alert rows under translated captions. One table drives it: its order
 * is the column order, and each entry says which of two sources words the caption. rows() asks
 * captions() again on every call and leaves the building to AlertRows.
 */
#include "search/widgets/HomeSearchResults.h"

#include "database/SqlResult.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "state/ProfileLabelProcessor.h"

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    // Made at the first call, not during static initialisation.
    static const Logger logger(u"org.qtx.v2.enhancements.views.search.QTXHomeSearchView"_s);
    return logger;
}

struct Wanted {
    const char *column;
    const char *labelKey;
    // True takes the caption from ProfileLabelProcessor, false from the plain resource strings.
    bool profile;
};

constexpr Wanted WANTED[] = {
    {"VISIT_NO", "SearchGridVisitNo", false},
    {"AUDIT_NO", "SearchGridAuditNo", true},
    {"AUDIT_STATUS", "SearchGridStatus", true},
    {"NAME", "SearchGridFacilityName", false},
    {"DONT_SCHDL_BEFORE", "SearchGridDontSchedule", false},
    {"DEADLINE", "SearchGridScheduleDeadline", false},
    {"SCHDL_START_DATETIME", "SearchGridStartDate", false},
    {"SCHDL_END_DATE", "SearchGridEndDate", false},
    {"FACILITY_CODE", "SearchGridStoreNo", false},
    {"ADDRESS", "SearchGridFacilityAddress", false},
    {"CITY_NAME", "SearchGridCity", false},
    {"STATE_NAME", "SearchGridState", false},
    {"POSTAL_CODE", "SearchGridPostal", false},
    {"COUNTRY_NAME", "SearchGridCountry", false},
};
} // namespace

QList<AlertRows::ColumnCaption> HomeSearchResults::captions()
{
    const QString bundle = u"LocalizedStrings"_s;
    QList<AlertRows::ColumnCaption> list;
    for (const Wanted &wanted : WANTED) {
        const QString key = QString::fromLatin1(wanted.labelKey);
        const QString caption = wanted.profile ? ProfileLabelProcessor::getString(bundle, key)
                                               : ResourceManager::instance().getString(key);
        // A lookup that hands back the key itself counts as not found. The caption is then left
        // empty, so a raw key such as SearchGridCity is not passed on as one.
        list.append({QString::fromLatin1(wanted.column), caption == key ? QString() : caption});
    }
    return list;
}

QList<QTXAlertVO> HomeSearchResults::rows(const SqlResult &result)
{
    QString error;
    QList<QTXAlertVO> rows
        = AlertRows::buildRows(result, captions(), &error, AlertRows::FlagRule::ByPriority);
    // An error does not discard the rows built before it: they are still returned, and the log
    // tells how many there are.
    if (!error.isEmpty())
        log().error(u"rows:the result rows stop after row {0}: {1}"_s, rows.size(), error);
    return rows;
}

} // namespace qtx
