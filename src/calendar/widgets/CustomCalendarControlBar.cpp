/*
 * Puts the navigation, view and timesheet buttons in a row and turns their clicks into calls on
 * the current DesktopCalendar. setCalendar() also moves the calendar's own date field into the bar
 * and takes over its background colour. redraw() brings captions, colour and the timesheet button
 * up to date, and runs on show, on a new label and on a new calendar. The timesheet button works
 * apart from this: it collects the parameters, then starts a ScoreGradeReportClient behind a wait
 * window.
 */
#include "calendar/widgets/CustomCalendarControlBar.h"

#include "calendar/TimesheetRequest.h"
#include "calendar/widgets/CalendarDateField.h"
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "reports/ReportUtil.h"
#include "scoring/ScoreGradeReportClientEvent.h"
#include "scoring/widgets/CustomReportWaitWindow.h"
#include "shell/widgets/ModalPopUp.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// A small calendar sheet with a figure on it: one day, seven, a month, a year.
QIcon sheetIcon(const QString &figure)
{
    QPixmap pixmap(18, 18);
    // A new pixmap has undefined content, so it is cleared before the rounded sheet is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x3A5F8F));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1.5, 2.5, 15, 14), 2, 2);
    painter.fillRect(QRectF(2, 3, 14, 4), QColor(0x5D8CC9));
    QFont font;
    // Two figures need the smaller font to fit the sheet: "31" is drawn at 7 pixels, "7" at 9.
    font.setPixelSize(figure.size() > 1 ? 7 : 9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1F3A5F));
    painter.drawText(QRectF(1, 6, 16, 11), Qt::AlignCenter, figure);
    return QIcon(pixmap);
}

QToolButton *barButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    return button;
}

QString text(QLatin1StringView key)
{
    return ResourceManager::instance().getString(QString(key));
}
} // namespace

CustomCalendarControlBar::CustomCalendarControlBar(
    Database &db, const Clock &clock, QString userName, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(std::move(userName))
{
    setObjectName(u"controlBar"_s);
    setFixedHeight(HEIGHT);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    m_previous = barButton(this, u"previousButton"_s);
    m_previous->setArrowType(Qt::LeftArrow);
    m_next = barButton(this, u"nextButton"_s);
    m_next->setArrowType(Qt::RightArrow);
    const auto viewButton = [this](const QString &name, const QString &figure) {
        QToolButton *button = barButton(this, name);
        button->setIcon(sheetIcon(figure));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    m_day = viewButton(u"dayButton"_s, u"1"_s);
    m_week = viewButton(u"weekButton"_s, u"7"_s);
    m_month = viewButton(u"monthButton"_s, u"31"_s);
    m_year = viewButton(u"yearButton"_s, u"12"_s);
    // An empty holder that keeps the place between the year and today buttons until setCalendar()
    // puts the calendar's date field into it.
    m_dateSlot = new QWidget(this);
    m_dateSlot->setObjectName(u"dateFieldSlot"_s);
    auto *slot = new QHBoxLayout(m_dateSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    m_today = viewButton(u"todayButton"_s, QString::number(QDate::currentDate().day()));
    m_timesheet = barButton(this, u"btnTimesheet"_s);
    m_timesheet->setAutoRaise(false);
    // The casts give the braced list a single element type; with QToolButton and QWidget pointers
    // mixed it could not be deduced. The order of the list is the order on the bar.
    for (QWidget *child :
        {static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_day),
            static_cast<QWidget *>(m_week), static_cast<QWidget *>(m_month), static_cast<QWidget *>(m_year),
            m_dateSlot, static_cast<QWidget *>(m_today), static_cast<QWidget *>(m_timesheet)})
        row->addWidget(child, 0, Qt::AlignVCenter);
    row->addStretch(1);

    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_calendar)
            m_calendar->previousPeriod();
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_calendar)
            m_calendar->nextPeriod();
    });
    // Builds the click handler for one view. The mode is captured by value because showMode() has
    // long returned when the click comes.
    const auto showMode = [this](DesktopCalendar::Mode mode) {
        return [this, mode] {
            if (m_calendar)
                m_calendar->setDisplayMode(mode);
        };
    };
    connect(m_day, &QToolButton::clicked, this, showMode(DesktopCalendar::Mode::Day));
    connect(m_week, &QToolButton::clicked, this, showMode(DesktopCalendar::Mode::Week));
    connect(m_month, &QToolButton::clicked, this, showMode(DesktopCalendar::Mode::Month));
    connect(m_year, &QToolButton::clicked, this, showMode(DesktopCalendar::Mode::Year));
    connect(m_today, &QToolButton::clicked, this, [this] {
        if (m_calendar)
            m_calendar->setCurrentDate(m_clock.now().date());
    });
    connect(m_timesheet, &QToolButton::clicked, this, &CustomCalendarControlBar::onTimesheetClick);

    setCaptions();
    manageYearButtonVisibility();
    manageTodayButtonVisibility();
}

CustomCalendarControlBar::~CustomCalendarControlBar() = default;

QWidget *CustomCalendarControlBar::dateField() const
{
    return m_calendar ? m_calendar->dateField() : nullptr;
}

// Null before the first timesheet request and again once the window has been destroyed, since
// m_waitWindow is a QPointer.
CustomReportWaitWindow *CustomCalendarControlBar::waitWindow() const
{
    return qobject_cast<CustomReportWaitWindow *>(m_waitWindow.data());
}

// Setting the same calendar again does nothing. Null only clears the pointer, after which the
// navigation and view buttons have no effect.
void CustomCalendarControlBar::setCalendar(DesktopCalendar *calendar)
{
    if (m_calendar == calendar)
        return;
    m_calendar = calendar;
    if (!calendar)
        return;
    if (CalendarDateField *field = calendar->dateField()) {
        // Adding the field to the layout makes it a child of the slot. Qt hides a widget when its
        // parent changes, hence the explicit show().
        m_dateSlot->layout()->addWidget(field);
        field->show();
        // A label set before there was a calendar is kept in m_dateLabel and reaches the field
        // here.
        if (!m_dateLabel.isEmpty())
            field->setLabel(m_dateLabel);
    }
    if (const QRgb colour = calendar->controlBarBackgroundColour(); colour != 0) {
        m_background = colour;
        update();
    }
    manageYearButtonVisibility();
    manageTodayButtonVisibility();
    redraw();
}

void CustomCalendarControlBar::setDateLabel(const QString &label)
{
    m_dateLabel = label;
    if (m_calendar && m_calendar->dateField())
        m_calendar->dateField()->setLabel(label);
    redraw();
}

void CustomCalendarControlBar::manageYearButtonVisibility()
{
    // Without a calendar the button keeps the visibility it has; the today button below follows
    // the same rule.
    if (m_calendar)
        m_year->setVisible(m_calendar->isYearViewEnabled());
}

void CustomCalendarControlBar::manageTodayButtonVisibility()
{
    if (m_calendar)
        m_today->setVisible(m_calendar->showsTodayButton());
}

void CustomCalendarControlBar::setCaptions()
{
    // Remembers the locales these captions were made for, so redraw() can skip the lookups until
    // the chain changes.
    m_captionChain = ResourceManager::instance().localeChain();
    m_previous->setToolTip(text(PREVIOUS_KEY));
    m_next->setToolTip(text(NEXT_KEY));
    m_day->setText(text(DAY_KEY));
    m_week->setText(text(WEEK_KEY));
    m_month->setText(text(MONTH_KEY));
    m_year->setText(text(YEAR_KEY));
    m_today->setText(text(NOW_KEY));
    m_timesheet->setText(text(TIMESHEET_KEY));
}

void CustomCalendarControlBar::redraw()
{
    if (ResourceManager::instance().localeChain() != m_captionChain)
        setCaptions();
    if (m_calendar && m_calendar->dateField())
        CalendarStyler::applyMiniCalendarStyle(*m_calendar->dateField()->miniCalendar());
    followBackground();
    // Asked again at each redraw, so the button follows a change in whether reporting is
    // installed.
    m_timesheet->setEnabled(ReportUtil::isReportingInstalled());
}

void CustomCalendarControlBar::followBackground()
{
    if (!m_calendar)
        return;
    // The calendar's colour can change after it was set, so it is read again and a repaint is
    // requested only on a difference. Zero is taken over too, and paintEvent() then fills nothing.
    const QRgb colour = m_calendar->controlBarBackgroundColour();
    if (colour != m_background) {
        m_background = colour;
        update();
    }
}

void CustomCalendarControlBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up with locale, colour or reporting changes that came while the bar was hidden.
    redraw();
}

void CustomCalendarControlBar::paintEvent(QPaintEvent *)
{
    if (m_background == 0)
        return;
    QPainter painter(this);
    // QColor ignores the alpha part of a QRgb, so the fill is opaque: 0x80FF0000 paints solid red.
    painter.fillRect(rect(), QColor(m_background));
}

// Gathers everything that can stop the request before any window opens, so a refusal leaves
// nothing on screen. Only then is the client connected, given to its wait window and started.
void CustomCalendarControlBar::onTimesheetClick()
{
    auto *client = new ScoreGradeReportClient(m_db, m_clock, m_options);
    // The timesheet follows the day the calendar stands on: with last month shown, that month's
    // day is used. The clock's today serves when there is no calendar or its date is invalid.
    QDate reference = m_calendar && m_calendar->currentDate().isValid() ? m_calendar->currentDate()
                                                                        : m_clock.now().date();
    const std::optional<QList<TimesheetRequest::Pair>> pairs
        = TimesheetRequest::parameters(m_db, m_userName, reference);
    // The client has no parent yet, so it must be deleted by hand on this way out.
    if (!pairs || !client->canGenerateCustomReports()) {
        delete client;
        return;
    }
    QList<ScoreGradeReportClient::Parameter> parameters;
    for (const TimesheetRequest::Pair &pair : *pairs)
        parameters.append({pair.name, pair.value});
    // Both listeners are in place before generation starts, so an answer given during the call is
    // not missed.
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::COMPLETE),
        this, [this, client](ScoreGradeReportClientEvent &) { onProfileGenerate(client); });
    EventTarget::listen<ScoreGradeReportClientEvent>(client, QString(ScoreGradeReportClientEvent::FAILED),
        this, [this, client](ScoreGradeReportClientEvent &) { onProfileFail(client); });
    auto *window = new CustomReportWaitWindow;
    // The client goes with its window.
    client->setParent(window);
    window->setControl(client);
    ModalPopUp::open(window, this);
    m_waitWindow = window;
    // Comes last because the client must already have its listeners, its owner and an open window
    // when it begins.
    client->generateCustomReport(QString(TimesheetRequest::REPORT_NAME), parameters);
}

// Whichever answer comes first removes both listeners, so a client is heard once. The client
// itself lives on as a child of its wait window.
void CustomCalendarControlBar::onProfileGenerate(ScoreGradeReportClient *client)
{
    EventTarget::removeEventListeners(client, QString(ScoreGradeReportClientEvent::COMPLETE), this);
    EventTarget::removeEventListeners(client, QString(ScoreGradeReportClientEvent::FAILED), this);
}

void CustomCalendarControlBar::onProfileFail(ScoreGradeReportClient *client)
{
    onProfileGenerate(client);
}

} // namespace qtx

#include "moc_CustomCalendarControlBar.cpp"
