#pragma once

#include "reports/pdf/ReportFont.h"

#include <QFont>
#include <QString>

namespace qtx {

// The report faces, registered with the font database the first time one is
// asked for and kept for the process: a face is parsed once, not once per
// report. The fallback face is large, so it loads only when a text needs it.
class PdfFaces
{
public:
    PdfFaces() = delete;

    // Loads the face when it is not loaded yet; false, with the reason, when
    // its file does not load.
    static bool ensureLoaded(ReportFace face, QString *error = nullptr);
    // Whether the face has a glyph for the code point; false for a face that does not load.
    [[nodiscard]] static bool hasGlyph(ReportFace face, char32_t codePoint);
    // The face as a font for drawing and measuring at `size` points on a
    // 72-dpi device: no hinting, no kerning, no substitution by other fonts,
    // and no shaping where a script does not need it (Latin ligatures would
    // read back as other letters).
    [[nodiscard]] static QFont font(ReportFace face, qreal size);
    // The resource the face is read from.
    [[nodiscard]] static QString resourcePath(ReportFace face);
};

} // namespace qtx
