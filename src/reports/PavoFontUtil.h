#pragma once

#include "reports/pdf/Phrase.h"

#include <QColor>
#include <QString>

namespace qtx {

// The report fonts: three roles (bold, normal, italic), each a Calibri face
// first and the wide fallback face second, chosen character by character so
// that what the Calibri face lacks still shows. The faces are parsed once in
// the process and shared by every report.
class PavoFontUtil
{
public:
    PavoFontUtil() = delete;

    // The names the faces are registered under.
    static constexpr QLatin1StringView CALIBRI{"Calibri.ttf"};
    static constexpr QLatin1StringView CALIBRI_BOLD{"CALIBRIB.ttf"};
    static constexpr QLatin1StringView CALIBRI_ITALIC{"Calibri Italic.ttf"};
    static constexpr QLatin1StringView AR_UNICODE{"arunicode.ttf"};

    // Every run at `size` points in `colour`; an empty text is an empty phrase.
    [[nodiscard]] static Phrase processBoldText(
        const QString &text, qreal size, const QColor &colour = Qt::black);
    [[nodiscard]] static Phrase processNormalText(
        const QString &text, qreal size, const QColor &colour = Qt::black);
    [[nodiscard]] static Phrase processIcalicText(
        const QString &text, qreal size, const QColor &colour = Qt::black);
};

} // namespace qtx
