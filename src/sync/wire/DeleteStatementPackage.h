#pragma once

#include <QStringList>
#include <QVariant>

namespace qtx {

class AmfObject;

// The deletions recorded on the device since the last sync, as the full
// statement texts the server is to repeat; empty when there are none.
class DeleteStatementPackage
{
public:
    QStringList statements;

    [[nodiscard]] AmfObject toAmf() const;
    [[nodiscard]] QVariant toVariant() const;
    [[nodiscard]] static DeleteStatementPackage fromAmf(const QVariant &value);
};

} // namespace qtx
