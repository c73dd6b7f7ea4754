#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qtx {

// Typed access to the login-flow carrier, the data object that the
// enrolment and login screens hand on from one to the next. The carrier
// itself stays a plain map, so it travels as navigation data unchanged; each
// screen that changes it stores it back as its own data, so a screen rebuilt
// from the stack sees the change too.
class LoginCarrier
{
public:
    static constexpr QLatin1StringView MODE{"mode"};
    static constexpr QLatin1StringView URL{"url"};
    static constexpr QLatin1StringView CODE{"code"};
    static constexpr QLatin1StringView LANGUAGE{"language"};
    static constexpr QLatin1StringView USERNAME{"username"};

    LoginCarrier() = default;
    explicit LoginCarrier(QVariantMap map)
        : m_map(std::move(map))
    { }
    // A missing or foreign data object gives an empty carrier.
    [[nodiscard]] static LoginCarrier fromData(const QVariant &data);

    [[nodiscard]] QString mode() const { return text(MODE); }
    [[nodiscard]] QString url() const { return text(URL); }
    [[nodiscard]] QString code() const { return text(CODE); }
    [[nodiscard]] QString language() const { return text(LANGUAGE); }
    [[nodiscard]] QString username() const { return text(USERNAME); }

    void setMode(const QString &mode) { m_map.insert(MODE, mode); }
    void setUrl(const QString &url) { m_map.insert(URL, url); }
    void setCode(const QString &code) { m_map.insert(CODE, code); }
    void setLanguage(const QString &language) { m_map.insert(LANGUAGE, language); }
    void setUsername(const QString &username) { m_map.insert(USERNAME, username); }

    [[nodiscard]] const QVariantMap &map() const { return m_map; }
    [[nodiscard]] QVariant toData() const { return m_map; }

private:
    [[nodiscard]] QString text(QLatin1StringView key) const { return m_map.value(key).toString(); }

    QVariantMap m_map;
};

} // namespace qtx
