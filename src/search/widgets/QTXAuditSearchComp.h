#pragma once

#include "search/widgets/HomeSearchForm.h"

namespace qtx {

class SearchDateRange;

// The criteria of the Audits tab: audit, visit, facility and client numbers
// (matched whole) and the facility and client names and the city (matched as
// parts); country and its states, audit type and its periods and rounds, and
// status; and a date range on the date kind chosen. Countries are listed by
// name; the state, period and round lists and the range wait for their
// parent list.
class QTXAuditSearchComp : public HomeSearchForm
{
    Q_OBJECT

public:
    explicit QTXAuditSearchComp(Database &db, QWidget *parent = nullptr);

    // The date kinds the range can bound, each from its start day to its end day.
    [[nodiscard]] static QVariantList dateKinds();

    QTXFormTiLabelled *anInput = nullptr;
    QTXFormTiLabelled *vnInput = nullptr;
    QTXFormTiLabelled *fcInput = nullptr;
    QTXFormTiLabelled *snInput = nullptr;
    QTXFormTiLabelled *ccInput = nullptr;
    QTXFormTiLabelled *cnInput = nullptr;
    QTXFormTiLabelled *cityInput = nullptr;
    QTXLabelledMobileDropDown *countryDD = nullptr;
    QTXLabelledMobileDropDown *stateDD = nullptr;
    QTXLabelledMobileDropDown *auditTypeDD = nullptr;
    QTXLabelledMobileDropDown *periodDD = nullptr;
    QTXLabelledMobileDropDown *roundDD = nullptr;
    QTXLabelledMobileDropDown *auditStatusDD = nullptr;
    QTXLabelledMobileDropDown *selectedDateTypeDD = nullptr;
    SearchDateRange *selectedDateRange = nullptr;

    [[nodiscard]] const QVariantList &auditCountries() const { return m_countries; }

protected:
    void onDropDownItemSelected(QObject *dropDown, int index) override;

private:
    QVariantList m_countries;
};

} // namespace qtx
