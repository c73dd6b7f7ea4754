#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

namespace qtx {

// An attachment row as the evidence panes show it. `attachmentData` is the
// file's bytes read as UTF-8 text, kept for hosts that compare it; the image
// itself is in `attachmentBytes`.
struct AttachmentVO {
    QString attachmentName;
    QString attachmentData;
    QString attachmentDesc;
    QString attachmentType;
    std::optional<QString> attachmentTypeLbl;
    QString attachmentSize;
    QString attachmentID;
    std::optional<QByteArray> attachmentBytes;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::AttachmentVO)
