/*
 * Keeps a stack of screen entries and turns pushes and pops into calls of showTop(), which retires
 * the shown screen and builds a new one from the top entry's factory and data. A screen has to be
 * registered before it is pushed. Data announced by the live screen is written back to its entry,
 * so a screen rebuilt after a pop starts from the latest value. The skin does the sliding, and the
 * title bar is refilled when the active screen reports a new title or content.
 */
#include "shell/widgets/QtxViewNavigator.h"

#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QtxActionBar.h"
#include "shell/widgets/ViewNavigatorSkin.h"

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.components.QtxViewNavigator"_s);
    return logger;
}
} // namespace

QtxViewNavigator::QtxViewNavigator(QWidget *parent)
    : QWidget(parent)
{
    m_skin = new ViewNavigatorSkin(m_scaleFactor, this);
}

QtxViewNavigator::~QtxViewNavigator() = default;

void QtxViewNavigator::registerView(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool QtxViewNavigator::hasView(const QString &name) const
{
    return m_factories.contains(name);
}

QtxActionBar *QtxViewNavigator::actionBar() const
{
    return m_skin->actionBar();
}

void QtxViewNavigator::setTransitionDuration(int milliseconds)
{
    m_skin->defaultPushTransition.durationMs = milliseconds;
    m_skin->defaultPopTransition.durationMs = milliseconds;
}

void QtxViewNavigator::setScaleFactor(double factor)
{
    if (qFuzzyCompare(factor, m_scaleFactor))
        return;
    m_scaleFactor = factor;
    EventTarget::announceChange(this, u"scaleFactor"_s);
}

bool QtxViewNavigator::pushView(
    const QString &name, const QVariant &data, const QVariant &context, bool animate)
{
    // Refreshed before push(), so the screen built there can already read the current factor.
    setScaleFactor(StyleRegistry::instance().number({}, u"scaleFactor"_s, 1));
    return push(name, data, context, animate);
}

bool QtxViewNavigator::pushViewWIthCalendarState(
    const QString &name, const QVariant &data, int displayMode, const QDate &date)
{
    // Saved before the push, because the new screen's initialize() runs inside it and can ask its
    // navigator for these values. They stay saved even when the name is unknown and the push
    // fails.
    m_calendarMode = displayMode;
    m_calendarDate = date;
    return push(name, data, {}, true);
}

bool QtxViewNavigator::push(const QString &name, const QVariant &data, const QVariant &context, bool animate)
{
    // An unknown name would give showTop() an empty function, and calling that throws.
    // Registrations are never removed, so a name accepted here can still be looked up later.
    if (!m_factories.contains(name)) {
        log().error(u"pushView:No screen registered as {0}"_s, name);
        return false;
    }
    m_stack.append(Entry{name, data, context});
    showTop(true, animate);
    return true;
}

void QtxViewNavigator::popView(bool animate)
{
    if (m_stack.isEmpty())
        return;
    // The only entry may be popped too: showTop() then shows no screen and clears the bar.
    m_stack.removeLast();
    showTop(false, animate);
}

void QtxViewNavigator::popToFirstView(bool animate)
{
    if (m_stack.size() <= 1)
        return;
    m_stack.resize(1);
    showTop(false, animate);
}

void QtxViewNavigator::popAll(bool animate)
{
    // Reset ahead of the empty check, so the calendar state is forgotten even when there is
    // nothing to pop.
    m_calendarMode = -1;
    m_calendarDate = QDate();
    if (m_stack.isEmpty())
        return;
    m_stack.clear();
    showTop(false, animate);
}

QTXMobileView *QtxViewNavigator::activeView() const
{
    return m_active;
}

QString QtxViewNavigator::activeViewName() const
{
    return m_stack.isEmpty() ? QString() : m_stack.constLast().name;
}

QStringList QtxViewNavigator::stackNames() const
{
    QStringList names;
    for (const Entry &e : m_stack)
        names.append(e.name);
    return names;
}

QVariant QtxViewNavigator::activeContext() const
{
    return m_stack.isEmpty() ? QVariant() : m_stack.constLast().context;
}

void QtxViewNavigator::showTop(bool forward, bool animate)
{
    // A slide still running is completed first, so its departing screen is discarded before the
    // next pair is set up.
    m_skin->finishSlide();
    QPointer<QTXMobileView> outgoing = m_active;
    if (outgoing) {
        // Disconnected before destroy(), so nothing the old screen announces during its clean-up
        // reaches the stack or the bar.
        outgoing->disconnect(this);
        outgoing->destroy();
    }

    QTXMobileView *incoming = nullptr;
    if (!m_stack.isEmpty()) {
        const qsizetype index = m_stack.size() - 1;
        incoming = m_factories.value(m_stack.at(index).name)();
        // If the factory returns null, the entry stays on the stack while no screen is shown and
        // the bar is emptied.
        if (incoming) {
            // The data goes in before the connections exist, so handing it over is not written
            // back; initialize() runs after them, so changes it announces are recorded.
            incoming->setData(m_stack.at(index).data);
            incoming->setNavigator(this);
            incoming->setParent(m_skin->contentGroup());
            incoming->setGeometry(m_skin->contentGroup()->rect());
            connect(incoming, &QTXMobileView::dataChanged, this, [this, index](const QVariant &data) {
                // The stack shrinks before the old screen is disconnected. A screen built for the
                // third entry holds index 2, which no longer exists after a return to the first.
                if (index < m_stack.size())
                    m_stack[index].data = data;
            });
            connect(incoming, &QTXMobileView::contentChanged, this, &QtxViewNavigator::refreshActionBar);
            connect(incoming, &QTXMobileView::titleChanged, this, &QtxViewNavigator::refreshActionBar);
            incoming->initialize();
        }
    }
    m_active = incoming;
    refreshActionBar();

    const SlideTransition transition = forward ? m_skin->defaultPushTransition : m_skin->defaultPopTransition;
    // A copy, so that a zero duration applies to this change only and the skin's default keeps its
    // length.
    SlideTransition used = transition;
    if (!animate)
        used.durationMs = 0;
    // The covered screen is discarded once it has left; deferred, since the
    // tap that started this may still be running inside it.
    m_skin->slide(incoming, outgoing, used, [outgoing] {
        if (outgoing) {
            outgoing->hide();
            outgoing->deleteLater();
        }
    });
    // Sent while the slide may still be running, and with null when the stack is empty.
    Q_EMIT activeViewChanged(incoming);
}

void QtxViewNavigator::refreshActionBar()
{
    QtxActionBar *bar = m_skin->actionBar();
    if (!m_active) {
        bar->setNavigationContent({});
        bar->setActionContent({});
        bar->setTitle({});
        return;
    }
    bar->setTitle(m_active->title());
    bar->setNavigationContent(m_active->navigationContent());
    bar->setActionContent(m_active->actionContent());
}

void QtxViewNavigator::resizeEvent(QResizeEvent *)
{
    // The skin is in no layout, so it has to be sized by hand.
    m_skin->setGeometry(rect());
}

} // namespace qtx

#include "moc_QtxViewNavigator.cpp"
