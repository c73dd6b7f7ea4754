/*
 * Shows one alert as a row of caption and value pairs between an optional icon and an arrow, and
 * sends an event when it is tapped. setData() works out the sizes and icons and calls rebuild(),
 * which replaces the pairs and ends in place(). Resizing calls place() again without making new
 * pairs. The row's height follows from the container's, which the layout pass sets for the width
 * at hand.
 */
#include "controls/widgets/ZVAlertDetailRenderer.h"

#include "controls/AlertRows.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXAlertLayout.h"
#include "controls/widgets/QTXFlowAlertsContainer.h"
#include "controls/widgets/ZVAlertDetailEvent.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QPixmap styleIcon(const QString &style)
{
    // No style gives a null pixmap, which the placing and painting code takes as no icon.
    if (style.isEmpty())
        return {};
    return EmbeddedIcons::pixmap(StyleRegistry::instance().text({}, style));
}
} // namespace

ZVAlertDetailRenderer::ZVAlertDetailRenderer(int itemIndex, QWidget *parent)
    : QWidget(parent)
    , m_itemIndex(itemIndex)
    , m_scale(AuditConstants::APP_SCALE_FACTOR())
    , m_container(new QTXFlowAlertsContainer(this))
{
    m_container->setPaddingAlert(2);
}

void ZVAlertDetailRenderer::setData(const QTXAlertVO &data)
{
    // m_hasData lets the first call through even when its data equals the default-made m_data, so
    // the row is still built once.
    if (m_hasData && data == m_data)
        return;
    m_data = data;
    m_hasData = true;
    const int width = AuditConstants::APP_WIDTH();
    const double p = 10 * m_scale;
    // At scale 1 and an application width of 1000, the row's share is 500 - 40 = 460 in landscape
    // and 960 in portrait.
    m_itemWidth
        = int(AuditConstants::APP_ORIENTATION() == AuditConstants::LANDSCAPE_MODE ? width / 2.0 - 4 * p
                                                                                  : width - 4 * p);
    m_decorator = styleIcon(QString(DECORATOR_STYLE));
    m_icon = styleIcon(AlertRows::iconStyleFor(m_data.iconType));
    rebuild();
}

QList<LabelledLabel *> ZVAlertDetailRenderer::pairs() const
{
    // rebuild() deletes what this finds, so the pairs have to be direct children of the container.
    return m_container->findChildren<LabelledLabel *>(Qt::FindDirectChildrenOnly);
}

QColor ZVAlertDetailRenderer::backgroundColor() const
{
    return m_itemIndex % 2 == 0 ? QColor(0xF1F1F1) : QColor(0xFFFFFF);
}

void ZVAlertDetailRenderer::rebuild()
{
    m_container->setScaleFactor(AuditConstants::APP_SCALE_FACTOR());
    qDeleteAll(pairs());
    const int margin = qRound(10 * m_scale);
    const int decorator = m_decorator.isNull() ? qRound(28 * m_scale) : m_decorator.width();
    const int pairWidth = qMax(1, m_itemWidth - decorator);
    for (const AlertDetailVO &detail : std::as_const(m_data.alertData)) {
        auto *pair = new LabelledLabel;
        pair->setStyleName(QString(PAIR_STYLE));
        pair->setShowBG(false);
        pair->setLblTxt(detail.lblTxt);
        pair->setFieldTxt(detail.fieldTxt);
        pair->rowLayout()->setContentsMargins(margin, 0, margin, 0);
        pair->validateNow();
        pair->setFixedWidth(pairWidth);
        m_container->addPair(pair);
    }
    place();
    updateGeometry();
    update();
}

void ZVAlertDetailRenderer::place()
{
    const int p = qRound(10 * m_scale);
    // At scale 1 a 24 pixel icon puts the pairs at 10 + 24 + 8 = 42. With a 28 pixel arrow in a
    // row 500 wide they get 500 - 42 - 10 - 28 = 420. A null arrow has width 0 and takes nothing.
    const int x = m_icon.isNull() ? p : p + m_icon.width() + qRound(8 * m_scale);
    const int w = qMax(1, width() - x - p - m_decorator.width());
    // The pass at the real width sets the container's height, which sets the row's.
    m_container->alertLayout()->runPass(QRect(0, 0, w, m_container->height()));
    m_container->setGeometry(x, p, w, m_container->height());
    const int rowHeight = m_container->height() + 2 * p;
    // A new minimum height can resize the row and lead back here through resizeEvent(), so it is
    // set only when it differs.
    if (minimumHeight() != rowHeight)
        setMinimumHeight(rowHeight);
}

QSize ZVAlertDetailRenderer::sizeHint() const
{
    const int p = qRound(10 * m_scale);
    return {AuditConstants::APP_WIDTH(), m_container->height() + 2 * p};
}

void ZVAlertDetailRenderer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ZVAlertDetailRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    const int p = qRound(10 * m_scale);
    if (!m_icon.isNull())
        painter.drawPixmap(p, p, m_icon);
    if (!m_decorator.isNull())
        painter.drawPixmap(
            width() - p - m_decorator.width(), (height() - m_decorator.height()) / 2, m_decorator);
}

void ZVAlertDetailRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside is not a tap.
    if (!rect().contains(event->position().toPoint()))
        return;
    // The event carries its own copy of the row, so a listener that sets new data here does not
    // alter what later listeners read.
    ZVAlertDetailEvent tapped(m_data);
    EventTarget::dispatchEvent(this, tapped);
}

} // namespace qtx

#include "moc_ZVAlertDetailRenderer.cpp"
