/*
 * Gives each screen its bar icons, its commit cycle and the rule that a tap outside text entry
 * drops the keyboard focus. Construction only starts the tap listening; initialize() then sets the
 * scale, builds the children and schedules a commit, which adds the back and home icons to the
 * content lists. Changes to those lists are announced by contentChanged(). The lists hold guarded
 * pointers, so a widget deleted elsewhere simply drops out.
 */
#include "shell/widgets/QTXMobileView.h"

#include "controls/widgets/QTXIconBtn.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
QList<QWidget *> live(const QList<QPointer<QWidget>> &list)
{
    QList<QWidget *> result;
    for (const auto &w : list)
        if (w)
            result.append(w);
    return result;
}

// The back and home buttons of the bars: an icon alone, hidden until a bar lays it out.
QTXIconBtn *barIcon(QWidget *view, const QString &styleName)
{
    auto *icon = new QTXIconBtn(view);
    icon->setShowIcon(true);
    icon->setShowLabel(false);
    icon->setShowCount(false);
    icon->setStyleName(styleName);
    icon->hide();
    return icon;
}
} // namespace

QTXMobileView::QTXMobileView(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    // A plain QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    closeKeyboardOnTap = true;
    // Taps on any part of the screen are heard, also those its children take.
    qApp->installEventFilter(this);
    m_listeningForTaps = true;
}

QTXMobileView::~QTXMobileView()
{
    // The overlay outlives every screen; it must not go down with this one.
    BusyIndicatorManager::screenDestroyed(this);
    // The title bar shows the icons but this screen owns them.
    for (const auto &w : m_navigationContent)
        delete w.data();
    for (const auto &w : m_actionContent)
        delete w.data();
    // An icon still in a list was deleted above and its guarded pointer is now null, so this
    // delete does nothing. It matters for an icon that a setter call had dropped from its list.
    delete m_backIcon.data();
    delete m_homeIcon.data();
}

// Kept out of the constructor because createChildren() is virtual, and a call from there would not
// reach a subclass. The scale factor is set first so that createChildren() can read it.
void QTXMobileView::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_navigationContent.clear();
    m_actionContent.clear();
    setScaleFactor(StyleRegistry::instance().number({}, u"scaleFactor"_s, 1));
    createChildren();
    m_commit.invalidate();
}

void QTXMobileView::setData(const QVariant &data)
{
    m_data = data;
    Q_EMIT dataChanged(m_data);
}

QtxViewNavigator *QTXMobileView::navigator() const
{
    return m_navigator;
}

QTXIconBtn *QTXMobileView::backIcon() const
{
    return m_backIcon;
}

QTXIconBtn *QTXMobileView::homeIcon() const
{
    return m_homeIcon;
}

void QTXMobileView::setNavigator(QtxViewNavigator *navigator)
{
    m_navigator = navigator;
}

void QTXMobileView::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

QList<QWidget *> QTXMobileView::navigationContent() const
{
    return live(m_navigationContent);
}

// Widgets that leave the list are hidden, not deleted, and the destructor no longer deletes them
// through this list. Those that stay keep their visibility.
void QTXMobileView::setNavigationContent(const QList<QWidget *> &content)
{
    for (const auto &w : std::as_const(m_navigationContent))
        if (w && !content.contains(w.data()))
            w->hide();
    m_navigationContent.clear();
    for (QWidget *w : content)
        m_navigationContent.append(w);
    Q_EMIT contentChanged();
}

QList<QWidget *> QTXMobileView::actionContent() const
{
    return live(m_actionContent);
}

void QTXMobileView::setActionContent(const QList<QWidget *> &content)
{
    for (const auto &w : std::as_const(m_actionContent))
        if (w && !content.contains(w.data()))
            w->hide();
    m_actionContent.clear();
    for (QWidget *w : content)
        m_actionContent.append(w);
    Q_EMIT contentChanged();
}

void QTXMobileView::setScaleFactor(double factor)
{
    if (qFuzzyCompare(factor, m_scaleFactor))
        return;
    m_scaleFactor = factor;
    EventTarget::announceChange(this, u"scaleFactor"_s);
}

// Runs on every commit, so both steps return early once their icon exists. An override that skips
// this base call gets no icons.
void QTXMobileView::commitProperties()
{
    addNavigationContent();
    addActionContent();
}

void QTXMobileView::addNavigationContent()
{
    if (m_backIcon)
        return;
    auto *icon = barIcon(this, u"backIcon"_s);
    connect(icon, &QTXIconBtn::tapped, this, [this] { popView(); });
    // Stored before the list is set, because contentChanged() fires inside the setter and a
    // listener may ask for backIcon().
    m_backIcon = icon;
    auto content = navigationContent();
    content.append(icon);
    setNavigationContent(content);
}

void QTXMobileView::addActionContent()
{
    if (m_homeIcon)
        return;
    auto *icon = barIcon(this, u"homeIcon"_s);
    connect(icon, &QTXIconBtn::tapped, this, [this] { onHomeClick(); });
    m_homeIcon = icon;
    auto content = actionContent();
    content.append(icon);
    setActionContent(content);
}

void QTXMobileView::popView()
{
    if (m_navigator)
        m_navigator->popView();
}

void QTXMobileView::onHomeClick()
{
    if (m_navigator)
        m_navigator->popToFirstView();
}

// Walks up the parents because a tap often lands on an inner widget, such as the viewport of a
// QTextEdit or the line edit inside a spin box.
bool QTXMobileView::isTextEntry(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
    }
    return false;
}

void QTXMobileView::onViewClick(QWidget *target)
{
    if (isTextEntry(target))
        return;
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
}

// The flag makes a second call harmless. Afterwards the screen no longer clears the focus on taps.
void QTXMobileView::destroy()
{
    if (closeKeyboardOnTap && m_listeningForTaps) {
        qApp->removeEventFilter(this);
        m_listeningForTaps = false;
    }
}

// Installed on the application, this sees events for all its objects, so it must narrow them to
// presses on this screen or its descendants. The event is not consumed, and the tapped widget
// still gets its press after the focus is cleared.
bool QTXMobileView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && closeKeyboardOnTap && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        if (target == this || isAncestorOf(target))
            onViewClick(target);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_QTXMobileView.cpp"
