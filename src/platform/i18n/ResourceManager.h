#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace qtx {

// The user texts by bundle and key for the current locale chain, loaded from
// ":/locale/<locale>/<bundle>*.properties". A bundle may be split over several
// files ("LocalizedStrings.properties", "LocalizedStrings-sync.properties"),
// which are merged, so each subsystem ships its own keys.
//
// The locale chain is the application's, changed at once by the language
// choice on the activation and settings screens, so the manager is the one
// process-wide instance the design has.
class ResourceManager
{
public:
    static constexpr QLatin1StringView DEFAULT_BUNDLE{"LocalizedStrings"};
    static constexpr QLatin1StringView FALLBACK_LOCALE{"en_US"};

    static ResourceManager &instance();

    // The locales whose bundles the application ships, en_US first.
    [[nodiscard]] QStringList availableLocales() const;
    [[nodiscard]] QStringList localeChain() const { return m_chain; }
    void setLocaleChain(const QStringList &chain);
    // The chain's first locale as Qt knows it, for dates and numbers written in
    // the interface language.
    [[nodiscard]] QLocale interfaceLocale() const;
    [[nodiscard]] static QLocale qtLocale(const QString &locale);

    // The text of the first locale in the chain that has one; en_US is always
    // tried last. Nothing when no locale has the key.
    [[nodiscard]] std::optional<QString> findString(const QString &bundle, const QString &key) const;

    // For display: the key itself (logged once) when no locale has a text.
    [[nodiscard]] QString getString(const QString &bundle, const QString &key) const;
    [[nodiscard]] QString getString(const QString &key) const;

    // Replaces the first occurrence of each placeholder, as the texts expect.
    [[nodiscard]] static QString replaceFirst(QString text, const QString &placeholder, const QString &value);

    // Parses the text of a .properties file (UTF-8, "key=value" or "key: value",
    // # and ! comments, backslash continuations and \uXXXX escapes).
    [[nodiscard]] static QHash<QString, QString> parseProperties(const QByteArray &data);

private:
    ResourceManager();
    const QHash<QString, QString> &bundle(const QString &locale, const QString &name) const;

    QStringList m_chain;
    mutable QHash<QString, QHash<QString, QString>> m_bundles; // "locale/bundle" -> texts
    mutable QHash<QString, bool> m_reportedMissing;
};

} // namespace qtx
