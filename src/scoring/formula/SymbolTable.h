#pragma once

#include "scoring/formula/Ident.h"

#include <QList>
#include <QString>

#include <memory>

namespace qtx {

// The identifiers of one parse, in the order they were added. The language has no names yet,
// so a parser's table stays empty; bindings given to execute() look their names up here.
class SymbolTable
{
public:
    [[nodiscard]] std::shared_ptr<Ident> find(const QString &name) const;
    void add(const std::shared_ptr<Ident> &ident);
    std::shared_ptr<Ident> findAndAdd(const QString &name);
    [[nodiscard]] qsizetype size() const { return m_idents.size(); }

private:
    QList<std::shared_ptr<Ident>> m_idents;
};

} // namespace qtx
