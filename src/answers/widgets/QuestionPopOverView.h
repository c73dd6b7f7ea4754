#pragma once

#include "answers/widgets/CamContainer.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "database/Transaction.h"
#include "perform/AttachmentVO.h"
#include "perform/QuestionRow.h"
#include "platform/ui/CommitScheduler.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QList>
#include <QPointer>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace qtx {

class Clock;
class Database;
class Event;
class LabelledLabel;
class PAAttachmentsRenderer;
class PAPreDefNotedRenderer;
class PolicyComp;
class QTXImageViewer;
class QTXPNEntryPopUp;
class QTXPredefinedNotesComp;

// One kind of evidence for one audit question, or an audit's or a job's
// attachment list, on a full-screen panel: the question and its answer above
// the predefined-notes checklist (with its note editor), the policy texts,
// the attachment pane (with the full-size viewer) or the camera. It never
// writes: the host stores what the panes hand over.
//
// A host makes a new one for every request, sets what it asks for before
// opening it, and forgets it once closed:
//
//     auto *pop = new QuestionPopOverView(db, {.clock = &clock, .userName = user});
//     pop->setIsForPN(true);
//     pop->setData(QVariant::fromValue(row)); // the list's SharedQuestionRow
//     pop->resize(appSize);
//     pop->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, hostScreen);
//
// and hears, all bubbling through the pop-over: "SAVE_PN" (OK in the note
// editor; the host queues `savePNs()` as one transaction), "numSelectedPNChange"
// and "updatePNCount" from the checklist; "attachFile", "deleteFile" and
// "closePopOver" from the attachment pane (the event's target is the pane,
// which holds what was picked); "acceptSnapshot" and "cancelSnapshot" from
// the camera (the target is the `CamContainer` holding the picture). To
// close it the host calls `onImgaeViewerClose()` when `isImageViewerOpen()`,
// then `close()` and `destroy()`. After an orientation change it sets
// `setIsResized(true)` and the application's size, so an open camera lays
// itself out again instead of starting anew.
class QuestionPopOverView : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SAVE_PN{"SAVE_PN"};
    static constexpr QLatin1StringView IS_IMAGE_VIEWER_OPEN{"isImageViewerOpen"};
    static constexpr QLatin1StringView CONTROL_QUESTION_KEY{"AuditPerformQuestionRendererControlQuestion"};
    static constexpr int NOTE_FOCUS_DELAY_MS = 150;
    // The panes keep this much (times the scale) off the application's width.
    static constexpr int PANE_INSET = 30;

    struct Options {
        const Clock *clock = nullptr; // the system's when unset
        // Who stores a predefined note (its first 30 characters).
        QString userName = {};
        // The attachment pane's file chooser, reader, photo library and the
        // host's size limit with what it says of a larger file.
        QTXAttachmentComp::Options attachments = {};
        // The camera's source: the platform's camera application or a live source.
        CamContainer::Options camera = {};
    };

    explicit QuestionPopOverView(Database &db, QWidget *parent = nullptr);
    QuestionPopOverView(Database &db, Options options, QWidget *parent = nullptr);
    ~QuestionPopOverView() override;

    // A SharedQuestionRow (or a plain row, then held on its own); null or the
    // row already held is ignored.
    void setData(const QVariant &data) override;
    [[nodiscard]] const SharedQuestionRow &question() const { return m_question; }

    // Which pane to build, read once at the first property pass.
    [[nodiscard]] bool isForPN() const { return m_isForPN; }
    void setIsForPN(bool on);
    [[nodiscard]] bool isForPolicy() const { return m_isForPolicy; }
    void setIsForPolicy(bool on);
    [[nodiscard]] bool isForAttachments() const { return m_isForAttachments; }
    void setIsForAttachments(bool on);
    [[nodiscard]] bool isForCamera() const { return m_isForCamera; }
    void setIsForCamera(bool on);
    [[nodiscard]] bool showTypeAttachments() const { return m_showTypeAttachments; }
    void setShowTypeAttachments(bool on);

    // The attachment pane's list; none gives an empty list.
    [[nodiscard]] const std::optional<QList<AttachmentVO>> &attachmentsData() const
    {
        return m_attachmentsData;
    }
    void setAttachmentsData(const std::optional<QList<AttachmentVO>> &attachments);
    [[nodiscard]] bool isResized() const { return m_isResized; }
    void setIsResized(bool resized);

    [[nodiscard]] bool isImageViewerOpen() const { return m_isImageViewerOpen; }
    // The statements that keep the checklist's choice, or none without a
    // checklist or when it offers no note.
    [[nodiscard]] std::optional<QList<SqlStatement>> savePNs() const;
    void onImgaeViewerClose();

    [[nodiscard]] LabelledLabel *questionRow() const { return m_questionRow; }
    [[nodiscard]] LabelledLabel *answerRow() const { return m_answerRow; }
    [[nodiscard]] LabelledLabel *paneHeader() const { return m_paneHeader; }
    [[nodiscard]] QTXPredefinedNotesComp *notesPane() const { return m_notes; }
    [[nodiscard]] PolicyComp *policyPane() const { return m_policy; }
    [[nodiscard]] QScrollArea *policyScroller() const { return m_policyScroller; }
    [[nodiscard]] QTXAttachmentComp *attachmentPane() const { return m_attachmentPane; }
    [[nodiscard]] CamContainer *camera() const { return m_camera; }
    [[nodiscard]] QTXImageViewer *imageViewer() const;
    [[nodiscard]] QTXPNEntryPopUp *noteEditor() const;
    void validateNow() { m_commit.validateNow(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitProperties();
    void build();
    void buildNotesPane();
    void buildPolicyPane();
    void applyQuestion();
    void countNotes();
    void showNoteCount();
    void openNoteEditor(PAPreDefNotedRenderer *row);
    void closeNoteEditor();
    void openImageViewer(PAAttachmentsRenderer *row);
    void setImageViewerOpen(bool open);
    void place();
    [[nodiscard]] int paneWidth() const;
    [[nodiscard]] QRect cameraArea() const;
    [[nodiscard]] bool offersNotes() const;
    [[nodiscard]] bool offersPolicies() const;

    Database &m_db;
    Options m_options;
    SharedQuestionRow m_question;
    bool m_questionDirty = false;
    bool m_isForPN = false;
    bool m_isForPolicy = false;
    bool m_isForAttachments = false;
    bool m_isForCamera = false;
    bool m_showTypeAttachments = false;
    std::optional<QList<AttachmentVO>> m_attachmentsData;
    bool m_attachmentsDirty = false;
    bool m_isResized = false;
    bool m_isImageViewerOpen = false;
    bool m_built = false;
    double m_scale = 1;

    QVBoxLayout *m_column = nullptr;
    LabelledLabel *m_questionRow = nullptr;
    LabelledLabel *m_answerRow = nullptr;
    LabelledLabel *m_paneHeader = nullptr;
    QTXPredefinedNotesComp *m_notes = nullptr;
    PolicyComp *m_policy = nullptr;
    QScrollArea *m_policyScroller = nullptr;
    QTXAttachmentComp *m_attachmentPane = nullptr;
    CamContainer *m_camera = nullptr;
    QPointer<QTXImageViewer> m_viewer;
    QPointer<QTXPNEntryPopUp> m_editor;
    QPointer<PAPreDefNotedRenderer> m_editedRow;
    CommitScheduler m_commit;
};

} // namespace qtx
