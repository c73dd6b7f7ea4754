#pragma once

#include <QString>
#include <QVariant>

namespace qtx {

class AmfObject;

// The answer to "fileSync" and "adminSync": where the built database file is
// and how to acknowledge it.
class SyncResponse
{
public:
    QString fileUrl;
    QString fileName;
    QString logSequence;
    bool requestErrors = false;

    [[nodiscard]] AmfObject toAmf() const;
    [[nodiscard]] QVariant toVariant() const;
    [[nodiscard]] static SyncResponse fromAmf(const QVariant &value);
};

} // namespace qtx
