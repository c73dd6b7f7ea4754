#pragma once

#include <QByteArray>
#include <QString>

namespace qtx {

// An image of the facility's signature that is shown but not yet stored,
// as the submission window asks the signature pane for it.
class PendingSignature
{
public:
    virtual ~PendingSignature() = default;
    // Empty while nothing new waits to be stored.
    [[nodiscard]] virtual QByteArray signatureData() const = 0;
    // What the stored rows' file names end in: ".jpg", or the browsed file's own.
    [[nodiscard]] virtual QString signatureExtension() const = 0;
};

} // namespace qtx
