/*
 * Lays a white veil of adjustable opacity over its area and accepts mouse presses and releases, so
 * they do not pass on to the parent widget. A message is optional: its label is made at the first
 * commit that finds a text, and resizing only repositions it.
 */
#include "controls/widgets/QTXViewBlocker.h"

#include "platform/events/EventTarget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

QTXViewBlocker::QTXViewBlocker(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{ }

void QTXViewBlocker::setBgAlpha(double alpha)
{
    // qFuzzyCompare is unreliable next to zero, so both sides are shifted by one.
    if (qFuzzyCompare(alpha + 1, m_bgAlpha + 1))
        return;
    m_bgAlpha = alpha;
    EventTarget::announceChange(this, u"bgAlpha"_s);
    update();
}

void QTXViewBlocker::setBlockerText(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_blockerText, text, u"blockerText"_s))
        return;
    m_commit.invalidate();
}

void QTXViewBlocker::commitProperties()
{
    // Created once, with the text of that moment.
    if (m_blockerText.isEmpty() || m_label)
        return;
    m_label = new QLabel(m_blockerText, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    placeLabel();
    m_label->show();
}

void QTXViewBlocker::placeLabel()
{
    if (!m_label)
        return;
    // The label takes 80 percent of the width, centred: 400 gives 320 with 40 on either side. Its
    // height follows the wrapped text up to 200.
    const int w = qRound(width() * 0.8);
    const int h = qMin(
        200, m_label->heightForWidth(w) > 0 ? m_label->heightForWidth(w) : m_label->sizeHint().height());
    m_label->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void QTXViewBlocker::paintEvent(QPaintEvent *)
{
    QColor white(0xFFFFFF);
    // Only the painted value is clamped; m_bgAlpha keeps what was set.
    white.setAlphaF(static_cast<float>(qBound(0.0, m_bgAlpha, 1.0)));
    QPainter(this).fillRect(rect(), white);
}

void QTXViewBlocker::resizeEvent(QResizeEvent *)
{
    placeLabel();
}

void QTXViewBlocker::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void QTXViewBlocker::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace qtx

#include "moc_QTXViewBlocker.cpp"
