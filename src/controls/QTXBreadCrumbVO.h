#pragma once

#include <QList>
#include <QString>

namespace qtx {

// One crumb of a breadcrumb row.
struct QTXBreadCrumbVO {
    QString lblTxt;

    friend bool operator==(const QTXBreadCrumbVO &, const QTXBreadCrumbVO &) = default;
};

} // namespace qtx
