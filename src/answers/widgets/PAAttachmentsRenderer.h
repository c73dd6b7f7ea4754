#pragma once

#include "controls/widgets/QTXListItemRenderer.h"
#include "perform/AttachmentVO.h"

#include <QPixmap>

class QLabel;

namespace qtx {

class QTXCloseIcon;

// A row of the attachment list: the thumbnail (a tap opens the image), the
// name, the type and the comment, and the red delete icon at the right with
// a tap area twice its size. The thumbnail is decoded at the size it is
// shown, never whole.
class PAAttachmentsRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DELETE_ATTACHMENT{"deleteAttachment"};
    static constexpr QLatin1StringView DISPLAY_IMAGE{"displayImage"};

    explicit PAAttachmentsRenderer(QWidget *parent = nullptr);

    [[nodiscard]] AttachmentVO attachment() const { return data().value<AttachmentVO>(); }
    // Where the last tap on the thumbnail was, in the row's coordinates.
    [[nodiscard]] QPoint lastTapPosition() const { return m_lastTap; }

    [[nodiscard]] QLabel *nameLabel() const { return m_name; }
    [[nodiscard]] QLabel *typeLabel() const { return m_type; }
    [[nodiscard]] QLabel *commentLabel() const { return m_comment; }
    [[nodiscard]] QWidget *thumbnail() const { return m_thumb; }
    [[nodiscard]] QTXCloseIcon *deleteIcon() const { return m_delete; }
    [[nodiscard]] QWidget *deleteTapArea() const { return m_deleteArea; }
    [[nodiscard]] QPixmap thumbnailPixmap() const { return m_thumbPixmap; }
    [[nodiscard]] int decodes() const { return m_decodes; }
    // Decodes the thumbnail for a square of `side`, unless it already is.
    void decodeThumbnail(int side);

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Heights {
        int name;
        int type;
        int comment;
    };
    [[nodiscard]] Heights heightsFor(int width) const;
    [[nodiscard]] int textLeft() const;
    [[nodiscard]] int textWidth(int width) const;
    void placeParts();
    void send(QLatin1StringView type);

    QWidget *m_thumb = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_comment = nullptr;
    QTXCloseIcon *m_delete = nullptr;
    QWidget *m_deleteArea = nullptr;
    QPixmap m_thumbPixmap;
    int m_thumbSide = -1;
    int m_decodes = 0;
    QPoint m_lastTap;
    double m_scale = 1;
};

} // namespace qtx
