#pragma once

#include <QString>
#include <QVariant>

namespace qtx {

// Service addresses, credentials and overrides from "settings.ini" in the
// storage directory. Nothing secret is compiled in: a missing key falls back
// to the caller's default, and callers never log what they read for secrets.
class AppSettings
{
public:
    static constexpr QLatin1StringView FILE_NAME{"settings.ini"};

    [[nodiscard]] static QString filePath();
    [[nodiscard]] static QVariant value(const QString &key, const QVariant &defaultValue = {});
    [[nodiscard]] static QString text(const QString &key, const QString &defaultValue = {});
    [[nodiscard]] static int integer(const QString &key, int defaultValue);
    static void setValue(const QString &key, const QVariant &value);
};

} // namespace qtx
