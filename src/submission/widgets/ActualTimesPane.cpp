/*
 * Lets the user give a visit's actual start and end, in one of two modes chosen per visit. In
 * manual mode the values are picked in date and time controls and handed out as statements for the
 * caller to run. In automatic mode the Start and End buttons stamp the current time and save it at
 * once through the pane's own queue. Each mode has its own skin, whose controls are reached
 * through m_parts; a control that a skin lacks is null there, which is why each use is checked.
 */
#include "submission/widgets/ActualTimesPane.h"

#include "controls/widgets/HourStepper.h"
#include "controls/widgets/MinuteStepper.h"
#include "controls/widgets/TimePicker.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "platform/ui/SkinFade.h"
#include "submission/VisitTimesStatements.h"
#include "submission/widgets/ActualTimesPaneCalculatedSkin.h"
#include "submission/widgets/ActualTimesPaneSkin.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.submission.ActualTimesPane"_s);
    return logger;
}

QString shown(const std::optional<QDateTime> &time)
{
    if (!time)
        return {};
    const QLocale locale;
    return locale.toString(time->date(), QLocale::ShortFormat) + u' '
        + locale.toString(time->time(), QLocale::ShortFormat);
}

void seed(const std::optional<QDateTime> &time, QDateEdit *date, HourStepper *hour, MinuteStepper *minute,
    TimePicker *picker)
{
    // Without a time the controls keep what they show, so clearing the schedule does not clear
    // them.
    if (!time)
        return;
    if (picker)
        picker->setInitialTime(time->time().hour(), time->time().minute(), time->date());
    if (date)
        date->setDate(time->date());
    if (hour)
        hour->setValue(time->time().hour());
    if (minute)
        minute->setValue(time->time().minute());
}

// The date part's day at the steppers' time, else the scheduled day at the time picker's.
std::optional<QDateTime> picked(const std::optional<QDateTime> &scheduled, QDateEdit *date, HourStepper *hour,
    MinuteStepper *minute, TimePicker *picker)
{
    if (date) {
        // Starting from the scheduled value keeps its time zone; day and time are then both
        // overwritten. Scheduled 3 May 09:30:45, with 4 May, 10 and 15 in the controls, gives 4
        // May 10:15:00.
        QDateTime time = scheduled.value_or(QDateTime(date->date(), QTime(0, 0)));
        time.setDate(date->date());
        time.setTime(QTime(hour ? hour->value() : 0, minute ? minute->value() : 0));
        return time;
    }
    if (picker)
        return ActualTimes::onDay(scheduled, picker->hours(), picker->minutes());
    // With neither kind of control the schedule passes through unchanged, possibly without a
    // value.
    return scheduled;
}
} // namespace

ActualTimesPane::ActualTimesPane(Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(userName)
    , m_queue(new DatabaseTransactionManager(&db, true, this))
{
    setObjectName(u"actualTimesPane"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A skin is in place from the start, so the setters can seed controls before a visit is known.
    auto *skin = new ActualTimesPaneSkin;
    setSkin(skin, skin->parts());
}

ActualTimesPane::~ActualTimesPane() = default;

void ActualTimesPane::setVisitNumber(const QString &visitNumber)
{
    m_visitNumber = visitNumber;
    m_automatic = ActualTimes::isAutomatic(m_db, visitNumber);
    // Cleared before the skin changes, because setSkin() redraws and would otherwise show the
    // previous visit's times.
    m_recorded = {};
    if (m_automatic) {
        auto *skin = new ActualTimesPaneCalculatedSkin;
        setSkin(skin, skin->parts());
        m_recorded = ActualTimes::recorded(m_db, visitNumber);
    } else {
        auto *skin = new ActualTimesPaneSkin;
        setSkin(skin, skin->parts());
    }
    // Needed although setSkin() has already redrawn: in automatic mode the recorded times were
    // read only after that.
    redraw();
}

void ActualTimesPane::setScheduledStartDate(const std::optional<QDateTime> &start)
{
    // Kept as well as seeded, since a later skin change builds new controls that are filled from
    // this value. Either setter may therefore run before or after setVisitNumber().
    m_scheduledStart = start;
    seedStart();
}

void ActualTimesPane::setScheduledEndDate(const std::optional<QDateTime> &end)
{
    m_scheduledEnd = end;
    seedEnd();
}

void ActualTimesPane::setSkin(QWidget *skin, const ActualTimesPaneParts &parts)
{
    if (m_skin) {
        // Off the pane at once: its deletion waits for the event loop.
        m_skin->hide();
        layout()->removeWidget(m_skin);
        m_skin->deleteLater();
    }
    m_skin = skin;
    // Replaced together with the skin, so no pointer into the outgoing skin is used after its
    // deletion.
    m_parts = parts;
    skin->setParent(this);
    layout()->addWidget(skin);
    m_fade = new SkinFade(skin);
    // A new skin has to be told the current state; changeEvent() reports only later changes.
    m_fade->setFaded(!isEnabled());
    seedStart();
    seedEnd();
    if (m_parts.btnStart)
        connect(m_parts.btnStart, &QAbstractButton::clicked, this, [this] { stamp(true); });
    if (m_parts.btnEnd)
        connect(m_parts.btnEnd, &QAbstractButton::clicked, this, [this] { stamp(false); });
    redraw();
    // Setting a parent hides a widget, so it has to be shown explicitly.
    skin->show();
}

void ActualTimesPane::seedStart()
{
    seed(m_scheduledStart, m_parts.dteStart, m_parts.stpStartHour, m_parts.stpStartMinute, m_parts.timeStart);
}

void ActualTimesPane::seedEnd()
{
    seed(m_scheduledEnd, m_parts.dteEnd, m_parts.stpEndHour, m_parts.stpEndMinute, m_parts.timeEnd);
}

void ActualTimesPane::redraw()
{
    if (m_parts.txtDisplayStart)
        m_parts.txtDisplayStart->setText(shown(m_recorded.start));
    if (m_parts.txtDisplayEnd)
        m_parts.txtDisplayEnd->setText(shown(m_recorded.end));
    // The buttons open in sequence: with nothing recorded only Start is enabled, after a start
    // only End, and after both neither. While a stamp is being saved both are off.
    if (m_parts.btnStart)
        m_parts.btnStart->setEnabled(!m_stamping && !m_recorded.start);
    if (m_parts.btnEnd)
        m_parts.btnEnd->setEnabled(!m_stamping && m_recorded.start && !m_recorded.end);
}

std::optional<QDateTime> ActualTimesPane::pickedStart() const
{
    return picked(
        m_scheduledStart, m_parts.dteStart, m_parts.stpStartHour, m_parts.stpStartMinute, m_parts.timeStart);
}

std::optional<QDateTime> ActualTimesPane::pickedEnd() const
{
    return picked(m_scheduledEnd, m_parts.dteEnd, m_parts.stpEndHour, m_parts.stpEndMinute, m_parts.timeEnd);
}

QList<SqlStatement> ActualTimesPane::getActualTimesStatement(const QString &visitNumber) const
{
    // In automatic mode the buttons have already saved their times, so there is nothing to add.
    if (m_automatic)
        return {};
    return ActualTimes::manualStatements(visitNumber, pickedStart(), pickedEnd(), m_userName, m_clock.now());
}

QList<SqlStatement> ActualTimesPane::getSubmitActualTimesStatement(const QString &visitNumber) const
{
    if (!m_automatic)
        return getActualTimesStatement(visitNumber);
    const QDateTime now = m_clock.now();
    // Submitting in automatic mode stamps the end with the current time, without checking whether
    // End was pressed before. The same reading of the clock serves as the modification stamp.
    return VisitTimesStatements(m_visitNumber, m_userName, now).actualEnd(now);
}

void ActualTimesPane::stamp(bool start)
{
    if (m_stamping || m_visitNumber.isEmpty())
        return;
    const QDateTime now = m_clock.now();
    // The start is set back by the lead, converted from minutes to seconds, while the modification
    // stamp stays at the moment of the click.
    const QDateTime time = start ? now.addSecs(-60 * ActualTimes::START_LEAD_MINUTES) : now;
    const VisitTimesStatements statements(m_visitNumber, m_userName, now);
    // Both rows or neither: a visit stamped while its audits are not would
    // upload two different starts.
    Transaction transaction;
    for (const SqlStatement &statement : start ? statements.actualStart(time) : statements.actualEnd(time))
        transaction.addStatement(statement);
    // Set before the redraw, which disables both buttons, and before queueing, so that a second
    // click cannot start another stamp.
    m_stamping = true;
    redraw();
    // Registered before the transaction is queued, so that its completion cannot be missed.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this, start, time](DatabaseTransactionManagerEvent &done) {
            // Makes the listener serve one stamp only. Left in place, it would run again on the
            // next completion and write its captured time over the recorded one.
            EventTarget::removeEventListeners(
                m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            m_stamping = false;
            if (done.errorEncountered()) {
                // After a failure the recorded times stay as they were, so the redraw below
                // enables the same button again for another try.
                log().error(u"stamp:{0} {1}"_s, m_visitNumber, done.errorMessage());
            } else if (start) {
                m_recorded.start = time;
            } else {
                m_recorded.end = time;
            }
            redraw();
        });
    m_queue->addTransaction(transaction);
}

void ActualTimesPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The fade exists only once a skin has been set, hence the null check.
    if (event->type() == QEvent::EnabledChange && m_fade)
        m_fade->setFaded(!isEnabled());
}

} // namespace qtx

#include "moc_ActualTimesPane.cpp"
