/*
 * Shows a text button that opens a small month calendar over the window and reports the picked
 * date with the view it asks for. The pop-up is built once inside a layer, which openPopUp()
 * attaches to the window and closePopUp() takes back under the field. Days, the month title and
 * the today button lead straight to pick(); a click on a week number is caught by eventFilter() on
 * the calendar's inner table and turned into a date by weekOfRow().
 */
#include "calendar/widgets/CalendarDateField.h"

#include "platform/ui/PopUpLayer.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The desktop calendar's display-mode numbers.
constexpr int MONTH_VIEW = 0;
constexpr int WEEK_VIEW = 1;
constexpr int DAY_VIEW = 2;
} // namespace

CalendarDateField::CalendarDateField(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dateField"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(this);
    m_button->setObjectName(u"dateFieldButton"_s);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setAutoRaise(true);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &CalendarDateField::openPopUp);

    // Over the window's content, closed by a tap beside it, as a drop-down is.
    m_layer = new PopUpLayer(this);
    m_layer->hide();
    connect(m_layer, &PopUpLayer::surroundTapped, this, &CalendarDateField::closePopUp);
    m_popUp = new QFrame(m_layer);
    m_popUp->setObjectName(u"dateFieldPopUp"_s);
    m_popUp->setFrameShape(QFrame::StyledPanel);
    m_popUp->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(m_popUp);
    column->setContentsMargins(4, 4, 4, 4);
    m_calendar = new QCalendarWidget(m_popUp);
    m_calendar->setObjectName(u"miniCalendar"_s);
    // weekOfRow() relies on this: with Monday first, column 1 of the table holds the Mondays,
    // beside the week numbers in column 0.
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    column->addWidget(m_calendar);
    auto *footer = new QHBoxLayout;
    m_monthTitle = new QToolButton(m_popUp);
    m_monthTitle->setObjectName(u"miniCalendarMonth"_s);
    m_monthTitle->setCursor(Qt::PointingHandCursor);
    m_monthTitle->setAutoRaise(true);
    m_today = new QToolButton(m_popUp);
    m_today->setObjectName(u"miniCalendarToday"_s);
    m_today->setCursor(Qt::PointingHandCursor);
    m_today->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    footer->addWidget(m_monthTitle, 1);
    footer->addWidget(m_today);
    column->addLayout(footer);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) { pick(date, DAY_VIEW); });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &CalendarDateField::updateMonthTitle);
    // The first day of the shown page stands for the whole month.
    connect(m_monthTitle, &QToolButton::clicked, this,
        [this] { pick(QDate(m_calendar->yearShown(), m_calendar->monthShown(), 1), MONTH_VIEW); });
    connect(m_today, &QToolButton::clicked, this, [this] { pick(QDate::currentDate(), DAY_VIEW); });
    // QCalendarWidget has no signal for a click on a week number, so the mouse releases of its
    // table are watched instead.
    if (auto *view = m_calendar->findChild<QTableView *>())
        view->viewport()->installEventFilter(this);
    // currentPageChanged comes only when the page changes, so the first title is set by hand.
    updateMonthTitle();
}

CalendarDateField::~CalendarDateField()
{
    // An open pop-up stands in the window, not in the field.
    delete m_layer.data();
}

void CalendarDateField::setLabel(const QString &label)
{
    m_button->setText(label);
}

QString CalendarDateField::label() const
{
    return m_button->text();
}

void CalendarDateField::openPopUp()
{
    if (!m_layer)
        return;
    QWidget *stage = window();
    m_layer->attach(stage);
    // The size must be settled before the position, which is limited by the pop-up's width and
    // height.
    m_popUp->adjustSize();
    QPoint at = m_button->mapTo(stage, QPoint(0, m_button->height()));
    // Keeps the pop-up inside the window: at x 300 in a window 400 wide, a pop-up 250 wide moves
    // to 150. The inner max gives 0 when the pop-up is the larger one, since std::clamp needs an
    // upper limit not below the lower.
    at.setX(std::clamp(at.x(), 0, std::max(0, stage->width() - m_popUp->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, stage->height() - m_popUp->height())));
    m_popUp->move(at);
    m_popUp->show();
    m_calendar->setFocus();
}

void CalendarDateField::closePopUp()
{
    if (!m_layer)
        return;
    m_layer->detach();
    // Kept with the field for the next opening.
    m_layer->setParent(this);
    m_layer->hide();
}

bool CalendarDateField::isOpen() const
{
    return m_layer && m_layer->isVisible();
}

void CalendarDateField::pick(QDate date, int displayMode)
{
    // Closed before the signal, so a receiver finds the pop-up already gone.
    closePopUp();
    Q_EMIT selectedDateChanged(date, displayMode);
}

void CalendarDateField::updateMonthTitle()
{
    const QLocale locale;
    m_monthTitle->setText(locale.standaloneMonthName(m_calendar->monthShown()) + u' '
        + QString::number(m_calendar->yearShown()));
}

QDate CalendarDateField::weekOfRow(int row) const
{
    // The view's model tells day numbers only: their size tells the month
    // beside the shown one from it.
    auto *view = m_calendar->findChild<QTableView *>();
    // Row 0 holds the weekday names; the weeks start at row 1.
    if (!view || row < 1)
        return {};
    bool ok = false;
    const int day = view->model()->index(row, 1).data().toInt(&ok);
    if (!ok)
        return {};
    QDate month(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    // In May 2024 row 1 starts with 29, which is above 20 and so means 29 April; row 6 starts with
    // 3, which is below 15 and so means 3 June. The limit of 15 is exact: when the 1st is a Monday
    // in row 2, row 4 starts with 15 and must stay in the month. addMonths() also carries the year
    // over from January or December.
    if (row <= 2 && day > 20)
        month = month.addMonths(-1);
    else if (row >= 4 && day < 15)
        month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
}

QRect CalendarDateField::weekNumberRect(QDate dayOfWeek) const
{
    auto *view = m_calendar->findChild<QTableView *>();
    if (!view)
        return {};
    // Any day of the week will do; it is taken back to its Monday because weekOfRow() answers with
    // Mondays.
    const QDate monday = dayOfWeek.addDays(1 - dayOfWeek.dayOfWeek());
    for (int row = 1; row < view->model()->rowCount(); ++row) {
        if (weekOfRow(row) == monday)
            return view->visualRect(view->model()->index(row, 0));
    }
    return {};
}

bool CalendarDateField::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *view = m_calendar->findChild<QTableView *>();
    if (!view)
        return false;
    // The watched object is the viewport, so the event's position is already in the coordinates
    // indexAt() expects.
    const QModelIndex index = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    // Only week numbers are handled here; a release on a day goes on to the calendar, whose
    // clicked signal reports it.
    if (!index.isValid() || index.column() != 0 || index.row() < 1)
        return false;
    if (const QDate monday = weekOfRow(index.row()); monday.isValid()) {
        pick(monday, WEEK_VIEW);
        // The release ends here, so the calendar does not handle it as well.
        return true;
    }
    return false;
}

} // namespace qtx

#include "moc_CalendarDateField.cpp"
