/*
 * Draws one alert row from two child labels and a hand-painted background. setData stores the
 * alert, picks the arrow and fixes the row's height; place then positions the labels, again at
 * every resize, and paintEvent adds the stripe, the count block and the arrow. All distances are
 * design pixels multiplied by the application's scale, and positions are worked out left to right
 * and mirrored through Placement.
 */
#include "home/widgets/QTXHomeAlertRenderer.h"

#include "platform/core/AuditConstants.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/LocaleDirection.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr unsigned COUNT_BLOCK = 0x3A9CCD;
}

QTXHomeAlertRenderer::QTXHomeAlertRenderer(int itemIndex, QWidget *parent)
    : QWidget(parent)
    , m_itemIndex(itemIndex)
    , m_label(new QLabel(this))
    , m_count(new QLabel(this))
{
    const StyleRegistry &styles = StyleRegistry::instance();
    styles.applyTextStyle(m_label, u"listLabel"_s);
    styles.applyTextStyle(m_count, u"text16HelveticaNormalWhite"_s);
    // Names come with the data: text, never markup.
    m_label->setTextFormat(Qt::PlainText);
    m_count->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(false);
    LocaleDirection::alignLeading(m_label);
    // Left-aligned from 20 design pixels, so a count of a few digits stays on its blue block.
    m_count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double QTXHomeAlertRenderer::scale() const
{
    return AuditConstants::APP_SCALE_FACTOR();
}

// The order matters: place needs the arrow's width to find where the label ends, and the fixed
// height comes from the labels' size hints, so arrow and texts are set first.
void QTXHomeAlertRenderer::setData(const QTXHomeAlertVO &data)
{
    m_data = data;
    m_decorator = EmbeddedIcons::pixmap(StyleRegistry::instance().text({}, u"nextblueIcon"_s));
    m_label->setText(data.lblTxt);
    // The tooltip keeps the whole name, since place may shorten the text in the label.
    m_label->setToolTip(data.lblTxt);
    m_count->setText(data.countTxt);
    setFixedHeight(sizeHint().height());
    place();
    update();
}

QColor QTXHomeAlertRenderer::backgroundColor() const
{
    return m_itemIndex % 2 == 0 ? QColor(0xF1F1F1) : QColor(0xFFFFFF);
}

QSize QTXHomeAlertRenderer::sizeHint() const
{
    const double p = 10 * scale();
    const int text = qMax(m_label->sizeHint().height(), m_count->sizeHint().height());
    // At scale 1 this is 50 pixels plus the taller label: a 20 pixel text gives a row of 70.
    return {AuditConstants::APP_WIDTH(), qCeil(5 * p) + text};
}

void QTXHomeAlertRenderer::place()
{
    const double s = scale();
    const double p = 10 * s;
    const int countWidth = qRound(50 * s);
    const int countHeight = m_count->sizeHint().height();
    Placement::setGeometry(m_count, qRound(20 * s), (height() - countHeight) / 2, countWidth, countHeight);
    const int labelX = qRound(70 * s);
    const int labelRight = width() - qRound(p) - m_decorator.width() - qRound(p);
    // At scale 1, a row 320 wide with a 20 pixel arrow has its label from 70 to 280, so 210 wide.
    // The lower bound of 1 keeps a very narrow row from giving a negative width.
    const int labelWidth = qMax(1, labelRight - labelX);
    // One line: a name longer than the row ends in an ellipsis rather than being cut off.
    m_label->setText(m_label->fontMetrics().elidedText(m_data.lblTxt, Qt::ElideRight, labelWidth));
    Placement::setGeometry(m_label, labelX, qRound(2 * p), labelWidth, m_label->sizeHint().height());
}

void QTXHomeAlertRenderer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void QTXHomeAlertRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    const double s = scale();
    // The block is 60 design pixels wide, which leaves a gap of 10 before the label at 70.
    painter.fillRect(
        Placement::mirrored(this, QRect(0, 0, qRound(10 * s + 50 * s), height())), QColor(COUNT_BLOCK));
    if (!m_decorator.isNull()) {
        const QRect at = Placement::mirrored(this,
            QRect(
                QPoint(width() - qRound(10 * s) - m_decorator.width(), (height() - m_decorator.height()) / 2),
                m_decorator.size()));
        const QString name = StyleRegistry::instance().text({}, u"nextblueIcon"_s);
        painter.drawPixmap(at.topLeft(), EmbeddedIcons::forDirection(m_decorator, name, layoutDirection()));
    }
}

void QTXHomeAlertRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside it does not count as a tap.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT itemClick(m_data);
}

} // namespace qtx

#include "moc_QTXHomeAlertRenderer.cpp"
