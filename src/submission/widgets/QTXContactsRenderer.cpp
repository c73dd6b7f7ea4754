/*
 * Draws one contact as a list row with a name, wrapped details below it and an arrow at the right,
 * and reports a tap as a request to edit. New data sets the two labels, then asks the layout for a
 * new height and places the labels again. The height calculation and the placing use the same
 * margins and the same text width, so they must be changed together.
 */
#include "submission/widgets/QTXContactsRenderer.h"

#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"
#include "submission/ContactTexts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QLabel *line(QWidget *parent, const QString &style)
{
    auto *label = new QLabel(parent);
    // Names come with the data: text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The row takes the tap, wherever it lands.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleRegistry::instance().applyTextStyle(label, style);
    return label;
}
} // namespace

QTXContactsRenderer::QTXContactsRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
    , m_name(line(this, u"listLabel"_s))
    , m_details(line(this, u"text14Normal"_s))
    , m_decorator(EmbeddedIcons::pixmap(StyleRegistry::instance().text({}, u"nextblueIcon"_s)))
{
    m_name->setObjectName(u"contactName"_s);
    m_details->setObjectName(u"contactDetails"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// A factor of zero or less would collapse the margins, so 1 is used instead.
double QTXContactsRenderer::scale() const
{
    const double factor = StyleRegistry::instance().scaleFactor();
    return factor > 0 ? factor : 1;
}

QColor QTXContactsRenderer::backgroundColor() const
{
    return QColor(itemIndex() % 2 == 0 ? EVEN_ROW : ODD_ROW);
}

void QTXContactsRenderer::dataChanged()
{
    const QVariantMap row = data().toMap();
    m_name->setText(ContactTexts::name(row));
    m_details->setText(ContactTexts::details(row));
    // The wrapped text may need another height, so the layout has to ask again. The labels are
    // also placed directly, because no resize event comes if the row keeps its size.
    updateGeometry();
    place();
}

// Leaves out 20 for the margins and 10 between text and arrow. At a scale of 1, a row of 320 with
// an arrow 20 wide leaves 270. The result never falls below 1, even before the row has a real
// width.
int QTXContactsRenderer::textWidth(int width) const
{
    const double s = scale();
    return qMax(1, width - qRound(20 * s) - m_decorator.width() - qRound(10 * s));
}

// At a scale of 1, a name 20 high and details 40 high give 20 + 20 + 8 + 40 + 20 = 108.
int QTXContactsRenderer::heightForWidth(int width) const
{
    const double s = scale();
    const int room = textWidth(width);
    return qRound(20 * s) + m_name->heightForWidth(room) + qRound(8 * s) + m_details->heightForWidth(room)
        + qRound(20 * s);
}

QSize QTXContactsRenderer::sizeHint() const
{
    const int width = m_name->sizeHint().width() + qRound(20 * scale());
    // The height is worked out for the present width if that is larger, since wider text wraps
    // into fewer lines.
    return {width, heightForWidth(qMax(width, this->width()))};
}

void QTXContactsRenderer::place()
{
    const double s = scale();
    const int room = textWidth(width());
    const int nameHeight = m_name->heightForWidth(room);
    Placement::setGeometry(m_name, qRound(10 * s), qRound(20 * s), room, nameHeight);
    Placement::setGeometry(m_details, qRound(10 * s), qRound(20 * s) + nameHeight + qRound(8 * s), room,
        m_details->heightForWidth(room));
}

void QTXContactsRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    place();
}

void QTXContactsRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    if (!m_decorator.isNull()) {
        const QRect at(width() - qRound(10 * scale()) - m_decorator.width(),
            (height() - m_decorator.height()) / 2, m_decorator.width(), m_decorator.height());
        // The position is worked out for left-to-right reading and mirrored for the other
        // direction.
        painter.drawPixmap(Placement::mirrored(this, at).topLeft(), m_decorator);
    }
}

void QTXContactsRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    QTXListItemRenderer::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside it is no tap.
    if (!rect().contains(event->position().toPoint()))
        return;
    Event edit(QString(EDIT_CONTACT), true, false);
    EventTarget::dispatchEvent(this, edit);
}

} // namespace qtx

#include "moc_QTXContactsRenderer.cpp"
