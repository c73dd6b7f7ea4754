/*
 * Draws a close button from a shadow, a face, a light band and a cross. applyState() changes only
 * opacities and colours, while layoutContents() derives the geometry of the four parts from the
 * given size, so neither depends on the other having run.
 */
#include "legacy/widgets/QTXCloseButtonSkin.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr QRgb FACE = 0xE0E0E0;
constexpr QRgb OUTLINE = 0x404040;
constexpr QRgb CROSS = 0x404040;
// What the resting state shows; over and down raise them.
constexpr double SHADOW_REST = 0.5;
constexpr double OUTLINE_REST = 0.45;
constexpr double BAND_REST = 0.5;
} // namespace

// No radius and no shape names are handed on, so the style "cornerRadius" has no effect here.
QTXCloseButtonSkin::QTXCloseButtonSkin(QWidget *host, const QString &styleName)
    : PushButtonSkin(host, u"QTXCloseButtonSkin"_s, styleName, std::nullopt, {})
{
    addPart({.name = u"dropShadow"_s,
        .shape = SkinPart::Shape::Shadow,
        .fill = QColor(Qt::black),
        .distance = 1});
    addPart({.name = u"face"_s, .fill = QColor(FACE), .stroke = QColor(OUTLINE)});
    addPart({.name = u"cbshad"_s, .fill = QColor(Qt::white)});
    // The path stays open, so the two strokes of the cross are not joined into an outline.
    addPart({.name = u"xSymbol"_s,
        .shape = SkinPart::Shape::Path,
        .stroke = QColor(CROSS),
        .strokeWeight = 2,
        .closedPath = false});
    enableChromeTint({u"iconDisplay"_s, u"labelDisplay"_s});
}

void QTXCloseButtonSkin::applyState(const QString &state)
{
    // The base sets the whole skin's opacity; the part values below come on top of it, and the
    // disabled state otherwise looks like the resting one.
    PushButtonSkin::applyState(state);
    const bool raised = state == OVER || state == DOWN;
    partRef(u"dropShadow"_s).opacity = raised ? 0.85 : SHADOW_REST;
    SkinPart &face = partRef(u"face"_s);
    // The face's outline and its fill share the part; the outline's opacity rides on its colour.
    QColor outline(OUTLINE);
    outline.setAlphaF(static_cast<float>(raised ? 0.7 : OUTLINE_REST));
    face.stroke = outline;
    QColor faceFill(FACE);
    faceFill.setAlphaF(static_cast<float>(state == DOWN ? 0.7 : 1.0));
    face.fill = faceFill;
    SkinPart &band = partRef(u"cbshad"_s);
    band.fill = QColor(Qt::white);
    // Over strengthens the band and down weakens it below its resting value.
    band.opacity = state == OVER ? 0.85 : state == DOWN ? 0.22 : BAND_REST;
}

void QTXCloseButtonSkin::layoutContents(double width, double height)
{
    // At 21 by 21 the face is 19 by 18 at (1, 1); the extra unit at the bottom leaves room for the
    // shadow.
    const QRectF face(1, 1, width - 2, height - 3);
    partRef(u"dropShadow"_s).bounds = face;
    partRef(u"face"_s).bounds = face;
    partRef(u"cbshad"_s).bounds
        = QRectF(face.left() + 1, face.top() + 1, face.width() - 2, face.height() / 2 - 1);
    // The shorter side decides, so the cross stays square: 18 * 0.4 gives 7.2 at the minimum size.
    const double side = std::min(face.width(), face.height()) * 0.4;
    const QRectF cross(face.center().x() - side / 2, face.center().y() - side / 2, side, side);
    // Drawn from (0, 0) in the symbol's own coordinates; the bounds carry it to the middle of the
    // face.
    QPainterPath x;
    x.moveTo(0, 0);
    x.lineTo(side, side);
    x.moveTo(side, 0);
    x.lineTo(0, side);
    SkinPart &symbol = partRef(u"xSymbol"_s);
    symbol.bounds = cross;
    symbol.path = x;
}

} // namespace qtx

#include "moc_QTXCloseButtonSkin.cpp"
