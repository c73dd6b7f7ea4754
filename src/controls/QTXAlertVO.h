#pragma once

#include "controls/AlertDetailVO.h"

#include <QList>
#include <QString>

namespace qtx {

// One listed query row: the screen a tap opens (by its registered name, empty
// for a row without a target) with the data handed to it, the flag icon kind
// and the caption/value pairs in caption order.
struct QTXAlertVO {
    QString alertView;
    QString alertViewData;
    QString iconType;
    QList<AlertDetailVO> alertData;

    friend bool operator==(const QTXAlertVO &, const QTXAlertVO &) = default;
};

} // namespace qtx
