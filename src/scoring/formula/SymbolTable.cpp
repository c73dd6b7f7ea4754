/*
 * Holds identifiers in a list searched in order by exact name. Entries are shared pointers, so a
 * value set through a found one is seen by every holder.
 */
#include "scoring/formula/SymbolTable.h"

namespace qtx {

std::shared_ptr<Ident> SymbolTable::find(const QString &name) const
{
    for (const auto &ident : m_idents) {
        if (ident->id() == name)
            return ident;
    }
    return {};
}

void SymbolTable::add(const std::shared_ptr<Ident> &ident)
{
    // A null entry would crash find(). Duplicate names are accepted, and find() then returns the
    // earliest.
    if (ident)
        m_idents.append(ident);
}

std::shared_ptr<Ident> SymbolTable::findAndAdd(const QString &name)
{
    if (auto existing = find(name))
        return existing;
    auto ident = std::make_shared<Ident>(name);
    m_idents.append(ident);
    return ident;
}

} // namespace qtx
