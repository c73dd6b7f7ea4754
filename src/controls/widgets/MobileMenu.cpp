/*
 * Runs the menu as a small state machine: Parked, Opening, Open, Closing and back to Parked. The
 * setters record changes and leave the list widget to commitProperties(), which fills it, restores
 * the current row and sorts. openMenu() forces that commit first, then a tween drives m_bottom,
 * from which placeList() works out the list's position. A changed row is only reported as an
 * event; the owner decides whether the selected index follows. The widget parts wait for a host,
 * so properties may be set before there is one.
 */
#include "controls/widgets/MobileMenu.h"

#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileListRenderer.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EscapeKeyWatch.h"
#include "platform/ui/Tween.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

namespace qtx {

using namespace Qt::StringLiterals;

MobileMenu::MobileMenu(QWidget *parent)
    : QWidget(parent)
    , m_tween(new Tween(this))
    // Escape closes the open menu as a tap beside the list does.
    , m_escape(new EscapeKeyWatch([this] { closeMenu(); }, this))
    , m_commit(this, [this] { commitProperties(); })
{
    hide();
    // A parent given to the base constructor does not reach this class's event(), so the set-up
    // for the first host is done here.
    if (parent) {
        m_host = parent;
        m_host->installEventFilter(this);
        createParts();
        setGeometry(0, parkedTop(), m_host->width(), m_host->height());
    }
}

MobileMenu::~MobileMenu() = default;

// The caller takes the old item before it changes the selection; an equal item afterwards
// announces nothing.
void MobileMenu::announceItemIfChanged(const QVariant &before)
{
    if (m_selection.selectedItem() != before)
        EventTarget::announceChange(this, u"selectedItem"_s);
}

void MobileMenu::setDataProvider(const QVariantList &list)
{
    const QVariant before = m_selection.selectedItem();
    if (!m_selection.setList(list))
        return;
    m_listDirty = true;
    // Refilling clears the widget's current row, so the index has to be applied again.
    m_indexDirty = true;
    if (m_isSort)
        m_sortPending = true;
    announceItemIfChanged(before);
    m_commit.invalidate();
}

void MobileMenu::setLabelField(const QString &field)
{
    if (field.isEmpty() || field == m_labelField)
        return;
    m_labelField = field;
    m_labelFieldDirty = true;
    m_commit.invalidate();
}

void MobileMenu::setSelectedIndex(int index)
{
    const QVariant before = m_selection.selectedItem();
    if (!m_selection.setSelectedIndex(index))
        return;
    m_indexDirty = true;
    announceItemIfChanged(before);
    m_commit.invalidate();
}

void MobileMenu::setSelectedItem(const QVariant &item)
{
    const QVariant before = m_selection.selectedItem();
    m_selection.setSelectedItem(item);
    announceItemIfChanged(before);
}

// Switching sorting off does not bring back an earlier order; it only keeps a pending sort from
// running, since the commit checks both flags.
void MobileMenu::setIsSort(bool sort)
{
    if (sort == m_isSort)
        return;
    m_isSort = sort;
    if (sort)
        m_sortPending = true;
    m_commit.invalidate();
}

bool MobileMenu::event(QEvent *event)
{
    // The event arrives once the new parent is in place. The filter moves from the old host to the
    // new one; with no parent, m_host becomes null and openMenu() does nothing.
    if (event->type() == QEvent::ParentChange) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = parentWidget();
        if (m_host) {
            m_host->installEventFilter(this);
            if (!m_list)
                createParts();
            setGeometry(0, m_state == State::Parked ? parkedTop() : 0, m_host->width(), m_host->height());
        }
    }
    return QWidget::event(event);
}

bool MobileMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Only the size follows the host; the resize event then fits the veil and the list.
    if (watched == m_host && event->type() == QEvent::Resize)
        resize(m_host->size());
    if (m_list && watched == m_list->viewport()) {
        // A closing or parked menu takes no taps: the selection stays as it is.
        const bool taking = m_state == State::Opening || m_state == State::Open;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!taking)
                return true;
            break;
        case QEvent::MouseButtonRelease: {
            if (!taking)
                return true;
            const bool handled = QWidget::eventFilter(watched, event);
            // After the list has taken the press; a choice has already closed the menu.
            QMetaObject::invokeMethod(this, &MobileMenu::closeMenu, Qt::QueuedConnection);
            return handled;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MobileMenu::mousePressEvent(QMouseEvent *event)
{
    // Presses on the veil arrive here too, because a plain widget leaves mouse events to its
    // parent. Accepting them keeps them from the host beneath. Only a release whose press began
    // here closes the menu, so the release of a press made elsewhere does not.
    m_pressed = true;
    event->accept();
}

void MobileMenu::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    closeMenu();
}

void MobileMenu::resizeEvent(QResizeEvent *)
{
    if (m_veil)
        m_veil->setGeometry(rect());
    placeList();
}

// Falls back to the host's height while the application's height is not positive, and to 0 without
// a host.
int MobileMenu::parkedTop() const
{
    const int appHeight = AuditConstants::APP_HEIGHT();
    return appHeight > 0 ? appHeight : (m_host ? m_host->height() : 0);
}

void MobileMenu::createParts()
{
    // Fixed now: a later change of the application's size leaves the list's reach as it is.
    m_maxListHeight = parkedTop() / 2;
    m_list = new QListWidget(this);
    m_list->setItemDelegate(new MobileListRenderer(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setUniformItemSizes(false);
    m_list->viewport()->installEventFilter(this);
    // The list starts a full maximum height below the bottom edge, out of sight whatever its
    // number of rows.
    m_bottom = -m_maxListHeight;
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // m_fillingList marks row changes made by the menu itself; without it each refill or
        // commit could be sent out as a click.
        if (m_fillingList || row < 0)
            return;
        MobileDropDownEvent click(MobileDropDownEvent::ITEM_CLICK, row);
        EventTarget::dispatchEvent(this, click);
    });
    // Everything counts as dirty, so values set before the list existed are taken over at once.
    m_listDirty = m_labelFieldDirty = m_indexDirty = true;
    commitProperties();
}

void MobileMenu::fillList()
{
    m_fillingList = true;
    m_list->clear();
    for (const QVariant &record : m_selection.list())
        m_list->addItem(DropDownSelection::labelOf(record, m_labelField));
    m_list->setCurrentRow(m_selection.selectedIndex());
    m_fillingList = false;
    placeList();
}

void MobileMenu::commitProperties()
{
    if (m_list) {
        const bool refill = m_listDirty || m_labelFieldDirty;
        if (refill)
            fillList();
        // The second test puts back a row that was tapped but not taken by the owner: with row 3
        // tapped and the selected index still 1, the commit returns to row 1.
        if (m_indexDirty || m_list->currentRow() != m_selection.selectedIndex()) {
            m_fillingList = true;
            if (m_selection.selectedIndex() < 0)
                m_list->setCurrentRow(-1, QItemSelectionModel::Clear);
            else
                m_list->setCurrentRow(m_selection.selectedIndex());
            m_fillingList = false;
            m_list->viewport()->update();
        }
        m_listDirty = m_labelFieldDirty = m_indexDirty = false;
        // The sort stays pending until there are both a list and a label field to sort by.
        // Afterwards the widget is filled again, and the new order is sent out so that a drop-down
        // sharing the list can match its indexes.
        if (m_sortPending && m_isSort && m_selection.hasList() && !m_labelField.isEmpty()) {
            m_sortPending = false;
            m_selection.sortBy(m_labelField);
            fillList();
            Q_EMIT itemsSorted(m_selection.list());
        }
    }
    // Needs no list widget, so the selected item is brought up to date even before the menu has a
    // host.
    if (!m_selection.list().isEmpty() && m_selection.selectedIndex() >= 0) {
        const QVariant before = m_selection.selectedItem();
        m_selection.followIndex();
        announceItemIfChanged(before);
    }
}

// Adds up the row heights and stops at the maximum: with a maximum of 400, five rows of 50 give
// 250, while ten give 400 and scroll.
int MobileMenu::listHeight() const
{
    if (!m_list)
        return 0;
    int rows = 0;
    for (int i = 0; i < m_list->count(); ++i)
        rows += m_list->sizeHintForRow(i);
    return qMin(rows, m_maxListHeight);
}

void MobileMenu::placeList()
{
    if (!m_list)
        return;
    const int h = listHeight();
    // In a menu 800 high, a list of 250 has its top at 550 when m_bottom is 0, and at 800, just
    // out of sight, when it is -250.
    m_list->setGeometry(0, qRound(height() - m_bottom) - h, width(), h);
}

void MobileMenu::openMenu()
{
    // Without a host the menu has nowhere to show (and would become a window of its own).
    if (!m_list || !m_host)
        return;
    // Pending changes go in first, so the slide moves a list with its final rows and height.
    m_commit.validateNow();
    move(0, 0);
    resize(m_host->size());
    // A veil left from an opening still in progress is used again.
    if (!m_veil) {
        m_veil = new QWidget(this);
        m_veil->setAutoFillBackground(true);
        QPalette p = m_veil->palette();
        QColor white(COLOR_WHITE_UINT);
        white.setAlphaF(0.5);
        p.setColor(QPalette::Window, white);
        m_veil->setPalette(p);
        m_veil->setGeometry(rect());
        m_veil->show();
    }
    // The veil is created after the list and would cover it, so it is put beneath.
    m_veil->stackUnder(m_list);
    show();
    raise();
    m_state = State::Opening;
    m_escape->start();
    slideTo(0, &MobileMenu::opened);
}

void MobileMenu::closeMenu()
{
    // Repeated calls do nothing, so a tap on a row followed by its queued close, or by Escape,
    // starts a single slide.
    if (!m_list || m_state == State::Closing || m_state == State::Parked)
        return;
    m_escape->stop();
    delete m_veil;
    m_veil = nullptr;
    // From here on the event filter swallows taps on the list while it slides out.
    m_state = State::Closing;
    // Sliding by the list's own height is just enough to hide it; the next opening starts from
    // there.
    slideTo(-m_list->height(), &MobileMenu::closed);
}

// The slide starts from the current m_bottom, so a menu reopened halfway through closing continues
// from where it is. The given method runs when the tween ends.
void MobileMenu::slideTo(double bottom, void (MobileMenu::*done)())
{
    m_tween->start(
        m_bottom, bottom, SLIDE_DURATION_MS,
        [this](double value) {
            m_bottom = value;
            placeList();
        },
        [this, done] { (this->*done)(); });
}

void MobileMenu::opened()
{
    m_state = State::Open;
}

void MobileMenu::closed()
{
    // Parked before the event goes out, so a listener that takes the menu off its host finds it
    // already hidden and at rest.
    park();
    MobileDropDownEvent removal(MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN, -1, {}, this);
    EventTarget::dispatchEvent(this, removal);
}

void MobileMenu::park()
{
    m_state = State::Parked;
    m_escape->stop();
    delete m_veil;
    m_veil = nullptr;
    hide();
    move(0, parkedTop());
}

} // namespace qtx

#include "moc_MobileMenu.cpp"
