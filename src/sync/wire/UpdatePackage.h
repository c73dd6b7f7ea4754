#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace qtx {

class AmfObject;

// The answer to "checkUpdate" when there is an update: the installer itself.
class UpdatePackage
{
public:
    QString name;
    QByteArray data;
    QString version;

    [[nodiscard]] AmfObject toAmf() const;
    [[nodiscard]] QVariant toVariant() const;
    // Nothing when the server answered nothing (no update).
    [[nodiscard]] static std::optional<UpdatePackage> fromAmf(const QVariant &value);
};

} // namespace qtx
