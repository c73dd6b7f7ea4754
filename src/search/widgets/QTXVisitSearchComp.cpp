/*
 * Sets up the criteria for a visit search, each tied to the table alias and column it filters on,
 * and fills the lists to choose from. The type and country lists are read at construction and
 * again on polish and style changes. The state list depends on the chosen country and is read when
 * one is picked.
 */
#include "search/widgets/QTXVisitSearchComp.h"

#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXSearchDateSpinner.h"
#include "database/AuditMasterSql.h"

#include <QEvent>

namespace qtx {

using namespace Qt::StringLiterals;

QTXVisitSearchComp::QTXVisitSearchComp(Database &db, QWidget *parent)
    : HomeSearchForm(db, parent)
{
    // The last argument is true for numbers and codes, which are matched whole, and false for the
    // name and city, which are matched in part.
    vnInput = addText(vla(), u"vnInput"_s, "SearchVisitNumber", u"nvv"_s, u"VISIT_NO"_s, true);
    ccInput = addText(vla(), u"ccInput"_s, "SearchFacilityCode", u"fac"_s, u"CUS_CODE"_s, true);
    fnInput = addText(vla(), u"fnInput"_s, "SearchFacilityName", u"cus"_s, u"NAME"_s, false);
    snInput = addText(vla(), u"snInput"_s, "SearchStoreNumber", u"cus"_s, u"STORE_NO"_s, true);
    csInput = addText(vla(), u"csInput"_s, "SearchCity", u"fac"_s, u"CITY"_s, false);

    countryDD = addDropDown(vlb(), u"countryDD"_s, "SearchCountry", u"fac"_s, u"COU_CODE"_s);
    stateDD = addDropDown(vlb(), u"stateDD"_s, "SearchState", u"fac"_s, u"STATE_CODE"_s);
    // There are no states to offer until a country is chosen.
    stateDD->setEnabled(false);
    typeDD = addDropDown(vlb(), u"typeDD"_s, "SearchAuditType", u"nv"_s, u"AUDIT_TYPE"_s);
    fromSpinner = new QTXSearchDateSpinner;
    fromSpinner->setObjectName(u"fromSpinner"_s);
    fromSpinner->setTitleLabel(text("SearchVisitFrom"));
    fromSpinner->setTable(u"nvv"_s);
    fromSpinner->setField(u"SCHDL_START_DATETIME"_s);
    // The start is compared with this day and the end with the other spinner's, so a visit must
    // lie wholly inside the window. With 5 to 10 chosen, a visit from 3 to 9 is left out because 3
    // is before 5.
    fromSpinner->setOperator(u"greaterThanEquals"_s);
    addCriterion(vlb(), fromSpinner);
    toSpinner = new QTXSearchDateSpinner;
    toSpinner->setObjectName(u"toSpinner"_s);
    toSpinner->setTitleLabel(text("SearchVisitTo"));
    toSpinner->setTable(u"nvv"_s);
    toSpinner->setField(u"SCHDL_END_DATETIME"_s);
    toSpinner->setOperator(u"lessThanEquals"_s);
    addCriterion(vlb(), toSpinner);
    // Comes last because it fills typeDD and countryDD, which must exist by then.
    commitProperties();
}

void QTXVisitSearchComp::setCountryDP(const QVariantList &rows)
{
    // An empty read keeps the list that is there.
    if (rows.isEmpty())
        return;
    // Kept because onDropDownItemSelected() looks the country up by index, so these rows must
    // match the drop-down's in order.
    m_countryDP = rows;
    countryDD->setDataProvider(rows);
}

void QTXVisitSearchComp::setTypeDP(const QVariantList &rows)
{
    if (rows.isEmpty())
        return;
    m_typeDP = rows;
    typeDD->setDataProvider(rows);
}

void QTXVisitSearchComp::commitProperties()
{
    setTypeDP(items(AuditMasterSql::GET_SEARCH_AUDIT_TYPE));
    setCountryDP(items(AuditMasterSql::GET_SEARCH_AUDIT_COUNTRIES));
}

// Each of these events costs two database reads. The event still goes on to the base form
// afterwards.
bool QTXVisitSearchComp::event(QEvent *event)
{
    // The form's own property validation: a polish or a change of its fonts and styles.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        commitProperties();
    return HomeSearchForm::event(event);
}

void QTXVisitSearchComp::onDropDownItemSelected(QObject *dropDown, int index)
{
    if (dropDown != countryDD)
        return;
    // An index outside the list, such as -1, gives an empty map here, which is treated as no
    // country.
    const QVariantMap country = m_countryDP.value(index).toMap();
    if (country.isEmpty()) {
        stateDD->setEnabled(false);
        return;
    }
    fill(stateDD,
        items(AuditMasterSql::GET_SEARCH_AUDIT_FORM_STATE, {u":code"_s}, {country.value(u"value"_s)}));
}

} // namespace qtx

#include "moc_QTXVisitSearchComp.cpp"
