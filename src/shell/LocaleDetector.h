#pragma once

#include <QString>
#include <QStringList>

namespace qtx {

// Matches the device language against the locales the application ships.
class LocaleDetector
{
public:
    // The device language as the runtime reports it; a withdrawn code ("iw")
    // is read as today's ("he").
    explicit LocaleDetector(QString deviceLanguage = systemLanguage());

    // The exact entry (as the device spells it), else the first entry with
    // the same language (a Czech device's "cs" is "cz_CZ"), else "en_US".
    [[nodiscard]] QString getPreferredLocale(const QStringList &locales) const;
    [[nodiscard]] const QString &deviceLanguage() const { return m_language; }

    [[nodiscard]] static QString systemLanguage();

private:
    QString m_language;
};

} // namespace qtx
