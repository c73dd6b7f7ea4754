/*
 * Turns the picked day into a condition on one column. Clause and parameters are each built on
 * demand from condition(), so they match as long as table, field, operator, suffix and date stay
 * the same between the two calls. A linked parent can supply table and field through its VALUE_SET
 * event.
 */
#include "controls/widgets/SearchDatePicker.h"

#include "controls/SearchComponentEvent.h"
#include "controls/SearchCondition.h"
#include "controls/SearchOperator.h"
#include "platform/events/EventTarget.h"

namespace qtx {

using namespace Qt::StringLiterals;

SearchDatePicker::SearchDatePicker(QWidget *parent, const Clock &clock)
    : DatePicker(parent, clock)
{ }

void SearchDatePicker::setOperator(const QString &name)
{
    m_comparison = SearchOperator::comparison(name);
}

void SearchDatePicker::setLinkedComponent(ISearchComponent *parent)
{
    // The old listener goes first, so a former parent can no longer reconfigure this picker.
    if (m_parentSource)
        EventTarget::removeEventListeners(m_parentSource, QString(SearchComponentEvent::VALUE_SET), this);
    m_parent = parent;
    m_parentSource = parent ? parent->searchEventSource() : nullptr;
    if (!m_parentSource)
        return;
    EventTarget::addEventListener(
        m_parentSource, QString(SearchComponentEvent::VALUE_SET), this, [this](Event &e) {
            const QVariantMap item = static_cast<SearchComponentEvent &>(e).data().toMap();
            // An item lacking either key leaves table, field and enabled state as they were.
            if (!item.contains(u"table"_s) || !item.contains(u"field"_s))
                return;
            setTable(item.value(u"table"_s).toString());
            setField(item.value(u"field"_s).toString());
            setEnabled(true);
        });
}

ISearchComponent *SearchDatePicker::linkedComponent() const
{
    // m_parent is a raw pointer that does not notice deletion; the QPointer to its event source
    // does, and so decides whether m_parent may still be handed out.
    return m_parentSource ? m_parent : nullptr;
}

SearchCondition SearchDatePicker::condition() const
{
    return SearchCondition::forDay(table(), field(), m_comparison, date().date(), m_suffix);
}

QString SearchDatePicker::getSqlClause() const
{
    return condition().clause();
}

QList<SearchParameter> SearchDatePicker::getSearchParameters() const
{
    return condition().parameters();
}

QVariant SearchDatePicker::getCurrentValue() const
{
    const QDateTime picked = date();
    return picked.isValid() ? QVariant(picked) : QVariant();
}

} // namespace qtx

#include "moc_SearchDatePicker.cpp"
