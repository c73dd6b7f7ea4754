/*
 * Reads and writes the settings file through a fresh QSettings at each call, so no settings object
 * is kept between calls. text() and integer() convert what value() finds.
 */
#include "platform/core/AppSettings.h"

#include "platform/core/StoragePaths.h"

#include <QSettings>

namespace qtx {

QString AppSettings::filePath()
{
    return StoragePaths::filePath(QString(FILE_NAME));
}

QVariant AppSettings::value(const QString &key, const QVariant &defaultValue)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString AppSettings::text(const QString &key, const QString &defaultValue)
{
    return value(key, defaultValue).toString();
}

int AppSettings::integer(const QString &key, int defaultValue)
{
    bool ok = false;
    const int v = value(key, defaultValue).toInt(&ok);
    // Text such as "abc", or a number beyond the int range, gives the caller's default and not 0.
    return ok ? v : defaultValue;
}

void AppSettings::setValue(const QString &key, const QVariant &value)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

} // namespace qtx
