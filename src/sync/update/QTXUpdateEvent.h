#pragma once

#include <QMetaType>
#include <QString>

namespace qtx {

// What the desktop self-update tells its caller.
class QTXUpdateEvent
{
public:
    static constexpr QLatin1StringView UPDATE_FOUND{"ZorvikUpdateFound"};
    static constexpr QLatin1StringView UPDATE_NOT_FOUND{"ZorvikUpdateNotFound"};
    static constexpr QLatin1StringView UPDATE_INSTALL_ERROR{"ZorvikUpdateInstallError"};

    QTXUpdateEvent() = default;
    explicit QTXUpdateEvent(QLatin1StringView type)
        : m_type(type)
    { }

    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] bool isType(QLatin1StringView type) const { return m_type == type; }

    // "updates", the separator and the installer's name, relative to the
    // storage directory.
    QString installLocation;
    bool installAvailable = true;

private:
    QString m_type;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::QTXUpdateEvent)
