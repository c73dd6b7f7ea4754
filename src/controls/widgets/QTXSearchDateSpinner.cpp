/*
 * Turns a date chosen on a spinner into a search criterion. A turn of the spinner runs spun(),
 * which copies its date into the property and then announces the change; a date written by code
 * takes the same setter and also moves the spinner. The property, not the spinner, feeds
 * condition(), from which the clause and its parameters are built. The time text is derived from
 * the same property and is never set on its own.
 */
#include "controls/widgets/QTXSearchDateSpinner.h"

#include "controls/SearchCondition.h"
#include "controls/SearchOperator.h"
#include "controls/widgets/QTXDateSpinner.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXSearchDateSpinner::QTXSearchDateSpinner(QWidget *parent, const Clock &clock)
    : QWidget(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_scale = styles.scaleFactor();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(4 * m_scale));
    m_title = new QLabel(this);
    m_title->setObjectName(u"title"_s);
    m_title->setTextFormat(Qt::PlainText);
    styles.applyTextStyle(m_title, u"text14Bold"_s);
    column->addWidget(m_title);
    m_ds = new QTXDateSpinner(QTXDateSpinner::DisplayMode::DateAndTime, this, clock);
    m_ds->setObjectName(u"ds"_s);
    column->addWidget(m_ds);
    auto *timeRow = new QHBoxLayout;
    m_timePiece = new QLabel(this);
    m_timePiece->setObjectName(u"timePiece"_s);
    m_timePiece->setPixmap(EmbeddedIcons::pixmap(u"clock"_s, styles.densityClass()));
    m_selectedTimeLbl = new QLabel(this);
    m_selectedTimeLbl->setObjectName(u"selectedTimeLbl"_s);
    styles.applyTextStyle(m_selectedTimeLbl, u"text14Normal"_s);
    timeRow->addWidget(m_timePiece);
    timeRow->addWidget(m_selectedTimeLbl, 1);
    column->addLayout(timeRow);
    connect(m_ds, &QTXDateSpinner::changed, this, &QTXSearchDateSpinner::spun);
}

QString QTXSearchDateSpinner::timeText(const QDateTime &date)
{
    // The C locale keeps the AM/PM text the same on every system: 15:05 gives "03:05 PM". An
    // invalid date gives an empty text.
    return date.isValid() ? QLocale::c().toString(date, u"hh:mm AP"_s) : QString();
}

void QTXSearchDateSpinner::setTitleLabel(const QString &title)
{
    if (EventTarget::changeProperty(this, m_titleLabel, title, u"titleLabel"_s))
        m_title->setText(title);
}

void QTXSearchDateSpinner::setTimeAllowed(bool allowed)
{
    // Turning the permission off doesn't hide a time that is already there.
    if (EventTarget::changeProperty(this, m_timeAllowed, allowed, u"timeAllowed"_s))
        m_selectedTimeLbl->setVisible(allowed || !m_timeString.isEmpty());
}

void QTXSearchDateSpinner::setMinuteStepSize(double step)
{
    // The property keeps the step as given, while the spinner gets whole minutes of at least 1:
    // 2.5 becomes 3 and 0.4 becomes 1.
    if (EventTarget::changeProperty(this, m_minuteStepSize, step, u"minuteStepSize"_s))
        m_ds->setMinuteStepSize(qMax(1, qRound(step)));
}

void QTXSearchDateSpinner::setVisitNumber(const QString &visitNumber)
{
    EventTarget::changeProperty(this, m_visitNumber, visitNumber, u"visitNumber"_s);
    // The result of the change above is not consulted, so the hook runs even for the same number
    // again.
    checkForAutoTimes();
}

void QTXSearchDateSpinner::setSelecetdDate(const QDateTime &date)
{
    // An invalid date leaves the spinner where it stands. After a turn the two dates are already
    // equal, so the spinner isn't set again.
    if (date.isValid() && date != m_ds->selectedDate())
        m_ds->setSelectedDate(date);
    // Clearing comes through here too: an invalid date empties the time text along with the
    // property.
    if (EventTarget::changeProperty(this, m_selecetdDate, date, u"selecetdDate"_s))
        setTimeString(timeText(date));
}

void QTXSearchDateSpinner::setTimeString(const QString &text)
{
    if (EventTarget::changeProperty(this, m_timeString, text, u"timeString"_s))
        m_selectedTimeLbl->setText(text);
}

void QTXSearchDateSpinner::setOperator(const QString &name)
{
    m_comparison = SearchOperator::comparison(name);
}

void QTXSearchDateSpinner::spun()
{
    // Stored before the event goes out, so a listener that asks for the clause gets the new day.
    setSelecetdDate(m_ds->selectedDate());
    Event changed{QString(CHANGE_DATE)};
    EventTarget::dispatchEvent(this, changed);
}

SearchCondition QTXSearchDateSpinner::condition() const
{
    // Only the day is passed on; the time of day takes no part in the comparison.
    return SearchCondition::forDay(table(), field(), m_comparison, m_selecetdDate.date());
}

QString QTXSearchDateSpinner::getSqlClause() const
{
    // Built afresh on each call, as are the parameters, so the two match only if date and operator
    // stay the same between the calls.
    return condition().clause();
}

QList<SearchParameter> QTXSearchDateSpinner::getSearchParameters() const
{
    return condition().parameters();
}

QVariant QTXSearchDateSpinner::getCurrentValue() const
{
    // A null variant stands for "nothing chosen", even while the spinner shows a date.
    return m_selecetdDate.isValid() ? QVariant(m_selecetdDate) : QVariant();
}

} // namespace qtx

#include "moc_QTXSearchDateSpinner.cpp"
