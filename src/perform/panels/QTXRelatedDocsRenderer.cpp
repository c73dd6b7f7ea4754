/*
 * Builds the single line of a Related row and leaves out a type or category that is empty: audit
 * 1001 of type Food without a category reads "Audit Number: 1001  Audit Type: Food".
 */
#include "perform/panels/QTXRelatedDocsRenderer.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXRelatedDocsRenderer::QTXRelatedDocsRenderer(QWidget *parent)
    : QTXDocRowRenderer(0, false, parent)
{ }

QTXDocRowRenderer::Texts QTXRelatedDocsRenderer::textsOf(const QVariantMap &row) const
{
    QString line = u"Audit Number: "_s + value(row, u"AUDIT_NO"_s);
    if (!value(row, u"AUDIT_TYPE"_s).isEmpty())
        line += u"  Audit Type: "_s + value(row, u"AUDIT_TYPE"_s);
    if (!value(row, u"AUDIT_CATEGORY"_s).isEmpty())
        line += u"  Audit Category: "_s + value(row, u"AUDIT_CATEGORY"_s);
    return {.label = line, .pairs = {}};
}

} // namespace qtx

#include "moc_QTXRelatedDocsRenderer.cpp"
