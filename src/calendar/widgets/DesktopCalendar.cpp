/*
 * Shows calendar items as a year, month, week or day, and turns mouse input into selections,
 * reschedules and signals. A change of mode, date, theme or hours first sizes the body widget,
 * then lays the items out into cells and rectangles, then repaints; this order matters because the
 * layout reads the body's size. The body and header widgets paint from, and the body hit-tests
 * against, that shared layout, with pluggable renderers doing the drawing. A drag holds proposed
 * times apart from the item and offers them through a signal on release, after which the layout is
 * read again. Body coordinates scroll with the hours, so points and rectangles passed in or out
 * are mapped to the calendar's own.
 */
#include "calendar/widgets/DesktopCalendar.h"

#include "calendar/CalendarItemSource.h"
#include "calendar/widgets/CalendarDateField.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHash>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The hour a time view opens at.
constexpr int FIRST_SHOWN_HOUR = 7;
// The layout and the dragged item's placeholder in moveDrag both use these two heights, so a
// change here moves both together.
constexpr double MONTH_HEADER_LINE = 18;
constexpr double MONTH_ITEM_LINE = 18;

// Turns minutes since midnight into a time on that day: 570 gives 9:30. QTime has no 24:00, so
// 1440 becomes midnight of the next day; values outside 0 to 1440 are clamped first.
QDateTime atMinutes(QDate day, int minutes)
{
    minutes = std::clamp(minutes, 0, 24 * 60);
    if (minutes == 24 * 60)
        return QDateTime(day.addDays(1), QTime(0, 0));
    return QDateTime(day, QTime(minutes / 60, minutes % 60));
}

// The area to repaint for a painted rectangle: fractional edges round outward, then 3 pixels are
// added on each side. An empty QRectF still gives a 6 by 6 patch around the origin, so a caller
// may pass one at the cost of a tiny extra repaint.
QRect grown(const QRectF &rect)
{
    return rect.toAlignedRect().adjusted(-3, -3, 3, 3);
}
} // namespace

// The painted views: a year's months, a month's cells, or a week's or day's hours.
class DesktopCalendarBody : public QWidget
{
public:
    // Made without a parent because QScrollArea::setWidget takes ownership. The owner pointer is
    // borrowed and is used without a check.
    explicit DesktopCalendarBody(DesktopCalendar *owner)
        : QWidget(nullptr)
        , m_owner(owner)
    {
        setObjectName(u"desktopCalendarBody"_s);
        // Qt does not clear the background for an opaque widget, so paintEvent has to fill the
        // exposed area before it draws anything else.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, move events arrive only while a button is held, and the hover branch
        // of mouseMoveEvent would not run.
        setMouseTracking(true);
    }

    // A press on an item fills m_drag at once, but it counts as a drag only after the pointer has
    // travelled the platform's drag distance.
    [[nodiscard]] bool isDragging() const { return m_drag && m_drag->active; }
    // The pointer is borrowed from the running drag, which keeps the item alive; it must not be
    // kept after the release.
    [[nodiscard]] const QtxCalendarObject *draggedItem() const
    {
        return isDragging() ? m_drag->item.get() : nullptr;
    }
    // Where an item stands now: its rectangle while dragged, else its placed one.
    [[nodiscard]] QRectF paintedRectOf(int index) const;
    // Index into the layout's placed items and m_rects, or -1 when the point is on no item.
    [[nodiscard]] int itemIndexAt(const QPointF &point) const;
    // Index into the layout's cells, or -1 when the point is on none.
    [[nodiscard]] int cellIndexAt(const QPointF &point) const;
    [[nodiscard]] QDate yearDayAt(const QPointF &point) const;
    [[nodiscard]] QRectF yearMonthRect(int month) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *) override { setHovered({}); }
    // The layout's area comes from the body's size, so the stored rectangles are stale as soon as
    // that size changes.
    void resizeEvent(QResizeEvent *) override { m_owner->relayout(); }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (m_owner->m_acceptsDrops && event->mimeData()->hasFormat(QString(DesktopCalendar::LIST_FORMAT)))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (m_owner->m_acceptsDrops && event->mimeData()->hasFormat(QString(DesktopCalendar::LIST_FORMAT)))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    // The drop point is mapped from the scrolled body to the calendar, so a receiver can hand it
    // straight to dateTimeAt.
    void dropEvent(QDropEvent *event) override
    {
        if (!m_owner->m_acceptsDrops
            || !event->mimeData()->hasFormat(QString(DesktopCalendar::LIST_FORMAT))) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        Q_EMIT m_owner->listItemsDropped(event->mimeData(), mapTo(m_owner, event->position().toPoint()));
    }

private:
    // A press on a movable item and what has become of it since. While active, start, end and
    // shown describe where the item would land if released now; the item itself keeps its own
    // times throughout.
    struct Drag {
        CalendarItem item;
        // True when the press landed on the resize handle: the end then moves and the start stays.
        bool resize = false;
        QPoint from;
        // The cell under the press, from which the number of days moved is counted; -1 when the
        // press was in no cell.
        int fromCell = -1;
        QDateTime start;
        QDateTime end;
        // Where the dragged item is painted, in body coordinates. paintedRectOf answers with this
        // while the drag is active.
        QRectF shown;
        bool active = false;
    };

    void paintYear(QPainter &painter, const QRect &exposed);
    void paintMonth(QPainter &painter, const QRect &exposed);
    void paintHours(QPainter &painter, const QRect &exposed);
    void paintItems(QPainter &painter, const QRect &exposed);
    void moveDrag(const QPoint &at);
    void selectTo(const QPoint &at);
    void setHovered(const CalendarItem &item);
    [[nodiscard]] QDateTime slotAt(int cell, const QPointF &point) const;
    [[nodiscard]] QRectF selectionRect() const;

    DesktopCalendar *m_owner;
    std::optional<Drag> m_drag;
    // The cell in which an empty-slot selection began, or -1 when none is being made. It stays
    // fixed during the gesture, so a selection remains within one day.
    int m_selectingCell = -1;
    // The slot first pressed. selectTo stretches from here in either direction.
    QDateTime m_selectionAnchor;
};

// The row of day headers over the week and day views, the day names over the month.
class DesktopCalendarHeader : public QWidget
{
public:
    // Sits beside the scroll area rather than inside it, so the headers stay put while the hours
    // scroll.
    explicit DesktopCalendarHeader(DesktopCalendar *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setObjectName(u"desktopCalendarHeader"_s);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    DesktopCalendar *m_owner;
};

// Numbers outside 0 to 3 give nothing, which leaves the fallback to the caller. The cast relies on
// the modes being numbered in that range.
std::optional<DesktopCalendar::Mode> DesktopCalendar::modeOf(int number)
{
    if (number < 0 || number > 3)
        return std::nullopt;
    return static_cast<Mode>(number);
}

// Installs a default renderer of each kind, so painting can call them without null checks; the
// setters keep this true by ignoring null.
DesktopCalendar::DesktopCalendar(QWidget *parent)
    : QWidget(parent)
    , m_date(QDate::currentDate())
    , m_hoursGrid(std::make_unique<DesktopHoursGridRenderer>())
    , m_dayHeader(std::make_unique<DesktopDayHeaderRenderer>())
    , m_columnHeader(std::make_unique<DesktopColumnHeaderRenderer>())
    , m_dayCell(std::make_unique<DesktopDayCellRenderer>())
    , m_itemRenderer(std::make_unique<DesktopItemRenderer>())
{
    setObjectName(u"desktopCalendar"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new DesktopCalendarHeader(this);
    column->addWidget(m_header);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"desktopCalendarScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body's size is set by placeBody, since a time view must be able to grow taller than the
    // viewport.
    m_scroll->setWidgetResizable(false);
    m_body = new DesktopCalendarBody(this);
    m_scroll->setWidget(m_body);
    column->addWidget(m_scroll, 1);
    m_dateField = new CalendarDateField(this);
    m_dateField->hide();
    // A mode number from the date field that modeOf rejects opens the day view.
    connect(m_dateField, &CalendarDateField::selectedDateChanged, this,
        [this](QDate date, int mode) { changeDate(date, modeOf(mode).value_or(Mode::Day)); });
    // The filter sits on the application because presses outside the calendar are not delivered to
    // it or its children.
    qApp->installEventFilter(this);
    placeBody();
}

DesktopCalendar::~DesktopCalendar()
{
    qApp->removeEventFilter(this);
}

QWidget *DesktopCalendar::body() const
{
    return m_body;
}

QWidget *DesktopCalendar::header() const
{
    return m_header;
}

bool DesktopCalendar::isDragging() const
{
    return m_body->isDragging();
}

// A request for a disabled year view is ignored, unlike in changeDate, which falls back to the
// month view and still moves to the date.
void DesktopCalendar::setDisplayMode(Mode mode)
{
    if (mode == Mode::Year && !m_yearViewEnabled)
        return;
    showPeriod(mode, m_date);
}

void DesktopCalendar::setCurrentDate(QDate date)
{
    if (date.isValid())
        showPeriod(m_mode, date);
}

void DesktopCalendar::changeDate(QDate date, Mode mode)
{
    if (!date.isValid())
        return;
    if (mode == Mode::Year && !m_yearViewEnabled)
        mode = Mode::Month;
    showPeriod(mode, date);
}

// QDate shortens the day when the target month lacks it: one month back from 31 March is the last
// day of February, and a step forward from there gives 28 or 29 March, not the 31st.
void DesktopCalendar::previousPeriod()
{
    switch (m_mode) {
    case Mode::Year:
        showPeriod(m_mode, m_date.addYears(-1));
        break;
    case Mode::Month:
        showPeriod(m_mode, m_date.addMonths(-1));
        break;
    case Mode::Week:
        showPeriod(m_mode, m_date.addDays(-7));
        break;
    case Mode::Day:
        showPeriod(m_mode, m_date.addDays(-1));
        break;
    }
}

void DesktopCalendar::nextPeriod()
{
    switch (m_mode) {
    case Mode::Year:
        showPeriod(m_mode, m_date.addYears(1));
        break;
    case Mode::Month:
        showPeriod(m_mode, m_date.addMonths(1));
        break;
    case Mode::Week:
        showPeriod(m_mode, m_date.addDays(7));
        break;
    case Mode::Day:
        showPeriod(m_mode, m_date.addDays(1));
        break;
    }
}

// The single place where mode and date change together. The old range is read before either is
// assigned, and the signals go out after the layout is done, so a receiver sees the new state.
void DesktopCalendar::showPeriod(Mode mode, QDate date)
{
    const CalendarRange before = visibleRange();
    const bool modeChanged = mode != m_mode;
    m_mode = mode;
    m_date = date;
    // A new mode has other cells and another height, so the old selection is dropped and the next
    // time view scrolls to its opening hour again.
    if (modeChanged) {
        m_scrolledToDay = false;
        m_selection.reset();
    }
    placeBody();
    relayout();
    m_body->update();
    m_header->update();
    if (modeChanged)
        Q_EMIT displayModeChanged();
    // Moving to another date within the same period need not change the range: in the year view,
    // going from March to June of one year sends no rangeChanged.
    if (visibleRange() != before)
        Q_EMIT rangeChanged();
}

// The year's range ends at 23:59:59 on 31 December, not at the next midnight. The other modes take
// theirs from CalendarItemSource, so the period shown agrees with the one it computes.
CalendarRange DesktopCalendar::visibleRange() const
{
    switch (m_mode) {
    case Mode::Year:
        return {QDateTime(QDate(m_date.year(), 1, 1), QTime(0, 0)),
            QDateTime(QDate(m_date.year(), 12, 31), QTime(23, 59, 59))};
    case Mode::Month:
        return CalendarItemSource::getMobileVisibleRange(CalendarItemSource::DisplayMode::Month, m_date);
    case Mode::Week:
        return CalendarItemSource::getMobileVisibleRange(CalendarItemSource::DisplayMode::Week, m_date);
    case Mode::Day:
        return CalendarItemSource::getMobileVisibleRange(CalendarItemSource::DisplayMode::Day, m_date);
    }
    return {};
}

QString DesktopCalendar::dateLabel() const
{
    const QLocale locale;
    switch (m_mode) {
    case Mode::Year:
        return QString::number(m_date.year());
    case Mode::Month:
        return locale.standaloneMonthName(m_date.month()) + u' ' + QString::number(m_date.year());
    case Mode::Week: {
        const CalendarRange range = visibleRange();
        return locale.toString(range.start.date(), QLocale::ShortFormat) + u" - "_s
            + locale.toString(range.end.date(), QLocale::ShortFormat);
    }
    case Mode::Day:
        return locale.toString(m_date, QLocale::LongFormat);
    }
    return {};
}

// Empty in the year view, which has no day cells.
QList<QDate> DesktopCalendar::shownDays() const
{
    switch (m_mode) {
    case Mode::Month:
        return CalendarLayout::shownDays(CalendarLayout::Mode::Month, m_date);
    case Mode::Week:
        return CalendarLayout::shownDays(CalendarLayout::Mode::Week, m_date);
    case Mode::Day:
        return CalendarLayout::shownDays(CalendarLayout::Mode::Day, m_date);
    case Mode::Year:
        break;
    }
    return {};
}

// Keeps the pointer, not a copy: the list must stay alive until another is set. Null shows no
// items. After changing the list's contents, call refresh so that the layout reads it again.
void DesktopCalendar::setItems(const CalendarItems *items)
{
    m_items = items;
    relayout();
    m_body->update();
}

// Compares the painted rectangles from before and after a new layout, matched by item pointer. The
// old ones must be gathered first, because relayout replaces both the placed items and m_rects.
void DesktopCalendar::refresh()
{
    // Only what moved is drawn again: a reschedule repaints the days it touched.
    QHash<const QtxCalendarObject *, QRectF> before;
    for (int i = 0; i < m_rects.size(); ++i)
        before.insert(m_layout.placed().at(i).item.get(), m_body->paintedRectOf(i));
    relayout();
    for (int i = 0; i < m_rects.size(); ++i) {
        const QRectF now = m_body->paintedRectOf(i);
        const auto it = before.find(m_layout.placed().at(i).item.get());
        if (it == before.end()) {
            m_body->update(grown(now));
            continue;
        }
        if (*it != now) {
            m_body->update(grown(*it));
            m_body->update(grown(now));
        }
        // Matched entries are taken out, so what is left after the loop are items no longer laid
        // out, whose old places need clearing.
        before.erase(it);
    }
    for (const QRectF &gone : std::as_const(before))
        m_body->update(grown(gone));
    // The year view paints its days from the item list rather than from placed rectangles, so
    // there is nothing to compare and it is redrawn whole.
    if (m_mode == Mode::Year)
        m_body->update();
}

// Keeps at least one hour in view: 20 to 10 becomes 20 to 21. The end may be 24, the start at most
// 23.
void DesktopCalendar::setHours(int startHour, int endHour)
{
    startHour = std::clamp(startHour, 0, 23);
    endHour = std::clamp(endHour, startHour + 1, 24);
    if (startHour == m_startHour && endHour == m_endHour)
        return;
    m_startHour = startHour;
    m_endHour = endHour;
    // The scroll position was worked out from the old first hour, so relayout is made to set it
    // afresh.
    m_scrolledToDay = false;
    placeBody();
    relayout();
    m_body->update();
}

// Zero and negative heights are refused because slotAt and moveDrag divide by this value.
void DesktopCalendar::setHourHeight(double height)
{
    if (height <= 0 || height == m_hourHeight)
        return;
    m_hourHeight = height;
    placeBody();
    relayout();
    m_body->update();
}

// The theme holds header heights, the hours strip's width and the item margins, so a repaint alone
// would leave the old geometry in place.
void DesktopCalendar::setTheme(const DesktopCalendarTheme &theme)
{
    m_theme = theme;
    placeBody();
    relayout();
    m_body->update();
    m_header->update();
}

void DesktopCalendar::setBlockedTimeFunction(BlockedTime function)
{
    m_blockedTime = std::move(function);
    m_body->update();
}

// Asks the function with the day's midnight. With no function set, or no answer from it, the day
// has no blocked times.
CalendarRanges DesktopCalendar::blockedTimes(QDate day) const
{
    if (!m_blockedTime)
        return {};
    return m_blockedTime(QDateTime(day, QTime(0, 0))).value_or(CalendarRanges{});
}

void DesktopCalendar::blockedTimesChanged()
{
    m_body->update();
}

// The flag is kept as well as passed to the body, whose drag and drop handlers test it together
// with the data format.
void DesktopCalendar::setAcceptsListDrops(bool accepts)
{
    m_acceptsDrops = accepts;
    m_body->setAcceptDrops(accepts);
}

// Takes ownership. A null renderer leaves the present one in place; the other renderer setters
// keep the same rule.
void DesktopCalendar::setHoursGridRenderer(std::unique_ptr<DesktopHoursGridRenderer> renderer)
{
    if (renderer)
        m_hoursGrid = std::move(renderer);
    m_body->update();
}

void DesktopCalendar::setDayHeaderRenderer(std::unique_ptr<DesktopDayHeaderRenderer> renderer)
{
    if (renderer)
        m_dayHeader = std::move(renderer);
    m_header->update();
}

void DesktopCalendar::setColumnHeaderRenderer(std::unique_ptr<DesktopColumnHeaderRenderer> renderer)
{
    if (renderer)
        m_columnHeader = std::move(renderer);
}

void DesktopCalendar::setDayCellRenderer(std::unique_ptr<DesktopDayCellRenderer> renderer)
{
    if (renderer)
        m_dayCell = std::move(renderer);
    m_body->update();
}

void DesktopCalendar::setItemRenderer(std::unique_ptr<DesktopItemRenderer> renderer)
{
    if (renderer)
        m_itemRenderer = std::move(renderer);
    m_body->update();
}

void DesktopCalendar::setToolTipFunction(std::function<QString(const QtxCalendarObject &)> function)
{
    m_toolTip = std::move(function);
}

// Gives the year and month views exactly the viewport's size, and the time views the height of
// their hours so that they can scroll. It must run before relayout, which takes its area from the
// body.
void DesktopCalendar::placeBody()
{
    const QSize viewport = m_scroll->viewport()->size();
    const bool timeView = m_mode == Mode::Week || m_mode == Mode::Day;
    m_header->setVisible(m_mode != Mode::Year);
    m_header->setFixedHeight(timeView ? m_theme.dayHeaderHeight : m_theme.monthHeaderHeight);
    if (!timeView) {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_body->resize(viewport);
        return;
    }
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rounded up so that a fractional height does not cut the last hour: 9 hours at 44.5 pixels
    // make 400.5, so the body gets 401.
    const int dayHeight = static_cast<int>(std::ceil(visibleHours() * m_hourHeight));
    const int scrollBar
        = dayHeight > viewport.height() ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    m_body->resize(std::max(0, viewport.width() - scrollBar), dayHeight);
}

// Lays the items out for the present mode and body size. Entry i of m_rects belongs to entry i of
// the layout's placed items; hit-testing and painting use one index for both, so the two must be
// filled together.
void DesktopCalendar::relayout()
{
    const bool timeView = m_mode == Mode::Week || m_mode == Mode::Day;
    CalendarLayout::Settings settings;
    settings.headerHeight = MONTH_HEADER_LINE;
    settings.lineHeight = MONTH_ITEM_LINE;
    settings.hourHeight = m_hourHeight;
    const CalendarItems none;
    const CalendarItems &items = m_items ? *m_items : none;
    m_rects.clear();
    if (m_mode == Mode::Year) {
        // The year view is given an empty area and no items. Its months come from yearMonthRect
        // and its busy days from the item list.
        m_layout.layout(CalendarLayout::Mode::Day, m_date, QRectF(), none, settings);
    } else if (timeView) {
        const double left = m_theme.hoursGridWidth;
        // The area spans the full 24 hours and begins above the body, so that the first shown hour
        // falls at y 0. With a start at 8 and 40 pixels an hour, it begins at -320 and is 960
        // high.
        const QRectF area(
            left, -m_startHour * m_hourHeight, std::max(0.0, m_body->width() - left), 24 * m_hourHeight);
        m_layout.layout(m_mode == Mode::Week ? CalendarLayout::Mode::Week : CalendarLayout::Mode::Day, m_date,
            area, items, settings);
    } else {
        m_layout.layout(CalendarLayout::Mode::Month, m_date, QRectF(m_body->rect()), items, settings);
    }
    ++m_layoutCount;
    // The theme's margins narrow each day's column for its items.
    const QList<CalendarLayout::Cell> &cells = m_layout.cells();
    for (const CalendarLayout::Placed &placed : m_layout.placed()) {
        QRectF rect = placed.rect;
        if (timeView) {
            for (const CalendarLayout::Cell &cell : cells) {
                if (cell.day != placed.day)
                    continue;
                const double left = m_theme.leftItemMargin + m_theme.itemMargin;
                const double right = m_theme.rightItemMargin + m_theme.itemMargin;
                const double width = cell.rect.width();
                // Scales offsets and widths alike, so items side by side keep their proportions.
                // In a column 100 wide with 4 left and 6 right the factor is 0.9: an item covering
                // the right half moves from 50 to 4 + 45 = 49 and is 45 wide, ending at 94.
                const double factor = width > 0 ? std::max(0.0, width - left - right) / width : 0;
                rect = QRectF(cell.rect.left() + left + (rect.left() - cell.rect.left()) * factor, rect.top(),
                    rect.width() * factor, rect.height());
                break;
            }
        }
        m_rects.append(rect);
    }
    // Scrolls once per view, so later layouts leave the user's scroll position alone. It waits
    // until the viewport has a height and the body is taller than it, as before that there is
    // nothing to scroll.
    if (timeView && !m_scrolledToDay && m_body->height() > m_scroll->viewport()->height()
        && m_scroll->viewport()->height() > 0) {
        // From hour 0 at 40 pixels an hour this is 280; when the view starts after the opening
        // hour it is 0.
        m_scroll->verticalScrollBar()->setValue(
            static_cast<int>(std::max(0, FIRST_SHOWN_HOUR - m_startHour) * m_hourHeight));
        m_scrolledToDay = true;
    }
    // The header takes its columns from the layout's cells, so it has to follow each new layout.
    m_header->update();
}

void DesktopCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBody();
    relayout();
}

void DesktopCalendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeBody();
    relayout();
}

// Watches presses across the application to report those outside the calendar. It returns false on
// every path, so no event is held back from its target.
bool DesktopCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !isVisible())
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    // A press that a child of the calendar left for its parents is still inside.
    const quint64 stamp = static_cast<QMouseEvent *>(event)->timestamp();
    if (target == this || isAncestorOf(target)) {
        m_lastInsidePress = stamp;
        return false;
    }
    // One press can be offered to several widgets in turn as it travels up the parents. Its
    // timestamp identifies it, so it is reported once.
    if (stamp != m_lastInsidePress && stamp != m_lastOutsidePress) {
        m_lastOutsidePress = stamp;
        Q_EMIT mouseDownOutside();
    }
    return false;
}

DesktopDay DesktopCalendar::dayOf(QDate date) const
{
    DesktopDay day;
    day.date = date;
    day.isToday = date == QDate::currentDate();
    day.isMonthView = m_mode == Mode::Month;
    // In the month view, days of the neighbouring months are inactive and painted in grey; in the
    // other modes each day counts as active.
    day.isActive = m_mode != Mode::Month || date.month() == m_date.month();
    return day;
}

// The part of a cell that the body shows. A time column runs from y 0 over the visible hours,
// whereas the layout works with the whole day. An index out of range gives an empty rectangle.
QRectF DesktopCalendar::columnRect(int cell) const
{
    const QList<CalendarLayout::Cell> &cells = m_layout.cells();
    if (cell < 0 || cell >= cells.size())
        return {};
    if (m_mode == Mode::Month)
        return cells.at(cell).rect;
    const QRectF rect = cells.at(cell).rect;
    return QRectF(rect.left(), 0, rect.width(), visibleHours() * m_hourHeight);
}

// Places a span of time in a day's column, inside the same margins that relayout applies. When the
// clock minutes are 570, the first hour is 8 and an hour is 40 pixels high, the top is (9.5 - 8) *
// 40 = 60. The cell index must be valid, since the day is read from it directly.
QRectF DesktopCalendar::timeRect(int cell, const QDateTime &start, const QDateTime &end) const
{
    const QRectF column = columnRect(cell);
    const QDate day = m_layout.cells().at(cell).day;
    const double top = (CalendarLayout::clockMinutes(start, day) / 60 - m_startHour) * m_hourHeight;
    const double bottom = (CalendarLayout::clockMinutes(end, day) / 60 - m_startHour) * m_hourHeight;
    const double left = m_theme.leftItemMargin + m_theme.itemMargin;
    const double right = m_theme.rightItemMargin + m_theme.itemMargin;
    return QRectF(column.left() + left, top, std::max(0.0, column.width() - left - right),
        std::max(bottom - top, CalendarLayout::MIN_ITEM_HEIGHT));
}

// The rectangle as painted, which for a dragged item is where it is being held. Empty when the
// item is null or not laid out.
QRectF DesktopCalendar::bodyRectOf(const CalendarItem &item) const
{
    for (int i = 0; i < m_rects.size(); ++i) {
        if (m_layout.placed().at(i).item == item)
            return m_body->paintedRectOf(i);
    }
    return {};
}

// Collects what a renderer needs to know about an item. Selection and hover are held weakly; once
// their item is gone, lock gives null, and the test on item keeps a null item from matching that.
DesktopItemState DesktopCalendar::itemState(const CalendarItem &item) const
{
    DesktopItemState state;
    state.timeView = m_mode == Mode::Week || m_mode == Mode::Day;
    state.selected = item && item == m_selected.lock();
    state.pointerOver = item && item == m_hovered.lock();
    // An item without a valid start time is treated as lasting the whole day.
    state.allDay = item && !item->startTime.isValid();
    state.resizable = state.timeView && item && !item->readOnly;
    return state;
}

// Mapped through the body, so the result moves as the hours scroll and may lie outside the visible
// part.
QRect DesktopCalendar::itemRect(const CalendarItem &item) const
{
    const QRectF rect = bodyRectOf(item);
    if (rect.isEmpty())
        return {};
    return QRect(m_body->mapTo(this, rect.toRect().topLeft()), rect.toRect().size());
}

QRect DesktopCalendar::dayCellRect(QDate day) const
{
    for (int i = 0; i < m_layout.cells().size(); ++i) {
        if (m_layout.cells().at(i).day == day) {
            const QRect rect = columnRect(i).toRect();
            return QRect(m_body->mapTo(this, rect.topLeft()), rect.size());
        }
    }
    return {};
}

// Needs a time axis, so the year and month views give nothing, as does a day that is not shown.
// The point is not limited to the visible area.
std::optional<QPoint> DesktopCalendar::pointAt(const QDateTime &time) const
{
    if (m_mode != Mode::Week && m_mode != Mode::Day)
        return std::nullopt;
    for (int i = 0; i < m_layout.cells().size(); ++i) {
        const QDate day = m_layout.cells().at(i).day;
        if (day != time.date())
            continue;
        const QRectF column = columnRect(i);
        const double y = (CalendarLayout::clockMinutes(time, day) / 60 - m_startHour) * m_hourHeight;
        // One pixel below the time's line, so that the point lands in the slot that starts there
        // and not on its edge.
        return m_body->mapTo(this, QPointF(column.center().x(), y + 1).toPoint());
    }
    return std::nullopt;
}

// The cell is found here, but the day cell renderer turns the position into a time, so a custom
// renderer can apply its own scale. Nothing is returned off the cells or in the year view.
std::optional<QDateTime> DesktopCalendar::dateTimeAt(const QPoint &point) const
{
    const QPointF at = m_body->mapFrom(this, point);
    const int cell = m_body->cellIndexAt(at);
    if (cell < 0)
        return std::nullopt;
    return m_dayCell->dateTimeAt(columnRect(cell), at, dayOf(m_layout.cells().at(cell).day), *this);
}

// ---- the body

QRectF DesktopCalendarBody::paintedRectOf(int index) const
{
    const CalendarLayout::Placed &placed = m_owner->m_layout.placed().at(index);
    // A dragged item is drawn at its held position, so hit-testing and repaints must use that
    // instead of the layout's.
    if (m_drag && m_drag->active && m_drag->item == placed.item)
        return m_drag->shown;
    return m_owner->m_itemRenderer->paintedRect(
        m_owner->m_rects.at(index), m_owner->itemState(placed.item), *m_owner);
}

int DesktopCalendarBody::itemIndexAt(const QPointF &point) const
{
    // Searched from the last item back because paintItems draws in list order: where two overlap,
    // the later one is on top and should take the click.
    for (int i = static_cast<int>(m_owner->m_rects.size()) - 1; i >= 0; --i) {
        if (paintedRectOf(i).contains(point))
            return i;
    }
    return -1;
}

int DesktopCalendarBody::cellIndexAt(const QPointF &point) const
{
    if (m_owner->m_mode == DesktopCalendar::Mode::Year)
        return -1;
    for (int i = 0; i < m_owner->m_layout.cells().size(); ++i) {
        if (m_owner->columnRect(i).contains(point))
            return i;
    }
    return -1;
}

// Four months across and three down, with a gap of 6 pixels on each side. Month 7 gives 6 % 4 = 2
// and 6 / 4 = 1, the third column of the second row; the whole-number division is intended.
QRectF DesktopCalendarBody::yearMonthRect(int month) const
{
    const double width = this->width() / 4.0;
    const double height = this->height() / 3.0;
    return QRectF(((month - 1) % 4) * width, ((month - 1) / 4) * height, width, height)
        .adjusted(6, 6, -6, -6);
}

// The inverse of the grid in paintYear: a 20 pixel title, a row of day names, then six rows of
// weeks. The two must change together, or clicks will open the wrong day.
QDate DesktopCalendarBody::yearDayAt(const QPointF &point) const
{
    for (int month = 1; month <= 12; ++month) {
        const QRectF area = yearMonthRect(month);
        if (!area.contains(point))
            continue;
        const QDate first(m_owner->m_date.year(), month, 1);
        const double title = 20;
        const double cellWidth = area.width() / 7;
        const double cellHeight = (area.height() - title) / 7;
        const int column = static_cast<int>((point.x() - area.left()) / cellWidth);
        // The subtracted row is the one with the day names, so a point there or in the title gives
        // a negative row and no date.
        const int row = static_cast<int>((point.y() - area.top() - title) / cellHeight) - 1;
        if (row < 0)
            return {};
        // Weeks start on Monday. If the 1st is a Wednesday, column 2 of the first week gives 0 + 2
        // - 2 = 0 days after it, the 1st itself; column 0 falls in the month before and is refused
        // below.
        const QDate day = first.addDays(row * 7 + column - (first.dayOfWeek() - 1));
        return day.month() == month ? day : QDate();
    }
    return {};
}

// The start of the slot under a point, in a cell whose index must be valid. A month cell has no
// hours and gives midnight.
QDateTime DesktopCalendarBody::slotAt(int cell, const QPointF &point) const
{
    const QDate day = m_owner->m_layout.cells().at(cell).day;
    if (m_owner->m_mode == DesktopCalendar::Mode::Month)
        return QDateTime(day, QTime(0, 0));
    const double minutes = m_owner->m_startHour * 60 + point.y() / m_owner->m_hourHeight * 60;
    const int slot = static_cast<int>(std::floor(minutes / DesktopCalendar::SLOT)) * DesktopCalendar::SLOT;
    // The last start allowed is one slot before midnight, so a selection of one slot ends at the
    // next midnight at the latest.
    return atMinutes(day, std::clamp(slot, 0, 24 * 60 - DesktopCalendar::SLOT));
}

// Found by the day the selection starts on; empty when there is none or its day is not shown. In
// the month view the whole cell is marked.
QRectF DesktopCalendarBody::selectionRect() const
{
    if (!m_owner->m_selection)
        return {};
    for (int i = 0; i < m_owner->m_layout.cells().size(); ++i) {
        if (m_owner->m_layout.cells().at(i).day != m_owner->m_selection->start.date())
            continue;
        if (m_owner->m_mode == DesktopCalendar::Mode::Month)
            return m_owner->columnRect(i);
        const QRectF column = m_owner->columnRect(i);
        const QDate day = m_owner->m_layout.cells().at(i).day;
        const double top
            = (CalendarLayout::clockMinutes(m_owner->m_selection->start, day) / 60 - m_owner->m_startHour)
            * m_owner->m_hourHeight;
        const double bottom
            = (CalendarLayout::clockMinutes(m_owner->m_selection->end, day) / 60 - m_owner->m_startHour)
            * m_owner->m_hourHeight;
        return QRectF(column.left(), top, column.width(), bottom - top);
    }
    return {};
}

// Moves the hover mark, repainting the old and new items. It returns early when the item is the
// same, so ordinary pointer movement within an item costs no repaint.
void DesktopCalendarBody::setHovered(const CalendarItem &item)
{
    const CalendarItem before = m_owner->m_hovered.lock();
    if (before == item)
        return;
    // Read before the hover changes, because the renderer gets the hover state and may paint a
    // hovered item at another size.
    const QRectF old = m_owner->bodyRectOf(before);
    m_owner->m_hovered = item;
    if (!old.isEmpty())
        update(grown(old));
    if (item) {
        update(grown(m_owner->bodyRectOf(item)));
        setToolTip(m_owner->m_itemRenderer->toolTip(*item, *m_owner));
    } else {
        setToolTip({});
    }
}

// Sorts a left press into one of three gestures: opening a day of the year view, selecting an item
// and preparing its drag, or starting a slot selection in an empty cell.
void DesktopCalendarBody::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (m_owner->m_mode == DesktopCalendar::Mode::Year) {
        if (const QDate day = yearDayAt(at); day.isValid())
            m_owner->showPeriod(DesktopCalendar::Mode::Day, day);
        return;
    }
    const int index = itemIndexAt(at);
    const CalendarItem before = m_owner->m_selected.lock();
    if (index >= 0) {
        const CalendarItem item = m_owner->m_layout.placed().at(index).item;
        // Measured while the old item is still the selected one, since the renderer's rectangle
        // may depend on that state.
        const QRectF oldSelection = m_owner->bodyRectOf(before);
        m_owner->m_selected = item;
        if (!oldSelection.isEmpty())
            update(grown(oldSelection));
        const QRectF painted = paintedRectOf(index);
        update(grown(painted));
        // Read-only items, and those without a start time, can be selected but not moved. With no
        // drag prepared, their click is sent from the end of mouseReleaseEvent.
        if (!item->readOnly && item->startTime.isValid()) {
            const DesktopItemState state = m_owner->itemState(item);
            const QRectF handle = m_owner->m_itemRenderer->handleRect(painted, state, *m_owner);
            m_drag = Drag{item, handle.contains(at), at, cellIndexAt(at), item->startTime, item->endTime,
                painted, false};
        }
        return;
    }
    if (before) {
        m_owner->m_selected.reset();
        update(grown(m_owner->bodyRectOf(before)));
    }
    const int cell = cellIndexAt(at);
    const QRectF oldSelection = selectionRect();
    // A press beside the cells, such as on the hours strip, just clears the selection.
    if (cell < 0) {
        m_owner->m_selection.reset();
        update(grown(oldSelection));
        return;
    }
    m_selectingCell = cell;
    m_selectionAnchor = slotAt(cell, at);
    // A press alone already selects one whole slot; dragging on extends it.
    m_owner->m_selection
        = CalendarRange{m_selectionAnchor, m_selectionAnchor.addSecs(DesktopCalendar::SLOT * 60)};
    update(grown(oldSelection));
    update(grown(selectionRect()));
}

// Without the left button a move only updates the hover. With it, the move continues whichever
// gesture the press began.
void DesktopCalendarBody::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        const int index = itemIndexAt(at);
        setHovered(index >= 0 ? m_owner->m_layout.placed().at(index).item : CalendarItem());
        return;
    }
    if (m_drag) {
        moveDrag(at);
        return;
    }
    if (m_selectingCell >= 0)
        selectTo(at);
}

// Works out the times and place the item would have at this pointer position and repaints if they
// changed. Nothing is written to the item here.
void DesktopCalendarBody::moveDrag(const QPoint &at)
{
    Drag &drag = *m_drag;
    if (!drag.active) {
        if ((at - drag.from).manhattanLength() < QApplication::startDragDistance())
            return;
        drag.active = true;
    }
    const DesktopCalendar &owner = *m_owner;
    // The year view prepares no drag, so whatever is not the month view has a time axis.
    const bool timeView = owner.m_mode != DesktopCalendar::Mode::Month;
    const CalendarItem &item = drag.item;
    // The pointer is held within the body, so dragging beyond an edge still finds the cell at that
    // edge.
    const int cell
        = cellIndexAt(QPointF(std::clamp(at.x(), 0, width() - 1), std::clamp(at.y(), 0, height() - 1)));
    // Counted between cell days, not pixels: from Monday's cell to Thursday's is 3. If either end
    // is in no cell, the day stays as it is.
    const int days = cell >= 0 && drag.fromCell >= 0
        ? static_cast<int>(
            owner.m_layout.cells().at(drag.fromCell).day.daysTo(owner.m_layout.cells().at(cell).day))
        : 0;
    qint64 minutes = 0;
    if (timeView) {
        const double moved = (at.y() - drag.from.y()) / owner.m_hourHeight * 60;
        // Rounded to the nearest quarter hour. At 40 pixels an hour, 22 pixels are 33 minutes, or
        // 2.2 quarters, which gives 30 minutes.
        minutes
            = static_cast<qint64>(std::lround(moved / DesktopCalendar::QUARTER)) * DesktopCalendar::QUARTER;
    }
    // Each step begins again from the item's own times and the total distance, so rounding does
    // not build up over many moves. An item with no end is handled as ending when it starts.
    QDateTime start = item->startTime;
    QDateTime end = item->endTime.isValid() ? item->endTime : item->startTime;
    if (drag.resize) {
        end = end.addSecs(minutes * 60);
        // An item keeps at least a quarter hour.
        if (end < start.addSecs(DesktopCalendar::QUARTER * 60))
            end = start.addSecs(DesktopCalendar::QUARTER * 60);
    } else {
        start = start.addDays(days).addSecs(minutes * 60);
        end = end.addDays(days).addSecs(minutes * 60);
    }
    if (start == drag.start && end == drag.end)
        return;
    drag.start = start;
    drag.end = end;
    QRectF shown;
    // A resize stays in its first column even if the pointer strays sideways. A move follows the
    // pointer, and falls back to the first cell when it is over none.
    const int targetCell = drag.resize ? drag.fromCell : (cell >= 0 ? cell : drag.fromCell);
    if (targetCell >= 0) {
        if (timeView) {
            shown = owner.timeRect(targetCell, start, end);
        } else {
            const QRectF column = owner.columnRect(targetCell);
            // In the month view the held item takes the first line below the day number, whichever
            // line it will get once laid out.
            shown = QRectF(
                column.left() + 1, column.top() + MONTH_HEADER_LINE, column.width() - 2, MONTH_ITEM_LINE);
        }
        shown = owner.m_itemRenderer->paintedRect(shown, owner.itemState(item), owner);
    }
    const QRectF old = drag.shown;
    drag.shown = shown;
    if (old != shown) {
        update(grown(old));
        update(grown(shown));
    }
}

// Extends the selection to the slot under the pointer, up or down from the anchor. With 30-minute
// slots, an anchor at 10:00 and a pointer at 9:00 select 9:00 to 10:30, so the anchor's slot stays
// included. A month selection is one day and does not grow.
void DesktopCalendarBody::selectTo(const QPoint &at)
{
    if (m_owner->m_mode == DesktopCalendar::Mode::Month)
        return;
    const QDateTime slot = slotAt(m_selectingCell, at);
    const QDateTime start = std::min(slot, m_selectionAnchor);
    const QDateTime end = std::max(slot, m_selectionAnchor).addSecs(DesktopCalendar::SLOT * 60);
    if (m_owner->m_selection && m_owner->m_selection->start == start && m_owner->m_selection->end == end)
        return;
    const QRectF old = selectionRect();
    m_owner->m_selection = CalendarRange{start, end};
    update(grown(old));
    update(grown(selectionRect()));
}

void DesktopCalendarBody::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_drag) {
        // Copied and cleared before the signals, so receivers find no drag running and the item is
        // measured at its laid-out place again.
        const Drag drag = *m_drag;
        m_drag.reset();
        if (drag.active) {
            update(grown(drag.shown));
            // The new times are offered to the receiver, which decides whether to store them; the
            // refresh below then shows the outcome.
            if (drag.start != drag.item->startTime || drag.end != drag.item->endTime)
                Q_EMIT m_owner->itemChanged(drag.item, drag.start, drag.end);
            // The item stands where its times say: moved by its owner, or back in its place.
            m_owner->refresh();
            update(grown(m_owner->bodyRectOf(drag.item)));
            return;
        }
        // The pointer did not travel far enough to drag, so the press and release make a click.
        Q_EMIT m_owner->itemClick(drag.item);
        return;
    }
    if (m_selectingCell >= 0) {
        const int cell = m_selectingCell;
        m_selectingCell = -1;
        // The layout may have been replaced between press and release, with fewer cells than
        // before, so the index is checked again.
        if (cell < m_owner->m_layout.cells().size())
            Q_EMIT m_owner->cellClick(m_owner->m_layout.cells().at(cell).day);
        return;
    }
    const int index = itemIndexAt(event->position());
    if (index >= 0)
        Q_EMIT m_owner->itemClick(m_owner->m_layout.placed().at(index).item);
}

void DesktopCalendarBody::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_owner->m_mode == DesktopCalendar::Mode::Year)
        return;
    const QPointF at = event->position();
    const int index = itemIndexAt(at);
    if (index >= 0) {
        // The second press of a double-click starts no drag.
        m_drag.reset();
        Q_EMIT m_owner->itemDoubleClick(m_owner->m_layout.placed().at(index).item);
        return;
    }
    const int cell = cellIndexAt(at);
    if (cell < 0)
        return;
    // The first press of the double-click normally left a selection on this day, and that is
    // reported. Otherwise the slot under the pointer is selected instead.
    if (!m_owner->m_selection
        || m_owner->m_selection->start.date() != m_owner->m_layout.cells().at(cell).day) {
        const QDateTime slot = slotAt(cell, at);
        m_owner->m_selection = CalendarRange{slot, slot.addSecs(DesktopCalendar::SLOT * 60)};
    }
    // Ends the slot gesture, so the release that follows sends no further cellClick.
    m_selectingCell = -1;
    // A copy, because a receiver may change the selection while the signal is being handled.
    const CalendarRange range = *m_owner->m_selection;
    Q_EMIT m_owner->emptyCellDoubleClick(range.start, range.end);
}

// Fills the background, then draws the cells, then the items on top. The year view returns early,
// as it places no items.
void DesktopCalendarBody::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.setClipRect(exposed);
    painter.fillRect(exposed, m_owner->m_theme.dayCell);
    switch (m_owner->m_mode) {
    case DesktopCalendar::Mode::Year:
        paintYear(painter, exposed);
        return;
    case DesktopCalendar::Mode::Month:
        paintMonth(painter, exposed);
        break;
    case DesktopCalendar::Mode::Week:
    case DesktopCalendar::Mode::Day:
        paintHours(painter, exposed);
        break;
    }
    paintItems(painter, exposed);
}

void DesktopCalendarBody::paintYear(QPainter &painter, const QRect &exposed)
{
    const DesktopCalendar &owner = *m_owner;
    const QLocale locale;
    const QDate today = QDate::currentDate();
    // Days that get a bold number: those on which an item starts in the shown year. Items without
    // a start time mark none.
    QSet<QDate> busy;
    if (owner.m_items) {
        for (const CalendarItem &item : *owner.m_items) {
            if (item->startTime.isValid() && item->startTime.date().year() == owner.m_date.year())
                busy.insert(item->startTime.date());
        }
    }
    QFont title = font();
    title.setBold(true);
    for (int month = 1; month <= 12; ++month) {
        const QRectF area = yearMonthRect(month);
        if (!area.intersects(exposed))
            continue;
        painter.setPen(owner.m_theme.dayCellBorder);
        painter.fillRect(area, owner.m_theme.monthHeaderBackground.lighter(110));
        painter.drawRect(area);
        painter.setFont(title);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), area.top(), area.width(), 20), Qt::AlignCenter,
            locale.standaloneMonthName(month));
        const double cellWidth = area.width() / 7;
        const double cellHeight = (area.height() - 20) / 7;
        painter.setFont(font());
        for (int column = 0; column < 7; ++column) {
            // Qt numbers Monday as 1, so the names begin with Monday whatever the locale, matching
            // the offsets used for the days below.
            painter.drawText(QRectF(area.left() + column * cellWidth, area.top() + 20, cellWidth, cellHeight),
                Qt::AlignCenter, locale.dayName(column + 1, QLocale::ShortFormat).left(2));
        }
        const QDate first(owner.m_date.year(), month, 1);
        for (QDate day = first; day.month() == month; day = day.addDays(1)) {
            // When the 1st is a Wednesday its offset is 2, so it stands in the third column of the
            // first week. The 6th has offset 7, which starts the second week; the added row leaves
            // space for the day names.
            const int offset = first.dayOfWeek() - 1 + day.day() - 1;
            const QRectF cell(area.left() + (offset % 7) * cellWidth,
                area.top() + 20 + (offset / 7 + 1) * cellHeight, cellWidth, cellHeight);
            if (day == today)
                painter.fillRect(cell, QColor(0xEE9311));
            QFont dayFont = font();
            dayFont.setBold(busy.contains(day));
            painter.setFont(dayFont);
            painter.setPen(Qt::black);
            painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        }
    }
}

void DesktopCalendarBody::paintMonth(QPainter &painter, const QRect &exposed)
{
    const DesktopCalendar &owner = *m_owner;
    QFont number = font();
    number.setPixelSize(12);
    const QList<CalendarLayout::Cell> &cells = owner.m_layout.cells();
    for (int i = 0; i < cells.size(); ++i) {
        const CalendarLayout::Cell &cell = cells.at(i);
        if (!cell.rect.intersects(exposed))
            continue;
        const DesktopDay day = owner.dayOf(cell.day);
        // The state is saved around each renderer, so that a pen, clip or transform it sets does
        // not reach the next drawing.
        painter.save();
        owner.m_dayCell->draw(painter, cell.rect, day, owner);
        painter.restore();
        painter.setPen(day.isActive ? QColor(0x333333) : QColor(0x999999));
        painter.setFont(number);
        painter.drawText(cell.header.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(cell.day.day()));
        // Items that found no line in the cell are summed up as a count, such as +3.
        if (cell.hidden > 0) {
            painter.setPen(QColor(0x3A6EA5));
            painter.drawText(
                cell.more.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, u"+%1"_s.arg(cell.hidden));
        }
    }
}

void DesktopCalendarBody::paintHours(QPainter &painter, const QRect &exposed)
{
    const DesktopCalendar &owner = *m_owner;
    const QRectF grid(0, 0, owner.m_theme.hoursGridWidth, height());
    // The strip and each column are drawn only if the exposed part touches them, which keeps small
    // repaints cheap while scrolling or dragging.
    if (grid.intersects(exposed)) {
        painter.save();
        owner.m_hoursGrid->draw(painter, grid, owner);
        painter.restore();
    }
    for (int i = 0; i < owner.m_layout.cells().size(); ++i) {
        const QRectF column = owner.columnRect(i);
        if (!column.intersects(exposed))
            continue;
        painter.save();
        owner.m_dayCell->draw(painter, column, owner.dayOf(owner.m_layout.cells().at(i).day), owner);
        painter.restore();
    }
}

void DesktopCalendarBody::paintItems(QPainter &painter, const QRect &exposed)
{
    const DesktopCalendar &owner = *m_owner;
    const QList<CalendarLayout::Placed> &placed = owner.m_layout.placed();
    // Null when nothing is dragged. The dragged item is left out of the loop and drawn last, above
    // the others.
    const CalendarItem dragged = isDragging() ? m_drag->item : CalendarItem();
    for (int i = 0; i < placed.size(); ++i) {
        if (placed.at(i).item == dragged)
            continue;
        const QRectF rect = owner.m_rects.at(i);
        const DesktopItemState state = owner.itemState(placed.at(i).item);
        // Tested with the renderer's painted rectangle, which may differ from the one laid out;
        // draw is still given the laid-out one.
        if (!owner.m_itemRenderer->paintedRect(rect, state, owner).intersects(exposed))
            continue;
        painter.save();
        owner.m_itemRenderer->draw(painter, rect, *placed.at(i).item, state, owner);
        painter.restore();
    }
    if (dragged && !m_drag->shown.isEmpty()) {
        painter.save();
        // A copy carrying the proposed times, so the renderer can show where the item would land
        // while the real item stays unchanged.
        QtxCalendarObject shown = *dragged;
        shown.startTime = m_drag->start;
        shown.endTime = m_drag->end;
        owner.m_itemRenderer->draw(painter, m_drag->shown, shown, owner.itemState(dragged), owner);
        painter.restore();
    }
}

// Draws day names over the month, or one header per column over the hours. The year view has no
// header, as placeBody hides it.
void DesktopCalendarHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const DesktopCalendar &owner = *m_owner;
    const DesktopCalendarTheme &theme = owner.m_theme;
    if (owner.m_mode == DesktopCalendar::Mode::Month) {
        painter.fillRect(rect(), theme.monthHeaderBackground);
        const QLocale locale;
        // Taken from the body's width rather than the header's own, so the names line up with the
        // month's columns.
        const double width = owner.m_body->width() / 7.0;
        painter.setPen(QColor(0x333333));
        for (int day = 0; day < 7; ++day) {
            const QRectF cell(day * width, 0, width, height());
            painter.drawText(cell, Qt::AlignCenter, locale.dayName(day + 1, QLocale::LongFormat));
            painter.setPen(theme.daysBarBorder);
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(QColor(0x333333));
        }
        return;
    }
    painter.fillRect(rect(), theme.daysBarBackground);
    painter.fillRect(QRect(0, 0, theme.hoursGridWidth, height()), theme.hoursBarBackground);
    for (const CalendarLayout::Cell &cell : owner.m_layout.cells()) {
        // Only the horizontal extent comes from the cell; its vertical position belongs to the
        // scrolling body.
        const QRectF area(cell.rect.left(), 0, cell.rect.width(), height());
        painter.save();
        owner.m_dayHeader->draw(painter, area, owner.dayOf(cell.day), owner);
        painter.restore();
    }
}

} // namespace qtx

#include "moc_DesktopCalendar.cpp"
