/*
 * Draws one section row and turns taps on it into bubbling events. The constructor fixes the text
 * and whether there is an arrow; the two flags are read from the Section again when it announces a
 * change, through redraw, which recolours and refits the label and asks for a repaint. arrowRect
 * serves the text layout, the painting and the hit test alike, so they agree on where the arrow
 * is. The Section is held weakly and may be gone, so it is checked for null before use.
 */
#include "perform/panels/NavigationSectionRenderer.h"

#include "perform/Section.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

NavigationSectionRenderer::NavigationSectionRenderer(Section *section, int index, QWidget *parent)
    : QWidget(parent)
    , m_section(section)
    , m_index(index)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    m_bar = qRound(12 * scale);
    m_pad = qRound(10 * scale);
    m_text = new QLabel(this);
    m_text->setObjectName(u"navSectionText"_s);
    m_text->setFont(styles.font(u".text16NormalBlueNonCFF"_s));
    m_blue = EmbeddedIcons::pixmap(styles.text(u"global"_s, u"iconListDecBlue"_s), styles.densityClass());
    m_grey = EmbeddedIcons::pixmap(styles.text(u"global"_s, u"iconListDecGrey"_s), styles.densityClass());
    // This tells Qt not to clear the row beforehand, so paintEvent has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_section) {
        m_fullText = m_section->displayName();
        // Read once: questions added to the section later bring no arrow until the row is built
        // anew.
        m_hasArrow = !m_section->questions.isEmpty();
        for (const QLatin1StringView change : {Section::IS_SELECTED_CHANGE, Section::DESC_SELECTED_CHANGE})
            EventTarget::addEventListener(m_section, QString(change), this, [this](Event &) { redraw(); });
    }
    redraw();
}

QSize NavigationSectionRenderer::sizeHint() const
{
    // The extra pixel is the grey rule at the bottom: a font 20 high with a pad of 10 gives 20 +
    // 20 + 1 = 41.
    return {qRound(200 * StyleRegistry::instance().scaleFactor()),
        m_text->fontMetrics().height() + 2 * m_pad + 1};
}

QRect NavigationSectionRenderer::arrowRect() const
{
    if (!m_hasArrow)
        return {};
    // Without a pixmap a square stands in for the icon, so the arrow keeps a tap area: with a pad
    // of 10 the square is 20 and the side below 20 + 20 = 40.
    const QSize icon
        = m_grey.isNull() ? QSize(m_pad * 2, m_pad * 2) : m_grey.deviceIndependentSize().toSize();
    // The tap area is wider than the icon, so a finger finds it.
    const int side = qMax(icon.width(), icon.height()) + m_pad * 2;
    return Placement::mirrored(this, {width() - side, 0, side, height()});
}

void NavigationSectionRenderer::redraw()
{
    const bool selected = m_section && m_section->isSelected();
    m_arrowBlue = m_section && m_section->descSelected();
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, selected ? QColor(Qt::white) : QColor(TEXT_COLOUR));
    m_text->setPalette(p);
    // Called directly, as a redraw brings no size change of its own; null will do because the
    // handler ignores its argument.
    resizeEvent(nullptr);
    update();
}

void NavigationSectionRenderer::resizeEvent(QResizeEvent *)
{
    const int left = m_bar + m_pad;
    // The arrow's area includes its padding, so nothing is added to it. With a bar of 12, a pad of
    // 10, an arrow area of 40 and a row of 200, the text gets 200 - 22 - 40 = 138, or 168 without
    // an arrow.
    const int right = m_hasArrow ? arrowRect().width() : m_pad;
    const int room = qMax(1, width() - left - right);
    // Cut from the full text, not from what the label shows, so a row that grows gets its lost
    // words back.
    m_text->setText(m_text->fontMetrics().elidedText(m_fullText, Qt::ElideRight, room));
    Placement::setGeometry(m_text, left, 0, room, height() - 1);
}

void NavigationSectionRenderer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool selected = m_section && m_section->isSelected();
    p.fillRect(rect(), selected ? QColor(HIGHLIGHT) : QColor(Qt::white));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xCACACA));
    if (m_section) {
        QLinearGradient bar(0, 0, 0, height());
        bar.setColorAt(0, QColor::fromRgb(m_section->barColorTop));
        bar.setColorAt(1, QColor::fromRgb(m_section->barColorBottom));
        // One pixel shorter than the row, or the bar would cover the rule drawn above.
        p.fillRect(Placement::mirrored(this, QRect(0, 0, m_bar, height() - 1)), bar);
    }
    if (m_hasArrow) {
        const QString name = StyleRegistry::instance().text(
            u"global"_s, m_arrowBlue ? u"iconListDecBlue"_s : u"iconListDecGrey"_s);
        const QPixmap icon
            = EmbeddedIcons::forDirection(m_arrowBlue ? m_blue : m_grey, name, layoutDirection());
        const QRect area = arrowRect();
        const QSize size = icon.deviceIndependentSize().toSize();
        p.drawPixmap(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, icon);
    }
}

void NavigationSectionRenderer::mousePressEvent(QMouseEvent *event)
{
    // An accepted press makes this row receive the release too; an ignored one would pass to the
    // parent.
    event->accept();
}

void NavigationSectionRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The release comes here even when the pointer has left the row, so dragging off it cancels
    // the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(at))
        return;
    if (m_hasArrow && arrowRect().contains(at)) {
        // Shows the flipped colour at once; the next redraw takes the flag from the section again.
        m_arrowBlue = !(m_section && m_section->descSelected());
        update();
        Event next(QString(VIEW_NEXT_COLUMN), true);
        EventTarget::dispatchEvent(this, next);
        // Keeps an arrow tap from raising "itemSelect" as well. The dispatch may also have taken
        // this row out of its column and marked it for deletion.
        return;
    }
    Event select(QString(ITEM_SELECT), true);
    EventTarget::dispatchEvent(this, select);
}

} // namespace qtx

#include "moc_NavigationSectionRenderer.cpp"
