#pragma once

#include "search/widgets/HomeSearchForm.h"

namespace qtx {

class QTXSearchDateSpinner;

// The criteria of the Visits tab: visit and facility numbers (matched whole),
// the facility's name and city (matched as parts), country and its states,
// audit type, and the scheduled window from a start day to an end day. The
// type and country lists are read again at every commit of the form, in the
// order the database gives them; a chosen entry stays chosen.
class QTXVisitSearchComp : public HomeSearchForm
{
    Q_OBJECT

public:
    explicit QTXVisitSearchComp(Database &db, QWidget *parent = nullptr);

    QTXFormTiLabelled *vnInput = nullptr;
    QTXFormTiLabelled *ccInput = nullptr;
    QTXFormTiLabelled *fnInput = nullptr;
    QTXFormTiLabelled *snInput = nullptr;
    QTXFormTiLabelled *csInput = nullptr;
    QTXLabelledMobileDropDown *countryDD = nullptr;
    QTXLabelledMobileDropDown *stateDD = nullptr;
    QTXLabelledMobileDropDown *typeDD = nullptr;
    QTXSearchDateSpinner *fromSpinner = nullptr;
    QTXSearchDateSpinner *toSpinner = nullptr;

    [[nodiscard]] const QVariantList &countryDP() const { return m_countryDP; }
    void setCountryDP(const QVariantList &rows);
    [[nodiscard]] const QVariantList &typeDP() const { return m_typeDP; }
    void setTypeDP(const QVariantList &rows);
    // Reads the type and country lists again, as every commit of the form does.
    void commitProperties();

protected:
    void onDropDownItemSelected(QObject *dropDown, int index) override;
    bool event(QEvent *event) override;

private:
    QVariantList m_countryDP;
    QVariantList m_typeDP;
};

} // namespace qtx
