#include "controls/widgets/DateField.h"

#include "controls/widgets/MobilePopUpAnchor.h"
#include "controls/widgets/PickerLook.h"
#include "platform/ui/EmbeddedIcons.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

DateField::DateField(QWidget *parent, const Clock &clock)
    : QWidget(parent)
    , m_clock(clock)
{
    // Day, month and year read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    setFont(PickerLook::font());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    row->setSpacing(0);
    m_text = new QLineEdit(this);
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::ClickFocus);
    m_text->installEventFilter(this);
    row->addWidget(m_text, 1);
    m_button = new QToolButton(this);
    // The calendar icon is drawn white, for the caption blue behind it.
    m_button->setIcon(QIcon(EmbeddedIcons::pixmap(u"calendar"_s)));
    m_button->setIconSize(QSize(PickerLook::scaled(18), PickerLook::scaled(18)));
    m_button->setStyleSheet(
        u"QToolButton { background: #3A9CCD; border: none; border-radius: %1px; padding: %1px; }"
        " QToolButton:disabled { background: #A9CFE3; }"_s.arg(PickerLook::scaled(3)));
    m_button->setAccessibleName(u"calendar"_s);
    connect(m_button, &QToolButton::clicked, this, &DateField::openCalendar);
    row->addWidget(m_button);
    const int textWidth = m_text->fontMetrics().horizontalAdvance(u"00/00/00000"_s);
    m_text->setMinimumWidth(textWidth + 2 * m_text->fontMetrics().averageCharWidth());
    m_anchor = new MobilePopUpAnchor(this);
    column->addWidget(m_anchor);
    connect(m_anchor, &MobilePopUpAnchor::surroundTapped, this, &DateField::closeCalendar);
}

void DateField::setSelectedDate(QDate day)
{
    if (!day.isValid())
        return;
    m_selected = day;
    m_text->setText(QLocale::c().toString(day, QString(TEXT_FORMAT)));
    if (m_calendar)
        m_calendar->setSelectedDate(day);
}

QString DateField::text() const
{
    return m_text->text();
}

void DateField::clearText()
{
    m_text->clear();
}

void DateField::setSelectableRange(std::optional<DateRangeRecord> range)
{
    m_model.setSelectableRange(std::move(range));
    markDays();
}

void DateField::setDisabledRanges(QList<DateRangeRecord> ranges)
{
    m_model.setDisabledRanges(std::move(ranges));
    markDays();
}

void DateField::setDisabledDays(QList<int> weekdays)
{
    m_model.setDisabledDays(std::move(weekdays));
    markDays();
}

QCalendarWidget *DateField::calendar() const
{
    return isCalendarOpen() ? m_calendar : nullptr;
}

bool DateField::isCalendarOpen() const
{
    return m_anchor->displayPopUp();
}

void DateField::buildCalendar()
{
    m_calendar = new QCalendarWidget;
    m_calendar->setFont(PickerLook::font());
    m_calendar->setObjectName(u"dateFieldCalendar"_s);
    m_calendar->setStyleSheet(u"#dateFieldCalendar { border: 1px solid #8C8C8C; }"_s);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_anchor->setPopUp(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateField::onCalendarClicked);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateField::onCalendarClicked);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DateField::markDays);
}

void DateField::openCalendar()
{
    if (!isEnabled())
        return;
    if (!m_calendar)
        buildCalendar();
    const QDate shown = m_selected.isValid() ? m_selected : m_clock.now().date();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    markDays();
    m_anchor->setDisplayPopUp(true);
    m_calendar->setFocus();
}

void DateField::closeCalendar()
{
    m_anchor->setDisplayPopUp(false);
}

void DateField::markDays()
{
    if (!m_calendar)
        return;
    // The formats of the previous page are dropped, then every day of the
    // shown page (with the neighbouring weeks it shows) is marked anew.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat greyed;
    greyed.setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    greyed.setFontStrikeOut(true);
    const QDate first(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    for (QDate day = first.addDays(-7); day <= first.addMonths(1).addDays(14); day = day.addDays(1)) {
        if (!m_model.isSelectable(day))
            m_calendar->setDateTextFormat(day, greyed);
    }
}

void DateField::onCalendarClicked(QDate day)
{
    if (!m_model.isSelectable(day)) {
        // The calendar moved its selection to the refused day; put it back.
        if (m_selected.isValid())
            m_calendar->setSelectedDate(m_selected);
        return;
    }
    closeCalendar();
    setSelectedDate(day);
    Q_EMIT changed(day);
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            openCalendar();
    }
    return QWidget::eventFilter(watched, event);
}

void DateField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        closeCalendar();
    QWidget::changeEvent(event);
}

} // namespace qtx

#include "moc_DateField.cpp"
