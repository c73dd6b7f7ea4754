/*
 * Accepts navigation data only when it holds exactly a QVariantMap, without converting other
 * types.
 */
#include "shell/LoginCarrier.h"

namespace qtx {

LoginCarrier LoginCarrier::fromData(const QVariant &data)
{
    if (data.metaType() != QMetaType::fromType<QVariantMap>())
        return LoginCarrier();
    return LoginCarrier(data.toMap());
}

} // namespace qtx
