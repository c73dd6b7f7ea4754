#pragma once

#include <QFont>
#include <QMargins>
#include <QString>

class QPainter;
class QRectF;
class QColor;

namespace qtx {

// The look of the ordinary text input on phones and tablets: border
// metrics per density class, the measured size, and a prompt whose "*"
// marker is drawn in red.
class QTXMobileTextInputSkin
{
public:
    struct Metrics {
        // The density class whose text-input border artwork is used.
        int borderArtwork = 160;
        int cornerEllipse = 12;
        int defaultWidth = 300;
        int defaultHeight = 33;
        int borderThickness = 1;
    };

    QTXMobileTextInputSkin() = delete;

    // 320 and 240 have their own; every other class (160, 480, 640) takes 160's.
    [[nodiscard]] static Metrics metrics(int densityClass);
    // The runtime counts as iOS when its version string begins with "IOS".
    [[nodiscard]] static bool isIOS(const QString &runtimeVersion);
    // Inner margins plus the line height of "Wj" in the font.
    [[nodiscard]] static int measuredHeight(const QFont &font, const QMargins &inner);
    // For an input limited to maxChars characters: max(1, font size - 2) per character plus margins and
    // allowance.
    [[nodiscard]] static int measuredWidth(
        const QFont &font, int maxChars, const QMargins &inner, int fixedWidthAllowance);
    // The prompt up to its first "*", then a single red "*" when it holds any.
    static void drawPrompt(
        QPainter &painter, const QRectF &rect, const QString &prompt, const QColor &colour);
};

} // namespace qtx
