/*
 * Decides whether an element is N/A: a lone Y in either case counts, an empty flag does not.
 */
#include "perform/AuditElement.h"

using namespace Qt::StringLiterals;

namespace qtx {

AuditElement::AuditElement(QObject *parent)
    : QObject(parent)
{ }

AuditElement::~AuditElement() = default;

bool AuditElement::isNA() const
{
    return naFlg.compare(u"Y"_s, Qt::CaseInsensitive) == 0;
}

} // namespace qtx

#include "moc_AuditElement.cpp"
