/*
 * Presents two date pickers as one criterion whose columns are chosen by a linked parent. The
 * parent's VALUE_SET event, or its current value at linking time, passes through setRangeValues,
 * which either configures both pickers and enables the range or disables it. Clause and parameters
 * are then joined from the two pickers, low end first. The enabled state is passed on to the skin
 * through changeEvent.
 */
#include "controls/widgets/SearchDateRange.h"

#include "controls/SearchComponentEvent.h"
#include "controls/widgets/SearchDatePicker.h"
#include "controls/widgets/SearchDateRangeSkin.h"
#include "platform/events/EventTarget.h"

#include <QEvent>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

SearchDateRange::SearchDateRange(QWidget *parent)
    : QWidget(parent)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_skin = new SearchDateRangeSkin(this);
    fill->addWidget(m_skin);
    // Both ends may name the same column; the suffix gives the high end a parameter name of its
    // own, so its value does not collide with the low one.
    m_skin->highPicker()->setParameterSuffix(QString(HIGH_SUFFIX));
}

SearchDateRange::~SearchDateRange() = default;

SearchDatePicker *SearchDateRange::lowPicker() const
{
    return m_skin->lowPicker();
}

SearchDatePicker *SearchDateRange::highPicker() const
{
    return m_skin->highPicker();
}

void SearchDateRange::setLinkedComponent(ISearchComponent *parent)
{
    if (m_parentSource)
        EventTarget::removeEventListeners(m_parentSource, QString(SearchComponentEvent::VALUE_SET), this);
    m_parent = parent;
    m_parentSource = parent ? parent->searchEventSource() : nullptr;
    if (!m_parentSource)
        return;
    EventTarget::addEventListener(m_parentSource, QString(SearchComponentEvent::VALUE_SET), this,
        [this](Event &e) { setRangeValues(static_cast<SearchComponentEvent &>(e).data()); });
    // The listener hears later announcements alone, so the parent's present item is read once
    // here. A parent without a value leaves the range disabled.
    setRangeValues();
}

ISearchComponent *SearchDateRange::linkedComponent() const
{
    return m_parentSource ? m_parent : nullptr;
}

void SearchDateRange::setRangeValues(const std::optional<QVariant> &given)
{
    // No argument means asking the parent, while a given but invalid QVariant counts as "nothing
    // chosen" and disables the range without asking.
    const QVariant item
        = given ? *given : (linkedComponent() ? linkedComponent()->getCurrentValue() : QVariant());
    if (!item.isValid() || item.isNull()) {
        setEnabled(false);
        return;
    }
    const QVariantMap keys = item.toMap();
    const auto text = [&keys](const char *key) { return keys.value(QString::fromLatin1(key)).toString(); };
    const QString lowTable = text("lowTable");
    const QString lowField = text("lowField");
    const QString highTable = text("highTable");
    const QString highField = text("highField");
    // All four names are checked before either picker is touched, so an incomplete item leaves the
    // previous columns in place and just disables the range.
    if (lowTable.isEmpty() || lowField.isEmpty() || highTable.isEmpty() || highField.isEmpty()) {
        setEnabled(false);
        return;
    }
    lowPicker()->setTable(lowTable);
    lowPicker()->setField(lowField);
    highPicker()->setTable(highTable);
    highPicker()->setField(highField);
    lowPicker()->setLabel(keys.contains(u"lowLabel"_s) ? text("lowLabel") : u"From"_s);
    highPicker()->setLabel(keys.contains(u"highLabel"_s) ? text("highLabel") : u"To"_s);
    setEnabled(true);
}

QString SearchDateRange::getSqlClause() const
{
    const QString low = lowPicker()->getSqlClause();
    const QString high = highPicker()->getSqlClause();
    // AND appears only between two non-empty clauses; with one end empty the other stands alone,
    // and with both empty the result is empty.
    return low + (!low.isEmpty() && !high.isEmpty() ? u" AND "_s : QString()) + high;
}

QList<SearchParameter> SearchDateRange::getSearchParameters() const
{
    return lowPicker()->getSearchParameters() + highPicker()->getSearchParameters();
}

void SearchDateRange::clearSelection()
{
    // A linked range stays disabled until an item configures it again; an unlinked one has no
    // parent to wait for and keeps its state.
    if (linkedComponent())
        setEnabled(false);
    lowPicker()->clearSelection();
    highPicker()->clearSelection();
}

void SearchDateRange::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt also sends this event when an ancestor is enabled or disabled, so the skin follows the
    // effective state and not just direct setEnabled calls.
    if (event->type() == QEvent::EnabledChange)
        m_skin->setCurrentState(isEnabled() ? SearchDateRangeSkin::NORMAL : SearchDateRangeSkin::DISABLED);
}

} // namespace qtx

#include "moc_SearchDateRange.cpp"
