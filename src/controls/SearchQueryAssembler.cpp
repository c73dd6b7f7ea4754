#include "controls/SearchQueryAssembler.h"

#include "controls/ISearchComponent.h"

namespace qtx {

using namespace Qt::StringLiterals;

SearchQueryAssembler::Query SearchQueryAssembler::assemble(
    const QString &baseWhere, const QList<ISearchComponent *> &controls)
{
    Query query;
    bool first = baseWhere.isEmpty();
    if (!first)
        query.text = baseWhere + u' ';
    for (ISearchComponent *control : controls) {
        if (!control)
            continue;
        const QString clause = control->getSqlClause();
        for (const SearchParameter &parameter : control->getSearchParameters()) {
            query.names.append(parameter.name);
            query.values.append(parameter.value);
        }
        if (clause.isEmpty())
            continue;
        query.text += (first ? u"WHERE "_s : u"AND "_s) + clause + u' ';
        first = false;
    }
    return query;
}

} // namespace qtx
