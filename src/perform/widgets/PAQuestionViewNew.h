#pragma once

#include "answers/widgets/QuestionPopOverView.h"
#include "perform/PerformAuditPackage.h"
#include "perform/QuestionRow.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/panels/QTXRelatedDocsPopOverView.h"
#include "perform/panels/SectionPanels.h"
#include "perform/widgets/QTXQuestionDetailViewPopOver.h"
#include "shell/widgets/QTXMobileView.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace qtx {

class CamContainer;
class Clock;
class Database;
class DatabaseTransactionManager;
class QTXActionBar;
class PerformEvent;
class QTXAttachmentComp;
class QTXIconBtn;
class QTXQuestionOptions;
class QTXVerticalList;
class QTXViewBlocker;
class QuestionListReads;
class TransactionList;

// The screen on which one section of an audit is worked, pushed with a
// `PerformAuditPackage` that it keeps as its working state: the section's
// questions as a list of shared question rows (trigger questions nested under
// the non-conforming answers that brought them in), the arrows and the
// Left/Right keys to the neighbouring sections, the N/A toggle and its
// blocker, the repeat of a repeatable section, the navigator, the in-audit
// search and the related documents. A tapped row opens the question detail
// panel over the list, which moves through the rows while the list follows
// its answers and trigger rows. Its writes (N/A, repeat, the save of the
// question shown last) go through its own write queue. Back, Home, the
// section arrows and keys save that question first and go on only once the
// save is done; a refused or failed save is shown and nothing moves.
// Back and Home after an N/A change or a repeat leave once it is done.
// The panel's option bar opens the evidence pop-over over the screen: the
// policies, the predefined notes (saved on the editor's OK and on Back), the
// question's attachments and the camera; the screen stores the files, photos
// and notes that come back through the same queue and recounts the bar.
class PAQuestionViewNew : public QTXMobileView
{
    Q_OBJECT

public:
    struct Options {
        std::function<QString()> userName = {};
        std::function<QTXPopOverView *()> searchPanel = {};
        int panelSlideMs = -1;
        // The profile's wording of a text key (the save's refusals).
        QuestionSave::TextLookup text = {};
        // The evidence pop-over's file chooser, reader, photo library and
        // camera; the screen adds its user, clock and file-size limit.
        QuestionPopOverView::Options evidence = {};
        // From a file or photo write to the count read again; the design's 300 ms unless a benchmark sets 0.
        int attachmentRefreshMs = 300;
    };

    static constexpr int BUILD_DELAY_MS = 150;
    static constexpr int SCROLL_DELAY_MS = 200;
    static constexpr int RESIZE_DELAY_MS = 80;
    static constexpr int MOVE_DELAY_MS = 100;
    static constexpr int NOTES_OPEN_DELAY_MS = 150;
    static constexpr int NOTES_CLOSE_DELAY_MS = 200;
    static constexpr int PHOTO_JPEG_QUALITY = 50;

    PAQuestionViewNew(Database &db, const Clock &clock, Options options, QWidget *parent = nullptr);
    ~PAQuestionViewNew() override;

    [[nodiscard]] const PerformAuditPackage &package() const { return m_package; }
    [[nodiscard]] const QString &sectionSeq() const { return m_sectionSeq; }
    [[nodiscard]] const QList<SharedQuestionRow> &questions() const { return m_questions; }
    [[nodiscard]] QTXActionBar *toolBar() const { return m_bar; }
    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] QTXViewBlocker *blocker() const { return m_blocker; }
    [[nodiscard]] QTXIconBtn *prevArrow() const { return m_prev; }
    [[nodiscard]] QTXIconBtn *nextArrow() const { return m_next; }
    [[nodiscard]] QTXNavPopOverView *navigatorPanel() const { return m_panels.navigator(); }
    [[nodiscard]] QTXRelatedDocsPopOverView *docsPanel() const { return m_panels.docs(); }
    [[nodiscard]] QTXPopOverView *searchPanel() const { return m_panels.search(); }
    [[nodiscard]] bool isListPopulated() const { return m_isListPopulated; }
    [[nodiscard]] bool isSaveReqOnBack() const { return m_isSaveReqOnBack; }
    [[nodiscard]] QTXQuestionDetailViewPopOver *detailPanel() const { return m_detailPanel; }
    // The row the detail panel shows, or showed last; what a save writes.
    [[nodiscard]] const SharedQuestionRow &openQuestion() const { return m_openQuestion; }
    [[nodiscard]] int currentQuesIndex() const { return m_currentQuesIndex; }
    [[nodiscard]] QuestionPopOverView *evidencePanel() const { return m_popOver; }

    void popView() override;
    void onHomeClick() override;

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void activate();
    void applyTitle();
    void applySectionOptions();
    void loadQuestions();
    void applyNAState();
    void place();
    void updateArrows();
    [[nodiscard]] Section *sectionAt(int index) const;
    void moveBy(int step, bool deferred);
    void enterSection(int index);
    void keepPackage();

    void markAsNA();
    void repeatSection();
    void whenQueueDone(std::function<void(bool failed, const QString &message)> next);
    void showWriteError(const QString &message);

    void openNavigator();
    void closeNavigator();
    void navSectionChosen();
    void navQuestionChosen();
    void openSearch();
    void closeSearch();
    void searchQuestionHit();
    void searchSectionHit();
    void openRelatedDocs();
    void closeRelatedDocs();
    void afterResize();
    void leave(bool home);

    void openDetailPanel(int index);
    void handOver(int index);
    void refreshTriggerRows(bool removal);
    void showRows();
    void closeDetailPanel();
    void evidenceRequested(const QString &request, PerformEvent &event);
    QuestionPopOverView *newEvidencePanel();
    void openEvidencePanel(QuestionPopOverView *pop);
    void openNotesPanel();
    void closeEvidencePanel();
    void savePredefinedNotes(bool closing);
    void attachFile(QTXAttachmentComp *pane);
    void deleteFile(QTXAttachmentComp *pane);
    void storePhoto(CamContainer *camera);
    void cancelPhoto();
    void refreshAttachments(const SharedQuestionRow &question, bool afterFileOperation);
    void showAttachmentError(const QString &message);
    // Saves the question shown last, then runs next; nothing runs when the
    // save is refused or fails (both are shown).
    void saveOpenQuestion(std::function<void()> next);

    Database &m_db;
    const Clock &m_clock;
    Options m_options;
    std::unique_ptr<QuestionListReads> m_reads;
    PerformAuditPackage m_package;
    QString m_auditNumber;
    QString m_auditType;
    QString m_sectionSeq;
    QList<SharedQuestionRow> m_questions;
    int m_scrollToIndex = -1;
    QString m_scrollQuesID;
    bool m_isListPopulated = false;
    bool m_isSaveReqOnBack = false;
    bool m_built = false;

    QWidget *m_group = nullptr;
    QTXActionBar *m_bar = nullptr;
    QTXVerticalList *m_list = nullptr;
    QTXViewBlocker *m_blocker = nullptr;
    QTXIconBtn *m_prev = nullptr;
    QTXIconBtn *m_next = nullptr;
    SectionPanels m_panels;
    QPointer<QTXQuestionDetailViewPopOver> m_detailPanel;
    SharedQuestionRow m_openQuestion;
    int m_currentQuesIndex = -1;

    QPointer<QuestionPopOverView> m_popOver;
    // The option bar that asked last, and the question it showed then.
    QPointer<QTXQuestionOptions> m_currentDataItem;
    SharedQuestionRow m_evidenceQuestion;
    QPointer<QTXAttachmentComp> m_attacher;
    bool m_notesPending = false;
    bool m_closingNotes = false;
    bool m_panelHiddenForNotes = false;

    TransactionList *m_transactions = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    QList<std::function<void(bool, const QString &)>> m_whenQueueDone;
    QTimer m_resizeTimer;
};

} // namespace qtx
