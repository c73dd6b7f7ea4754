#pragma once

#include <QString>

namespace qtx {

// One alert listed on the home screen.
struct QTXHomeAlertVO {
    // The name with its placeholders replaced.
    QString lblTxt;
    QString countTxt;
    QString alertId;
    qint64 numAlerts = 0;

    friend bool operator==(const QTXHomeAlertVO &, const QTXHomeAlertVO &) = default;
};

} // namespace qtx
