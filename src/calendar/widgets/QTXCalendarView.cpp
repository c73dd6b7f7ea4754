/*
 * Builds the calendar screen and keeps its three mode buttons in step with the calendar. A press
 * sets the calendar's display mode, and a range change reported by the calendar sets the highlight
 * again from the mode actually shown. The buttons live either in the title bar or in a strip above
 * the calendar, and each resize checks which of the two fits. A busy indicator covers the time
 * from creating the children to the first commit of properties.
 */
#include "calendar/widgets/QTXCalendarView.h"

#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/widgets/QTXActionButton.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/Session.h"
#include "shell/widgets/BusyIndicatorManager.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const QString selected = u"actionButtonSelected"_s;
const QString unselected = u"actionButton"_s;

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

// Database, session and clock are kept by reference and first used in createChildren(), so they
// must outlive the view.
QTXCalendarView::QTXCalendarView(Database &db, Session &session, const Clock &clock, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_session(session)
    , m_clock(clock)
{
    viewAutoOrient = true;
    setObjectName(u"calendarView"_s);
}

void QTXCalendarView::createChildren()
{
    BusyIndicatorManager::showBusyIndic(text(u"Loading"_s), this);
    m_busyShown = true;
    setTitle(text(u"Calendar"_s));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_modeStrip = new QWidget(this);
    m_modeStrip->setObjectName(u"calendarModeStrip"_s);
    auto *strip = new QHBoxLayout(m_modeStrip);
    strip->setContentsMargins(6, 4, 6, 4);
    column->addWidget(m_modeStrip);
    m_modeStrip->hide();
    m_calendar = new CalendarMaster(m_db, m_clock, m_session.username(), this);
    m_calendar->setNavigator(navigator());
    auto *skin = new CalendarMobileViewSkin;
    skin->setBackgroundColour(QColor(0xF5F5F5));
    m_calendar->setSkin(skin);
    column->addWidget(m_calendar);

    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QTXActionButton(caption, this);
        b->setObjectName(name);
        b->setStyleName(unselected);
        connect(b, &QAbstractButton::clicked, this, [this, b] { onModeButton(b); });
        return b;
    };
    m_day = button(u"dayButton"_s, text(u"CalendarDayButton"_s));
    m_week = button(u"weekButton"_s, text(u"CalendarWeekButton"_s));
    m_month = button(u"monthButton"_s, text(u"CalendarMonthButton"_s));
    // Placing and highlighting need all three buttons and the calendar, so they come after both
    // are made.
    placeModeButtons();
    highlightShownMode();

    EventTarget::addEventListener(this, QString(CalendarMaster::CALENDAR_RANGE_CHANGE), this,
        [this](Event &) { highlightShownMode(); });
}

void QTXCalendarView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    placeModeButtons();
}

void QTXCalendarView::placeModeButtons()
{
    // A resize can arrive before createChildren() has made the buttons.
    if (!m_day)
        return;
    // The title bar keeps its title centred between sides of equal width: on
    // a narrow screen three buttons and the home icon on each side would
    // push the title and the buttons off it, so they take a row of their own.
    const double scale = scaleFactor() > 0 ? scaleFactor() : 1;
    // The limit applies to unscaled width: 900 pixels at a scale of 2 count as 450, which is
    // narrow.
    const bool narrow = width() / scale < NARROW_WIDTH;
    // Widgets move only when the width crosses the limit. m_placed lets the first call through, as
    // m_narrow starts out false and would otherwise pass for a wide layout already in place.
    if (m_placed && narrow == m_narrow)
        return;
    m_placed = true;
    m_narrow = narrow;
    QList<QWidget *> actions;
    // In the wide layout the title bar's content includes the mode buttons. Leaving them out here
    // keeps the other actions and stops the buttons from being added twice.
    for (QWidget *w : actionContent()) {
        if (w != m_day && w != m_week && w != m_month)
            actions.append(w);
    }
    auto *strip = static_cast<QHBoxLayout *>(m_modeStrip->layout());
    if (narrow) {
        setActionContent(actions);
        for (QTXActionButton *b : {m_day, m_week, m_month}) {
            // setParent() hides a widget, so each button has to be shown again after the move.
            b->setParent(m_modeStrip);
            strip->addWidget(b, 1);
            b->show();
        }
        m_modeStrip->show();
    } else {
        // On a first wide placement the buttons aren't in the strip yet, and removeWidget() then
        // does nothing.
        for (QTXActionButton *b : {m_day, m_week, m_month})
            strip->removeWidget(b);
        m_modeStrip->hide();
        setActionContent(QList<QWidget *>{m_day, m_week, m_month} + actions);
    }
}

void QTXCalendarView::commitProperties()
{
    QTXMobileView::commitProperties();
    // The flag pairs the hide with the one show in createChildren(); later commits leave the
    // indicator alone.
    if (m_busyShown) {
        m_busyShown = false;
        BusyIndicatorManager::hideBusyIndic();
    }
}

QTXActionButton *QTXCalendarView::buttonOfShownMode() const
{
    const MobileCalendar *calendar = m_calendar->mobileCalendar();
    // Month is highlighted while there is no mobile calendar to ask.
    if (!calendar)
        return m_month;
    switch (calendar->displayMode()) {
    case MobileCalendar::Mode::Day:
        return m_day;
    case MobileCalendar::Mode::Week:
        return m_week;
    case MobileCalendar::Mode::Month:
        break;
    }
    return m_month;
}

void QTXCalendarView::onModeButton(QTXActionButton *pressed)
{
    // Without a mobile calendar a press moves only the highlight.
    if (MobileCalendar *calendar = m_calendar->mobileCalendar()) {
        const MobileCalendar::Mode mode = pressed == m_day ? MobileCalendar::Mode::Day
            : pressed == m_week                            ? MobileCalendar::Mode::Week
                                                           : MobileCalendar::Mode::Month;
        // Pressing the button of the mode already shown doesn't set the mode again.
        if (calendar->displayMode() != mode)
            calendar->setDisplayMode(mode);
    }
    highlight(pressed);
}

void QTXCalendarView::highlight(QTXActionButton *chosen)
{
    // One pass sets both styles, so the earlier choice is cleared without having to be remembered.
    for (QTXActionButton *each : {m_day, m_week, m_month})
        each->setStyleName(each == chosen ? selected : unselected);
}

void QTXCalendarView::highlightShownMode()
{
    highlight(buttonOfShownMode());
}

} // namespace qtx

#include "moc_QTXCalendarView.cpp"
