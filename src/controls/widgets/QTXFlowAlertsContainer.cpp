/*
 * Lets a flow layout decide how high its host widget is. A new padding or scale is stored,
 * announced and handed to the layout, and then a pass runs at once over the widget's own
 * rectangle. When the layout answers with totalHeightChange, the listener set up in the
 * constructor fixes the widget's height to the rounded-up total.
 */
#include "controls/widgets/QTXFlowAlertsContainer.h"

#include "controls/widgets/QTXAlertLayout.h"
#include "platform/events/EventTarget.h"

namespace qtx {

using namespace Qt::StringLiterals;

QTXFlowAlertsContainer::QTXFlowAlertsContainer(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QTXAlertLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    EventTarget::addEventListener(m_layout, u"totalHeightChange"_s, this, [this](Event &) {
        // The row takes the height its pairs need.
        if (m_layout->totalHeight() != 0)
            setFixedHeight(qCeil(m_layout->totalHeight()));
    });
}

void QTXFlowAlertsContainer::addPair(QWidget *pair)
{
    m_layout->addWidget(pair);
}

void QTXFlowAlertsContainer::passNow()
{
    m_layout->runPass(rect());
    update();
}

void QTXFlowAlertsContainer::setPaddingAlert(double padding)
{
    if (padding == m_paddingAlert)
        return;
    m_paddingAlert = padding;
    Event change(u"paddingChange"_s);
    EventTarget::dispatchEvent(this, change);
    m_layout->setPaddingContainer(padding);
    passNow();
}

void QTXFlowAlertsContainer::setScaleFactor(double scale)
{
    if (scale == m_scaleFactor)
        return;
    m_scaleFactor = scale;
    Event change(u"scaleFactorChange"_s);
    EventTarget::dispatchEvent(this, change);
    m_layout->setScaleFactor(scale);
    // Comes after the layout has the new scale; run earlier, the pass would place the pairs by the
    // old one.
    passNow();
}

} // namespace qtx

#include "moc_QTXFlowAlertsContainer.cpp"
