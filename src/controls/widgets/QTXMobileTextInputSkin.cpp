/*
 * Supplies the measurements of a text input and paints its prompt. The functions are static and
 * share no state: sizes follow from the density class, font and margins passed in, and
 * drawPrompt() works with the font already set on the painter.
 */
#include "controls/widgets/QTXMobileTextInputSkin.h"

#include "controls/FormFieldValidation.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRectF>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const QColor MARKER(0xFF0000);
} // namespace

QTXMobileTextInputSkin::Metrics QTXMobileTextInputSkin::metrics(int densityClass)
{
    switch (densityClass) {
    case 320:
        return {.borderArtwork = 320,
            .cornerEllipse = 24,
            .defaultWidth = 600,
            .defaultHeight = 66,
            .borderThickness = 2};
    case 240:
        return {.borderArtwork = 240,
            .cornerEllipse = 12,
            .defaultWidth = 440,
            .defaultHeight = 50,
            .borderThickness = 1};
    default:
        return {};
    }
}

bool QTXMobileTextInputSkin::isIOS(const QString &runtimeVersion)
{
    return runtimeVersion.startsWith(u"IOS"_s);
}

int QTXMobileTextInputSkin::measuredHeight(const QFont &font, const QMargins &inner)
{
    return inner.top() + QFontMetrics(font).boundingRect(u"Wj"_s).height() + inner.bottom();
}

int QTXMobileTextInputSkin::measuredWidth(
    const QFont &font, int maxChars, const QMargins &inner, int fixedWidthAllowance)
{
    // pixelSize() is -1 for a font set in points, so the rounded point size takes its place.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF());
    // A size of 14 with 10 characters, margins of 5 and 5 and an allowance of 4 gives 12 * 10 + 10
    // + 4 = 134.
    return qMax(1, size - 2) * maxChars + inner.left() + inner.right() + fixedWidthAllowance;
}

void QTXMobileTextInputSkin::drawPrompt(
    QPainter &painter, const QRectF &rect, const QString &prompt, const QColor &colour)
{
    const auto split = FormFieldValidation::splitMarker(prompt);
    const QFontMetricsF fm(painter.font());
    // The star's width is taken off before eliding, so a long prompt is shortened and still leaves
    // room for its marker.
    const QString shown = fm.elidedText(
        split.text, Qt::ElideRight, rect.width() - (split.marked ? fm.horizontalAdvance(u'*') : 0));
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (split.marked) {
        painter.setPen(MARKER);
        // The star starts where the shown text ends, so this uses the elided text's width, not the
        // full prompt's.
        painter.drawText(
            rect.adjusted(fm.horizontalAdvance(shown), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, u"*"_s);
    }
}

} // namespace qtx
