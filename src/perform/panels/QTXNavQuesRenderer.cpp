/*
 * Draws one question row, with a colour bar at the side and the wrapped id and text beside it, and
 * raises a bubbling event when it is tapped. New data arrives in dataChanged, which sets the
 * label, takes the bar's colours from SectionUtil, then refits and repaints. heightForWidth and
 * resizeEvent take off the same bar and padding, so the height asked for matches the width in
 * which the text is wrapped.
 */
#include "perform/panels/QTXNavQuesRenderer.h"

#include "perform/SectionUtil.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

QTXNavQuesRenderer::QTXNavQuesRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_bar = qRound(12 * styles.scaleFactor());
    m_pad = qRound(10 * styles.scaleFactor());
    m_label = new QLabel(this);
    m_label->setObjectName(u"navQuestionText"_s);
    m_label->setWordWrap(true);
    styles.applyTextStyle(m_label, u".text14Normal"_s);
    // paintEvent has to fill the whole row, as Qt no longer clears it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString QTXNavQuesRenderer::text() const
{
    return m_label->text();
}

void QTXNavQuesRenderer::dataChanged()
{
    const QVariantMap row = data().toMap();
    m_label->setText(row.value(u"QUES_DSP_ID"_s).toString() + u": "_s + row.value(u"QUES_TEXT"_s).toString());
    m_colors = SectionUtil::getQuestionColors(row, true);
    // New data need not change the row's size, so the label is placed here without waiting for a
    // resize.
    resizeEvent(nullptr);
    update();
}

int QTXNavQuesRenderer::heightForWidth(int width) const
{
    // With a bar of 12 and a pad of 10, a row of 200 leaves 168 for the text; if that wraps to a
    // height of 34, the row asks for 54.
    return m_label->heightForWidth(qMax(1, width - m_bar - 2 * m_pad)) + 2 * m_pad;
}

QSize QTXNavQuesRenderer::sizeHint() const
{
    return {200, heightForWidth(200)};
}

void QTXNavQuesRenderer::resizeEvent(QResizeEvent *)
{
    Placement::setGeometry(
        m_label, m_bar + m_pad, m_pad, qMax(1, width() - m_bar - 2 * m_pad), qMax(0, height() - 2 * m_pad));
}

void QTXNavQuesRenderer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), itemIndex() % 2 ? QColor(ODD_ROW) : QColor(Qt::white));
    // The first colour is the top of the bar and the second the bottom; with another number of
    // colours no bar is drawn.
    if (m_colors.size() == 2) {
        QLinearGradient bar(0, 0, 0, height());
        bar.setColorAt(0, QColor::fromRgb(m_colors.at(0)));
        bar.setColorAt(1, QColor::fromRgb(m_colors.at(1)));
        p.fillRect(Placement::mirrored(this, QRect(0, 0, m_bar, height())), bar);
    }
}

void QTXNavQuesRenderer::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press brings the matching release to this row.
    event->accept();
}

void QTXNavQuesRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the row, after dragging off it, chooses nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Event select(QString(QUES_ITEM_SELECT), true);
    EventTarget::dispatchEvent(this, select);
}

} // namespace qtx

#include "moc_QTXNavQuesRenderer.cpp"
