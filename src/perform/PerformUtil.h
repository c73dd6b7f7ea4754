#pragma once

#include "perform/AttachmentVO.h"

#include <QList>
#include <QVariantMap>

namespace qtx {

class PerformUtil
{
public:
    PerformUtil() = delete;

    // One attachment per row of an attachment query, in order; a missing,
    // empty or zero value gives "", missing bytes and a missing type label
    // stay absent. Reads nothing from the database.
    [[nodiscard]] static QList<AttachmentVO> getAttachmentVOFromObject(const QList<QVariantMap> &rows);
};

} // namespace qtx
