/*
 * Draws a button from a filled box, a border and a centred label. The constructor adds the three
 * parts, layoutContents finds them again by name to place them, and measure works out the wanted
 * size from the host's text and font alone.
 */
#include "legacy/widgets/moreResultsButton.h"

#include <QAbstractButton>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// QColor ignores the alpha byte of a QRgb, so these values without one still give opaque colours.
constexpr QRgb FILL = 0xF2F2F2;
constexpr QRgb BORDER = 0xA6A6A6;
constexpr QRgb LABEL = 0x333333;
constexpr int PADDING = 8;
} // namespace

moreResultsButton::moreResultsButton(QWidget *host, const QString &styleName)
    : PushButtonSkin(host, u"moreResultsButton"_s, styleName, 2, {u"fill"_s, u"border"_s})
{
    addPart({.name = u"fill"_s, .radii = SkinCorners::all(2), .fill = QColor(FILL)});
    addPart({.name = u"border"_s, .radii = SkinCorners::all(2), .stroke = QColor(BORDER)});
    addPart({.name = u"labelDisplay"_s,
        .shape = SkinPart::Shape::Text,
        .fill = QColor(LABEL),
        .alignment = Qt::AlignCenter});
    enableChromeTint({u"labelDisplay"_s});
}

void moreResultsButton::layoutContents(double width, double height)
{
    followCornerRadius();
    partRef(u"fill"_s).bounds = QRectF(0, 0, width, height);
    partRef(u"border"_s).bounds = QRectF(0, 0, width, height);
    // At a width of 100 the label runs from 8 to 92.
    layoutLabel(u"labelDisplay"_s, QRectF(PADDING, 0, width - 2 * PADDING, height));
}

QSize moreResultsButton::measure() const
{
    const QAbstractButton *host = button();
    const QFontMetrics metrics(host ? host->font() : font());
    // A text 50 wide in a font 16 high asks for 66 by 24; an empty text asks for a width of 16,
    // which the minimum raises to 21.
    const QSize wanted(
        metrics.horizontalAdvance(host ? host->text() : QString()) + 2 * PADDING, metrics.height() + PADDING);
    return wanted.expandedTo(minimumSkinSize());
}

} // namespace qtx

#include "moc_moreResultsButton.cpp"
