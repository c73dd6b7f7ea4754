/*
 * Shows a caption that is either an ordinary label or the same text drawn at an angle.
 * setLblRotation() stores the angle, announces the change and requests a later commit;
 * paintEvent() then chooses between the label and its own drawing, taking font, colour and text
 * from the label.
 */
#include "controls/widgets/VerticalStyleableTextField.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
double styleScale()
{
    const double s = StyleRegistry::instance().number(u"VerticalStyleableTextField"_s, u"scaleFactor"_s, 1);
    // A scale of 0 would leave the caption without size, so it counts as 1.
    return s != 0 ? s : 1;
}
} // namespace

VerticalStyleableTextField::VerticalStyleableTextField(QWidget *parent)
    : QTXCaptionBox(0x000000, styleScale(), parent)
{
    // Neither selectable nor editable; the merged declaration of its selector styles it.
    setTfStyleName(u".text16HelveticaNormalWhiteNonCFF"_s);
    validateNow();
}

void VerticalStyleableTextField::setLblRotation(int degrees)
{
    if (degrees == m_lblRotation)
        return;
    m_lblRotation = degrees;
    m_applied = degrees;
    EventTarget::announceChange(this, u"rotation"_s);
    commitLater();
}

void VerticalStyleableTextField::paintEvent(QPaintEvent *event)
{
    QTXCaptionBox::paintEvent(event);
    // Full turns count as upright, so 360 shows the label just as 0 does.
    const bool turned = m_applied % 360 != 0;
    textPart()->setVisible(!turned);
    if (!turned)
        return;
    // A label cannot turn its text: the box draws it turned in the label's place.
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(textPart()->font());
    p.setPen(textPart()->palette().color(QPalette::WindowText));
    const QRectF place = textPart()->geometry();
    p.translate(place.center());
    p.rotate(m_applied);
    // The text's unturned size is used, centred on the moved origin: 60 by 14 gives a rectangle
    // from (-30, -7), which turns about its own middle.
    const QSize flat = textPart()->sizeHint();
    p.drawText(QRectF(-flat.width() / 2.0, -flat.height() / 2.0, flat.width(), flat.height()),
        Qt::AlignCenter, textPart()->text());
}

} // namespace qtx

#include "moc_VerticalStyleableTextField.cpp"
