#include "shell/widgets/ViewNavigatorSkin.h"

#include "platform/core/ZorvikUtils.h"
#include "platform/ui/StyleRegistry.h"
#include "platform/ui/Tween.h"
#include "shell/widgets/QtxActionBar.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace qtx {

using namespace Qt::StringLiterals;

ViewNavigatorSkin::ViewNavigatorSkin(double navigatorScaleFactor, QWidget *parent)
    : QWidget(parent)
    , m_actionBar(new QtxActionBar(this))
    , m_contentGroup(new QWidget(this))
    , m_tween(new Tween(this))
{
    // On a pop the departing screen leaves to the right and the one below comes in from the left.
    defaultPopTransition.direction = u"right"_s;
    _scalefactor = navigatorScaleFactor;
    actionbarpadding = qMax(0, ZorvikUtils::getStatusBarHeight());
}

void ViewNavigatorSkin::slide(
    QWidget *incoming, QWidget *outgoing, const SlideTransition &transition, std::function<void()> done)
{
    finishSlide();
    const QRect area = m_contentGroup->rect();
    if (incoming) {
        incoming->setGeometry(area);
        incoming->show();
        incoming->raise();
    }
    if (transition.durationMs <= 0 || !outgoing || !isVisible()) {
        if (done)
            done();
        return;
    }
    // "left": the departing screen leaves to the left and the new one comes from the right;
    // a screen read right to left goes forward the other way.
    const int sign = (transition.direction == u"right"_s) != isRightToLeft() ? 1 : -1;
    const int w = area.width();
    QPointer<QWidget> in(incoming);
    QPointer<QWidget> out(outgoing);
    m_slideDone = std::move(done);
    m_tween->start(
        0, 1, transition.durationMs,
        [in, out, sign, w](double progress) {
            const int offset = qRound(progress * w) * sign;
            if (out)
                out->move(offset, 0);
            if (in)
                in->move(offset - sign * w, 0);
        },
        [this] {
            auto finished = std::move(m_slideDone);
            m_slideDone = {};
            if (finished)
                finished();
        });
}

void ViewNavigatorSkin::finishSlide()
{
    if (!m_tween->isRunning())
        return;
    m_tween->stop();
    auto finished = std::move(m_slideDone);
    m_slideDone = {};
    if (finished)
        finished();
}

bool ViewNavigatorSkin::isSliding() const
{
    return m_tween->isRunning();
}

void ViewNavigatorSkin::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(
        rect(), StyleRegistry::instance().color({}, u"bodyBackground"_s, QColor(0xF4F5F7)));
}

void ViewNavigatorSkin::resizeEvent(QResizeEvent *)
{
    // A slide in progress ends at once: its positions were worked out for the old width.
    finishSlide();
    const int barHeight = m_actionBar->height();
    m_actionBar->setGeometry(0, 0, width(), barHeight);
    m_contentGroup->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
    for (QObject *child : m_contentGroup->children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isHidden())
            w->setGeometry(m_contentGroup->rect());
    }
    updateState();
}

void ViewNavigatorSkin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateState();
    QWidget::changeEvent(event);
}

void ViewNavigatorSkin::updateState()
{
    if (!isEnabled())
        m_state = u"disabled"_s;
    else
        m_state = width() > height() ? u"landscape"_s : u"portrait"_s;
}

} // namespace qtx

#include "moc_ViewNavigatorSkin.cpp"
