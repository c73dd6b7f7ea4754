#include "controls/TimeText.h"

namespace qtx {

using namespace Qt::StringLiterals;

QString TimeText::twelveHour(int hours, int minutes)
{
    int shown = hours > 12 ? hours - 12 : hours;
    if (shown == 0)
        shown = 12;
    return QString::number(shown) + u':' + QString::number(minutes).rightJustified(2, u'0')
        + (hours > 11 ? u" PM"_s : u" AM"_s);
}

QString TimeText::paddedTwelveHour(QTime time, const QLocale &locale)
{
    return locale.toString(time, u"hh:mm AP"_s);
}

} // namespace qtx
