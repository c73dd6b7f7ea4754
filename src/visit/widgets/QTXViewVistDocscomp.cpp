/*
 * Gives the shared list component the documents header and a factory that makes a new documents
 * row on each call; data and height handling stay in the base class.
 */
#include "visit/widgets/QTXViewVistDocscomp.h"

#include "platform/i18n/ResourceManager.h"
#include "visit/widgets/QTXViewVisitDocsRenderer.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXViewVistDocscomp::QTXViewVistDocscomp(QWidget *parent)
    : VisitDocsListComp(
        ResourceManager::instance().getString(u"VisitRelatedDocsHeader"_s),
        [] { return new QTXViewVisitDocsRenderer; }, parent)
{
    setObjectName(u"visitDocsComp"_s);
}

} // namespace qtx

#include "moc_QTXViewVistDocscomp.cpp"
