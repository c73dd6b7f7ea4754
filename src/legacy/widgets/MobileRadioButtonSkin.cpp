#include "legacy/widgets/MobileRadioButtonSkin.h"

#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StyleRegistry.h"

#include <QAbstractButton>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr QRgb LABEL = 0x333333;
constexpr QRgb FOCUS = 0x2E89C2;
} // namespace

MobileRadioButtonSkin::MobileRadioButtonSkin(QWidget *host, const QString &styleName)
    : StateSkin(host, u"MobileRadioButtonSkin"_s, styleName)
{
    // Only 320 and 240 have sets of their own; every other class takes the 160 set.
    switch (StyleRegistry::instance().densityClass()) {
    case 320:
        m_set = 320;
        m_gap = 20;
        m_minimum = 64;
        break;
    case 240:
        m_set = 240;
        m_gap = 15;
        m_minimum = 48;
        break;
    default:
        break;
    }
    // The ellipse lies under the ring, so the inside of the ring shows the chrome colour.
    addPart({.name = u"ringFill"_s, .shape = SkinPart::Shape::Ellipse, .tinted = false});
    addPart({.name = u"iconDisplay"_s, .shape = SkinPart::Shape::Image, .tinted = false});
    addPart({.name = u"symbolIcon"_s, .shape = SkinPart::Shape::Image, .tinted = false});
    addPart({.name = u"labelDisplay"_s,
        .shape = SkinPart::Shape::Text,
        .fill = QColor(LABEL),
        .tinted = false,
        .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    // Round the image alone: the label and its shadow stay out of the focus ring.
    addPart({.name = u"focusRing"_s,
        .shape = SkinPart::Shape::Ellipse,
        .stroke = QColor(FOCUS),
        .strokeWeight = 2,
        .included = false,
        .tinted = false});
}

QStringList MobileRadioButtonSkin::states() const
{
    return {UP, DOWN, DISABLED, UP_SELECTED, DOWN_SELECTED, DISABLED_SELECTED};
}

QPixmap MobileRadioButtonSkin::picture(const QString &name) const
{
    // Each set is drawn at its own class's pixel size, so it is taken at its design size.
    return EmbeddedIcons::pixmap(name + QString::number(m_set), 160);
}

void MobileRadioButtonSkin::applyState(const QString &state)
{
    const bool pressed = state == DOWN || state == DOWN_SELECTED;
    const bool selected = state == UP_SELECTED || state == DOWN_SELECTED || state == DISABLED_SELECTED;
    partRef(u"iconDisplay"_s).image = picture(pressed ? u"radioDown"_s : u"radioUp"_s);
    // The unselected symbols of the set are empty: the ring alone shows.
    partRef(u"symbolIcon"_s).image = selected ? picture(u"radioSymbolSelected"_s) : QPixmap();
}

void MobileRadioButtonSkin::layoutContents(double width, double height)
{
    SkinPart &ring = partRef(u"iconDisplay"_s);
    if (ring.image.isNull())
        ring.image = picture(u"radioUp"_s);
    const QSizeF image = ring.image.deviceIndependentSize();
    // No insets on any side.
    const QRectF imageBounds(0, (height - image.height()) / 2, image.width(), image.height());
    ring.bounds = imageBounds;
    partRef(u"symbolIcon"_s).bounds = imageBounds;
    SkinPart &fill = partRef(u"ringFill"_s);
    fill.bounds = imageBounds.adjusted(1, 1, -1, -1);
    fill.fill = StyleRegistry::parseColor(style(u"chromeColor"_s), QColor(Qt::white));
    SkinPart &focus = partRef(u"focusRing"_s);
    focus.bounds = imageBounds.adjusted(-1, -1, 1, 1);
    const QAbstractButton *host = button();
    focus.included = host && host->hasFocus();
    const double labelLeft = image.width() + m_gap;
    layoutLabel(u"labelDisplay"_s, QRectF(labelLeft, 0, std::max(0.0, width - labelLeft), height));
}

QSize MobileRadioButtonSkin::measure() const
{
    const QAbstractButton *host = button();
    const QFontMetrics metrics(host ? host->font() : font());
    const QSizeF image = part(u"iconDisplay"_s)->image.isNull()
        ? picture(u"radioUp"_s).deviceIndependentSize()
        : part(u"iconDisplay"_s)->image.deviceIndependentSize();
    const QString text = host ? host->text() : QString();
    const int width = qCeil(image.width()) + (text.isEmpty() ? 0 : m_gap + metrics.horizontalAdvance(text));
    const int height = std::max(qCeil(image.height()), metrics.height());
    return QSize(width, height).expandedTo(minimumSkinSize());
}

} // namespace qtx

#include "moc_MobileRadioButtonSkin.cpp"
