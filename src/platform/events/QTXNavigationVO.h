#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace qtx {

// A request for a screen: the name the navigator knows it by and the data
// object the new screen is given (may be empty).
struct QTXNavigationVO {
    QString _navView;
    QVariant _navData;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::QTXNavigationVO)
