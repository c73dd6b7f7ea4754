/*
 * Converts the rows of an attachment query into value objects for display, passing text columns
 * through one normalising helper and treating the bytes and the type label separately, since for
 * these absent and empty must stay distinct.
 */
#include "perform/PerformUtil.h"

#include "platform/core/NumberText.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

bool isMissing(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// A column's value as the panes' text: absent, empty and zero all read as "".
QString textOf(const QVariant &value)
{
    if (isMissing(value))
        return {};
    // Zero is tested by stored type, so 0 and 0.0 both give "". Text is compared exactly: "0"
    // gives "", while "0.0" stays. Byte arrays skip the test, so a "0" stored as bytes stays "0".
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return number == 0 ? QString() : NumberText::toText(number);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong() == 0 ? QString() : value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default: {
        const QString text = value.toString();
        return text == "0"_L1 ? QString() : text;
    }
    }
}

} // namespace

QList<AttachmentVO> PerformUtil::getAttachmentVOFromObject(const QList<QVariantMap> &rows)
{
    QList<AttachmentVO> attachments;
    attachments.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        AttachmentVO vo;
        vo.attachmentName = textOf(row.value(u"ATTACHMENT_NAME"_s));
        vo.attachmentDesc = textOf(row.value(u"DESCRIPTION"_s));
        vo.attachmentType = textOf(row.value(u"ATTACHMENT_TYPE"_s));
        vo.attachmentSize = textOf(row.value(u"NVAT_ATTRIBUTE1"_s));
        vo.attachmentID = textOf(row.value(u"ID"_s));
        const QVariant bytes = row.value(u"ATTACHMENT"_s);
        // Empty but present bytes still set both fields.
        if (!isMissing(bytes)) {
            vo.attachmentBytes = bytes.toByteArray();
            // Decoding as UTF-8 suits text content only; attachmentBytes keeps the exact content.
            vo.attachmentData = QString::fromUtf8(*vo.attachmentBytes);
        }
        const QVariant label = row.value(u"RV_MEANING"_s);
        // Not passed through textOf, so a label of "0" is kept.
        if (!isMissing(label))
            vo.attachmentTypeLbl = label.toString();
        attachments.append(vo);
    }
    return attachments;
}

} // namespace qtx
