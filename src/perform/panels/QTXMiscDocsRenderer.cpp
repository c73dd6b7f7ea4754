/*
 * Maps a row's NAME, TYPE and DESCRIPTION columns onto a wrapping label and two pairs, whose
 * captions are fixed words in the code.
 */
#include "perform/panels/QTXMiscDocsRenderer.h"

using namespace Qt::StringLiterals;

namespace qtx {

QTXMiscDocsRenderer::QTXMiscDocsRenderer(QWidget *parent)
    : QTXDocRowRenderer(2, true, parent)
{ }

QTXDocRowRenderer::Texts QTXMiscDocsRenderer::textsOf(const QVariantMap &row) const
{
    return {.label = value(row, u"NAME"_s),
        .pairs = {{u"Type: "_s, value(row, u"TYPE"_s)}, {u"Description: "_s, value(row, u"DESCRIPTION"_s)}}};
}

} // namespace qtx

#include "moc_QTXMiscDocsRenderer.cpp"
