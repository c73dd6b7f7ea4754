/*
 * Keeps a skin as a list of named parts and paints them over the host widget. Derived classes add
 * parts, change them in applyState and place them in layoutContents; taking a part through addPart
 * or partRef marks the prepared drawings stale. The next paint rebuilds a Drawing for each part,
 * with tint, gradients, clipping and stroke outlines worked out, and later paints reuse it. State
 * changes, resizes and host changes meet in layoutPass, which waits for the first show. Parts are
 * painted in the order they were added, so later ones cover earlier ones.
 */
#include "legacy/widgets/StateSkin.h"

#include "platform/ui/StyleRegistry.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// A rectangle with a radius of its own at each corner.
QPainterPath cornerPath(const QRectF &r, const SkinCorners &c)
{
    QPainterPath path;
    if (c.isSquare()) {
        path.addRect(r);
        return path;
    }
    // Half the shorter side is the largest radius at which two neighbouring arcs do not overlap: a
    // 10 by 4 rectangle with radii of 6 is drawn with 2.
    const double limit = std::min(r.width(), r.height()) / 2;
    const double tl = std::clamp(c.topLeft, 0.0, limit);
    const double tr = std::clamp(c.topRight, 0.0, limit);
    const double br = std::clamp(c.bottomRight, 0.0, limit);
    const double bl = std::clamp(c.bottomLeft, 0.0, limit);
    // The outline runs clockwise from the top left. Qt counts angles counter-clockwise, hence the
    // sweeps of -90; a corner with radius 0 skips its arc and stays a point.
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}
// The path as straight lines: a curve is flattened once here rather than at every paint.
QPainterPath flattened(const QPainterPath &path)
{
    QPainterPath flat;
    // The fill rule goes along, as it decides how overlapping subpaths are filled.
    flat.setFillRule(path.fillRule());
    for (const QPolygonF &polygon : path.toSubpathPolygons())
        flat.addPolygon(polygon);
    return flat;
}
} // namespace

StateSkin::StateSkin(QWidget *host, QString skinClass, QString styleName)
    : QWidget(host)
    , m_skinClass(std::move(skinClass))
    , m_styleName(std::move(styleName))
{
    setObjectName(m_skinClass);
    // The host takes every press: the skin only draws.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (host)
        setGeometry(host->rect());
}

void StateSkin::setSkinOpacity(double opacity)
{
    m_opacity = opacity;
    // A skin that was never faded gets no effect object. Once there is one it is kept, and
    // switched off at full opacity.
    if (opacity >= 1 && !m_fade)
        return;
    if (!m_fade)
        m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(opacity);
    m_fade->setEnabled(opacity < 1);
    // Set after the opacity: an effect that is set is drawn at once.
    if (graphicsEffect() != m_fade)
        setGraphicsEffect(m_fade);
}

QStringList StateSkin::stateGroups(const QString &) const
{
    return {};
}

void StateSkin::setCurrentState(const QString &state)
{
    if (state == m_state)
        return;
    // Stored before applyState runs, so currentState() already gives the new state in there. A
    // hidden skin that was never shown still takes the state; its layout follows on the first
    // show.
    m_state = state;
    applyState(state);
    layoutPass();
}

// The pointer leads into m_parts, so it must not be kept across an addPart, which may move the
// list's storage. If two parts share a name, the first one added is found.
const SkinPart *StateSkin::part(const QString &name) const
{
    const auto it = std::find_if(
        m_parts.cbegin(), m_parts.cend(), [&name](const SkinPart &p) { return p.name == name; });
    return it == m_parts.cend() ? nullptr : &*it;
}

QStringList StateSkin::partNames() const
{
    QStringList names;
    for (const SkinPart &p : m_parts)
        names.append(p.name);
    return names;
}

// The reference holds until the next addPart, which may move the parts.
SkinPart &StateSkin::addPart(SkinPart part)
{
    m_drawingsStale = true;
    m_parts.append(std::move(part));
    return m_parts.last();
}

SkinPart &StateSkin::partRef(const QString &name)
{
    const auto it
        = std::find_if(m_parts.begin(), m_parts.end(), [&name](const SkinPart &p) { return p.name == name; });
    // The name has to be that of a part already added; the assertion checks this in debug builds.
    Q_ASSERT(it != m_parts.end());
    // Whoever takes a part to change it changes what is drawn.
    m_drawingsStale = true;
    return *it;
}

// Gives nullptr when the host is not a button, so callers test the result.
QAbstractButton *StateSkin::button() const
{
    return qobject_cast<QAbstractButton *>(parentWidget());
}

QVariant StateSkin::style(const QString &property) const
{
    return StyleRegistry::instance().value(m_styleName, property);
}

std::optional<double> StateSkin::styleNumber(const QString &property) const
{
    bool ok = false;
    const double n = style(property).toDouble(&ok);
    // A value that is absent or not numeric gives nullopt, which keeps it apart from a real 0.
    return ok ? std::optional<double>(n) : std::nullopt;
}

void StateSkin::enableChromeTint(const QStringList &exclusions)
{
    m_chromeTint = true;
    m_drawingsStale = true;
    // This marks the parts present now, so it belongs after the addPart calls: a part added later
    // keeps its own tinted flag, whatever the exclusions say.
    for (SkinPart &p : m_parts)
        p.tinted = !exclusions.contains(p.name);
    readChromeOffset();
}

void StateSkin::readChromeOffset()
{
    // Cleared first, so that each early return below leaves the colours unmoved.
    std::fill(std::begin(m_offset), std::end(m_offset), 0);
    if (!m_chromeTint)
        return;
    const StyleRegistry &styles = StyleRegistry::instance();
    const QColor neutral
        = StyleRegistry::parseColor(styles.ownValue(StyleRegistry::GLOBAL, u"chromeColor"_s), {});
    const QColor chrome = StyleRegistry::parseColor(style(u"chromeColor"_s), neutral);
    if (!neutral.isValid() || !chrome.isValid())
        return;
    // The tint is a plain difference per channel: neutral (100, 100, 100) and chrome (120, 90,
    // 100) give offsets of 20, -10 and 0.
    m_offset[0] = chrome.red() - neutral.red();
    m_offset[1] = chrome.green() - neutral.green();
    m_offset[2] = chrome.blue() - neutral.blue();
}

QColor StateSkin::tinted(const QColor &colour) const
{
    if (!colour.isValid() || (m_offset[0] == 0 && m_offset[1] == 0 && m_offset[2] == 0))
        return colour;
    // Each channel stops at its end of the range: with an offset of 20, a red of 250 becomes 255
    // and not 270. The colour built here is opaque, so the alpha is copied back afterwards.
    QColor moved(std::clamp(colour.red() + m_offset[0], 0, 255),
        std::clamp(colour.green() + m_offset[1], 0, 255), std::clamp(colour.blue() + m_offset[2], 0, 255));
    moved.setAlpha(colour.alpha());
    return moved;
}

QSize StateSkin::measure() const
{
    return minimumSkinSize();
}

void StateSkin::layoutPass()
{
    // The first pass waits until the skin is shown, so it sees what its host holds by then.
    if (!isVisible() && !m_laidOut)
        return;
    // From here on a pass also runs while the skin is hidden, so resizes and state changes are not
    // lost between shows.
    m_laidOut = true;
    // The style values may have changed since the last pass, so the offset is read again before
    // the drawings are rebuilt.
    readChromeOffset();
    layoutContents(width(), height());
    // Needed even if layoutContents touched no part, because a new chrome offset changes the
    // prepared colours.
    m_drawingsStale = true;
    update();
}

void StateSkin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_laidOut)
        layoutPass();
}

void StateSkin::hostChanged()
{
    layoutPass();
}

void StateSkin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPass();
}

void StateSkin::layoutLabel(const QString &name, const QRectF &bounds)
{
    // Remembered so that paintEvent knows which part to compare with the host's text.
    m_labelPart = name;
    SkinPart &label = partRef(name);
    label.bounds = bounds;
    // On a host that is not a button the part keeps the text and font it was given.
    if (QAbstractButton *host = button()) {
        label.text = host->text();
        label.font = host->font();
    }
}

void StateSkin::paintEvent(QPaintEvent *)
{
    // A button announces no change of its text: the label catches up before it is drawn.
    if (const QAbstractButton *host = button();
        host && !m_labelPart.isEmpty() && part(m_labelPart)->text != host->text()) {
        // Calls layoutContents directly, as layoutPass would ask for another paint from within
        // this one. Only the text is compared here; a new font or icon has to come in through
        // hostChanged.
        layoutContents(width(), height());
        m_drawingsStale = true;
    }
    if (m_drawingsStale)
        prepareDrawings();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Parts and drawings share an index. Adding a part sets the stale flag, so the two lists have
    // equal length again by the time this loop runs.
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const SkinPart &p = m_parts.at(i);
        if (p.drawn() && p.opacity > 0)
            paintPart(painter, p, m_drawings.at(i));
    }
}

void StateSkin::prepareDrawings()
{
    m_drawingsStale = false;
    m_drawings.resize(m_parts.size());
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const SkinPart &p = m_parts.at(i);
        Drawing &d = m_drawings[i];
        // Starts from an empty drawing, since the shadow layers are appended and would otherwise
        // pile up with each rebuild.
        d = Drawing();
        const auto colour = [this, &p](QColor c) { return p.tinted ? tinted(c) : c; };
        const auto brushOf = [&](const QColor &plain, const QList<SkinStop> &stops) -> QBrush {
            if (stops.isEmpty())
                return plain.isValid() ? QBrush(colour(plain)) : QBrush();
            // Stops run down the part's own bounds, so a part that is moved or resized needs its
            // gradient made again.
            QLinearGradient gradient(p.bounds.topLeft(), p.bounds.bottomLeft());
            for (qsizetype s = 0; s < stops.size(); ++s) {
                QColor c = colour(stops.at(s).color);
                // The stop's opacity multiplies the colour's own alpha: 0.5 on a half-transparent
                // colour leaves 0.25.
                c.setAlphaF(static_cast<float>(c.alphaF() * std::clamp(stops.at(s).opacity, 0.0, 1.0)));
                // Stops are spread evenly, so three of them land at 0, 0.5 and 1. A single stop is
                // put at 0, which avoids dividing by zero.
                gradient.setColorAt(stops.size() == 1 ? 0 : double(s) / double(stops.size() - 1), c);
            }
            return QBrush(gradient);
        };
        d.fill = brushOf(p.fill, p.fillStops);
        const QBrush stroke = brushOf(p.stroke, p.strokeStops);
        d.pen = stroke.style() == Qt::NoBrush ? QPen(Qt::NoPen) : QPen(stroke, p.strokeWeight);
        switch (p.shape) {
        case SkinPart::Shape::Rect: {
            d.fillPath = flattened(cornerPath(p.bounds, p.radii));
            // A stroke of one unit lies inside the shape's bounds.
            const double half = p.strokeWeight / 2;
            // With a weight of 2, a box from 0 to 10 is stroked along 1 to 9, and the pen's width
            // then reaches exactly 0 and 10.
            d.strokePath = cornerPath(p.bounds.adjusted(half, half, -half, -half), p.radii);
            break;
        }
        case SkinPart::Shape::Ellipse:
            // Here the stroke is centred on the edge, so half its weight falls outside the bounds,
            // unlike the rectangle's.
            d.fillPath.addEllipse(p.bounds);
            d.strokePath = d.fillPath;
            break;
        case SkinPart::Shape::Path:
            d.strokePath = p.path.translated(p.bounds.topLeft());
            // An open path has no inside to fill and keeps its stroke alone.
            if (p.closedPath)
                d.fillPath = d.strokePath;
            break;
        case SkinPart::Shape::Text: {
            // Text takes the plain fill colour and ignores any gradient stops.
            d.fill = QBrush(colour(p.fill));
            // Plain text keeps characters such as "<" in a host's caption from being read as
            // markup.
            d.text.setTextFormat(Qt::PlainText);
            d.text.setText(p.text);
            // Prepared before size() is read, since the alignment below depends on the size in
            // this font. Text 40 wide, centred in bounds 100 wide, starts 30 from the left; with
            // no alignment flag it starts at the top left.
            d.text.prepare(QTransform(), p.font);
            const QSizeF size = d.text.size();
            double x = p.bounds.left();
            if (p.alignment & Qt::AlignHCenter)
                x += (p.bounds.width() - size.width()) / 2;
            else if (p.alignment & Qt::AlignRight)
                x = p.bounds.right() - size.width();
            double y = p.bounds.top();
            if (p.alignment & Qt::AlignVCenter)
                y += (p.bounds.height() - size.height()) / 2;
            else if (p.alignment & Qt::AlignBottom)
                y = p.bounds.bottom() - size.height();
            d.textAt = QPointF(x, y);
            break;
        }
        case SkinPart::Shape::Image:
            break;
        case SkinPart::Shape::Shadow: {
            // A soft shadow below the shape: rings that widen and fade, the inner ones drawn over by all.
            const QRectF under = p.bounds.translated(0, p.distance);
            constexpr int depth = 5;
            // Five rings are filled one over another at alpha 0.1. The outermost edge gets one
            // layer, while the middle gets all five and reaches about 0.41 (1 - 0.9^5), which
            // makes the soft falloff. Each ring grows by a whole step at the sides and bottom but
            // half a step at the top.
            for (int step = depth; step > 0; --step) {
                SkinCorners spread = p.radii;
                // Rounded corners grow with their ring; square ones stay square.
                for (double *r : {&spread.topLeft, &spread.topRight, &spread.bottomRight, &spread.bottomLeft})
                    *r = *r > 0 ? *r + step : 0;
                d.layers.append(
                    flattened(cornerPath(under.adjusted(-step, -step / 2.0, step, step), spread)));
            }
            QColor c = colour(p.fill.isValid() ? p.fill : QColor(Qt::black));
            // Replaces the alpha of the fill colour, so a shadow's strength does not follow its
            // fill.
            c.setAlphaF(0.1f);
            d.fill = QBrush(c);
            break;
        }
        }
        // The mask clips the fill alone, not the stroke or the shadow layers. It counts as a
        // rounded rectangle whatever its shape, and a name that matches no part leaves the fill
        // whole.
        if (!p.mask.isEmpty() && !d.fillPath.isEmpty()) {
            if (const SkinPart *mask = part(p.mask))
                d.fillPath = flattened(d.fillPath.intersected(cornerPath(mask->bounds, mask->radii)));
        }
        if (!d.strokePath.isEmpty() && d.pen.style() != Qt::NoPen) {
            // The stroke becomes an outline to be filled, so the stroking work is done once per
            // rebuild.
            QPainterPathStroker stroker(d.pen);
            d.strokeOutline = flattened(stroker.createStroke(d.strokePath));
        }
    }
}

void StateSkin::paintPart(QPainter &painter, const SkinPart &p, const Drawing &d) const
{
    // Set anew for each part, so one part's opacity does not carry over to the next.
    painter.setOpacity(std::clamp(p.opacity, 0.0, 1.0));
    switch (p.shape) {
    case SkinPart::Shape::Text:
        painter.setPen(d.fill.color());
        painter.drawStaticText(d.textAt, d.text);
        return;
    case SkinPart::Shape::Image:
        // Drawn at the pixmap's own size: the bounds give the position and do not scale it.
        if (!p.image.isNull())
            painter.drawPixmap(p.bounds.topLeft(), p.image);
        return;
    default:
        break;
    }
    // Filled one by one, because it is the overlap of the layers that darkens the shadow.
    for (const QPainterPath &layer : d.layers)
        painter.fillPath(layer, d.fill);
    if (!d.fillPath.isEmpty() && d.fill.style() != Qt::NoBrush)
        painter.fillPath(d.fillPath, d.fill);
    // Comes after the fill so that the stroke lies on top; the pen's brush may be a gradient.
    if (!d.strokeOutline.isEmpty())
        painter.fillPath(d.strokeOutline, d.pen.brush());
}

} // namespace qtx

#include "moc_StateSkin.cpp"
