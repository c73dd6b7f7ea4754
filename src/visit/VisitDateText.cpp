/*
 * Writes a moment as fixed English text with the UTC offset in force at that moment, which
 * daylight saving can change.
 */
#include "visit/VisitDateText.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace qtx {

QString VisitDateText::fullText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QDateTime local = dateTime.toLocalTime();
    const QLocale c = QLocale::c();
    const int offset = local.offsetFromUtc() / 60;
    // The sign is removed before the split into hours and minutes: -210 becomes 210, then 3 and
    // 30, giving GMT-0330.
    const int magnitude = offset < 0 ? -offset : offset;
    const QString zone = u"GMT%1%2%3"_s.arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(magnitude / 60, 2, 10, QChar(u'0'))
                             .arg(magnitude % 60, 2, 10, QChar(u'0'));
    return u"%1 %2 %3 %4 %5 %6"_s.arg(c.toString(local.date(), u"ddd"_s), c.toString(local.date(), u"MMM"_s),
        QString::number(local.date().day()), local.time().toString(u"HH:mm:ss"_s), zone,
        QString::number(local.date().year()));
}

} // namespace qtx
