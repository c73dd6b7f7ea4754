#include "legacy/widgets/StateSkin.h"

#include "platform/ui/StyleRegistry.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>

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
    const double limit = std::min(r.width(), r.height()) / 2;
    const double tl = std::clamp(c.topLeft, 0.0, limit);
    const double tr = std::clamp(c.topRight, 0.0, limit);
    const double br = std::clamp(c.bottomRight, 0.0, limit);
    const double bl = std::clamp(c.bottomLeft, 0.0, limit);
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
    m_state = state;
    applyState(state);
    layoutPass();
}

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

SkinPart &StateSkin::addPart(SkinPart part)
{
    m_parts.append(std::move(part));
    return m_parts.last();
}

SkinPart &StateSkin::partRef(const QString &name)
{
    const auto it
        = std::find_if(m_parts.begin(), m_parts.end(), [&name](const SkinPart &p) { return p.name == name; });
    Q_ASSERT(it != m_parts.end());
    return *it;
}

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
    return ok ? std::optional<double>(n) : std::nullopt;
}

void StateSkin::enableChromeTint(const QStringList &exclusions)
{
    m_chromeTint = true;
    for (SkinPart &p : m_parts)
        p.tinted = !exclusions.contains(p.name);
    readChromeOffset();
}

void StateSkin::readChromeOffset()
{
    std::fill(std::begin(m_offset), std::end(m_offset), 0);
    if (!m_chromeTint)
        return;
    const StyleRegistry &styles = StyleRegistry::instance();
    const QColor neutral
        = StyleRegistry::parseColor(styles.ownValue(StyleRegistry::GLOBAL, u"chromeColor"_s), {});
    const QColor chrome = StyleRegistry::parseColor(style(u"chromeColor"_s), neutral);
    if (!neutral.isValid() || !chrome.isValid())
        return;
    m_offset[0] = chrome.red() - neutral.red();
    m_offset[1] = chrome.green() - neutral.green();
    m_offset[2] = chrome.blue() - neutral.blue();
}

QColor StateSkin::tinted(const QColor &colour) const
{
    if (!colour.isValid() || (m_offset[0] == 0 && m_offset[1] == 0 && m_offset[2] == 0))
        return colour;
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
    readChromeOffset();
    layoutContents(width(), height());
    update();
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
    m_labelPart = name;
    SkinPart &label = partRef(name);
    label.bounds = bounds;
    if (QAbstractButton *host = button()) {
        label.text = host->text();
        label.font = host->font();
    }
}

void StateSkin::paintEvent(QPaintEvent *)
{
    // A button announces no change of its text: the label catches up before it is drawn.
    if (const QAbstractButton *host = button();
        host && !m_labelPart.isEmpty() && partRef(m_labelPart).text != host->text())
        layoutContents(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const SkinPart &p : std::as_const(m_parts)) {
        if (p.drawn() && p.opacity > 0)
            paintPart(painter, p);
    }
}

void StateSkin::paintPart(QPainter &painter, const SkinPart &p) const
{
    const auto colour = [this, &p](QColor c) { return p.tinted ? tinted(c) : c; };
    const auto brushOf = [&](const QColor &plain, const QList<SkinStop> &stops) -> QBrush {
        if (stops.isEmpty())
            return plain.isValid() ? QBrush(colour(plain)) : QBrush();
        QLinearGradient gradient(p.bounds.topLeft(), p.bounds.bottomLeft());
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QColor c = colour(stops.at(i).color);
            c.setAlphaF(static_cast<float>(c.alphaF() * std::clamp(stops.at(i).opacity, 0.0, 1.0)));
            gradient.setColorAt(stops.size() == 1 ? 0 : double(i) / double(stops.size() - 1), c);
        }
        return QBrush(gradient);
    };
    painter.setOpacity(std::clamp(p.opacity, 0.0, 1.0));
    const QBrush fill = brushOf(p.fill, p.fillStops);
    const QBrush strokeBrush = brushOf(p.stroke, p.strokeStops);
    const QPen pen = strokeBrush.style() == Qt::NoBrush ? QPen(Qt::NoPen) : QPen(strokeBrush, p.strokeWeight);

    switch (p.shape) {
    case SkinPart::Shape::Rect: {
        const QPainterPath path = cornerPath(p.bounds, p.radii);
        if (fill.style() != Qt::NoBrush)
            painter.fillPath(path, fill);
        if (pen.style() != Qt::NoPen) {
            // A stroke of one unit lies inside the shape's bounds.
            const double half = p.strokeWeight / 2;
            painter.strokePath(cornerPath(p.bounds.adjusted(half, half, -half, -half), p.radii), pen);
        }
        break;
    }
    case SkinPart::Shape::Ellipse:
        painter.setPen(pen);
        painter.setBrush(fill);
        painter.drawEllipse(p.bounds);
        break;
    case SkinPart::Shape::Path: {
        const QPainterPath path = p.path.translated(p.bounds.topLeft());
        if (p.closedPath && fill.style() != Qt::NoBrush)
            painter.fillPath(path, fill);
        if (pen.style() != Qt::NoPen)
            painter.strokePath(path, pen);
        break;
    }
    case SkinPart::Shape::Text:
        painter.setFont(p.font);
        painter.setPen(colour(p.fill));
        painter.drawText(p.bounds, p.alignment, p.text);
        break;
    case SkinPart::Shape::Image:
        if (!p.image.isNull())
            painter.drawPixmap(p.bounds.topLeft(), p.image);
        break;
    case SkinPart::Shape::Shadow: {
        // A soft shadow below the shape, fading out over a few units.
        const QRectF under = p.bounds.translated(0, p.distance);
        QColor c = colour(p.fill.isValid() ? p.fill : QColor(Qt::black));
        constexpr int depth = 5;
        for (int i = depth; i > 0; --i) {
            c.setAlphaF(static_cast<float>(0.08));
            SkinCorners spread = p.radii;
            for (double *r : {&spread.topLeft, &spread.topRight, &spread.bottomRight, &spread.bottomLeft})
                *r = *r > 0 ? *r + i : 0;
            painter.fillPath(cornerPath(under.adjusted(-i, -i / 2.0, i, i), spread), c);
        }
        break;
    }
    }
}

} // namespace qtx

#include "moc_StateSkin.cpp"
