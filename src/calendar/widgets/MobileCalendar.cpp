/*
 * Shows a calendar by month, week or day and lets the user move between them with taps. A change
 * of mode or date goes through showPeriod, which updates the bar, sizes the body, has
 * CalendarLayout compute the rectangles and then emits the signals. The body paints from that
 * stored layout and tests taps against it, so what is drawn and what responds stay the same. The
 * body must be sized before relayout runs, because the layout area is taken from the body's
 * current size.
 */
#include "calendar/widgets/MobileCalendar.h"

#include "calendar/widgets/CalendarItemRenderer.h"
#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// A press that moves further than this is a scroll, not a tap.
constexpr int TAP_SLOP = 12;
constexpr QRgb GRID = 0xD0D0D0;
constexpr QRgb OTHER_MONTH = 0xEFEFEF;
constexpr QRgb TODAY = 0xFFF6D5;
// The hour a time view opens at when no item comes earlier.
constexpr int FIRST_SHOWN_HOUR = 7;

double scale()
{
    // A factor of zero or less counts as 1, so sizes multiplied by it do not collapse to nothing.
    return AuditConstants::APP_SCALE_FACTOR() > 0 ? AuditConstants::APP_SCALE_FACTOR() : 1;
}

QFont pixelFont(const QFont &base, double pixels, bool bold = false)
{
    QFont font = base;
    // Sizes are rounded to whole pixels and never go below 8: 10 at a scale of 0.5 gives 5, which
    // becomes 8.
    font.setPixelSize(std::max(8, qRound(pixels)));
    font.setBold(bold);
    return font;
}
} // namespace

// The painted view: a month's cells, or a week's or day's hours.
class MobileCalendarBody : public QWidget
{
public:
    // The body starts without a parent because QScrollArea::setWidget adopts it later. The
    // calendar is therefore kept as a separate pointer; parent() would give the scroll area's
    // viewport.
    explicit MobileCalendarBody(MobileCalendar *owner)
        : QWidget(nullptr)
        , m_owner(owner)
    {
        // Qt skips erasing the background for this widget, so paintEvent has to fill the whole
        // exposed area itself before drawing.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName(u"calendarBody"_s);
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressAt = event->position().toPoint();
        m_pressed = true;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        // The distance is horizontal plus vertical movement: 7 and 5 pixels make 12 and still
        // count as a tap, 7 and 6 make 13 and do not.
        if (m_pressed && (at - m_pressAt).manhattanLength() <= TAP_SLOP)
            tap(at);
        m_pressed = false;
    }
    // The rectangles depend on the body's size, so a new size needs a new layout.
    void resizeEvent(QResizeEvent *) override { m_owner->relayout(); }

private:
    void tap(const QPoint &at);
    void paintMonth(QPainter &painter, const QRect &exposed);
    void paintHours(QPainter &painter, const QRect &exposed);

    MobileCalendar *m_owner;
    QPoint m_pressAt;
    bool m_pressed = false;
};

// The row of day names above the view; in week view a tap on a day opens it.
class MobileCalendarDayBar : public QWidget
{
public:
    explicit MobileCalendarDayBar(MobileCalendar *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setObjectName(u"calendarDayBar"_s);
    }

    // Works out the columns from the current mode and date on each call. Painting, tapping and
    // dayHeaderRect all use this result, so they agree. Month view has 7 columns dated by the
    // first seven shown days, of which only the weekday names are drawn. At scale 1 and a width of
    // 376, month columns start at 26 and are 50 wide.
    [[nodiscard]] QList<QPair<QDate, QRectF>> columns() const
    {
        QList<QPair<QDate, QRectF>> result;
        const QList<QDate> days = CalendarLayout::shownDays(m_owner->m_mode, m_owner->m_date);
        const bool month = m_owner->m_mode == MobileCalendar::Mode::Month;
        // This is the same left offset that relayout gives the layout area below.
        const double left = month ? m_owner->weekNumberWidth() : m_owner->gutterWidth();
        const int count = month ? 7 : static_cast<int>(days.size());
        // The lower bound of 1 avoids a division by zero when there are no days.
        const double width = (this->width() - left) / std::max(1, count);
        for (int i = 0; i < count; ++i)
            result.append({days.value(i), QRectF(left + i * width, 0, width, height())});
        return result;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xE6E6E6));
        painter.setFont(pixelFont(font(), m_owner->m_dayBarFontSize));
        painter.setPen(QColor(0x333333));
        const QLocale locale;
        const bool month = m_owner->m_mode == MobileCalendar::Mode::Month;
        const bool day = m_owner->m_mode == MobileCalendar::Mode::Day;
        const QFontMetricsF metrics(painter.font());
        // Day view uses the full date and ignores the letter flag; week view adds the day number,
        // as in "Mon 5" or "M 5"; month view shows the name alone.
        const auto label = [&](QDate date, bool letter) {
            if (day)
                return locale.toString(date, QLocale::LongFormat);
            QString name = locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            if (letter)
                name = name.left(1);
            return month ? name : name + u' ' + QString::number(date.day());
        };
        // Narrow columns name every day by its letter, not some elided and some whole.
        bool letter = false;
        // This first pass only measures: one full label too wide for its column switches the whole
        // row to letters. In day view the text is unchanged by that, and a long date is elided
        // when drawn.
        for (const auto &[date, column] : columns())
            letter = letter || metrics.horizontalAdvance(label(date, false)) > column.width() - 2;
        for (const auto &[date, column] : columns()) {
            const QString text = label(date, letter);
            // Month columns stand for weekdays over several weeks, so today is marked in the cells
            // and not here.
            if (!month && date == QDate::currentDate())
                painter.fillRect(column, QColor(TODAY));
            painter.drawText(
                column, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, column.width() - 2));
        }
        painter.setPen(QColor(GRID));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_owner->m_mode != MobileCalendar::Mode::Week)
            return;
        // The columns are built once before the loop, so the switch to day view inside it does not
        // change the list being walked.
        for (const auto &[date, column] : columns()) {
            if (column.contains(event->position()))
                m_owner->showPeriod(MobileCalendar::Mode::Day, date);
        }
    }

private:
    MobileCalendar *m_owner;
};

// Turns a stored number back into a mode without casting, so an unknown number yields nullopt and
// not an invalid enumerator. It reverses modeNumber only while the enumerators keep the values 0,
// 1 and 2.
std::optional<MobileCalendar::Mode> MobileCalendar::modeOf(int number)
{
    switch (number) {
    case 0:
        return Mode::Month;
    case 1:
        return Mode::Week;
    case 2:
        return Mode::Day;
    default:
        return std::nullopt;
    }
}

// Builds the bar, the day names and the scroll area from top to bottom. The setters and updateBar
// at the end use these children without null checks, so they must come after all of them exist.
// The body gets its size and layout later, from the resize and show events.
MobileCalendar::MobileCalendar(QWidget *parent)
    : QWidget(parent)
    , m_date(QDate::currentDate())
    , m_renderer(std::make_unique<CalendarItemRenderer>())
{
    setObjectName(u"mobileCalendar"_s);
    // The painted grid places its days, hours and items left to right; it keeps
    // that order in a right-to-left language rather than mix mirrored parts
    // with unmirrored ones.
    setLayoutDirection(Qt::LeftToRight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new QWidget(this);
    m_bar->setObjectName(u"calendarBar"_s);
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Window, QColor(0xF0F0F0));
    m_bar->setPalette(barPalette);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(6, 0, 6, 0);
    const auto arrow = [this](const QString &style, const QString &name) {
        auto *button = new QTXIconBtn(m_bar);
        button->setObjectName(name);
        button->setStyleName(style);
        button->setShowIcon(true);
        button->setShowLabel(false);
        return button;
    };
    m_previous = arrow(u"prevIcon"_s, u"calendarPrevious"_s);
    m_next = arrow(u"nextIcon"_s, u"calendarNext"_s);
    m_up = arrow(u"nextIcon"_s, u"calendarUp"_s);
    // The up button shares the next icon, turned by a quarter.
    m_up->setIconRotation(-90);
    m_period = new QLabel(m_bar);
    m_period->setObjectName(u"calendarPeriod"_s);
    m_period->setAlignment(Qt::AlignCenter);
    row->addWidget(m_previous);
    row->addWidget(m_period, 1);
    row->addWidget(m_up);
    row->addWidget(m_next);
    connect(m_previous, &QTXIconBtn::tapped, this, [this] { step(-1); });
    connect(m_next, &QTXIconBtn::tapped, this, [this] { step(1); });
    connect(m_up, &QTXIconBtn::tapped, this, &MobileCalendar::goUp);
    column->addWidget(m_bar);

    m_dayBar = new MobileCalendarDayBar(this);
    column->addWidget(m_dayBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"calendarScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // placeBody decides the body's size, so the scroll area must not stretch it.
    m_scroll->setWidgetResizable(false);
    m_body = new MobileCalendarBody(this);
    m_scroll->setWidget(m_body);
    column->addWidget(m_scroll, 1);

    // Passing the default heights through the setters applies them to the widgets, which the field
    // initialisers alone do not do.
    setBarHeight(m_barHeight);
    setDayBarHeight(m_dayBarHeight);
    updateBar();
}

// Defined here because destroying the unique_ptr needs the complete CalendarItemRenderer, which
// the header only declares.
MobileCalendar::~MobileCalendar() = default;

// The conversion to QWidget needs the complete MobileCalendarBody type, which is defined only in
// this file.
QWidget *MobileCalendar::body() const
{
    return m_body;
}

void MobileCalendar::setDisplayMode(Mode mode)
{
    showPeriod(mode, m_date);
}

// An invalid date is ignored and the current one stays.
void MobileCalendar::setCurrentDate(QDate date)
{
    if (date.isValid())
        showPeriod(m_mode, date);
}

// Compares the visible range before and after, so moving to another day of the same shown week
// emits no rangeChanged. Signals come last, when the bar and layout already match the new state; a
// change of both reports the mode first.
void MobileCalendar::showPeriod(Mode mode, QDate date)
{
    const CalendarRange before = visibleRange();
    const bool modeChanged = mode != m_mode;
    m_mode = mode;
    m_date = date;
    // Only a new mode asks for the opening scroll again; stepping from day to day leaves the
    // scroll position alone.
    if (modeChanged)
        m_scrolledToDay = false;
    updateBar();
    placeBody();
    // Called explicitly because placeBody triggers no resize event when the body's size stays the
    // same, though the date may have changed.
    relayout();
    if (modeChanged)
        Q_EMIT displayModeChanged();
    if (visibleRange() != before)
        Q_EMIT rangeChanged();
}

CalendarRange MobileCalendar::visibleRange() const
{
    return CalendarItemSource::getMobileVisibleRange(m_mode, m_date);
}

void MobileCalendar::step(int direction)
{
    switch (m_mode) {
    case Mode::Month:
        // addMonths falls back to the last valid day: 31 January 2023 steps to 28 February, and
        // the next step gives 28 March, not 31.
        showPeriod(m_mode, m_date.addMonths(direction));
        break;
    case Mode::Week:
        showPeriod(m_mode, m_date.addDays(7 * direction));
        break;
    case Mode::Day:
        showPeriod(m_mode, m_date.addDays(direction));
        break;
    }
}

// Keeps the date, so the wider view contains the day just shown. In month view it does nothing.
void MobileCalendar::goUp()
{
    if (m_mode == Mode::Day)
        showPeriod(Mode::Week, m_date);
    else if (m_mode == Mode::Week)
        showPeriod(Mode::Month, m_date);
}

// Only the pointer is stored. The list must outlive its use here, and null shows an empty
// calendar.
void MobileCalendar::setItems(const CalendarItems *items)
{
    m_items = items;
    relayout();
}

void MobileCalendar::refresh()
{
    relayout();
}

// Null is refused because painting dereferences the renderer unchecked. The layout does not depend
// on the renderer, so a repaint is enough.
void MobileCalendar::setRenderer(std::unique_ptr<CalendarItemRenderer> renderer)
{
    if (!renderer)
        return;
    m_renderer = std::move(renderer);
    m_body->update();
}

void MobileCalendar::setBarHeight(int height)
{
    m_barHeight = height;
    m_bar->setFixedHeight(height);
    // The icons leave 12 pixels of the bar free within limits: a height of 55 gives 43, 20 gives
    // 16 and 70 gives 48.
    const int icon = std::clamp(height - 12, 16, 48);
    for (QTXIconBtn *button : {m_previous, m_next, m_up})
        button->setFixedSize(icon, icon);
}

void MobileCalendar::setBarFontSize(double size)
{
    m_barFontSize = size;
    // pixelFont may raise a small size to 8, while barFontSize still returns the size that was
    // set.
    m_period->setFont(pixelFont(font(), size, true));
}

void MobileCalendar::setDayBarHeight(int height)
{
    m_dayBarHeight = height;
    m_dayBar->setFixedHeight(height);
}

void MobileCalendar::setDayBarFontSize(double size)
{
    m_dayBarFontSize = size;
    m_dayBar->update();
}

void MobileCalendar::setHourHeight(double height)
{
    // A height of zero or less would leave no room for the hours, and an unchanged one would only
    // repeat the layout.
    if (height <= 0 || height == m_hourHeight)
        return;
    m_hourHeight = height;
    placeBody();
    relayout();
}

// Rounded to whole pixels, so at a scale of 1.5 it is 39. Layout, painting, taps and the day bar
// share this value and must keep doing so.
double MobileCalendar::weekNumberWidth() const
{
    return std::round(26 * scale());
}

double MobileCalendar::gutterWidth() const
{
    return std::round(44 * scale());
}

QString MobileCalendar::periodText() const
{
    const QLocale locale;
    switch (m_mode) {
    case Mode::Month:
        // The standalone form is the one for a month name without a day, which differs from the
        // form used in full dates in some languages.
        return locale.standaloneMonthName(m_date.month()) + u' ' + QString::number(m_date.year());
    case Mode::Week: {
        const CalendarRange range = visibleRange();
        // Only the end carries a year, so a week across New Year shows just the later one.
        return locale.toString(range.start.date(), u"d MMM"_s) + u" – "_s
            + locale.toString(range.end.date(), u"d MMM yyyy"_s);
    }
    case Mode::Day:
        return locale.toString(m_date, u"d MMMM yyyy"_s);
    }
    return {};
}

void MobileCalendar::updateBar()
{
    m_period->setText(periodText());
    m_up->setEnabled(m_mode != Mode::Month);
    // Nothing lies above the month view, so the button disappears there.
    m_up->setVisible(m_mode != Mode::Month);
    m_dayBar->update();
}

// Sizes the body for the mode. A month takes the viewport's size and does not scroll, while week
// and day views get a fixed height for 24 hours that may exceed the viewport.
void MobileCalendar::placeBody()
{
    const QSize viewport = m_scroll->viewport()->size();
    if (m_mode == Mode::Month) {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_body->resize(viewport);
        return;
    }
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rounded up so the last hour is not cut: 40 per hour gives 960, and 40.3 gives 967.2, hence
    // 968.
    const int dayHeight = static_cast<int>(std::ceil(24 * m_hourHeight));
    const int scrollBar
        = dayHeight > viewport.height() ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    m_body->resize(std::max(0, viewport.width() - scrollBar), dayHeight);
}

// Recomputes all rectangles from the mode, date, items and body size, then repaints. It emits
// nothing, so it can be called freely from events and from refresh.
void MobileCalendar::relayout()
{
    const bool month = m_mode == Mode::Month;
    const double s = scale();
    CalendarLayout::Settings settings;
    settings.headerHeight = std::round(18 * s);
    settings.lineHeight = std::round(17 * s);
    settings.hourHeight = m_hourHeight;
    const double left = month ? weekNumberWidth() : gutterWidth();
    // The width is held at zero or more, since the body can be narrower than the left column
    // before it has been sized.
    const QRectF area(left, 0, std::max(0.0, m_body->width() - left), m_body->height());
    m_layout.layout(m_mode, m_date, area, m_items ? *m_items : CalendarItems{}, settings);
    ++m_layoutCount;
    // The flag is set only once the body is taller than the viewport, so an early call before
    // sizing does not use up the opening scroll.
    if (!month && !m_scrolledToDay && m_body->height() > m_scroll->viewport()->height()) {
        double top = FIRST_SHOWN_HOUR * m_hourHeight;
        // The view opens at 7:00, which is 280 at 40 per hour, unless an item starts higher: one
        // with its top at 220 moves the start to 220.
        for (const CalendarLayout::Placed &placed : m_layout.placed())
            top = std::min(top, placed.rect.top());
        m_scroll->verticalScrollBar()->setValue(static_cast<int>(top));
        m_scrolledToDay = true;
    }
    m_body->update();
    m_dayBar->update();
}

void MobileCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBody();
    relayout();
}

void MobileCalendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The viewport may not have its final size before the widget is shown, so sizing and layout
    // are repeated here.
    placeBody();
    relayout();
}

// Maps from body to control coordinates, so the result moves with scrolling. With 85 pixels of
// bars and a scroll of 280, an item at 360 is reported at 165, and it may lie outside the visible
// part.
QRect MobileCalendar::itemRect(const CalendarItem &item) const
{
    const QRectF rect = m_layout.rectOf(item);
    if (rect.isEmpty())
        return {};
    return QRect(m_body->mapTo(this, rect.toRect().topLeft()), rect.toRect().size());
}

// In month view the header is part of the day's cell in the body; in the other views it is the
// day's column in the day bar, which does not scroll.
QRect MobileCalendar::dayHeaderRect(QDate day) const
{
    if (m_mode == Mode::Month) {
        for (const CalendarLayout::Cell &cell : m_layout.cells()) {
            if (cell.day == day)
                return QRect(
                    m_body->mapTo(this, cell.header.toRect().topLeft()), cell.header.toRect().size());
        }
        return {};
    }
    for (const auto &[date, column] : m_dayBar->columns()) {
        if (date == day)
            return QRect(m_dayBar->mapTo(this, column.toRect().topLeft()), column.toRect().size());
    }
    return {};
}

// Empty unless the day's cell hides at least one item, the same condition under which the line is
// painted and can be tapped.
QRect MobileCalendar::moreRect(QDate day) const
{
    for (const CalendarLayout::Cell &cell : m_layout.cells()) {
        if (cell.day == day && cell.hidden > 0)
            return QRect(m_body->mapTo(this, cell.more.toRect().topLeft()), cell.more.toRect().size());
    }
    return {};
}

// Zero means either that nothing is hidden or that the day is not shown.
int MobileCalendar::hiddenCount(QDate day) const
{
    for (const CalendarLayout::Cell &cell : m_layout.cells()) {
        if (cell.day == day)
            return cell.hidden;
    }
    return 0;
}

// Takes the top and height of the given day's cell and places them in the left column, so the day
// need not be the first of its week.
QRect MobileCalendar::weekNumberRect(QDate dayOfWeek) const
{
    if (m_mode != Mode::Month)
        return {};
    for (const CalendarLayout::Cell &cell : m_layout.cells()) {
        if (cell.day == dayOfWeek) {
            const QRect row(
                0, qRound(cell.rect.top()), qRound(weekNumberWidth()), qRound(cell.rect.height()));
            return QRect(m_body->mapTo(this, row.topLeft()), row.size());
        }
    }
    return {};
}

// Tests from the most specific target to the least: items lie over the cells and win, then the
// week number column, then headers and "+N" lines. The position is in body coordinates, like the
// layout's rectangles, so it needs no mapping. A tap on the empty part of a month cell does
// nothing.
void MobileCalendarBody::tap(const QPoint &at)
{
    MobileCalendar &owner = *m_owner;
    const CalendarLayout &layout = owner.m_layout;
    if (const CalendarItem item = layout.itemAt(at)) {
        Q_EMIT owner.itemTapped(item, item->startTime, item->endTime);
        return;
    }
    if (owner.m_mode != MobileCalendar::Mode::Month)
        return;
    if (at.x() < owner.weekNumberWidth()) {
        for (const CalendarLayout::Cell &cell : layout.cells()) {
            // The lower edge is excluded so that touching rows do not both match: with rows 0 to
            // 80 and 80 to 160, a tap at 80 belongs to the second.
            if (at.y() >= cell.rect.top() && at.y() < cell.rect.bottom()) {
                owner.showPeriod(MobileCalendar::Mode::Week, cell.day);
                // The loop must end here, because showPeriod recomputes the layout whose cells are
                // being walked.
                return;
            }
        }
        return;
    }
    for (const CalendarLayout::Cell &cell : layout.cells()) {
        if (cell.header.contains(at) || (cell.hidden > 0 && cell.more.contains(at))) {
            owner.showPeriod(MobileCalendar::Mode::Day, cell.day);
            return;
        }
    }
}

void MobileCalendarBody::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (m_owner->m_mode == MobileCalendar::Mode::Month)
        paintMonth(painter, event->rect());
    else
        paintHours(painter, event->rect());
}

// Draws in three passes: cells, then items, then the "+N" lines, so later ones lie on top.
void MobileCalendarBody::paintMonth(QPainter &painter, const QRect &exposed)
{
    const MobileCalendar &owner = *m_owner;
    const double s = scale();
    const QDate today = QDate::currentDate();
    const QFont numberFont = pixelFont(font(), 12 * s);
    const QFont weekFont = pixelFont(font(), 10 * s);
    const double itemFont = 11 * s;
    painter.setPen(QColor(GRID));
    const double weekWidth = owner.weekNumberWidth();
    for (const CalendarLayout::Cell &cell : owner.m_layout.cells()) {
        if (!cell.rect.intersects(exposed))
            continue;
        // The month is tested first, so today is not highlighted when it appears among the days of
        // a neighbouring month.
        if (cell.day.month() != owner.m_date.month())
            painter.fillRect(cell.rect, QColor(OTHER_MONTH));
        else if (cell.day == today)
            painter.fillRect(cell.rect, QColor(TODAY));
        painter.setPen(QColor(GRID));
        painter.drawRect(cell.rect.adjusted(0, 0, -0.5, -0.5));
        painter.setFont(numberFont);
        painter.setPen(QColor(cell.day.month() == owner.m_date.month() ? 0x333333 : 0x999999));
        painter.drawText(cell.header.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(cell.day.day()));
        // Monday's cell draws the number for its whole row. weekNumber follows ISO 8601, so Monday
        // 30 December 2024 shows 1.
        if (cell.day.dayOfWeek() == 1) {
            const QRectF week(0, cell.rect.top(), weekWidth, cell.rect.height());
            painter.fillRect(week, QColor(0xE6E6E6));
            painter.setFont(weekFont);
            painter.setPen(QColor(0x666666));
            painter.drawText(week, Qt::AlignHCenter | Qt::AlignTop, QString::number(cell.day.weekNumber()));
        }
    }
    for (const CalendarLayout::Placed &placed : owner.m_layout.placed()) {
        if (placed.rect.intersects(exposed))
            owner.m_renderer->draw(painter, placed.rect, *placed.item, owner.m_mode, itemFont);
    }
    // Font and pen are set after the items because the renderer works on the same painter and may
    // change them.
    painter.setFont(pixelFont(font(), itemFont, true));
    painter.setPen(QColor(0x3A6EA5));
    for (const CalendarLayout::Cell &cell : owner.m_layout.cells()) {
        if (cell.hidden > 0 && cell.more.intersects(exposed))
            painter.drawText(
                cell.more.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, u"+%1"_s.arg(cell.hidden));
    }
}

void MobileCalendarBody::paintHours(QPainter &painter, const QRect &exposed)
{
    const MobileCalendar &owner = *m_owner;
    const double hour = owner.m_hourHeight;
    const double gutter = owner.gutterWidth();
    painter.setFont(pixelFont(font(), 10 * scale()));
    for (int h = 0; h < 24; ++h) {
        const double y = h * hour;
        // Skips hours outside the exposed area, with one pixel to spare for the lines. At 40 per
        // hour, an exposed area from 280 to 499 draws hours 6 to 12.
        if (y > exposed.bottom() + 1 || y + hour < exposed.top() - 1)
            continue;
        painter.setPen(QColor(GRID));
        painter.drawLine(QPointF(gutter, y), QPointF(width(), y));
        painter.setPen(QColor(0x666666));
        // The label is no taller than its hour, so small hour heights do not push it into the next
        // one.
        painter.drawText(QRectF(0, y, gutter - 4, std::min(hour, 16 * scale())),
            Qt::AlignRight | Qt::AlignTop, u"%1:00"_s.arg(h, 2, 10, QLatin1Char('0')));
    }
    painter.setPen(QColor(GRID));
    const QDate today = QDate::currentDate();
    for (const CalendarLayout::Cell &cell : owner.m_layout.cells()) {
        if (cell.day == today)
            painter.fillRect(cell.rect.intersected(exposed), QColor(255, 246, 213, 120));
        painter.drawLine(cell.rect.topLeft(), cell.rect.bottomLeft());
    }
    const double itemFont = 11 * scale();
    for (const CalendarLayout::Placed &placed : owner.m_layout.placed()) {
        if (placed.rect.intersects(exposed))
            owner.m_renderer->draw(painter, placed.rect, *placed.item, owner.m_mode, itemFont);
    }
}

} // namespace qtx

#include "moc_MobileCalendar.cpp"
