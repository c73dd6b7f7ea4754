/*
 * Passes the document's calls to a PdfLayout, which holds the pages, the open flag and the error.
 * Content and page breaks that come once the layout is no longer open are dropped without a
 * report. Setters, getters and close go through in either state.
 */
#include "reports/pdf/PdfDocument.h"

#include "reports/pdf/PdfLayout.h"
#include "reports/pdf/PdfTable.h"

namespace qtx {

PdfDocument::PdfDocument(QIODevice *output)
    : m_layout(std::make_unique<PdfLayout>(output))
{ }

// Defined here because the header only declares PdfLayout, and unique_ptr needs the full type to
// delete it.
PdfDocument::~PdfDocument() = default;

bool PdfDocument::isOpen() const
{
    return m_layout->open;
}

void PdfDocument::setFooter(const PdfCell &footer)
{
    m_layout->setFooter(footer);
}

void PdfDocument::setPageEndHandler(PageEndHandler handler)
{
    m_layout->pageEndHandler = std::move(handler);
}

void PdfDocument::add(const PdfParagraph &paragraph)
{
    if (m_layout->open)
        m_layout->add(paragraph);
}

void PdfDocument::add(const PdfTable &table)
{
    if (m_layout->open)
        m_layout->add(table);
}

void PdfDocument::add(const PdfImage &image)
{
    if (m_layout->open)
        m_layout->add(image);
}

void PdfDocument::newPage()
{
    if (m_layout->open)
        m_layout->newPage();
}

bool PdfDocument::close()
{
    return m_layout->close();
}

QString PdfDocument::errorString() const
{
    return m_layout->error;
}

int PdfDocument::pageCount() const
{
    return int(m_layout->pages.size());
}

void PdfDocument::setKeepPages(bool keep)
{
    m_layout->keepPages = keep;
}

const QList<PdfPageContent> &PdfDocument::pages() const
{
    return m_layout->pages;
}

qreal PdfDocument::measure(const ReportFont &font, const QString &text) const
{
    qreal w = 0;
    const Phrase phrase = Phrase::of(text, font);
    // The text can come back as several runs, each with its own font, so every run is measured in
    // the font it carries.
    for (const TextRun &run : phrase.runs())
        w += m_layout->measure(run.font, run.text);
    return w;
}

} // namespace qtx
