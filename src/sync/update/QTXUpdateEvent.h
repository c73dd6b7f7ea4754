#pragma once

#include <QMetaType>
#include <QString>

namespace qtx {

// What the desktop self-update tells its caller.
class QTXUpdateEvent
{
public:
    static constexpr auto UPDATE_FOUND = "ZorvikUpdateFound";
    static constexpr auto UPDATE_NOT_FOUND = "ZorvikUpdateNotFound";
    static constexpr auto UPDATE_INSTALL_ERROR = "ZorvikUpdateInstallError";

    QTXUpdateEvent() = default;
    explicit QTXUpdateEvent(const char *type)
        : m_type(QString::fromLatin1(type))
    { }

    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] bool isType(const char *type) const { return m_type == QLatin1String(type); }

    // "updates", the separator and the installer's name, relative to the
    // storage directory.
    QString installLocation;
    bool installAvailable = true;

private:
    QString m_type;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::QTXUpdateEvent)
