/*
 * Works out the height a text area needs by taking everything that is not text off the width,
 * measuring the wrapped text in what is left, and adding the vertical extras back.
 */
#include "legacy/perform/TextAreaFit.h"

#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

namespace qtx {

int fittedTextHeight(const QPlainTextEdit &area, int width, const QMargins &insets)
{
    const QMargins margins = area.contentsMargins();
    const int frame = 2 * area.frameWidth();
    const int documentMargin = qCeil(2 * area.document()->documentMargin());
    // Room for a scroll bar is always taken off: width 300 with frame 2, document margin 8, scroll
    // bar 16 and no other margins leaves 274.
    const int textWidth = qMax(1,
        width - insets.left() - insets.right() - margins.left() - margins.right() - frame - documentMargin
            - area.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const QFontMetrics metrics = area.fontMetrics();
    const int text
        = metrics.boundingRect(QRect(0, 0, textWidth, 1000000), Qt::TextWordWrap, area.toPlainText())
              .height();
    // Empty text still gets one line's height.
    return qMax(text, metrics.lineSpacing()) + documentMargin + insets.top() + insets.bottom() + margins.top()
        + margins.bottom() + frame + 2;
}

} // namespace qtx
