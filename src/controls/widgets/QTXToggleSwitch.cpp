/*
 * Paints a two-state switch and turns clicks and key presses into flips. The state, the two texts
 * and a scale read once from the style registry decide what is drawn; font and colours are looked
 * up again at each paint. Mouse and keyboard input meet in flip(), the one place that emits
 * toggledByUser, while setSelected changes the same state silently.
 */
#include "controls/widgets/QTXToggleSwitch.h"

#include "platform/ui/StyleRegistry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const QString STYLE = QStringLiteral("QTXToggleSwitch");
} // namespace

QTXToggleSwitch::QTXToggleSwitch(QWidget *parent)
    : QWidget(parent)
{
    m_scale = StyleRegistry::instance().number(STYLE, u"scaleFactor"_s, 1);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void QTXToggleSwitch::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void QTXToggleSwitch::setSelectedText(const QString &text)
{
    m_selectedText = text;
    updateGeometry();
    update();
}

void QTXToggleSwitch::setUnselectedText(const QString &text)
{
    m_unselectedText = text;
    updateGeometry();
    update();
}

QFont QTXToggleSwitch::textFont() const
{
    return StyleRegistry::instance().font(
        StyleRegistry::instance().text(STYLE, u"lblStyleName"_s, u"text14BoldWhiteSTF"_s));
}

QSize QTXToggleSwitch::sizeHint() const
{
    const QFontMetrics fm(textFont());
    // The wider of the two texts counts, so a flip never changes the size asked for. At scale 1
    // with a 28 pixel text the hint is 30 + 28 + 16 = 74 wide and 30 high.
    const int text = qMax(fm.horizontalAdvance(m_selectedText), fm.horizontalAdvance(m_unselectedText));
    const int h = qRound(30 * m_scale);
    // The thumb is as wide as the track is high; the text takes the other side.
    return {h + text + qRound(16 * m_scale), h};
}

void QTXToggleSwitch::paintEvent(QPaintEvent *)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset keeps the antialiased edge inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    p.fillPath(path,
        m_selected ? styles.color(STYLE, u"selectedColor"_s, QColor(0x3A9CCD))
                   : styles.color(STYLE, u"unselectedColor"_s, QColor(0x8A8B8A)));
    // The thumb leaves 2 pixels free above and below: a widget 30 high has a track of 29 and a
    // thumb of 25.
    const double d = track.height() - 4;
    const QRectF thumb(m_selected ? track.right() - 2 - d : track.left() + 2, track.top() + 2, d, d);
    p.setBrush(QColor(0xFFFFFF));
    p.setPen(Qt::NoPen);
    p.drawEllipse(thumb);
    p.setFont(textFont());
    p.setPen(styles.textColor(styles.text(STYLE, u"lblStyleName"_s, u"text14BoldWhiteSTF"_s)));
    const QRectF textRect = m_selected
        ? QRectF(track.left(), track.top(), thumb.left() - track.left(), track.height())
        : QRectF(thumb.right(), track.top(), track.right() - thumb.right(), track.height());
    p.drawText(textRect, Qt::AlignCenter, currentText());
}

void QTXToggleSwitch::flip()
{
    // The state changes before the signal goes out, so a slot may call setSelected to turn it back
    // without a second signal.
    m_selected = !m_selected;
    update();
    Q_EMIT toggledByUser(m_selected);
}

void QTXToggleSwitch::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void QTXToggleSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The press is forgotten wherever the release lands, so dragging off the switch cancels the
    // tap.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
        flip();
}

void QTXToggleSwitch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        flip();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qtx

#include "moc_QTXToggleSwitch.cpp"
