#include "reports/ReportBase.h"

#include "reports/PavoFontUtil.h"
#include "reports/pdf/PdfFaces.h"
#include "reports/pdf/PdfPageContent.h"

#include <array>

using namespace Qt::StringLiterals;

namespace qtx {

ReportBase::ReportBase(Database *database)
    : locale(u"en_US"_s)
    , db(database)
{ }

ReportBase::~ReportBase() = default;

void ReportBase::open()
{
    // The order matters: the old document still points at m_buffer, so it goes first, and QBuffer
    // ignores setBuffer() while it is open, so the buffer is closed before it is attached again
    // below.
    doc.reset();
    m_buffer.close();
    pdfBytes = QByteArray();
    m_error.clear();
    // Each face is tried even after one has failed, but only the first reason is kept.
    for (ReportFace face : {ReportFace::Helvetica, ReportFace::TimesBold, ReportFace::TimesRoman}) {
        QString reason;
        if (!PdfFaces::ensureLoaded(face, &reason) && m_error.isEmpty())
            m_error = reason;
    }
    m_buffer.setBuffer(&pdfBytes);
    m_buffer.open(QIODevice::WriteOnly);
    doc = std::make_unique<PdfDocument>(&m_buffer);
    doc->setKeepPages(m_keepPages);
}

const QList<PdfPageContent> &ReportBase::pages() const
{
    // Gives the returned reference something to refer to before the first document is opened.
    static const QList<PdfPageContent> none;
    return doc ? doc->pages() : none;
}

QByteArray ReportBase::generateReport(const QString &auditNumber)
{
    _auditNumber = auditNumber;
    _visitNumber.reset();
    open();
    return {};
}

QByteArray ReportBase::generateNCReport(const QString &auditNumber, const std::optional<QString> &visitNumber)
{
    generateReport(auditNumber);
    // Stored after the call above, because the base generateReport() clears the visit number.
    _visitNumber = visitNumber;
    return {};
}

bool ReportBase::cleanUp()
{
    if (!doc)
        return false;
    // Closed while the buffer is still open, so that what the document writes on closing reaches
    // pdfBytes. doc itself is kept, which lets pages() answer after this call.
    const bool painted = doc->close();
    m_buffer.close();
    // A reason left by open() takes precedence over the writer's own error.
    if (m_error.isEmpty() && !painted)
        m_error = doc->errorString();
    if (!m_error.isEmpty()) {
        pdfBytes = QByteArray();
        return false;
    }
    return true;
}

void ReportBase::addTextToDocument(const QString &text)
{
    doc->add(PdfParagraph{Phrase::of(text, bFont), PdfParagraph::Alignment::Centre});
}

void ReportBase::addTableToDocument(const PdfTable &table)
{
    doc->add(table);
}

void ReportBase::addImageToDocument(const PdfImage &image)
{
    doc->add(image);
}

void ReportBase::addBlankRowToTable(PdfTable &table)
{
    for (int i = 0; i < table.columns(); ++i) {
        PdfCell cell;
        cell.setBorder(PdfCell::NoBorder);
        table.addCell(cell);
    }
}

void ReportBase::addTextCellToTable(PdfTable &table, const QString &text, PdfCell::Alignment alignment,
    int border, std::optional<qreal> greyFill)
{
    PdfCell cell(PavoFontUtil::processBoldText(text, FONT_SIZE));
    cell.setAlignment(alignment);
    cell.setBorder(border);
    // An unset fill leaves the cell's own default; a value of 0 is still passed on.
    if (greyFill)
        cell.setGreyFill(*greyFill);
    table.addCell(cell);
}

void ReportBase::addInfoNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value)
{
    PdfCell nameCell(PavoFontUtil::processBoldText(name, FONT_SIZE));
    // The name's right border is the only line drawn, so it divides the name from the value.
    nameCell.setBorder(PdfCell::Right);
    table.addCell(nameCell);
    PdfCell valueCell(PavoFontUtil::processNormalText(value, FONT_SIZE));
    valueCell.setBorder(PdfCell::NoBorder);
    table.addCell(valueCell);
}

void ReportBase::addPair(PdfTable &table, const QString &name, const ReportFont &nameFont,
    const QString &value, const ReportFont &valueFont, int border, PdfCell::Alignment alignment,
    std::optional<qreal> greyFill)
{
    // Name first, then value: both cells get the same border, alignment and fill, and differ only
    // in text and font.
    const std::array<Phrase, 2> phrases{Phrase::of(name, nameFont), Phrase::of(value, valueFont)};
    for (const Phrase &phrase : phrases) {
        PdfCell cell(phrase);
        cell.setBorder(border);
        cell.setAlignment(alignment);
        if (greyFill)
            cell.setGreyFill(*greyFill);
        table.addCell(cell);
    }
}

void ReportBase::addNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value,
    int border, PdfCell::Alignment alignment, std::optional<qreal> greyFill)
{
    addPair(table, name, bFont, value, font, border, alignment, greyFill);
}

void ReportBase::addNameValueCellsNC(PdfTable &table, const QString &name, const QString &value, int border,
    PdfCell::Alignment alignment, std::optional<qreal> greyFill)
{
    // With the default fonts this looks the same as addNameValueCellsToTable(), until a variant
    // changes ncFont or font.
    addPair(table, name, bFont, value, ncFont, border, alignment, greyFill);
}

void ReportBase::addNameValueCellsToTableNC(PdfTable &table, const QString &name, const QString &value,
    int border, PdfCell::Alignment alignment, std::optional<qreal> greyFill)
{
    // Unlike the two helpers above, the name is set in nFont, which is not bold by default.
    addPair(table, name, nFont, value, ncFont, border, alignment, greyFill);
}

} // namespace qtx
