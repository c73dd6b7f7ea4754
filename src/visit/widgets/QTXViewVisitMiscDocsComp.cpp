/*
 * Gives the shared list component its translated header and a factory that makes a new two-line
 * row on each call; data and height handling stay in the base class.
 */
#include "visit/widgets/QTXViewVisitMiscDocsComp.h"

#include "platform/i18n/ResourceManager.h"
#include "visit/widgets/QTXViewVisitMiscDocsRenderer.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXViewVisitMiscDocsComp::QTXViewVisitMiscDocsComp(QWidget *parent)
    : VisitDocsListComp(
        ResourceManager::instance().getString(u"VisitRelatedMiscHeader"_s),
        [] { return new QTXViewVisitMiscDocsRenderer; }, parent)
{
    setObjectName(u"visitMiscDocsComp"_s);
}

} // namespace qtx

#include "moc_QTXViewVisitMiscDocsComp.cpp"
