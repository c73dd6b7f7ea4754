#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qtx {

class ISearchComponent;

// Joins the conditions of a form's criteria behind its base condition: each
// non-empty condition preceded by "AND ", or by "WHERE " for the first when
// there is no base. The parameters are collected anew at every assembly, in
// control order, so assembling twice never doubles them.
class SearchQueryAssembler
{
public:
    struct Query {
        QString text;
        QStringList names;
        QVariantList values;
    };

    SearchQueryAssembler() = delete;

    [[nodiscard]] static Query assemble(const QString &baseWhere, const QList<ISearchComponent *> &controls);
};

} // namespace qtx
