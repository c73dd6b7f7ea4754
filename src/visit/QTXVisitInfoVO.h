#pragma once

#include <QString>

namespace qtx {

// The facility and visit header of the perform-visit screen's Info tab, all
// unset until the tab's body fills it from the visit's facility row. The
// misspelt address field keeps the name the rest of the design uses.
struct QTXVisitInfoVO {
    QString facilityCode;
    QString facilityName;
    QString facilityAddrees;
    QString facilityCity;
    QString facilityState;
    QString facilityZip;
    QString hours;
    QString directions;
    QString auditContact;
    QString scheduleStart;
    QString scheduleEnd;
    QString storeNo;
};

} // namespace qtx
