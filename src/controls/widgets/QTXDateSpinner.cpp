/*
 * Keeps one date in step with a row of wheels. showDate turns the wheels to m_date, and readWheels
 * rebuilds m_date from them when one is turned, before changed() goes out. m_firstDay ties the two
 * together for days: row i of the day wheel is m_firstDay plus i days. Resetting it to a null date
 * makes the next showDate list the days afresh.
 */
#include "controls/widgets/QTXDateSpinner.h"

#include "controls/widgets/PickerLook.h"
#include "controls/widgets/QTXSpinnerListContainerSkin.h"
#include "platform/core/WallClock.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/SpinnerWheel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXDateSpinner::QTXDateSpinner(DisplayMode mode, QWidget *parent, const Clock &clock)
    : QWidget(parent)
    , m_mode(mode)
    , m_clock(clock)
{
    // The wheels keep their order (day, month, year, hour, minute) in every language.
    setLayoutDirection(Qt::LeftToRight);
    setFont(PickerLook::font());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_container = new QTXSpinnerListContainerSkin(this);
    column->addWidget(m_container);

    // The mode decides which wheels exist. The others stay null, which is what the later methods
    // test before using them.
    if (m_mode != DisplayMode::Time) {
        m_dayList = addWheel(false);
        m_dayList->installEventFilter(this);
    }
    if (m_mode != DisplayMode::Date) {
        m_hourList = addWheel(true);
        QStringList hours;
        for (int h = 1; h <= 12; ++h)
            hours.append(QString::number(h));
        m_hourList->setItems(hours);
        m_minuteList = addWheel(true);
        fillMinutes();
        m_meridianList = addWheel(false);
        const QLocale locale;
        m_meridianList->setItems({locale.amText(), locale.pmText()});
    }
    m_container->setSelectionHeight(m_container->findChild<SpinnerWheel *>()->rowHeight());

    // Must be set before showDate, which finds m_firstDay still null and therefore fills the day
    // wheel with this format.
    m_dayFormat = LONG_DAY_FORMAT;
    m_date = m_clock.now();
    m_date.setTime(QTime(m_date.time().hour(), m_date.time().minute()));
    showDate();

    // Creation is complete once the constructor's caller has placed the
    // spinner; the announcement then travels up through its new parents.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Event done{QString(RENDER_DONE), true};
            EventTarget::dispatchEvent(this, done);
        },
        Qt::QueuedConnection);
}

SpinnerWheel *QTXDateSpinner::addWheel(bool wrapping)
{
    auto *wheel = new SpinnerWheel(m_container);
    wheel->setWrapping(wrapping);
    wheel->setTextAlignment(Qt::AlignCenter);
    m_container->lists()->addWidget(wheel, wheel == m_dayList ? 2 : 1);
    connect(wheel, &SpinnerWheel::turned, this, [this] {
        readWheels();
        Q_EMIT changed();
    });
    return wheel;
}

void QTXDateSpinner::setSelectedDate(const QDateTime &date)
{
    if (!date.isValid())
        return;
    m_date = date;
    showDate();
}

void QTXDateSpinner::setMinuteStepSize(int step)
{
    // The lower bound of 1 keeps the loop in fillMinutes advancing. At the upper bound of 30 the
    // wheel holds two rows, 00 and 30.
    m_minuteStep = std::clamp(step, 1, 30);
    if (m_minuteList) {
        fillMinutes();
        showDate();
    }
}

void QTXDateSpinner::fillDays()
{
    // Lists 2 × 366 + 1 = 733 days, with the selected one in the middle at row 366.
    m_firstDay = m_date.date().addDays(-DAY_REACH);
    const QLocale locale;
    QStringList days;
    for (int i = 0; i <= 2 * DAY_REACH; ++i)
        days.append(locale.toString(m_firstDay.addDays(i), m_dayFormat));
    m_dayList->setItems(days);
}

void QTXDateSpinner::fillMinutes()
{
    QStringList minutes;
    for (int m = 0; m < 60; m += m_minuteStep)
        minutes.append(QString::number(m).rightJustified(2, u'0'));
    m_minuteList->setItems(minutes);
}

void QTXDateSpinner::showDate()
{
    if (m_dayList) {
        // A null first day counts as out of range through the -1, so it leads to a refill too.
        const qint64 offset = m_firstDay.isValid() ? m_firstDay.daysTo(m_date.date()) : -1;
        if (offset < 0 || offset > 2 * DAY_REACH)
            fillDays();
        m_dayList->setSelectedIndex(int(m_firstDay.daysTo(m_date.date())));
    }
    if (m_hourList) {
        const int hour = m_date.time().hour();
        // Row 0 reads "1" and row 11 reads "12": hour 0 gives 11, hour 13 gives 0, and hour 12
        // gives 11 with PM.
        m_hourList->setSelectedIndex((hour + 11) % 12);
        // Rounds down to a row: minute 50 with a step of 15 shows 45, while m_date keeps 50 until
        // a wheel is turned.
        m_minuteList->setSelectedIndex(m_date.time().minute() / m_minuteStep);
        m_meridianList->setSelectedIndex(hour >= 12 ? 1 : 0);
    }
}

void QTXDateSpinner::readWheels()
{
    QDate day = m_date.date();
    QTime time = m_date.time();
    if (m_dayList)
        day = m_firstDay.addDays(m_dayList->selectedIndex());
    if (m_hourList) {
        // Reverses the mapping in showDate: row 11 gives 0, so "12" AM is hour 0 and "12" PM is
        // hour 12.
        const int hour
            = (m_hourList->selectedIndex() + 1) % 12 + (m_meridianList->selectedIndex() == 1 ? 12 : 0);
        time = QTime(hour, m_minuteList->selectedIndex() * m_minuteStep);
    }
    m_date = WallClock::at(day, time, m_date);
    // A day near the end of the wheel gets new days around it.
    if (m_dayList) {
        const qint64 offset = m_firstDay.daysTo(m_date.date());
        // Fewer than 7 rows left on either side triggers a refill, which puts the chosen day back
        // at row 366.
        if (offset < 7 || offset > 2 * DAY_REACH - 7) {
            m_firstDay = QDate();
            showDate();
        }
    }
}

bool QTXDateSpinner::eventFilter(QObject *watched, QEvent *event)
{
    // A narrow day wheel drops the weekday rather than cutting the days short.
    if (watched == m_dayList && event->type() == QEvent::Resize) {
        // Measured in bold and with two average characters to spare, using one sample date for all
        // rows.
        QFont bold = m_dayList->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int room = m_dayList->width() - 2 * metrics.averageCharWidth();
        const QString widest = QLocale().toString(QDate(2026, 9, 30), QString(LONG_DAY_FORMAT));
        const QString format
            = metrics.horizontalAdvance(widest) <= room ? QString(LONG_DAY_FORMAT) : u"MMM d"_s;
        // The days are listed again only when the format really changes, not at each resize.
        if (format != m_dayFormat) {
            m_dayFormat = format;
            m_firstDay = QDate();
            showDate();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QTXDateSpinner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_mode == DisplayMode::Time) {
        // Shares the width equally less 2 pixels: 302 gives each wheel at least 100.
        for (SpinnerWheel *wheel : {m_hourList, m_minuteList, m_meridianList})
            wheel->setMinimumWidth((width() - 2) / 3);
    }
}

} // namespace qtx

#include "moc_QTXDateSpinner.cpp"
