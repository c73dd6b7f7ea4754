#pragma once

#include "perform/AttachmentVO.h"

#include <QList>
#include <QVariantMap>

namespace qtx {

class PerformUtil
{
public:
    PerformUtil() = delete;

    // One attachment per row of an attachment query; a missing text becomes
    // empty text, missing bytes and a missing type label stay absent.
    [[nodiscard]] static QList<AttachmentVO> getAttachmentVOFromObject(const QList<QVariantMap> &rows);
};

} // namespace qtx
