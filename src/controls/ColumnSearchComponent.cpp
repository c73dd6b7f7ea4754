/*
 * Both setters pass the stored member, the new value and the property's name to one shared helper,
 * which sends the change through the criterion's event source.
 */
#include "controls/ColumnSearchComponent.h"

#include "platform/events/EventTarget.h"

namespace qtx {

using namespace Qt::StringLiterals;

void ColumnSearchComponent::setTable(const QString &table)
{
    EventTarget::changeProperty(searchEventSource(), m_table, table, u"table"_s);
}

void ColumnSearchComponent::setField(const QString &field)
{
    EventTarget::changeProperty(searchEventSource(), m_field, field, u"field"_s);
}

} // namespace qtx
