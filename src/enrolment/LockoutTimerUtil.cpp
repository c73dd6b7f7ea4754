#include "enrolment/LockoutTimerUtil.h"

#include "platform/i18n/ResourceManager.h"

using namespace Qt::StringLiterals;

namespace qtx {

QString LockoutTimerUtil::convertRemainingTime(int total, int elapsed)
{
    return convertRemainingTime(total, elapsed, QString(COUNTDOWN_KEY));
}

QString LockoutTimerUtil::convertRemainingTime(int total, int elapsed, const QString &key)
{
    // A countdown never goes below zero, also when a tick comes late.
    const int remaining = qMax(0, total - elapsed);
    QString text = ResourceManager::instance().getString(key);
    text = ResourceManager::replaceFirst(text, u"_min_"_s, QString::number(remaining / 60));
    return ResourceManager::replaceFirst(text, u"_sec_"_s, QString::number(remaining % 60));
}

} // namespace qtx
