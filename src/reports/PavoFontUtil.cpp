/*
 * Turns a text into a phrase by splitting it between a Calibri face and its fallback; the three
 * public methods differ only in the face they pass to inRole().
 */
#include "reports/PavoFontUtil.h"

namespace qtx {

namespace {

Phrase inRole(const QString &text, ReportFace primary, qreal size, const QColor &colour)
{
    if (text.isEmpty())
        return {};
    // The order of the list is the order of preference, so the fallback stays second.
    const ReportFont first{primary, size, colour};
    return Phrase::split(text, {first, first.fallback()});
}

} // namespace

Phrase PavoFontUtil::processBoldText(const QString &text, qreal size, const QColor &colour)
{
    return inRole(text, ReportFace::CalibriBold, size, colour);
}

Phrase PavoFontUtil::processNormalText(const QString &text, qreal size, const QColor &colour)
{
    return inRole(text, ReportFace::Calibri, size, colour);
}

Phrase PavoFontUtil::processIcalicText(const QString &text, qreal size, const QColor &colour)
{
    return inRole(text, ReportFace::CalibriItalic, size, colour);
}

} // namespace qtx
