#pragma once

#include <QColor>
#include <QtGlobal>

namespace qtx {

// The faces a report can set text in. The standard PDF families are drawn
// with metric-compatible free faces, Calibri's three roles with Carlito; every
// face is embedded, so a document looks the same in any viewer.
enum class ReportFace {
    Helvetica,
    TimesRoman,
    TimesBold,
    Courier,
    CourierBold,
    Calibri,
    CalibriBold,
    CalibriItalic,
    // The wide fallback face: what the others lack, drawn from one file.
    Unicode,
};

// One face at one size and colour. The fallback face has no bold or italic
// file, so those looks are drawn: an outline stroke, a slant.
struct ReportFont {
    static constexpr qreal DEFAULT_SIZE = 12;

    ReportFace face = ReportFace::Helvetica;
    qreal size = DEFAULT_SIZE;
    QColor colour = Qt::black;
    bool drawnBold = false;
    bool drawnItalic = false;

    // The same face, style and colour at another size.
    [[nodiscard]] ReportFont withSize(qreal points) const
    {
        ReportFont copy = *this;
        copy.size = points;
        return copy;
    }
    [[nodiscard]] ReportFont withColour(const QColor &rgb) const
    {
        ReportFont copy = *this;
        copy.colour = rgb;
        return copy;
    }
    // The fallback face standing in for this one, drawn in its style.
    [[nodiscard]] ReportFont fallback() const;

    friend bool operator==(const ReportFont &a, const ReportFont &b)
    {
        return a.face == b.face && a.size == b.size && a.colour == b.colour && a.drawnBold == b.drawnBold
            && a.drawnItalic == b.drawnItalic;
    }
};

} // namespace qtx
