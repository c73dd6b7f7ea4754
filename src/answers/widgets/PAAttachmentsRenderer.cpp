/*
 * Lays out one attachment as a list row and turns taps on its parts into events. New item data
 * fills the labels and drops the cached picture; placeParts() then positions the children with the
 * heights from heightsFor(), which heightForWidth() uses as well, so measuring and placing must be
 * changed together. The picture comes later: painting the thumbnail calls back into
 * decodeThumbnail(), which keeps the result for the last side asked for. Mouse releases on the
 * thumbnail and the delete parts are caught in eventFilter() and leave as events dispatched from
 * the row itself.
 */
#include "answers/widgets/PAAttachmentsRenderer.h"

#include "answers/widgets/FittedImage.h"
#include "answers/widgets/QTXCloseIcon.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Paints the row's decoded thumbnail centred in its square.
class Thumbnail : public QWidget
{
public:
    explicit Thumbnail(PAAttachmentsRenderer *row)
        : QWidget(row)
        , m_row(row)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Decoded when first painted: rows scrolled out of sight never decode at all.
        m_row->decodeThumbnail(qMin(width(), height()));
        const QPixmap pixmap = m_row->thumbnailPixmap();
        if (pixmap.isNull())
            return;
        QPainter p(this);
        // The pixmap carries its device pixel ratio, so centring has to use logical units: 160
        // pixels at ratio 2 count as 80 here.
        const QSize shown = pixmap.deviceIndependentSize().toSize();
        p.drawPixmap(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), pixmap);
    }

private:
    PAAttachmentsRenderer *m_row;
};

QLabel *textPart(QWidget *parent, const QString &name, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    StyleRegistry::instance().applyTextStyle(label, style);
    return label;
}

} // namespace

PAAttachmentsRenderer::PAAttachmentsRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    m_scale = StyleRegistry::instance().scaleFactor();
    setAutoFillBackground(true);
    m_thumb = new Thumbnail(this);
    m_thumb->setObjectName(u"thumbnail"_s);
    m_thumb->installEventFilter(this);
    m_name = textPart(this, u"attachmentName"_s, u"listLabel"_s);
    m_type = textPart(this, u"attachmentType"_s, u"msgLabel"_s);
    m_comment = textPart(this, u"attachmentDesc"_s, u"msgLabel"_s);
    // Set after textPart() has applied the style, so that this pixel size replaces the one from
    // the style.
    QFont commentFont = m_comment->font();
    commentFont.setPixelSize(qRound(14 * m_scale));
    m_comment->setFont(commentFont);
    m_delete = new QTXCloseIcon(this);
    m_delete->setObjectName(u"deleteIcon"_s);
    m_delete->setScColor(0xFF0000);
    m_delete->installEventFilter(this);
    m_deleteArea = new QWidget(this);
    m_deleteArea->setObjectName(u"deleteTapArea"_s);
    m_deleteArea->installEventFilter(this);
}

int PAAttachmentsRenderer::textLeft() const
{
    // The thumbnail's column: its square is at most this wide, so the texts never run under it.
    return qRound(8 * m_scale) + qRound(80 * m_scale) + qRound(10 * m_scale);
}

// What is left after the thumbnail column, the right margin and the 44-wide delete icon: at scale
// 1 a row of 320 gives 320 - 98 - 10 - 44 = 168. The floor of 1 keeps the width positive for
// heightForWidth() while the row is still very narrow.
int PAAttachmentsRenderer::textWidth(int width) const
{
    return qMax(1, width - textLeft() - qRound(10 * m_scale) - qRound(44 * m_scale));
}

// An empty type or comment counts as height 0. placeParts() relies on that zero to leave out the
// gap after the type.
PAAttachmentsRenderer::Heights PAAttachmentsRenderer::heightsFor(int width) const
{
    const int w = textWidth(width);
    return {m_name->heightForWidth(w), m_type->text().isEmpty() ? 0 : m_type->heightForWidth(w),
        m_comment->text().isEmpty() ? 0 : m_comment->heightForWidth(w)};
}

int PAAttachmentsRenderer::heightForWidth(int width) const
{
    const Heights h = heightsFor(width);
    // These paddings are larger than the gaps placeParts() uses, so the texts fit in the reported
    // height. At scale 1 a name of 20 with no type and no comment needs 40 + 20 + 16 + 16 = 92,
    // and the minimum of 96 applies.
    const int text = qRound(4 * 10 * m_scale) + h.name + qRound(2 * 8 * m_scale) + h.type
        + qRound(2 * 8 * m_scale) + h.comment;
    // Room for the delete icon's tap area and a thumbnail worth seeing.
    return qMax(text, qRound(96 * m_scale));
}

QSize PAAttachmentsRenderer::sizeHint() const
{
    return {qRound(320 * m_scale), heightForWidth(qRound(320 * m_scale))};
}

void PAAttachmentsRenderer::dataChanged()
{
    const AttachmentVO vo = attachment();
    m_name->setText(vo.attachmentName);
    const QString label = vo.attachmentTypeLbl.value_or(QString());
    m_type->setText(label.isEmpty() ? QString() : u"Type: "_s + label);
    m_type->setVisible(!label.isEmpty());
    m_comment->setText(vo.attachmentDesc);
    // No painted side is ever negative, so -1 makes the next paint decode again even when the
    // thumbnail keeps its size.
    m_thumbSide = -1;
    m_thumbPixmap = QPixmap();
    // New texts need not change the row's size, and then no resize event would place the parts.
    // updateGeometry() then tells the surrounding layout that the wanted height may differ.
    placeParts();
    updateGeometry();
}

void PAAttachmentsRenderer::itemIndexChanged()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, itemIndex() % 2 ? QColor(0xF1F1F1) : QColor(0xFFFFFF));
    setPalette(p);
}

void PAAttachmentsRenderer::decodeThumbnail(int side)
{
    if (side == m_thumbSide)
        return;
    // Stored before the checks below, so missing or undecodable bytes are tried once per side and
    // not at every repaint.
    m_thumbSide = side;
    m_thumbPixmap = QPixmap();
    const std::optional<QByteArray> bytes = attachment().attachmentBytes;
    if (!bytes || bytes->isEmpty() || side <= 0)
        return;
    // Decoding is done for device pixels: a side of 80 at ratio 2 asks for a 160 by 160 box.
    // Setting the ratio on the image afterwards brings it back to 80 logical units when drawn.
    const qreal ratio = devicePixelRatioF();
    ++m_decodes;
    QImage image = FittedImage::decode(*bytes, (QSizeF(side, side) * ratio).toSize());
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    m_thumbPixmap = QPixmap::fromImage(std::move(image));
}

void PAAttachmentsRenderer::placeParts()
{
    const Heights h = heightsFor(width());
    const int left = textLeft();
    const int w = textWidth(width());
    int y = qRound(2 * 10 * m_scale);
    Placement::setGeometry(m_name, left, y, w, h.name);
    y += h.name + qRound(8 * m_scale);
    Placement::setGeometry(m_type, left, y, w, h.type);
    if (h.type > 0)
        y += h.type + qRound(8 * m_scale);
    Placement::setGeometry(m_comment, left, y, w, h.comment);
    // The square shrinks with a low row: at scale 1 a height of 96 gives min(96 - 16, 80) = 80, a
    // height of 60 gives 44.
    const int side = qMin(height() - qRound(2 * 8 * m_scale), qRound(80 * m_scale));
    Placement::setGeometry(m_thumb, qRound(8 * m_scale), (height() - side) / 2, side, side);
    // Needed after a data change, when the geometry may stay the same and so cause no repaint by
    // itself.
    m_thumb->update();
    const int icon = qRound(44 * m_scale);
    const QRect iconRect(width() - qRound(10 * m_scale) - icon, (height() - icon) / 2, icon, icon);
    Placement::setGeometry(m_delete, iconRect);
    // A square of twice the icon's side with the same centre: at scale 1 it is 88 wide and reaches
    // about 22 past the icon on each side, so it also covers the right end of the texts. It is
    // raised to receive the taps ahead of the icon and the labels.
    Placement::setGeometry(
        m_deleteArea, QRect(0, 0, 2 * icon, 2 * icon).translated(iconRect.center() - QPoint(icon, icon)));
    m_deleteArea->raise();
}

void PAAttachmentsRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    placeParts();
}

void PAAttachmentsRenderer::send(QLatin1StringView type)
{
    Event event(QString(type), true);
    EventTarget::dispatchEvent(this, event);
}

bool PAAttachmentsRenderer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QTXListItemRenderer::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);
    // Qt sends the release to the widget that was pressed, even if the pointer has left it. The
    // rectangle test therefore drops a tap that was dragged off the part.
    if (mouse->button() != Qt::LeftButton || !widget->rect().contains(mouse->position().toPoint()))
        return false;
    if (watched == m_thumb) {
        // Stored before the event goes out, so a listener can already read lastTapPosition().
        m_lastTap = m_thumb->mapTo(this, mouse->position().toPoint());
        send(DISPLAY_IMAGE);
        return true;
    }
    if (watched == m_delete || watched == m_deleteArea) {
        send(DELETE_ATTACHMENT);
        return true;
    }
    return false;
}

} // namespace qtx

#include "moc_PAAttachmentsRenderer.cpp"
