/*
 * Turns a row's JOB_NAME and SEQ columns into the texts of one wrapping label and one pair, with
 * the fixed words looked up by key in the resource manager at each call.
 */
#include "perform/panels/QTXARFDocRenderer.h"

#include "platform/i18n/ResourceManager.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXARFDocRenderer::QTXARFDocRenderer(QWidget *parent)
    : QTXDocRowRenderer(1, true, parent)
{ }

QTXDocRowRenderer::Texts QTXARFDocRenderer::textsOf(const QVariantMap &row) const
{
    const ResourceManager &texts = ResourceManager::instance();
    const QString open = texts.getString(u"VisitRelatedArfsOpen"_s) + u": "_s;
    return {.label = texts.getString(u"VisitRelatedArfsJob"_s) + u": "_s + value(row, u"JOB_NAME"_s),
        .pairs = {{open, open + value(row, u"SEQ"_s)}}};
}

} // namespace qtx

#include "moc_QTXARFDocRenderer.cpp"
