/*
 * Stacks a title bar, a scrolling content area and an optional control bar in one column, with a
 * skin widget behind them that is a child but not in the column. Owners fill contentGroup and
 * controlBar, then call popUpOver, which moves the window into the host's window, sizes and places
 * it and makes it active in place of its visible siblings. close() hands activity to the topmost
 * window left, emits closed() and defers deletion. Enabled flag, activity and control bar content
 * meet in updateSkinState, while layOutSkin passes sizes on to the skin.
 */
#include "legacy/widgets/QtxTitleWindow.h"

#include "legacy/widgets/QTXTitleWindowSkin.h"
#include "legacy/widgets/SkinFactory.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StyleRegistry.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QtxTitleWindow::QtxTitleWindow(QWidget *parent, const QString &styleName)
    : QFrame(parent)
    , m_styleName(styleName)
{
    setObjectName(u"titleWindow"_s);
    setFocusPolicy(Qt::StrongFocus);
    const QString named = SkinFactory::skinClassOf(styleName);
    QWidget *made = SkinFactory::create(named.isEmpty() ? u"QTXTitleWindowSkin"_s : named,
        SkinFactory::HostKind::TitleWindow, this, styleName);
    m_skin = qobject_cast<QTXTitleWindowSkin *>(made);
    // A result that is null or of another class casts to null and the fallback takes its place, so
    // the code from here on can use m_skin without a check. Deleting null does nothing.
    if (!m_skin) {
        delete made;
        m_skin = new QTXTitleWindowSkin(this, styleName);
    }
    setMinimumSize(m_skin->minimumSkinSize());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(m_skin->contentMargins());
    m_column->setSpacing(0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(u"titleBar"_s);
    auto *bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(12, 4, 6, 4);
    m_title = new QLabel(m_titleBar);
    m_title->setObjectName(u"titleText"_s);
    StyleRegistry::instance().applyTextStyle(m_title, u"text14Bold"_s);
    m_close = new QToolButton(m_titleBar);
    m_close->setObjectName(u"titleWindowClose"_s);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setIcon(QIcon(EmbeddedIcons::pixmap(u"close"_s)));
    m_close->setIconSize(QSize(20, 20));
    m_close->setFixedSize(32, 32);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &QtxTitleWindow::close);
    m_column->addWidget(m_titleBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"titleWindowScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(u"titleWindowContent"_s);
    m_scroll->setWidget(m_content);
    // The skin's background shows through the content; the scroll area turns filling on as it takes the
    // widget.
    m_content->setAutoFillBackground(false);
    m_column->addWidget(m_scroll, 1);
    updateSkinState();
    // An explicit hide keeps the window from appearing when its parent is shown; popUpOver shows
    // it.
    hide();
}

QtxTitleWindow::~QtxTitleWindow() = default;

void QtxTitleWindow::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString QtxTitleWindow::title() const
{
    return m_title->text();
}

int QtxTitleWindow::titleBarHeight() const
{
    return m_titleBar->sizeHint().height();
}

QWidget *QtxTitleWindow::controlBar()
{
    if (!m_controlBar) {
        m_controlBar = new QWidget(this);
        m_controlBar->setObjectName(u"titleWindowControlBar"_s);
        // What the owner puts in it decides the skin's control-bar state.
        m_controlBar->installEventFilter(this);
        m_column->addWidget(m_controlBar);
    }
    return m_controlBar;
}

bool QtxTitleWindow::hasControlBarContent() const
{
    if (!m_controlBar)
        return false;
    // A widget is its child before a layout holds it.
    const QLayout *layout = m_controlBar->layout();
    return (layout && layout->count() > 0)
        || !m_controlBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
}

void QtxTitleWindow::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    updateSkinState();
}

void QtxTitleWindow::updateSkinState()
{
    m_skin->setCurrentState(QTXTitleWindowSkin::stateFor(isEnabled(), m_active, hasControlBarContent()));
}

QList<QtxTitleWindow *> QtxTitleWindow::siblings() const
{
    QList<QtxTitleWindow *> found;
    if (QWidget *stage = parentWidget()) {
        for (QtxTitleWindow *window : stage->findChildren<QtxTitleWindow *>(Qt::FindDirectChildrenOnly)) {
            // A closed window is still a child until its deferred deletion runs, so m_closing must
            // rule it out.
            if (window != this && window->isVisible() && !window->m_closing)
                found.append(window);
        }
    }
    return found;
}

bool QtxTitleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controlBar) {
        switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::LayoutRequest:
            updateSkinState();
            layOutSkin();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void QtxTitleWindow::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateSkinState();
}

void QtxTitleWindow::popUpOver(QWidget *host, QSize minimum)
{
    QWidget *stage = host->window();
    // The host's window owns this one from here on. Setting the parent also hides it, so it has to
    // be shown again below.
    setParent(stage);
    const QSize limit(stage->width() * 3 / 4, stage->height() * 3 / 4);
    m_content->adjustSize();
    const QMargins margins = m_column->contentsMargins();
    const int chrome = margins.top() + margins.bottom() + m_titleBar->sizeHint().height()
        + (m_controlBar ? m_controlBar->sizeHint().height() : 0);
    // Of the 60 added to the title, 32 go to the close button and 18 to the title bar's side
    // margins.
    const int contentWidth = std::max(m_content->sizeHint().width(), m_title->sizeHint().width() + 60);
    // Wrapped texts need their width before their height is known.
    int width
        = std::clamp(contentWidth + margins.left() + margins.right() + 16, minimum.width(), limit.width());
    // At least 320 wide where the limit allows it. In a window 1000 wide the limit is 750, so a
    // wanted 218 becomes 320; in one 400 wide the limit is 300, and so is the result.
    width = std::max(width, std::min(limit.width(), 320));
    width = std::min(width, limit.width());
    const int inner = width - margins.left() - margins.right();
    const int contentHeight
        = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    // std::clamp needs a low bound not above its high one, so the minimum is first cut to the
    // limit. Content of 700 with chrome of 60 in a window 800 high comes out at 600, and the
    // content scrolls.
    const int height
        = std::clamp(contentHeight + chrome, std::min(minimum.height(), limit.height()), limit.height());
    resize(width, height);
    const QPoint centre = host->mapTo(stage, host->rect().center());
    QPoint topLeft(centre.x() - width / 2, centre.y() - height / 2);
    topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, stage->width() - width)));
    topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, stage->height() - height)));
    move(topLeft);
    updateSkinState();
    // The window shown last is the active one; those under it show so.
    for (QtxTitleWindow *other : siblings())
        other->setActive(false);
    setActive(true);
    show();
    raise();
    // With the focus here, Escape and Enter reach keyPressEvent without a click first.
    setFocus(Qt::PopupFocusReason);
}

void QtxTitleWindow::close()
{
    if (m_closing)
        return;
    // Set first, since the window lives on until the event loop deletes it and a second call in
    // that time must not emit closed() again.
    m_closing = true;
    hide();
    // The one on top of those left becomes active: children lie in their stacking order.
    if (const QList<QtxTitleWindow *> left = siblings(); !left.isEmpty())
        left.last()->setActive(true);
    Q_EMIT closed();
    // Deferred because close() may be running inside the close button's clicked signal or this
    // window's key handler, and deleting at once would destroy objects still in use.
    deleteLater();
}

void QtxTitleWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no default button, one that is not a QAbstractButton or one that is disabled, Enter
        // goes on to the base class.
        if (auto *button = qobject_cast<QAbstractButton *>(m_defaultButton); button && button->isEnabled()) {
            button->click();
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

void QtxTitleWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_titleBar->geometry().contains(event->position().toPoint())) {
        m_dragging = true;
        // This offset stays fixed through the drag. Pressed at global (500, 300) with the window
        // at (200, 100) it is (300, 200), so a move to (520, 300) puts the window at (220, 100).
        m_dragFrom = event->globalPosition().toPoint() - pos();
    }
    QFrame::mousePressEvent(event);
}

void QtxTitleWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton) && parentWidget()) {
        QPoint to = event->globalPosition().toPoint() - m_dragFrom;
        // The upper bound never falls below 0, so a window larger than its parent is held at 0.
        to.setX(std::clamp(to.x(), 0, std::max(0, parentWidget()->width() - width())));
        to.setY(std::clamp(to.y(), 0, std::max(0, parentWidget()->height() - height())));
        move(to);
    }
    QFrame::mouseMoveEvent(event);
}

void QtxTitleWindow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layOutSkin();
}

void QtxTitleWindow::layOutSkin()
{
    // The border's style may come and go; the content keeps inside what the skin leaves it.
    m_column->setContentsMargins(m_skin->contentMargins());
    // No layout holds the skin, so it is sized by hand on each resize and whenever the control
    // bar's content changes.
    m_skin->setGeometry(rect());
    m_skin->setTitleBarHeight(m_titleBar->height());
    m_skin->setControlBarHeight(hasControlBarContent() ? m_controlBar->height() : 0);
    // Kept lowest so that the title bar, content and control bar are drawn over it and get the
    // mouse first.
    m_skin->lower();
}

} // namespace qtx

#include "moc_QtxTitleWindow.cpp"
