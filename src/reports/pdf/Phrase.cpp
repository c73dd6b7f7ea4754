/*
 * Divides a text into runs by giving each character the first listed font whose face has a glyph
 * for it. Characters gather in a buffer that is closed into a run when the chosen font changes,
 * and once more at the end.
 */
#include "reports/pdf/Phrase.h"

#include "reports/pdf/PdfFaces.h"

namespace qtx {

Phrase Phrase::split(const QString &text, const QList<ReportFont> &faces)
{
    Phrase phrase;
    if (text.isEmpty() || faces.isEmpty())
        return phrase;
    QString collected;
    const ReportFont *current = nullptr;
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text.at(i);
        qsizetype length = 1;
        char32_t codePoint = unit.unicode();
        // A surrogate pair is looked up and kept as one character; an unpaired half is looked up
        // by its own value.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1));
            length = 2;
        }
        const QStringView character = QStringView(text).mid(i, length);
        i += length;
        // Line breaks skip the glyph lookup, so they are neither dropped nor able to end a run.
        if (codePoint == '\n' || codePoint == '\r') {
            collected += character;
            continue;
        }
        const ReportFont *chosen = nullptr;
        for (const ReportFont &font : faces) {
            if (PdfFaces::hasGlyph(font.face, codePoint)) {
                chosen = &font;
                break;
            }
        }
        // The current font stays as it is, so a dropped character does not split the run around
        // it.
        if (!chosen)
            continue;
        // The pointers refer to entries of the caller's list, so fonts are compared by their place
        // in it, not by value.
        if (current && chosen != current && !collected.isEmpty()) {
            phrase.m_runs.append({collected, *current});
            collected.clear();
        }
        current = chosen;
        collected += character;
    }
    if (!collected.isEmpty())
        phrase.m_runs.append({collected, current ? *current : faces.first()});
    return phrase;
}

Phrase Phrase::of(const QString &text, const ReportFont &font)
{
    // The fallback face has no further face to fall back on.
    if (font.face == ReportFace::Unicode)
        return split(text, {font});
    return split(text, {font, font.fallback()});
}

QString Phrase::text() const
{
    QString all;
    for (const TextRun &run : m_runs)
        all += run.text;
    return all;
}

} // namespace qtx
