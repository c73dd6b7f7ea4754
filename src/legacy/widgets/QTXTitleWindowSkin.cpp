#include "legacy/widgets/QTXTitleWindowSkin.h"

#include "platform/ui/StyleRegistry.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const QString windowStyle = u"titleWindow"_s;

QColor styleColour(const QString &property, const QColor &fallback)
{
    return StyleRegistry::instance().hasValue(windowStyle, property)
        ? StyleRegistry::instance().color(windowStyle, property, fallback)
        : fallback;
}
} // namespace

QTXTitleWindowSkin::QTXTitleWindowSkin(QWidget *host)
    : QWidget(host)
{
    setObjectName(u"titleWindowSkin"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QTXTitleWindowSkin::setTitleBarHeight(int height)
{
    m_titleBarHeight = height;
    update();
}

int QTXTitleWindowSkin::cornerRadius() const
{
    return static_cast<int>(StyleRegistry::instance().hasValue(windowStyle, u"cornerRadius"_s)
            ? StyleRegistry::instance().number(windowStyle, u"cornerRadius"_s, 8)
            : 8);
}

void QTXTitleWindowSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(SHADOW, SHADOW / 2.0, -SHADOW, -SHADOW * 1.5);
    const int radius = cornerRadius();
    for (int i = SHADOW; i > 0; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(panel.adjusted(-i, -i / 2.0, i, i * 1.5), radius + i, radius + i);
        painter.fillPath(shadow, QColor(0, 0, 0, 10));
    }
    QPainterPath shape;
    shape.addRoundedRect(panel, radius, radius);
    painter.fillPath(shape, styleColour(u"backgroundColor"_s, QColor(0xFFFFFF)));
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(panel.left(), panel.top(), panel.width(), m_titleBarHeight),
        styleColour(u"titleBarColor"_s, QColor(0xE4E4E4)));
    painter.restore();
    painter.setPen(QPen(styleColour(u"borderColor"_s, QColor(0x8A8A8A)), 1));
    painter.drawPath(shape);
}

} // namespace qtx

#include "moc_QTXTitleWindowSkin.cpp"
