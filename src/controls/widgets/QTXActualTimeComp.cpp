/*
 * Stacks a title tab, two text rows and a date spinner in a column, and keeps rows and spinner on
 * one chosen date. A spinner move arrives in onSpinnerChanged, passes through setSelecetdDate,
 * which refreshes the rows, and is then announced with CHANGE_DATE. Code that sets a date enters
 * at setSelecetdDate directly. The other setters store and announce through
 * EventTarget::changeProperty and stop there if it reports no change.
 */
#include "controls/widgets/QTXActualTimeComp.h"

#include "controls/TimeText.h"
#include "controls/widgets/DateField.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXDateSpinner.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLocale>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXActualTimeComp::QTXActualTimeComp(QWidget *parent, const Clock &clock)
    : QWidget(parent)
{
    const double scale = StyleRegistry::instance().scaleFactor();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(4 * scale));

    m_title = new VerticalStyleableTextField(this);
    m_title->setBgColor(0x3A9CCD);
    m_title->setLblColor(0xFFFFFF);
    m_title->setCornerRadius(8);
    m_title->setIsLeftCurved(true);
    m_title->setIsRightCurved(true);
    m_title->setIsLeftBottomCurved(false);
    m_title->setIsRightBottomCurved(false);
    // Hidden until the spinner has been created, so the tab never stands alone.
    m_title->hide();
    column->addWidget(m_title);

    m_dateLbl = new LabelledLabel(this);
    column->addWidget(m_dateLbl);
    m_timeLbl = new LabelledLabel(this);
    column->addWidget(m_timeLbl);

    m_ds = new QTXDateSpinner(QTXDateSpinner::DisplayMode::DateAndTime, this, clock);
    // The default step is handed over here because setMinuteStepSize returns early for a value
    // already held, and so would not pass it on.
    m_ds->setMinuteStepSize(m_minuteStepSize);
    m_ds->setMinimumHeight(int(m_ds->sizeHint().height()));
    column->addWidget(m_ds);
    column->addStretch(1);

    EventTarget::addEventListener(this, QString(QTXDateSpinner::RENDER_DONE), this, [this](Event &event) {
        // The listener sits on this widget rather than on the spinner, so the target is checked to
        // leave out the same event from another source.
        if (event.target() == m_ds)
            m_title->show();
    });
    connect(m_ds, &QTXDateSpinner::changed, this, &QTXActualTimeComp::onSpinnerChanged);
}

void QTXActualTimeComp::setTitleLabel(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_titleLabel, text, u"titleLabel"_s))
        return;
    m_title->setLblTxt(m_titleLabel);
    update();
}

void QTXActualTimeComp::setDateLabel(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_dateLabel, text, u"dateLabel"_s))
        return;
    m_dateLbl->setLblTxt(m_dateLabel);
}

void QTXActualTimeComp::setTimeLabel(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_timeLabel, text, u"timeLabel"_s))
        return;
    m_timeLbl->setLblTxt(m_timeLabel);
}

// Changes the time row only; spinner and selected date stay as they are, and the next new date
// overwrites the text.
void QTXActualTimeComp::setTimeString(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_timeString, text, u"timeString"_s))
        return;
    m_timeLbl->setFieldTxt(m_timeString);
}

void QTXActualTimeComp::setMinuteStepSize(int step)
{
    if (!EventTarget::changeProperty(this, m_minuteStepSize, step, u"minuteStepSize"_s))
        return;
    m_ds->setMinuteStepSize(step);
}

void QTXActualTimeComp::setVisitNumber(const QString &visitNumber)
{
    if (!EventTarget::changeProperty(this, m_visitNumber, visitNumber, u"visitNumber"_s))
        return;
    // Automatic times for a visit would start here; visits keep the times the auditor gives.
}

void QTXActualTimeComp::setSelecetdDate(const QDateTime &date)
{
    // Validity is compared too, so a null date is not taken for a valid one. QDateTime compares
    // moments, so 12:00 UTC and 13:00 at UTC+1 count as the same date and the stored one stays.
    if (date == m_selecetdDate && date.isValid() == m_selecetdDate.isValid())
        return;
    m_selecetdDate = date;
    EventTarget::announceChange(this, u"selecetdDate"_s);
    if (m_selecetdDate.isValid())
        m_ds->setSelectedDate(m_selecetdDate);
    // The rows show what the spinner holds after taking the date, so the two agree. For an invalid
    // date the spinner is left where it was and both rows are emptied.
    const QDateTime shown = m_ds->selectedDate();
    m_dateLbl->setFieldTxt(m_selecetdDate.isValid()
            ? QLocale::c().toString(shown.date(), QString(DateField::TEXT_FORMAT))
            : QString());
    setTimeString(m_selecetdDate.isValid() ? TimeText::paddedTwelveHour(shown.time()) : QString());
    update();
}

void QTXActualTimeComp::onSpinnerChanged()
{
    // This may return early for an equal date, but the event below is dispatched all the same.
    setSelecetdDate(m_ds->selectedDate());
    Event changed{QString(CHANGE_DATE)};
    EventTarget::dispatchEvent(this, changed);
}

} // namespace qtx

#include "moc_QTXActualTimeComp.cpp"
