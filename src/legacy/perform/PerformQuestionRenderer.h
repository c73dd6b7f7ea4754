#pragma once

#include "answers/widgets/PolicyComp.h"
#include "controls/widgets/QTXListItemRenderer.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "legacy/perform/PerformNotesControl.h"
#include "legacy/perform/PreNotesComp.h"
#include "legacy/perform/QuestionAttachmentsComp.h"
#include "legacy/perform/QuestionTriggerComponent.h"
#include "perform/AttachmentVO.h"

#include <QLatin1StringView>
#include <QList>
#include <QPointer>
#include <QVariantMap>

class QLabel;

namespace qtx {

class AnswerControl;
class AnswerControlEvent;
class Clock;
class Database;
class DatabaseTransactionManager;
class DatabaseTransactionManagerEvent;
class QTXIconBtn;
class QTXTextArea;

// A question row of the first generation: the question's label, its answer
// input, a notes line, the information note, "P" and "PN" toggles that open
// the policy and predefined-notes panes inside the row, the attachment names
// a host hands in and a camera button. It only reads its question row: a
// pick recolours the status bar, and a drop-down pick of a question with
// trigger questions writes them.
//
// The trigger work is one transaction through the row's own write queue, so
// it takes its turn with every other queued write and a failing statement
// leaves nothing behind; "TriggerQuestionAnswerChange" follows the commit,
// and a failure is shown as an alert instead.
class PerformQuestionRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NOTES_LABEL_KEY{"AuditPerformQuestionRendererNotesLabel"};
    static constexpr QLatin1StringView NOTES_LABEL_RVL_KEY{"AuditPerformQuestionRendererNotesLabelRVL"};
    static constexpr QLatin1StringView CONTROL_QUESTION_KEY{"AuditPerformQuestionRendererControlQuestion"};
    static constexpr QLatin1StringView INFORMATION_NOTE_KEY{"AuditPerformInformationNotesTitleLabel"};
    static constexpr QLatin1StringView TRIGGER_ERROR_TITLE{"Error"};

    PerformQuestionRenderer(
        Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);
    ~PerformQuestionRenderer() override;

    void addAttachments(const QList<AttachmentVO> &attachments);
    void activateTriggers(bool flag);

    [[nodiscard]] const QVariantMap &question() const { return m_question; }
    [[nodiscard]] bool isAnswerAdded() const { return m_isAnswerAdded; }
    [[nodiscard]] bool triggersPossible() const { return m_triggersPossible; }
    [[nodiscard]] const QList<quint32> &barColors() const { return m_barColors; }
    [[nodiscard]] const QList<AttachmentVO> &attachments() const { return m_attachments; }
    // The label's whole text; a line too long for the row shows cut with an ellipsis.
    [[nodiscard]] const QString &labelText() const { return m_labelText; }
    [[nodiscard]] int leftMargin() const;
    [[nodiscard]] int contentLeft() const;
    [[nodiscard]] bool isTriggerWorkRunning() const;

    [[nodiscard]] QLabel *label() const { return m_label; }
    [[nodiscard]] AnswerControl *answerControl() const { return m_answer; }
    [[nodiscard]] QuestionTriggerComponent *triggerQuestions() const { return m_triggerQuestions; }
    // Null while the question shows no notes line.
    [[nodiscard]] QLabel *notesLabel() const;
    [[nodiscard]] QTXTextArea *notesArea() const;
    [[nodiscard]] QTXIconBtn *cameraButton() const { return m_camera; }
    [[nodiscard]] QTXStyleableButton *policyButton() const { return m_policyButton; }
    [[nodiscard]] QTXStyleableButton *notesButton() const { return m_pnButton; }
    [[nodiscard]] PerformNotesControl *informationPane() const { return m_infoPane; }
    [[nodiscard]] PolicyComp *policyPane() const { return m_policyPane; }
    [[nodiscard]] PreNotesComp *predefinedNotesPane() const { return m_pnPane; }
    [[nodiscard]] QuestionAttachmentsComp *attachmentsPane() const { return m_attachmentsPane; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout;
    struct PendingTrigger {
        qint32 parentIndex = -1;
        QString parentSeq;
        double nestLevel = 0;
        QString grandparentSeq;
    };

    void forgetQuestion();
    void commit();
    [[nodiscard]] QTXStyleableButton *toggleButton(const QString &name, const QString &text);
    void buttonToggled(QTXStyleableButton *button);
    void relabelNotesButton();
    void answerPicked(const AnswerControlEvent &event);
    void runTriggerWork(const QString &answerSeq);
    void triggerWorkDone(const DatabaseTransactionManagerEvent &event);
    [[nodiscard]] bool showsNotesLine() const;
    [[nodiscard]] int labelColumn() const;
    [[nodiscard]] int inset(int content, int designed) const;
    [[nodiscard]] int policiesHeight() const;
    [[nodiscard]] Layout measure(int width) const;
    void place();
    void relayout();
    [[nodiscard]] double nestLevel() const;
    [[nodiscard]] int scaled(double value) const { return qRound(value * m_scale); }

    Database &m_db;
    const Clock &m_clock;
    QString m_user;
    double m_scale = 1;

    QVariantMap m_question;
    QString m_labelText;
    bool m_isAnswerAdded = false;
    bool m_triggersPossible = false;
    bool m_hideNotesLine = false;
    QList<quint32> m_barColors;
    QList<AttachmentVO> m_attachments;

    QLabel *m_label = nullptr;
    AnswerControl *m_answer = nullptr;
    QLabel *m_notesLabel = nullptr;
    QTXTextArea *m_notesArea = nullptr;
    QTXIconBtn *m_camera = nullptr;
    QPointer<QuestionTriggerComponent> m_triggerQuestions;
    QPointer<QTXStyleableButton> m_policyButton;
    QPointer<QTXStyleableButton> m_pnButton;
    QPointer<PerformNotesControl> m_infoPane;
    QPointer<PolicyComp> m_policyPane;
    QPointer<PreNotesComp> m_pnPane;
    QPointer<QuestionAttachmentsComp> m_attachmentsPane;

    DatabaseTransactionManager *m_writes = nullptr;
    QList<PendingTrigger> m_pendingTriggers;
    bool m_placing = false;
    bool m_placingAgain = false;
};

} // namespace qtx
