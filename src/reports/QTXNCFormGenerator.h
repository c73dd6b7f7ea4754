#pragma once

#include "database/SqlRow.h"
#include "reports/ReportBase.h"

#include <QSet>

namespace qtx {

// The non-conformity form of one audit, to be signed at the facility: the
// store, the auditor and the store manager, every note recorded against the
// audit's non-conforming questions numbered in one running sequence, and the
// lines to sign on. Each page names the client in its footer and carries
// "Page X of Y". One instance makes one form.
class QTXNCFormGenerator : public ReportBase
{
public:
    static const QString GET_AUDIT_INFORMATION;
    static const QString GET_NC_SECTIONS;
    static const QString GET_SEC_QUESTIONS;
    static const QString GET_QUESTION_TRIGGER_QUESTION;

    explicit QTXNCFormGenerator(Database &database);

    QByteArray generateNCReport(
        const QString &auditNumber, const std::optional<QString> &visitNumber = {}) override;

    // Writes the page mark; the document knows the total when it paints.
    void onPageEnd(PdfPageCanvas &canvas, int pageNumber, int pageCount);

private:
    void addFooter();
    void addTitleToDocument();
    void addHeaderTable();
    void addHeaderBodyCells();
    void addNCNotes();
    void processQuestion(PdfTable &table, const SqlRow &question, QSet<QString> &path);
    void addListRow(PdfTable &table, const QString &text);
    void addSignatureTable();
    [[nodiscard]] SqlRow visitRow() const;

    SqlRow m_info;
    QString m_clientName;
    int notesSerialCount = 1;
    ReportFont footerBaseFont{ReportFace::Courier, 10};
};

} // namespace qtx
