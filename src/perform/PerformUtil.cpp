#include "perform/PerformUtil.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

bool isMissing(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

QList<AttachmentVO> PerformUtil::getAttachmentVOFromObject(const QList<QVariantMap> &rows)
{
    QList<AttachmentVO> attachments;
    attachments.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        AttachmentVO vo;
        vo.attachmentName = row.value(u"ATTACHMENT_NAME"_s).toString();
        vo.attachmentDesc = row.value(u"DESCRIPTION"_s).toString();
        vo.attachmentSize = row.value(u"NVAT_ATTRIBUTE1"_s).toString();
        vo.attachmentID = row.value(u"ID"_s).toString();
        vo.attachmentType = row.value(u"ATTACHMENT_TYPE"_s).toString();
        const QVariant bytes = row.value(u"ATTACHMENT"_s);
        if (!isMissing(bytes)) {
            vo.attachmentData = bytes.toByteArray();
            vo.attachmentBytes = vo.attachmentData;
        }
        const QVariant label = row.value(u"RV_MEANING"_s);
        if (!isMissing(label))
            vo.attachmentTypeLbl = label.toString();
        attachments.append(vo);
    }
    return attachments;
}

} // namespace qtx
