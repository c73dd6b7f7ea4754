#pragma once

#include <QString>

namespace qtx {

class Logger;
class QTXMobileView;

// A step whose screen or panel this build does not have yet: one info alert
// over the screen, titled with the tapped control's label, and a log line
// naming what is missing.
void showStepNotAvailable(
    QTXMobileView *host, const QString &title, const QString &missing, const Logger &log);

} // namespace qtx
