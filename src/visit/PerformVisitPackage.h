#pragma once

#include <QMetaType>
#include <QString>

namespace qtx {

// What the calendar's visit editor opens the perform-visit screen with; the
// screen takes a plain visit number just as well.
struct PerformVisitPackage {
    QString visitNumber;
    // Set to "audits" by the calendar; the screen always opens on its first tab.
    QString goToState;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::PerformVisitPackage)
