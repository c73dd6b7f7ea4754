/*
 * Draws the frame, title bar and optional control bar of a title window, and works out where the
 * host's own widgets belong. applyState() sets what depends on the state, such as the title
 * gradient, the shadow and whether the control-bar parts take part; layoutContents() then reads
 * the styles and places each part. Both get their conditions from stateGroups(), which sorts the
 * six states into an inactive and a with-controls group. Parts added as not visible still carry
 * bounds, which the host or a mask can use.
 */
#include "legacy/widgets/QTXTitleWindowSkin.h"

#include "platform/ui/StyleRegistry.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr double DEFAULT_RADIUS = 8;
const QList<SkinStop> ACTIVE_TITLE_BAR{{QColor(0xF2F2F2), 1}, {QColor(0xDCDCDC), 1}};
const QList<SkinStop> INACTIVE_TITLE_BAR{{QColor(0xEAEAEA), 1}, {QColor(0xCECECE), 1}};
constexpr double ACTIVE_SHADOW_OPACITY = 0.5;
constexpr double ACTIVE_SHADOW_DISTANCE = 3;
const QString WITH_CONTROLS = u"withControls"_s;
const QString INACTIVE_GROUP = u"inactiveGroup"_s;
} // namespace

QTXTitleWindowSkin::QTXTitleWindowSkin(QWidget *host, const QString &styleName)
    : StateSkin(host, u"QTXTitleWindowSkin"_s, styleName)
{
    addPart({.name = u"dropShadow"_s, .shape = SkinPart::Shape::Shadow, .fill = QColor(Qt::black)});
    // The masks shape what lies above them; they draw nothing of their own.
    addPart({.name = u"topGroupMask"_s, .visible = false});
    addPart({.name = u"topMaskRect"_s, .visible = false});
    // The four control-bar parts start left out; applyState() includes them in the states that
    // have a control bar.
    addPart({.name = u"bottomGroupMask"_s, .included = false, .visible = false});
    addPart({.name = u"bottomMaskRect"_s, .included = false, .visible = false});
    addPart({.name = u"border"_s});
    addPart({.name = u"background"_s});
    addPart({.name = u"contents"_s, .visible = false});
    addPart({.name = u"topGroup"_s, .visible = false});
    addPart({.name = u"tbFill"_s, .fillStops = ACTIVE_TITLE_BAR, .mask = u"topMaskRect"_s});
    addPart({.name = u"tbHilite"_s, .fill = QColor(Qt::white), .opacity = 0.6, .mask = u"topMaskRect"_s});
    addPart({.name = u"tbDiv"_s, .fill = QColor(0xB4B4B4)});
    // Where the host's own title, move area and close button lie.
    addPart({.name = u"titleDisplay"_s, .visible = false});
    addPart({.name = u"moveArea"_s, .visible = false});
    addPart({.name = u"closeButton"_s, .visible = false});
    addPart({.name = u"contentGroup"_s, .visible = false});
    addPart({.name = u"bottomGroup"_s,
        .fillStops = ACTIVE_TITLE_BAR,
        .included = false,
        .mask = u"bottomMaskRect"_s});
    addPart({.name = u"controlBarGroup"_s, .included = false, .visible = false});
    enableChromeTint({u"background"_s, u"titleDisplay"_s, u"contentGroup"_s, u"border"_s});
}

QStringList QTXTitleWindowSkin::states() const
{
    return {NORMAL, INACTIVE, DISABLED, NORMAL_WITH_CONTROL_BAR, INACTIVE_WITH_CONTROL_BAR,
        DISABLED_WITH_CONTROL_BAR};
}

// Disabled states are not in the inactive group, so a disabled window keeps the active title
// colours and shadow and is dimmed as a whole.
QStringList QTXTitleWindowSkin::stateGroups(const QString &state) const
{
    if (state == INACTIVE)
        return {INACTIVE_GROUP};
    if (state == NORMAL_WITH_CONTROL_BAR || state == DISABLED_WITH_CONTROL_BAR)
        return {WITH_CONTROLS};
    if (state == INACTIVE_WITH_CONTROL_BAR)
        return {INACTIVE_GROUP, WITH_CONTROLS};
    return {};
}

// Disabled wins over active: (false, true, true) gives "disabledWithControlBar". The suffix must
// match the state names declared in the header, as the result is compared with them.
QString QTXTitleWindowSkin::stateFor(bool enabled, bool active, bool withControlBar)
{
    const QString kind = !enabled ? QString(DISABLED) : active ? QString(NORMAL) : QString(INACTIVE);
    return withControlBar ? kind + u"WithControlBar"_s : kind;
}

bool QTXTitleWindowSkin::withControls() const
{
    // Goes by the current state, not by the control bar's height, so a height set in a state
    // without the bar has no effect until the state changes.
    return stateGroups(currentState()).contains(WITH_CONTROLS);
}

void QTXTitleWindowSkin::setTitleBarHeight(int height)
{
    m_titleBarHeight = height;
    layoutPass();
}

void QTXTitleWindowSkin::setControlBarHeight(int height)
{
    m_controlBarHeight = height;
    layoutPass();
}

bool QTXTitleWindowSkin::borderVisible() const
{
    // An unset style counts as true; only a value that converts to false hides the border.
    const QVariant v = style(u"borderVisible"_s);
    return !v.isValid() || v.toBool();
}

// Left, top, right and bottom are 7, 4, 7 and 10 with the border, 6, 3, 6 and 9 without it. They
// repeat the insets of layoutContents(), so both must change together; the integer halves here
// agree with the fractional ones there only while SHADOW is even.
QMargins QTXTitleWindowSkin::contentMargins() const
{
    const int inset = borderVisible() ? 1 : 0;
    return {SHADOW + inset, SHADOW / 2 + inset, SHADOW + inset, SHADOW * 3 / 2 + inset};
}

QColor QTXTitleWindowSkin::styleColour(const QString &colour, const QString &alpha, QColor fallback) const
{
    QColor c = StyleRegistry::parseColor(style(colour), fallback);
    // Without an alpha style the colour keeps its own alpha; a value such as 1.5 is clamped to 1.
    if (const std::optional<double> a = styleNumber(alpha))
        c.setAlphaF(static_cast<float>(std::clamp(*a, 0.0, 1.0)));
    return c;
}

void QTXTitleWindowSkin::applyState(const QString &state)
{
    const QStringList groups = stateGroups(state);
    const bool inactive = groups.contains(INACTIVE_GROUP);
    const bool controls = groups.contains(WITH_CONTROLS);
    SkinPart &shadow = partRef(u"dropShadow"_s);
    // An inactive window's shadow is fainter but lies further off, 7 instead of 3.
    shadow.opacity = inactive ? 0.22 : ACTIVE_SHADOW_OPACITY;
    shadow.distance = inactive ? 7 : ACTIVE_SHADOW_DISTANCE;
    partRef(u"tbFill"_s).fillStops = inactive ? INACTIVE_TITLE_BAR : ACTIVE_TITLE_BAR;
    for (const char *name : {"bottomGroupMask", "bottomMaskRect", "bottomGroup", "controlBarGroup"})
        partRef(QString::fromLatin1(name)).included = controls;
    setSkinOpacity(state == DISABLED || state == DISABLED_WITH_CONTROL_BAR ? DISABLED_OPACITY : 1.0);
}

void QTXTitleWindowSkin::layoutContents(double width, double height)
{
    const bool border = borderVisible();
    // The panel leaves room for the shadow, most of it at the bottom: 300 by 200 gives a panel of
    // 288 by 188 at (6, 3), and 286 by 186 at (7, 4) inside the border.
    const QRectF panel = QRectF(0, 0, width, height).adjusted(SHADOW, SHADOW / 2.0, -SHADOW, -SHADOW * 1.5);
    const QRectF inside = border ? panel.adjusted(1, 1, -1, -1) : panel;
    SkinPart &outline = partRef(u"border"_s);
    outline.visible = border;
    outline.bounds = panel;
    outline.stroke = styleColour(u"borderColor"_s, u"borderAlpha"_s, QColor(0x8A8A8A));
    SkinPart &background = partRef(u"background"_s);
    background.bounds = inside;
    background.fill = styleColour(u"backgroundColor"_s, u"backgroundAlpha"_s, QColor(Qt::white));
    partRef(u"contents"_s).bounds = inside;
    const QVariant shadowVisible = style(u"dropShadowVisible"_s);
    SkinPart &shadow = partRef(u"dropShadow"_s);
    shadow.visible = !shadowVisible.isValid() || shadowVisible.toBool();
    shadow.bounds = panel;

    const bool controls = withControls();
    const double wanted = styleNumber(u"cornerRadius"_s).value_or(DEFAULT_RADIUS);
    // The bottom corners are round only with a control bar; otherwise the content ends in square
    // corners.
    const auto radiiFor = [controls](double r) {
        return SkinCorners{
            .topLeft = r, .topRight = r, .bottomRight = controls ? r : 0, .bottomLeft = controls ? r : 0};
    };
    // Only a changed radius reshapes these: a change of kind alone leaves them with the corners they had.
    if (!m_radius || *m_radius != wanted) {
        m_radius = wanted;
        for (const char *name : {"dropShadow", "topMaskRect", "border", "background"})
            partRef(QString::fromLatin1(name)).radii = radiiFor(wanted);
    }
    SkinPart &bottomMask = partRef(u"bottomMaskRect"_s);
    // Kept outside the test for a changed radius, so the mask has round bottom corners as soon as
    // a control bar appears, even at the same radius.
    if (bottomMask.included)
        bottomMask.radii = radiiFor(*m_radius);
    partRef(u"topGroupMask"_s).bounds = inside;
    partRef(u"topMaskRect"_s).bounds = inside;
    partRef(u"bottomGroupMask"_s).bounds = inside;
    bottomMask.bounds = inside;

    // The title bar's height comes from the host through setTitleBarHeight(); the mask cuts the
    // fill to the panel's top corners.
    const QRectF top(inside.left(), inside.top(), inside.width(), m_titleBarHeight);
    partRef(u"topGroup"_s).bounds = top;
    partRef(u"tbFill"_s).bounds = top;
    partRef(u"tbHilite"_s).bounds = QRectF(top.left(), top.top(), top.width(), 1);
    // The divider covers the last unit inside the title bar: a bar from 4 to 44 has it at 43.
    partRef(u"tbDiv"_s).bounds = QRectF(top.left(), top.bottom() - 1, top.width(), 1);
    partRef(u"titleDisplay"_s).bounds = top;
    partRef(u"moveArea"_s).bounds = top;
    // The button fills the bar's height up to 32 and keeps 6 from the right edge. In a bar 40 high
    // it is 32 square and sits 4 below the top.
    const double closeSide = std::min<double>(top.height(), 32);
    partRef(u"closeButton"_s).bounds = QRectF(
        top.right() - closeSide - 6, top.top() + (top.height() - closeSide) / 2, closeSide, closeSide);
    // Zero without a control bar, so the content group reaches down to the inside's lower edge.
    const double bar = controls ? m_controlBarHeight : 0;
    // With the inside ending at 190, the title bar at 44 and a control bar of 30, the content is
    // 116 high. The lower limit keeps the height from going negative in a panel shorter than its
    // two bars.
    partRef(u"contentGroup"_s).bounds = QRectF(
        inside.left(), top.bottom(), inside.width(), std::max(0.0, inside.bottom() - top.bottom() - bar));
    const QRectF bottom(inside.left(), inside.bottom() - bar, inside.width(), bar);
    partRef(u"bottomGroup"_s).bounds = bottom;
    partRef(u"controlBarGroup"_s).bounds = bottom;
}

} // namespace qtx

#include "moc_QTXTitleWindowSkin.cpp"
