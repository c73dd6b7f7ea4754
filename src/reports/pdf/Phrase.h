#pragma once

#include "reports/pdf/ReportFont.h"

#include <QList>
#include <QString>

namespace qtx {

// A piece of text in one font.
struct TextRun {
    QString text;
    ReportFont font;

    friend bool operator==(const TextRun &a, const TextRun &b)
    {
        return a.text == b.text && a.font == b.font;
    }
};

// Text as runs, each with its own font: the content of a paragraph or a cell.
class Phrase
{
public:
    Phrase() = default;
    explicit Phrase(QList<TextRun> runs)
        : m_runs(std::move(runs))
    { }

    // The text in the first font of `faces` that has each character: a run
    // ends where the font changes; line breaks stay in the run being
    // collected (those before the first drawable character join its run); a
    // character no font has is left out; a text of line breaks only is one
    // run in the first font.
    [[nodiscard]] static Phrase split(const QString &text, const QList<ReportFont> &faces);
    // The text in `font`, with the fallback face for what it lacks.
    [[nodiscard]] static Phrase of(const QString &text, const ReportFont &font);

    [[nodiscard]] const QList<TextRun> &runs() const { return m_runs; }
    [[nodiscard]] bool isEmpty() const { return m_runs.isEmpty(); }
    [[nodiscard]] QString text() const;
    void append(const TextRun &run) { m_runs.append(run); }
    void append(const Phrase &other) { m_runs.append(other.m_runs); }

private:
    QList<TextRun> m_runs;
};

} // namespace qtx
