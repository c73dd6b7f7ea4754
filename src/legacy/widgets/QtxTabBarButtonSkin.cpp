/*
 * Builds a tab from named parts and adjusts them in two separate passes: applyState sets
 * opacities, colours and inclusion for the button's state, and layoutContents sets paths and
 * bounds for its size and corner radius. The parts are added once, in the constructor, and found
 * by name afterwards, so a new name must be carried through both passes. States are first turned
 * into groups and the looks hang mostly on the groups, so several states can share one look.
 */
#include "legacy/widgets/QtxTabBarButtonSkin.h"

#include "legacy/widgets/PushButtonSkin.h"

#include <QAbstractButton>
#include <QFontMetrics>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr QRgb FILL = 0xE6E6E6;
constexpr QRgb BOTTOM_LINE = 0x8C8C8C;
constexpr QRgb LABEL = 0x333333;
constexpr int PADDING = 8;

// A quarter circle from the angle given, clockwise on the screen, as two
// quadratic curves that meet on the arc at 45 degrees.
void quarterCircle(QPainterPath &path, QPointF centre, double r, double fromDegrees)
{
    // Screen y grows downwards, so 180 degrees is the left of the circle, 270 the top, and rising
    // angles run clockwise. The path must already stand at the starting point, as only curves are
    // appended here.
    const auto at = [&](double degrees, double distance) {
        const double a = degrees * std::numbers::pi / 180;
        return centre + QPointF(std::cos(a), std::sin(a)) * distance;
    };
    // The tangents at both ends of a 45 degree arc meet at this distance from the centre, so the
    // curves join smoothly; a radius of 4 gives about 4.33.
    const double control = r / std::cos(22.5 * std::numbers::pi / 180);
    path.quadTo(at(fromDegrees + 22.5, control), at(fromDegrees + 45, r));
    path.quadTo(at(fromDegrees + 67.5, control), at(fromDegrees + 90, r));
}
} // namespace

QtxTabBarButtonSkin::QtxTabBarButtonSkin(QWidget *host, const QString &styleName)
    : QtxTabBarButtonSkin(host, u"QtxTabBarButtonSkin"_s, styleName, MINIMUM)
{ }

QtxTabBarButtonSkin::QtxTabBarButtonSkin(
    QWidget *host, const QString &skinClass, const QString &styleName, int minimum)
    : StateSkin(host, skinClass, styleName)
    , m_minimum(minimum)
{
    const SkinCorners top{.topLeft = DEFAULT_RADIUS, .topRight = DEFAULT_RADIUS};
    addPart({.name = u"fill"_s, .radii = top, .fill = QColor(FILL)});
    addPart({.name = u"highlightStroke"_s,
        .radii = top,
        .strokeStops = {{QColor(Qt::white), 0.1}, {QColor(Qt::white), 0.1}}});
    // The inner outline shows only where a state sets its opacity.
    addPart({.name = u"selectedHighlightV"_s,
        .shape = SkinPart::Shape::Path,
        .stroke = QColor(Qt::black),
        .opacity = 0,
        .closedPath = false});
    addPart({.name = u"selectedHighlightH1"_s, .fill = QColor(Qt::black), .opacity = 0});
    addPart({.name = u"selectedHighlightH2"_s, .fill = QColor(Qt::black), .opacity = 0});
    addPart({.name = u"borderBottom"_s, .fill = QColor(BOTTOM_LINE)});
    // applyState writes both stops by index, so this part must keep two of them.
    addPart({.name = u"borderTop"_s,
        .shape = SkinPart::Shape::Path,
        .strokeStops = {{QColor(Qt::black), 0.3}, {QColor(Qt::black), 0.45}}});
    addPart({.name = u"labelDisplay"_s,
        .shape = SkinPart::Shape::Text,
        .fill = QColor(LABEL),
        .alignment = Qt::AlignCenter});
    enableChromeTint({u"labelDisplay"_s});
}

QStringList QtxTabBarButtonSkin::states() const
{
    return {PushButtonSkin::UP, PushButtonSkin::OVER, PushButtonSkin::DOWN, PushButtonSkin::DISABLED,
        u"upAndSelected"_s, u"overAndSelected"_s, u"downAndSelected"_s, u"disabledAndSelected"_s};
}

QStringList QtxTabBarButtonSkin::stateGroups(const QString &state) const
{
    if (state == PushButtonSkin::OVER)
        return {u"overStates"_s};
    if (state == PushButtonSkin::DOWN)
        return {u"downStates"_s};
    if (state == PushButtonSkin::DISABLED)
        return {u"disabledStates"_s};
    if (state == u"upAndSelected"_s)
        return {u"selectedStates"_s, u"selectedUpStates"_s};
    if (state == u"overAndSelected"_s)
        return {u"selectedStates"_s, u"overStates"_s};
    if (state == u"downAndSelected"_s)
        return {u"selectedStates"_s, u"downStates"_s};
    if (state == u"disabledAndSelected"_s)
        return {u"selectedStates"_s, u"selectedUpStates"_s, u"disabledStates"_s};
    // Plain up, like a name not listed above, belongs to no group and gets the resting look from
    // applyState.
    return {};
}

// Sets its values afresh for every state, not only those that differ, so nothing is left over from
// the state before.
void QtxTabBarButtonSkin::applyState(const QString &state)
{
    const QStringList groups = stateGroups(state);
    const bool selected = groups.contains(u"selectedStates"_s);
    const bool pressedOrSelected = selected || groups.contains(u"downStates"_s);

    SkinPart &highlight = partRef(u"highlightStroke"_s);
    highlight.included = !groups.contains(u"downStates"_s);
    // The over test comes first: overAndSelected gets 0.22, upAndSelected and disabledAndSelected
    // 0.33, plain up 0.1. The down states also get 0.1, but their highlight is not included.
    const double highlightOpacity = groups.contains(u"overStates"_s) ? 0.22
        : groups.contains(u"selectedUpStates"_s)                     ? 0.33
                                                                     : 0.1;
    for (SkinStop &stop : highlight.strokeStops)
        stop.opacity = highlightOpacity;

    partRef(u"selectedHighlightV"_s).opacity = pressedOrSelected ? 0.15 : 0;
    partRef(u"selectedHighlightH1"_s).opacity = pressedOrSelected ? 0.25 : 0;
    partRef(u"selectedHighlightH2"_s).opacity = pressedOrSelected ? 0.15 : 0;
    SkinPart &top = partRef(u"borderTop"_s);
    top.strokeStops[0].opacity = pressedOrSelected ? 0.6375 : 0.3;
    top.strokeStops[1].opacity = pressedOrSelected ? 0.85 : 0.45;
    // Only selection changes the bottom line; a tab merely pressed keeps the ordinary one.
    partRef(u"borderBottom"_s).fill = QColor(selected ? SELECTED_BOTTOM_LINE : BOTTOM_LINE);

    // A disabled selected tab stays at full opacity.
    setSkinOpacity(state == PushButtonSkin::DISABLED ? DISABLED_OPACITY : 1.0);
}

void QtxTabBarButtonSkin::layoutContents(double width, double height)
{
    const double w = std::max<double>(width, m_minimum);
    const double h = std::max<double>(height, m_minimum);
    // The radius is read at layout time, so a changed style shows after the next layout. A
    // negative value becomes 0, and without a value the last radius stays.
    if (const std::optional<double> wanted = styleNumber(u"cornerRadius"_s); wanted && *wanted != m_radius) {
        m_radius = std::max(0.0, *wanted);
        for (const char *name : {"fill", "highlightStroke"}) {
            SkinCorners &corners = partRef(QString::fromLatin1(name)).radii;
            corners.topLeft = m_radius;
            corners.topRight = m_radius;
        }
    }
    const double r = m_radius;
    partRef(u"fill"_s).bounds = QRectF(0, 0, w, h);
    partRef(u"highlightStroke"_s).bounds = QRectF(1, 1, w - 2, h - 2);
    if (part(u"selectedHighlightV"_s)) {
        SkinPart &outline = partRef(u"selectedHighlightV"_s);
        outline.path = tabPath(w - 2, h - 2, r, true);
        outline.bounds = QRectF(1, 1, w - 2, h - 2);
        // Two one-unit lines fill the top edge that the open outline leaves out. At a width of 100
        // and a radius of 4 they run from 4 to 96.
        partRef(u"selectedHighlightH1"_s).bounds = QRectF(r, 1, w - 2 * r, 1);
        partRef(u"selectedHighlightH2"_s).bounds = QRectF(r, 2, w - 2 * r, 1);
    }
    SkinPart &border = partRef(u"borderTop"_s);
    border.path = tabPath(w, h, r, false);
    border.bounds = QRectF(0, 0, w, h);
    partRef(u"borderBottom"_s).bounds = QRectF(0, h - 1, w, 1);
    layoutLabel(u"labelDisplay"_s, QRectF(PADDING, 0, w - 2 * PADDING, h));
}

QSize QtxTabBarButtonSkin::measure() const
{
    const QAbstractButton *host = button();
    const QFontMetrics metrics(host ? host->font() : font());
    // A text 40 wide in a font 16 high asks for 56 by 32. With no button the text counts as empty,
    // and the minimum size still holds.
    const QSize wanted(metrics.horizontalAdvance(host ? host->text() : QString()) + 2 * PADDING,
        metrics.height() + 2 * PADDING);
    return wanted.expandedTo(minimumSkinSize());
}

QPainterPath QtxTabBarButtonSkin::tabPath(double w, double h, double r, bool open)
{
    // The top edge half a unit down, so a one-unit line is drawn crisp.
    constexpr double top = 0.5;
    // For w 100, h 30 and r 4 the line climbs from (0, 30) to (0, 4.5), bends to (4, 0.5), crosses
    // to (96, 0.5), bends to (100, 4.5) and ends at (100, 30).
    QPainterPath path;
    path.moveTo(0, h);
    path.lineTo(0, r + top);
    quarterCircle(path, QPointF(r, r + top), r, 180);
    if (open)
        path.moveTo(w - r, top);
    else
        path.lineTo(w - r, top);
    // Both branches above end at (w - r, top), the point this curve has to start from.
    quarterCircle(path, QPointF(w - r, r + top), r, 270);
    // Open at the bottom: the bottom line is borderBottom's.
    path.lineTo(w, h);
    return path;
}

} // namespace qtx

#include "moc_QtxTabBarButtonSkin.cpp"
