#pragma once

#include "shell/widgets/QTXPopOverView.h"
#include "visit/AuditNotes.h"
#include "visit/widgets/AuditPanelFrame.h"

namespace qtx {

class DatabaseTransactionManager;

// The note of one audit, shown and edited in a slide-in panel. Saving writes
// it on the panel's own queue and asks the host to close the panel
// ("CLOSE_POP"); a failed write keeps the panel open with the typed text and
// an error line, so the note can be saved again.
class QTXNotesPopOverView : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CLOSE_POP{"CLOSE_POP"};
    static constexpr QLatin1StringView SAVE_ERROR_KEY{"VisitPerformAuditPaneAuditNoteErrorMessage"};

    QTXNotesPopOverView(Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    // A new audit's note is read at once.
    void setAuditNumber(const QString &auditNumber);

    [[nodiscard]] QTXTAFormItem *txtNote() const { return m_frame.area; }
    [[nodiscard]] QLabel *lblMessage() const { return m_frame.message; }
    [[nodiscard]] QTXActionButton *saveButton() const { return m_frame.confirm; }
    [[nodiscard]] QTXActionButton *cancelButton() const { return m_frame.cancel; }
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

private:
    void save();
    void requestClose();

    AuditNotes m_notes;
    QString m_auditNumber;
    AuditPanelFrame m_frame;
    DatabaseTransactionManager *m_queue = nullptr;
};

} // namespace qtx
