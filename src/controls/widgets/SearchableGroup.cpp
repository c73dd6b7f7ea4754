/*
 * Collects the criteria found in a skin's content area and assembles their conditions into one
 * query. setSkin finds the content area and setContentGroup gathers from it, keeping each
 * criterion beside a guarded pointer to its event source. generateQueryLogic stores the assembled
 * result, which getParamNames and getParamValues then read, so it has to run before them.
 */
#include "controls/widgets/SearchableGroup.h"

#include "controls/ISearchComponent.h"

#include <QLayout>
#include <QVBoxLayout>

#include <functional>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// The widgets a container holds, in the order its layout places them, then
// any others in the order they were added.
QList<QWidget *> elementsOf(QWidget *container)
{
    QList<QWidget *> elements;
    if (QLayout *layout = container->layout()) {
        // Nested layouts are opened where they stand: a layout holding A, a row of B and C, then D
        // yields A, B, C, D. Spacers are neither widget nor layout and drop out.
        const std::function<void(QLayout *)> walk = [&](QLayout *l) {
            for (int i = 0; i < l->count(); ++i) {
                QLayoutItem *item = l->itemAt(i);
                if (QWidget *w = item->widget())
                    elements.append(w);
                else if (QLayout *inner = item->layout())
                    walk(inner);
            }
        };
        walk(layout);
    }
    // Direct children include those the layout already gave, hence the check against duplicates.
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!elements.contains(child))
            elements.append(child);
    return elements;
}

void gatherInto(QWidget *container, QList<ISearchComponent *> &found)
{
    for (QWidget *element : elementsOf(container)) {
        if (auto *criterion = dynamic_cast<ISearchComponent *>(element))
            found.append(criterion);
        // Groups and form items lay their elements out; a plain control does not.
        else if (element->layout())
            gatherInto(element, found);
    }
}
} // namespace

SearchableGroup::SearchableGroup(QWidget *parent)
    : QWidget(parent)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
}

void SearchableGroup::setSkin(QWidget *skin)
{
    if (m_skin == skin)
        return;
    // Deleting the old skin also deletes its child widgets; the QPointers to them become null,
    // which is how their criteria leave liveSearchers.
    delete m_skin.data();
    m_skin = skin;
    if (!skin)
        return;
    skin->setParent(this);
    layout()->addWidget(skin);
    // Changing a widget's parent hides it, so it has to be shown again.
    skin->show();
    // A skin names its content area as the part "contentGroup".
    if (auto *content = skin->findChild<QWidget *>(u"contentGroup"_s))
        setContentGroup(content);
}

void SearchableGroup::setContentGroup(QWidget *content)
{
    m_content = content;
    // A null content area does not use up the one gathering; the first real one does.
    if (!content || m_gathered)
        return;
    m_gathered = true;
    m_searchers = gather(content);
    // m_sources runs parallel to m_searchers, index for index, and liveSearchers depends on that
    // pairing; entries must be added to or removed from both together.
    for (ISearchComponent *searcher : m_searchers)
        m_sources.append(searcher->searchEventSource());
}

QList<ISearchComponent *> SearchableGroup::liveSearchers() const
{
    // A criterion deleted with its part of the layout drops out.
    QList<ISearchComponent *> live;
    for (qsizetype i = 0; i < m_searchers.size(); ++i)
        if (m_sources.at(i))
            live.append(m_searchers.at(i));
    return live;
}

QList<ISearchComponent *> SearchableGroup::gather(QWidget *content)
{
    QList<ISearchComponent *> found;
    if (content)
        gatherInto(content, found);
    return found;
}

QString SearchableGroup::generateQueryLogic()
{
    // Text, names and values are replaced together, so the parameters belong to the text returned
    // here. Later edits in the controls show up only after another call.
    m_query = SearchQueryAssembler::assemble(queryBaseWhere, liveSearchers());
    return m_query.text;
}

std::optional<QStringList> SearchableGroup::getParamNames() const
{
    // No parameters is reported as no value rather than as an empty list.
    if (m_query.names.isEmpty())
        return std::nullopt;
    return m_query.names;
}

std::optional<QVariantList> SearchableGroup::getParamValues() const
{
    if (m_query.values.isEmpty())
        return std::nullopt;
    return m_query.values;
}

void SearchableGroup::clearSearchers()
{
    for (ISearchComponent *searcher : liveSearchers())
        searcher->clearSelection();
    // Names and values are dropped with the selections, while the text stays readable through
    // lastQuery until the next assembly.
    m_query.names.clear();
    m_query.values.clear();
}

} // namespace qtx

#include "moc_SearchableGroup.cpp"
