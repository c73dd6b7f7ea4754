/*
 * Slides a panel over a host screen and back out, both ways through one tween whose finish
 * callback is opened() or closed(). open() stores the direction it settled on, and close() reads
 * it back to choose the edge to leave by. One event filter serves two sources: the host, for its
 * resizes, and the application, for taps that should take the focus from a text field. The open
 * flag changes when a slide ends, so a panel on the move still reports its former state.
 */
#include "shell/widgets/QTXPopOverView.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Tween.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/widgets/QTXMobileView.h"

#include <QApplication>
#include <QEvent>

namespace qtx {

using namespace Qt::StringLiterals;

QTXPopOverView::QTXPopOverView(QWidget *parent)
    : QWidget(parent)
    , m_tween(new Tween(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
}

QTXPopOverView::~QTXPopOverView()
{
    if (m_host)
        m_host->removeEventFilter(this);
}

QTXMobileView *QTXPopOverView::hostScreen() const
{
    return qobject_cast<QTXMobileView *>(m_host.data());
}

bool QTXPopOverView::isSliding() const
{
    return m_tween->isRunning();
}

void QTXPopOverView::setData(const QVariant &data)
{
    m_data = data;
    EventTarget::announceChange(this, u"data"_s);
}

void QTXPopOverView::open(
    const QString &direction, const QString &openFrom, QTXMobileView *host, bool fullSize)
{
    // A close still sliding is overtaken: the panel turns round and comes back in.
    m_tween->stop();
    // Without a host argument the panel keeps the parent and host it has, and this method does not
    // show it.
    if (host) {
        if (m_host && m_host != host)
            m_host->removeEventFilter(this);
        m_host = host;
        setParent(host);
        host->installEventFilter(this);
        // A panel taken out of a screen that then goes away is not left behind.
        disconnect(m_hostWatch);
        // While the panel sits inside the host it has a parent here and is deleted as its child; a
        // detached panel has to delete itself.
        m_hostWatch = connect(host, &QObject::destroyed, this, [this] {
            if (!parent())
                deleteLater();
        });
        raise();
        // setParent() hides a widget, so the panel has to be shown again after it.
        show();
    }
    m_fullSize = fullSize;
    if (fullSize && parentWidget())
        resize(parentWidget()->size());
    // The mirrored direction is the one stored, so close() leaves by the same side without asking
    // for the layout direction again.
    m_direction = direction.isEmpty() ? DIRECTION_UP : direction;
    // A side panel comes in from the side a right-to-left screen ends on.
    if (isRightToLeft() && m_direction == DIRECTION_RIGHT)
        m_direction = QString(DIRECTION_LEFT);
    else if (isRightToLeft() && m_direction == DIRECTION_LEFT)
        m_direction = QString(DIRECTION_RIGHT);
    if (!openFrom.isEmpty())
        m_openFrom = openFrom;

    // With an app width of 400, a partial panel from the right travels from x = 280 to 0 and a
    // full one from 400 to 0; from the left they start at -280 and -400.
    const double w = AuditConstants::APP_WIDTH();
    const double h = AuditConstants::APP_HEIGHT();
    if (m_direction == DIRECTION_UP)
        slideTo(false, h, 0, &QTXPopOverView::opened);
    else if (m_direction == DIRECTION_RIGHT)
        slideTo(true, fullSize ? w : 0.7 * w, 0, &QTXPopOverView::opened);
    else if (m_direction == DIRECTION_LEFT)
        slideTo(true, fullSize ? -w : -0.7 * w, 0, &QTXPopOverView::opened);
    // Any other direction: the panel stays where its host put it and is never announced.
}

void QTXPopOverView::close()
{
    m_tween->stop();
    const double w = AuditConstants::APP_WIDTH();
    const double h = AuditConstants::APP_HEIGHT();
    // The way out starts at the present position, so closing during the opening slide turns round
    // without a jump.
    if (m_direction == DIRECTION_UP)
        slideTo(false, y(), h, &QTXPopOverView::closed);
    else if (m_direction == DIRECTION_RIGHT)
        slideTo(true, x(), w, &QTXPopOverView::closed);
    else if (m_direction == DIRECTION_LEFT)
        slideTo(true, x(), -w, &QTXPopOverView::closed);
}

// Animates one coordinate and reads the other afresh at each step, so a move along the other axis
// during the slide is kept.
void QTXPopOverView::slideTo(bool horizontal, double from, double to, void (QTXPopOverView::*done)())
{
    m_tween->start(
        from, to, m_duration,
        [this, horizontal](double v) {
            if (horizontal)
                move(qRound(v), y());
            else
                move(x(), qRound(v));
        },
        [this, done] { (this->*done)(); });
}

void QTXPopOverView::setOpen(bool open)
{
    EventTarget::changeProperty(this, m_isOpen, open, u"isOpen"_s);
}

void QTXPopOverView::opened()
{
    // The shared flag and isOpen are set before the event goes out, so a listener already finds
    // the panel open.
    AuditConstants::setPopOverViewOpen(true);
    setOpen(true);
    QTXPopOverEvent activated(QTXPopOverEvent::POP_OVERVIEW_ACTIVATED);
    EventTarget::dispatchEvent(this, activated);
    // Taps are watched on the application because a press on a child goes to that child, not to
    // the panel. Switching closeKeyboardOnTap on for an open panel waits for the next opening.
    if (closeKeyboardOnTap && !m_listeningForTaps) {
        qApp->installEventFilter(this);
        m_listeningForTaps = true;
    }
}

void QTXPopOverView::closed()
{
    // A panel already out of its host (closed twice) stops here: no second
    // announcement and no second clean-up from the base.
    if (m_host) {
        if (parentWidget() != m_host)
            return;
        m_host->removeEventFilter(this);
        hide();
        // m_host still points at the host after the panel has left it; that mismatch is what the
        // check above recognises on a second close.
        setParent(nullptr);
    }
    AuditConstants::setPopOverViewOpen(false);
    setOpen(false);
    if (m_listeningForTaps) {
        qApp->removeEventFilter(this);
        m_listeningForTaps = false;
    }
    QTXPopOverEvent deactivated(QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED);
    EventTarget::dispatchEvent(this, deactivated);
    destroy();
}

bool QTXPopOverView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_fullSize && parentWidget() == m_host)
        resize(m_host->size());
    // The application's filter also sees objects that are not widgets, so the type check has to
    // come before the cast. The press is only observed and still reaches its target.
    if (m_listeningForTaps && m_isOpen && event->type() == QEvent::MouseButtonPress
        && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        if ((target == this || isAncestorOf(target)) && !QTXMobileView::isTextEntry(target)) {
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_QTXPopOverView.cpp"
