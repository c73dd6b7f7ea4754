/*
 * Draws a push button as two rounded shapes of one colour under a centred label, and measures it
 * from the host's font and text. The constructor adds the parts, applyState() recolours them and
 * layoutContents() places them. The padding scale is read once, at construction, and shared by
 * layout and measuring.
 */
#include "legacy/widgets/MobileViewButton.h"

#include "platform/ui/StyleRegistry.h"

#include <QAbstractButton>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The label's room inside the shapes, in design units.
constexpr double PADDING_X = 10;
constexpr double PADDING_Y = 6;
} // namespace

MobileViewButton::MobileViewButton(QWidget *host, const QString &styleName)
    : PushButtonSkin(host, u"MobileViewButton"_s, styleName, 2, {u"fill"_s, u"border"_s})
{
    // A missing, zero or negative scale leaves the factor at 1.
    if (const std::optional<double> scale = styleNumber(u"scaleFactor"_s); scale && *scale > 0)
        _scaleFactor = *scale;
    for (const char *name : {"border", "fill"}) {
        // The radius of 2 must equal the one given to PushButtonSkin, since followCornerRadius()
        // touches the shapes only when the style differs from that.
        SkinPart shape{
            .name = QString::fromLatin1(name), .radii = SkinCorners::all(2), .fill = QColor(UP_COLOUR)};
        addPart(shape);
    }
    addPart({.name = u"labelDisplay"_s,
        .shape = SkinPart::Shape::Text,
        .fill = StyleRegistry::parseColor(style(u"color"_s), QColor(Qt::white)),
        .alignment = Qt::AlignCenter});
    enableChromeTint({u"labelDisplay"_s});
}

void MobileViewButton::applyState(const QString &state)
{
    PushButtonSkin::applyState(state);
    // Disabled keeps the resting colour under the half opacity.
    const QColor colour(state == DOWN ? DOWN_COLOUR : state == OVER ? OVER_COLOUR : UP_COLOUR);
    partRef(u"fill"_s).fill = colour;
    partRef(u"border"_s).fill = colour;
}

void MobileViewButton::layoutContents(double width, double height)
{
    followCornerRadius();
    partRef(u"border"_s).bounds = QRectF(0, 0, width, height);
    partRef(u"fill"_s).bounds = QRectF(1, 1, width - 2, height - 2);
    // At scale 2 a button 100 wide keeps 20 free on each side, leaving 60 for the label.
    const double px = PADDING_X * _scaleFactor;
    layoutLabel(u"labelDisplay"_s, QRectF(px, 0, width - 2 * px, height));
}

QSize MobileViewButton::measure() const
{
    const QAbstractButton *host = button();
    if (!host)
        return {};
    const QFontMetrics metrics(host->font());
    // At scale 1.5 the padding adds 30 to the text's width and 18 to its height.
    return {metrics.horizontalAdvance(host->text()) + qRound(2 * PADDING_X * _scaleFactor),
        metrics.height() + qRound(2 * PADDING_Y * _scaleFactor)};
}

} // namespace qtx

#include "moc_MobileViewButton.cpp"
