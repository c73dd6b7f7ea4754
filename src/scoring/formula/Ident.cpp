/*
 * Keeps a name and the last value given to setValue().
 */
#include "scoring/formula/Ident.h"

namespace qtx {

Ident::Ident(const QString &id)
    : m_id(id)
{ }

void Ident::setValue(const QVariant &value)
{
    m_value = value;
}

} // namespace qtx
