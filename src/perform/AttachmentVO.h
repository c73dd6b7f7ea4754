#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qtx {

// An attachment as the evidence panes show it.
struct AttachmentVO {
    QString attachmentName;
    QString attachmentDesc;
    QString attachmentSize;
    QString attachmentID;
    QString attachmentType;
    std::optional<QByteArray> attachmentData;
    std::optional<QByteArray> attachmentBytes;
    std::optional<QString> attachmentTypeLbl;
};

} // namespace qtx
