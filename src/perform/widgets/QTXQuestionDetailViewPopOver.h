#pragma once

#include "answers/widgets/AnswerControl.h"
#include "database/Transaction.h"
#include "perform/QTXQuestionDetailVO.h"
#include "perform/QuestionSave.h"
#include "platform/ui/CommitScheduler.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace qtx {

class AnswerControlEvent;
class Clock;
class Database;
class DatabaseTransactionManager;
class Event;
class LabelledLabel;
class QTXActionBar;
class QTXColouredGroup;
class QTXFormTALabelled;
class QTXIconBtn;
class QTXQuestionOptions;
class QTXVerticalList;
class QuestionListReads;
class TransactionList;

// The slide-in panel on which one question is answered: its header, the
// answer input of its type, notes, the information note, the option bar and
// the trigger questions the answer brought in, with arrows to the list's
// neighbours. It edits the list's own row in place; nothing is written until
// a save. An arrow saves the row on the panel's own queue and steps only
// once that save is done (a refused or failed save is shown and nothing
// moves; taps during the save are ignored). A non-conforming pick writes its
// trigger questions through the same queue and lists them when that is done.
//
// The list screen drives it: it hands over each question (setDetailData) and
// hears "compCreated", "FETCH_PREVIOUS_QUESTION", "FETCH_NEXT_QUESTION",
// "triggerClicked", "addTriggers" and "removeTriggers", all bubbling.
class QTXQuestionDetailViewPopOver : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView COMP_CREATED{"compCreated"};
    static constexpr QLatin1StringView FETCH_PREVIOUS_QUESTION{"FETCH_PREVIOUS_QUESTION"};
    static constexpr QLatin1StringView FETCH_NEXT_QUESTION{"FETCH_NEXT_QUESTION"};
    static constexpr QLatin1StringView TRIGGER_CLICKED{"triggerClicked"};
    static constexpr QLatin1StringView ADD_TRIGGERS{"addTriggers"};
    static constexpr QLatin1StringView REMOVE_TRIGGERS{"removeTriggers"};
    static constexpr int TRIGGER_CLICK_DELAY_MS = 150;
    static constexpr int NOTES_MAX_CHARS = 4000;

    struct Options {
        // The profile's wording of a text key.
        QuestionSave::TextLookup text = {};
        std::function<QString()> userName = {};
    };

    QTXQuestionDetailViewPopOver(
        Database &db, const Clock &clock, Options options, QWidget *parent = nullptr);
    ~QTXQuestionDetailViewPopOver() override;

    // The list's position of the question shown.
    int curretQuesIndex = -1;
    int parentQuestionIndex = -1;
    // The shown question's answer is non-conforming now, and was when handed over.
    bool isNonNC = false;
    bool isInitialNC = false;
    // The question links trigger questions to some answer.
    bool triggersPossible = false;
    // Set before a hand-over: a saved non-conforming answer lists its trigger questions at once.
    bool initialTriggered = false;
    bool viewActivated = false;
    // Trigger work runs; the list screen skips a hand-over meanwhile.
    bool handlingTriggerChange = false;

    [[nodiscard]] const QList<SharedQuestionRow> &triggerQuestions() const { return m_triggerQuestions; }
    [[nodiscard]] const QTXQuestionDetailVO &detailData() const { return m_detail; }
    // Shows the question at the next commit.
    void setDetailData(const QTXQuestionDetailVO &detail);
    // The list's rows after it changed them; the arrows follow.
    void updateQuestions(const QList<SharedQuestionRow> &questions);

    // Builds what is not built yet, then sends "compCreated".
    void addQuestionLabel();
    void showHideBlocker(bool show);
    void removeTriggerQuestions();
    // Counts the question's chosen predefined notes into the option bar.
    void assignPNData();
    // A touched numeric answer becomes the row's answer; every save comes after it.
    void takePendingAnswer();
    // The row's save, or none when its validation refuses it (the reason in message).
    [[nodiscard]] std::optional<Transaction> commitContentNew(QString *message = nullptr);

    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] LabelledLabel *header() const { return m_header; }
    [[nodiscard]] AnswerControl *answerControl() const { return m_answer; }
    [[nodiscard]] QTXFormTALabelled *notesField() const { return m_notes; }
    [[nodiscard]] QTXFormTALabelled *infoNoteField() const { return m_infoNote; }
    [[nodiscard]] QTXQuestionOptions *optionBar() const { return m_optionBar; }
    [[nodiscard]] QTXVerticalList *triggerList() const { return m_triggerList; }
    [[nodiscard]] QTXIconBtn *prevArrow() const { return m_prev; }
    [[nodiscard]] QTXIconBtn *nextArrow() const { return m_next; }
    [[nodiscard]] QTXColouredGroup *blocker() const { return m_blocker; }
    [[nodiscard]] QScrollArea *scroller() const { return m_scroll; }
    void validateNow();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void commitProperties();
    void showQuestion();
    void applyHeader(const QVariantMap &row);
    void applyArrows();
    void buildTriggerList();
    void place();
    void raise(QLatin1StringView type);
    void showError(const QString &message);

    void answerPicked(const AnswerControlEvent &event);
    void inputChanged(Event &event);
    void handleTriggers(const QVariant &answerSeq);
    void loadTriggerQuestions();
    void showTriggerList(bool show);
    void triggerRowTapped(int row);
    void step(int by);
    void whenQueueDone(std::function<void(bool failed, const QString &message)> next);

    Database &m_db;
    const Clock &m_clock;
    Options m_options;
    std::unique_ptr<QuestionListReads> m_reads;
    QTXQuestionDetailVO m_detail;
    bool m_dataDirty = false;
    QList<SharedQuestionRow> m_triggerQuestions;
    bool m_saving = false;
    bool m_built = false;

    QTXActionBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    LabelledLabel *m_header = nullptr;
    QPointer<AnswerControl> m_answer;
    QTXFormTALabelled *m_notes = nullptr;
    QTXFormTALabelled *m_infoNote = nullptr;
    QTXQuestionOptions *m_optionBar = nullptr;
    QTXVerticalList *m_triggerList = nullptr;
    QTXIconBtn *m_prev = nullptr;
    QTXIconBtn *m_next = nullptr;
    QTXColouredGroup *m_blocker = nullptr;

    TransactionList *m_transactions = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    QList<std::function<void(bool, const QString &)>> m_whenQueueDone;
    QTimer m_triggerTimer;
    CommitScheduler m_commit;
};

} // namespace qtx
