#pragma once

#include "answers/widgets/CamContainer.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "perform/PerformAuditPackage.h"
#include "perform/QuestionRow.h"
#include "perform/QuestionSave.h"
#include "perform/panels/SectionPanels.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace qtx {

class Clock;
class Database;
class Event;
class PAQuestionRenderer;
class PerformEvent;
class QTXActionBar;
class QTXIconBtn;
class QTXNavPopOverView;
class QTXRelatedDocsPopOverView;
class QTXVerticalList;
class QuestionPopOverView;
class QTXViewBlocker;
class QuestionListReads;
class QuestionViewSave;
class QuestionWriteQueue;

// The inline-edit question screen: every question of one audit section as a
// row answered in place (PAQuestionRenderer), saved together by Save, Back,
// the section arrows and keys, the navigator and search jumps. It is pushed
// with a `PerformAuditPackage` that it keeps as its working state. All its
// writes (row saves, trigger questions, N/A, repeat, evidence) go through its
// one write queue, in the order made; what follows a save (a confirmation,
// a move, a pop, a jump) waits for the save's writes to commit, and a refused
// save or a failed commit is shown and moves nothing.
class PAQuestionView : public QTXMobileView
{
    Q_OBJECT

public:
    struct Options {
        std::function<QString()> userName = {};
        std::function<QTXPopOverView *()> searchPanel = {};
        int panelSlideMs = -1;
        // The profile's wording of a text key (the save's refusals).
        QuestionSave::TextLookup text = {};
        // The evidence panes' file chooser and reader, and the camera's source.
        QTXAttachmentComp::Options attachments = {};
        CamContainer::Options camera = {};
        // Off: the deferred steps (building, scrolling, moves, trigger rows) run at the next turn of the
        // loop.
        bool deferrals = true;
    };

    static constexpr int BUILD_DELAY_MS = 150;
    static constexpr int SCROLL_DELAY_MS = 200;
    static constexpr int TRIGGER_DELAY_MS = 250;
    static constexpr int RESIZE_DELAY_MS = 80;
    static constexpr int MOVE_DELAY_MS = 100;

    static constexpr QLatin1StringView LOADING_TRIGGERS{"Loading Triggers..."};
    static constexpr QLatin1StringView SAVING_INFO{"Saving Info..."};
    static constexpr QLatin1StringView LOADING_QUESTIONS{"Please wait... Loading Questions"};
    static constexpr QLatin1StringView SAVE_COMPLETE{"Save Complete"};
    static constexpr QLatin1StringView SAVING{"Saving"};
    static constexpr QLatin1StringView ERROR_TITLE{"Error"};
    static constexpr QLatin1StringView NA_TEXT{"Section Marked N/A"};
    static constexpr QLatin1StringView FILE_OPERATION{"File Operation"};
    static constexpr QLatin1StringView DELETE_SUCCESSFUL{"Delete Successful"};
    static constexpr QLatin1StringView ATTACHMENT_TITLE_KEY{"AuditPerformAttachmentMessageAlertTitle"};
    static constexpr int PANEL_DELAY_MS = 150;
    static constexpr int REFRESH_DELAY_MS = 300;

    PAQuestionView(Database &db, const Clock &clock, Options options, QWidget *parent = nullptr);
    ~PAQuestionView() override;

    [[nodiscard]] const PerformAuditPackage &package() const { return m_package; }
    [[nodiscard]] const QString &sectionSeq() const { return m_sectionSeq; }
    [[nodiscard]] const QList<SharedQuestionRow> &questions() const { return m_questions; }
    [[nodiscard]] QTXActionBar *toolBar() const { return m_bar; }
    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] QTXViewBlocker *blocker() const { return m_blocker; }
    [[nodiscard]] QTXIconBtn *prevArrow() const { return m_prev; }
    [[nodiscard]] QTXIconBtn *nextArrow() const { return m_next; }
    [[nodiscard]] QTXNavPopOverView *navigatorPanel() const { return m_panels.navigator(); }
    [[nodiscard]] QTXPopOverView *searchPanel() const { return m_panels.search(); }
    [[nodiscard]] QTXRelatedDocsPopOverView *docsPanel() const { return m_panels.docs(); }
    [[nodiscard]] QuestionPopOverView *questionPanel() const;
    [[nodiscard]] bool isListPopulated() const { return m_isListPopulated; }
    [[nodiscard]] QString title() const { return m_title; }
    // The rows shown now, in list order.
    [[nodiscard]] QList<PAQuestionRenderer *> rows() const;

    // Validates every displayed row and gives their save transactions;
    // nothing when a row is refused (its messages kept) or there are none.
    [[nodiscard]] std::optional<QList<Transaction>> commitContentNew();

    void popView() override;
    void onHomeClick() override;

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What follows a save once its writes have committed.
    enum class Follow { Slot, Always };

    [[nodiscard]] int delay(int ms) const { return m_options.deferrals ? ms : 0; }
    void build();
    void initialise();
    void applyTitle();
    void setScreenTitle(const QString &title);
    void applySectionOptions();
    void loadQuestions();
    void fillList();
    void applyNAState();
    void place();
    void updateArrows();
    [[nodiscard]] PAQuestionRenderer *rendererFor(const SharedQuestionRow &row) const;
    [[nodiscard]] static PAQuestionRenderer *rowOf(Event &event);

    void saveRows(const QString &busyText, Follow follow, std::function<void()> next);
    void runTriggerWork(const SharedQuestionRow &row, const QString &answerSeq, std::function<void()> done);
    void triggerRequest(PerformEvent &event, bool fetch);
    void selectRow(PAQuestionRenderer *row);
    void countPredefinedNotes(PAQuestionRenderer *row);
    void showWriteError(const QString &message);

    void moveBy(int step, bool deferred);
    void enterSection(int index);
    void markAsNA();
    void repeatSection();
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
    void keepPackage();

    enum class Pane { Notes, Policies, Attachments, Camera };
    void openQuestionPanel(PAQuestionRenderer *row, Pane pane);
    void closeQuestionPanel();
    void attachFile(Event &event);
    void deleteFile(Event &event);
    void acceptSnapshot(Event &event);
    void savePredefinedNotes();
    void refreshAttachments();
    void queueEvidence(const Transaction &transaction, std::function<void(bool failed)> after);

    Database &m_db;
    const Clock &m_clock;
    Options m_options;
    std::unique_ptr<QuestionListReads> m_reads;
    std::unique_ptr<QuestionViewSave> m_save;
    QuestionWriteQueue *m_queue = nullptr;
    PerformAuditPackage m_package;
    QString m_auditNumber;
    QString m_auditType;
    QString m_sectionSeq;
    QString m_goToSeq;
    QString m_title;
    QList<SharedQuestionRow> m_questions;
    SharedQuestionRow m_current;
    SharedQuestionRow m_scrollTarget;
    bool m_hasScrollTarget = false;
    int m_navigatorIndex = 0;
    bool m_pendingSave = false;
    bool m_isListPopulated = false;
    bool m_built = false;

    QWidget *m_group = nullptr;
    QTXActionBar *m_bar = nullptr;
    QTXVerticalList *m_list = nullptr;
    QTXViewBlocker *m_blocker = nullptr;
    QTXIconBtn *m_prev = nullptr;
    QTXIconBtn *m_next = nullptr;
    SectionPanels m_panels;
    QPointer<QTXPopOverView> m_questionPanel;
    bool m_cameraHeard = false;
    QTimer m_resizeTimer;
};

} // namespace qtx
