/*
 * Fills a drop-down list from a database select and turns the chosen row into a search condition.
 * A static source is queried as soon as it is set; a dynamic one keeps its select and stays empty
 * until the linked parent announces a non-empty value, which is bound as the single parameter.
 * Both ways end in setItems. A choice made here goes out as VALUE_SET in turn, so lists can be
 * chained. The parameter name is read when the query runs and so has to be set before the parent's
 * first announcement.
 */
#include "legacy/widgets/SearchDropDown.h"

#include "controls/DropDownCriterion.h"
#include "controls/SearchComponentEvent.h"
#include "controls/SearchCondition.h"
#include "database/Database.h"
#include "platform/events/EventTarget.h"

namespace qtx {

using namespace Qt::StringLiterals;

SearchDropDown::SearchDropDown(Database &db, QWidget *parent)
    : QtxDropDownList(parent)
    , m_db(db)
{
    setEnabled(false);
    connect(this, &QtxDropDownList::indexChanged, this, &SearchDropDown::chosen);
}

void SearchDropDown::setItems(const QVariantList &items)
{
    // The index is dropped before the rows change, so a position in the old list is not carried
    // over to the new one.
    setSelectedIndex(-1);
    setDataProvider(items);
    setEnabled(!items.isEmpty());
}

void SearchDropDown::load(const QString &select, const QStringList &names, const QVariantList &values)
{
    // A failed select reads as no rows: the list is empty and disabled.
    QVariantList items;
    for (const QVariantMap &row : m_db.executeQuery(select, names, values).toMaps())
        items.append(row);
    setItems(items);
}

void SearchDropDown::setDbStaticSource(const QString &select)
{
    m_select = select;
    m_dependent = false;
    load(select, {}, {});
}

void SearchDropDown::setDbDynamicSource(const QString &select)
{
    m_select = select;
    m_dependent = true;
    setItems({});
}

void SearchDropDown::setLinkedComponent(ISearchComponent *parent)
{
    // Without this, a list linked anew would go on reloading for its former parent as well.
    if (m_parentSource)
        EventTarget::removeEventListeners(m_parentSource, QString(SearchComponentEvent::VALUE_SET), this);
    m_parent = parent;
    m_parentSource = parent ? parent->searchEventSource() : nullptr;
    if (!m_parentSource)
        return;
    EventTarget::addEventListener(
        m_parentSource, QString(SearchComponentEvent::VALUE_SET), this, [this](Event &e) {
            const QString value = static_cast<SearchComponentEvent &>(e).newVal();
            // An empty value runs no query: the rows loaded for the parent's last value stay.
            if (!value.isEmpty())
                setDependantDataString(value);
        });
}

ISearchComponent *SearchDropDown::linkedComponent() const
{
    // The raw m_parent cannot tell that its control is gone. The QPointer to the event source
    // becomes null when that object is destroyed, and from then on no parent is reported.
    return m_parentSource ? m_parent : nullptr;
}

void SearchDropDown::setDependantDataString(const QString &value)
{
    if (!m_dependent)
        return;
    load(m_select, {m_paramName}, {value});
}

void SearchDropDown::chosen()
{
    // Only a choice in this list reloads its dependants, and only when any listen.
    if (!EventTarget::hasEventListener(this, QString(SearchComponentEvent::VALUE_SET)))
        return;
    const QVariant item = selectedItem();
    SearchComponentEvent set(QString(SearchComponentEvent::VALUE_SET),
        DropDownCriterion::valueText(item).value_or(QString()), item);
    EventTarget::dispatchEvent(this, set);
}

SearchCondition SearchDropDown::condition() const
{
    // The clause and its parameters both come from here, so they agree on whether there is a
    // condition at all.
    if (isTrigger || selectedIndex() < 0)
        return {};
    return DropDownCriterion::condition(table(), field(), selectedItem());
}

QString SearchDropDown::getSqlClause() const
{
    return condition().clause();
}

QList<SearchParameter> SearchDropDown::getSearchParameters() const
{
    return condition().parameters();
}

std::optional<QString> SearchDropDown::getLinkedSelections() const
{
    return DropDownCriterion::valueText(selectedItem());
}

void SearchDropDown::clearSelection()
{
    // Rows of a dependent list belong to one parent value and go with the selection; a static list
    // keeps its rows.
    if (m_dependent)
        setItems({});
    setSelectedIndex(-1);
}

} // namespace qtx

#include "moc_SearchDropDown.cpp"
