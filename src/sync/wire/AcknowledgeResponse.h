#pragma once

#include <QString>
#include <QVariant>

namespace qtx {

class AmfObject;

// The answer to "acknowledge"; a non-empty activationUrl is the sync-server
// address to use from now on.
class AcknowledgeResponse
{
public:
    QString message;
    QString activationUrl;

    [[nodiscard]] AmfObject toAmf() const;
    [[nodiscard]] QVariant toVariant() const;
    [[nodiscard]] static AcknowledgeResponse fromAmf(const QVariant &value);
};

} // namespace qtx
