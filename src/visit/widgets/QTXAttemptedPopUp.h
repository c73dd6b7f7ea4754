#pragma once

#include "shell/widgets/QTXPopOverView.h"
#include "visit/AuditAttempt.h"
#include "visit/widgets/AuditPanelFrame.h"

namespace qtx {

class DatabaseTransactionManager;
class LabelledLabel;

// Records that an audit was attempted but not carried out, with a required
// reason. Confirming discards the audit's answers and instance rows and, when
// its agreement names an attempted-audit type, instantiates it again from
// that type's template; the panel then asks to be closed ("CLOSE_POP"),
// after an error alert when the write failed.
class QTXAttemptedPopUp : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CLOSE_POP{"CLOSE_POP"};
    static constexpr QLatin1StringView REASON_REQUIRED_KEY{"AuditAttemptedWindowReasonRequiredError"};

    QTXAttemptedPopUp(Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    // A new number empties the reason and shows the number.
    void setAuditNumber(const QString &auditNumber);
    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    void setVisitNumber(const QString &visitNumber);

    // Clears both numbers and the content, so the panel slides out empty; safe to repeat.
    void destroy() override;

    [[nodiscard]] LabelledLabel *lblInfo() const { return m_info; }
    [[nodiscard]] QTXTAFormItem *txtReason() const { return m_frame.area; }
    [[nodiscard]] QLabel *lblMessage() const { return m_frame.message; }
    [[nodiscard]] QTXActionButton *confirmButton() const { return m_frame.confirm; }
    [[nodiscard]] QTXActionButton *cancelButton() const { return m_frame.cancel; }
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

private:
    void confirm();
    void showInfo();
    void showError(const QString &message);
    void requestClose();

    AuditAttempt m_attempt;
    QString m_auditNumber;
    QString m_visitNumber;
    LabelledLabel *m_info = nullptr;
    AuditPanelFrame m_frame;
    DatabaseTransactionManager *m_queue = nullptr;
};

} // namespace qtx
