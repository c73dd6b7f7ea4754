#pragma once

#include "reports/pdf/PdfCell.h"
#include "reports/pdf/PdfDocument.h"
#include "reports/pdf/PdfImage.h"
#include "reports/pdf/PdfTable.h"
#include "reports/pdf/ReportFont.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace qtx {

class Database;

// The base of every PDF document the application makes itself: an audit
// number in, the whole PDF file as bytes out. A variant calls the base's
// generate operation first, adds its content through the helpers, calls
// cleanUp and returns pdfBytes. The document is built in memory; writing it
// to a file is the caller's task.
//
// A document that cannot be made (a face that does not load, a writer that
// does not paint) leaves pdfBytes empty and says why in errorString(): never
// an empty document passed off as a report.
class ReportBase
{
public:
    // The point size of the helper cells set in the report fonts.
    static constexpr int FONT_SIZE = 10;

    explicit ReportBase(Database *database);
    virtual ~ReportBase();
    ReportBase(const ReportBase &) = delete;
    ReportBase &operator=(const ReportBase &) = delete;

    // Opens a new document for the audit; the base returns no bytes, a
    // variant returns the closed document's.
    virtual QByteArray generateReport(const QString &auditNumber);
    // The same, keeping the visit number too.
    virtual QByteArray generateNCReport(
        const QString &auditNumber, const std::optional<QString> &visitNumber = {});
    // Closes the document: pdfBytes then holds the PDF file, or nothing when it failed.
    bool cleanUp();
    // Why the last document has no bytes; empty when it has them.
    [[nodiscard]] QString errorString() const { return m_error; }
    [[nodiscard]] const QByteArray &bytes() const { return pdfBytes; }
    // The next documents keep their pages' drawing steps (PdfDocument::setKeepPages).
    void setKeepPages(bool keep) { m_keepPages = keep; }
    // The last document's pages; their steps only when it kept them.
    [[nodiscard]] const QList<PdfPageContent> &pages() const;

    // The locale in which a variant looks up translated texts.
    QString locale;

protected:
    void addTextToDocument(const QString &text);
    void addTableToDocument(const PdfTable &table);
    void addImageToDocument(const PdfImage &image);
    // One borderless empty cell for each column: a spacer row as high as the padding.
    virtual void addBlankRowToTable(PdfTable &table);
    void addTextCellToTable(PdfTable &table, const QString &text,
        PdfCell::Alignment alignment = PdfCell::Alignment::Centre, int border = PdfCell::NoBorder,
        std::optional<qreal> greyFill = std::nullopt);
    virtual void addInfoNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value);
    void addNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value,
        int border = PdfCell::NoBorder, PdfCell::Alignment alignment = PdfCell::Alignment::Left,
        std::optional<qreal> greyFill = std::nullopt);
    void addNameValueCellsNC(PdfTable &table, const QString &name, const QString &value,
        int border = PdfCell::NoBorder, PdfCell::Alignment alignment = PdfCell::Alignment::Left,
        std::optional<qreal> greyFill = std::nullopt);
    void addNameValueCellsToTableNC(PdfTable &table, const QString &name, const QString &value,
        int border = PdfCell::NoBorder, PdfCell::Alignment alignment = PdfCell::Alignment::Left,
        std::optional<qreal> greyFill = std::nullopt);

    std::unique_ptr<PdfDocument> doc;
    QByteArray pdfBytes;
    QString _auditNumber;
    std::optional<QString> _visitNumber;
    Database *db = nullptr;

    ReportFont font{ReportFace::TimesRoman, 8};
    ReportFont bFont{ReportFace::TimesBold, 8};
    ReportFont nFont{ReportFace::TimesRoman, 8};
    ReportFont ncFont{ReportFace::TimesRoman, 8};

private:
    void open();
    void addPair(PdfTable &table, const QString &name, const ReportFont &nameFont, const QString &value,
        const ReportFont &valueFont, int border, PdfCell::Alignment alignment, std::optional<qreal> greyFill);

    QBuffer m_buffer;
    QString m_error;
    bool m_keepPages = false;
};

} // namespace qtx
