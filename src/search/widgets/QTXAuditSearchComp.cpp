/*
 * Fills the two groups of the home search form with the audit criteria and keeps the dependent
 * lists in step with their parents. The constructor adds the criteria, loads the lists that depend
 * on nothing and disables those that wait for a parent. From then on a pick arrives in
 * onDropDownItemSelected, which reads the picked row by its index and reloads what hangs on it:
 * states on the country, periods and rounds on the audit type, the range on the date kind.
 * Criteria are added in the order their conditions are to take in the query.
 */
#include "search/widgets/QTXAuditSearchComp.h"

#include "controls/DropDownCriterion.h"
#include "controls/SearchComponentEvent.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/SearchDatePicker.h"
#include "controls/widgets/SearchDateRange.h"
#include "database/AuditMasterSql.h"
#include "platform/i18n/ResourceManager.h"

#include <QCollator>

#include <algorithm>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// Low and high bound name the same column, so the range limits one date from both sides.
QVariantMap dateKind(const char *captionKey, const QString &table, const QString &field)
{
    return {{u"label"_s, ResourceManager::instance().getString(QString::fromLatin1(captionKey))},
        {u"lowTable"_s, table}, {u"lowField"_s, field}, {u"highTable"_s, table}, {u"highField"_s, field}};
}
} // namespace

QTXAuditSearchComp::QTXAuditSearchComp(Database &db, QWidget *parent)
    : HomeSearchForm(db, parent)
{
    anInput = addText(vla(), u"anInput"_s, "SearchAuditNumber", u"nv"_s, u"AUDIT_NO"_s, true);
    vnInput = addText(vla(), u"vnInput"_s, "SearchVisitNumber", u"nvv"_s, u"VISIT_NO"_s, true);
    fcInput = addText(vla(), u"fcInput"_s, "SearchStoreNumber", u"fac_cus"_s, u"STORE_NO"_s, true);
    snInput = addText(vla(), u"snInput"_s, "SearchFacilityName", u"fac_cus"_s, u"NAME"_s, false);
    ccInput = addText(vla(), u"ccInput"_s, "SearchClientCode", u"cus"_s, u"CODE"_s, true);
    cnInput = addText(vla(), u"cnInput"_s, "SearchClientName", u"cus"_s, u"NAME"_s, false);
    cityInput = addText(vla(), u"cityInput"_s, "SearchCity", u"fac_cus"_s, u"CITY"_s, false);

    countryDD = addDropDown(vlb(), u"countryDD"_s, "SearchCountry", u"fac_cus"_s, u"COU_CODE"_s);
    stateDD = addDropDown(vlb(), u"stateDD"_s, "SearchState", u"fac_cus"_s, u"STATE_CODE"_s);
    auditTypeDD = addDropDown(vlb(), u"auditTypeDD"_s, "SearchAuditType", u"nv"_s, u"AUDIT_TYPE"_s);
    periodDD = addDropDown(vlb(), u"periodDD"_s, "SearchPeriod", u"nv"_s, u"PERIOD_NO"_s);
    roundDD = addDropDown(vlb(), u"roundDD"_s, "SearchRound", u"nv"_s, u"AUDIT_ROUND_NAME"_s);
    auditStatusDD = addDropDown(vlb(), u"auditStatusDD"_s, "SearchAuditStatus", u"nvp"_s, u"AUDIT_STATUS"_s);
    // Has neither table nor field of its own: its pick only tells the date range which column to
    // bound.
    selectedDateTypeDD = addDropDown(vlb(), u"selectedDateTypeDD"_s, "SearchDateType", {}, {});
    selectedDateTypeDD->isTrigger = true;
    selectedDateRange = new SearchDateRange;
    selectedDateRange->setObjectName(u"selectedDateRange"_s);
    // Both ends are inclusive, so a date equal to either bound still matches.
    selectedDateRange->lowPicker()->setOperator(u"greaterThanEquals"_s);
    selectedDateRange->highPicker()->setOperator(u"lessThanEquals"_s);
    // The range was made without a parent; from here on the group owns it.
    addCriterion(vlb(), selectedDateRange);

    // Countries by name as the auditor's language sorts them.
    m_countries = items(AuditMasterSql::GET_SEARCH_AUDIT_COUNTRIES);
    QCollator collator;
    // Stable, so countries whose names compare equal keep the order in which the statement
    // returned them.
    std::stable_sort(
        m_countries.begin(), m_countries.end(), [&collator](const QVariant &a, const QVariant &b) {
            return collator.compare(
                       a.toMap().value(u"label"_s).toString(), b.toMap().value(u"label"_s).toString())
                < 0;
        });
    // The drop-down gets the very list that onDropDownItemSelected indexes. Sorting or reloading
    // m_countries later without setting it here again would make a pick load another country's
    // states.
    countryDD->setDataProvider(m_countries);
    fill(auditTypeDD, items(AuditMasterSql::GET_SEARCH_AUDIT_TYPE));
    fill(auditStatusDD, items(AuditMasterSql::GET_SEARCH_AUDIT_STATUS));
    selectedDateTypeDD->setDataProvider(dateKinds());
    // Nothing to choose until the parent list is picked.
    for (QWidget *dependent : {static_cast<QWidget *>(stateDD), static_cast<QWidget *>(periodDD),
             static_cast<QWidget *>(roundDD), static_cast<QWidget *>(selectedDateRange)})
        dependent->setEnabled(false);
}

// The order here is the order in the drop-down. The labels are looked up at each call, in the
// language then in use.
QVariantList QTXAuditSearchComp::dateKinds()
{
    return {dateKind("SearchDateScheduledStart", u"nvv"_s, u"SCHDL_START_DATETIME"_s),
        dateKind("SearchDateScheduledEnd", u"nvv"_s, u"SCHDL_END_DATETIME"_s),
        dateKind("SearchDateDontScheduleBefore", u"nv"_s, u"DONT_SCHDL_BEFORE_DATE"_s),
        dateKind("SearchDateDeadline", u"nv"_s, u"DEADLINE_DATE"_s)};
}

void QTXAuditSearchComp::onDropDownItemSelected(QObject *dropDown, int index)
{
    if (dropDown == countryDD) {
        // value() gives an invalid QVariant for an index outside the list, such as -1. That
        // becomes an empty map, and the state list is disabled instead of queried.
        const QVariantMap country = m_countries.value(index).toMap();
        if (country.isEmpty()) {
            stateDD->setEnabled(false);
            return;
        }
        // fill() drops the state picked for the previous country and leaves the list disabled if
        // this country has no states.
        fill(stateDD,
            items(AuditMasterSql::GET_SEARCH_AUDIT_FORM_STATE, {u":code"_s}, {country.value(u"value"_s)}));
    } else if (dropDown == auditTypeDD) {
        // Periods and rounds are looked up by the type's label, not by its value, so the label
        // must be the text the statements compare with. An index outside the list gives an empty
        // label and disables both.
        const QString type = auditTypeDD->dataProvider().value(index).toMap().value(u"label"_s).toString();
        if (type.isEmpty()) {
            periodDD->setEnabled(false);
            roundDD->setEnabled(false);
            return;
        }
        fill(periodDD, items(AuditMasterSql::GET_SEARCH_AUDIT_PERIOD, {u":type"_s}, {type}));
        fill(roundDD, items(AuditMasterSql::GET_SEARCH_AUDIT_ROUND, {u":type"_s}, {type}));
    } else if (dropDown == selectedDateTypeDD) {
        // Handed to the range directly: the date kind configures it.
        const QVariant kind = selectedDateTypeDD->dataProvider().value(index);
        selectedDateRange->setRangeValues(kind);
    }
}

} // namespace qtx

#include "moc_QTXAuditSearchComp.cpp"
