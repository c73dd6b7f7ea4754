/*
 * Runs a panel on which one question row is answered and saved. A handed-over question is only
 * stored; the next commit fills the option bar and then the inputs. Edits go straight into the
 * shared row. Saves and trigger writes go through one transaction list, and callbacks registered
 * before the append run on its completion event, to step on or to reread the trigger questions.
 * addQuestionLabel has to run before a question is shown, since showQuestion uses the widgets it
 * builds.
 */
#include "perform/widgets/QTXQuestionDetailViewPopOver.h"

#include "answers/AnswerControlEvent.h"
#include "answers/PerformAnswerVO.h"
#include "answers/ZorvikAnswer.h"
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/NumericAnswer.h"
#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXColouredGroup.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionListReads.h"
#include "perform/QuestionRows.h"
#include "perform/SectionUtil.h"
#include "perform/widgets/PAQuestionRendererNew.h"
#include "perform/widgets/QTXQuestionOptions.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"

#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.perform.QTXQuestionDetailViewPopOver"_s);
    return logger;
}

bool isYes(const QVariant &flag)
{
    // Only an upper-case Y counts; a null, an empty string or a lower-case y reads as no.
    return flag.toString() == u"Y"_s;
}

double scaleFactor()
{
    const double scale = StyleRegistry::instance().scaleFactor();
    // A zero or negative factor becomes 1, so sizes multiplied by it never collapse to nothing.
    return scale > 0 ? scale : 1;
}
} // namespace

QTXQuestionDetailViewPopOver::QTXQuestionDetailViewPopOver(
    Database &db, const Clock &clock, Options options, QWidget *parent)
    : QTXPopOverView(parent)
    , m_db(db)
    , m_clock(clock)
    , m_options(std::move(options))
    , m_reads(std::make_unique<QuestionListReads>(db, clock))
    , m_commit(this, [this] { commitProperties(); })
{
    setObjectName(u"questionDetailPanel"_s);
    m_transactions = new TransactionList(this);
    m_queue = new DatabaseTransactionManager(&m_db, true, this);
    m_queue->setControl(m_transactions);
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &event) {
            // The callbacks are moved out before they run, so one that registers a further
            // callback leaves it for the next completion instead of growing the list being walked.
            const auto waiting = std::exchange(m_whenQueueDone, {});
            for (const auto &next : waiting)
                next(event.errorEncountered(), event.errorMessage());
        });
    m_triggerTimer.setSingleShot(true);
    m_triggerTimer.setInterval(TRIGGER_CLICK_DELAY_MS);

    // A plain strip without buttons: the screen's own bar leads back.
    m_bar = new QTXActionBar(this);
    m_bar->setObjectName(u"panelBar"_s);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"panelScroller"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The column takes the viewport's width, so text has to wrap; with the horizontal bar off,
    // anything wider could not be reached.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    m_column->setObjectName(u"panelColumn"_s);
    QPalette white = m_column->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_column->setPalette(white);
    m_column->setAutoFillBackground(true);
    m_columnLayout = new QVBoxLayout(m_column);
    const int gap = qRound(10 * scaleFactor());
    m_columnLayout->setContentsMargins(gap, gap, gap, gap);
    m_columnLayout->setSpacing(gap);
    // The stretch has to stay last: the fields are inserted before it, at count() - 1, which keeps
    // them packed at the top.
    m_columnLayout->addStretch(1);
    m_scroll->setWidget(m_column);
    m_scroll->viewport()->setPalette(white);
    m_scroll->viewport()->setAutoFillBackground(true);

    // One listener on the panel serves the text answer and both notes fields; inputChanged tells
    // them apart by the event's target.
    EventTarget::addEventListener(
        this, QString(FormTextItem::INPUT_CHANGE), this, [this](Event &event) { inputChanged(event); });
}

// Defined here, where QuestionListReads is a complete type, as the unique_ptr needs to delete it.
QTXQuestionDetailViewPopOver::~QTXQuestionDetailViewPopOver() = default;

void QTXQuestionDetailViewPopOver::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

// Builds each missing part in the order it stands in the column, so a second call only lays the
// panel out again and repeats COMP_CREATED. The answer input is not built here, because
// showQuestion makes a new one for each question.
void QTXQuestionDetailViewPopOver::addQuestionLabel()
{
    const double scale = scaleFactor();
    if (!m_header) {
        m_header = new LabelledLabel(m_column);
        m_header->setObjectName(u"questionHeader"_s);
        m_header->setLblTxt(u"Question"_s);
        m_header->setFieldTxt(QString());
        m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_columnLayout->insertWidget(m_columnLayout->count() - 1, m_header);
    }
    if (!m_notes) {
        m_notes = new QTXFormTALabelled(m_column);
        m_notes->setObjectName(u"notesField"_s);
        m_notes->setTypeComp(QString(AuditConstants::NOTES_COMP));
        m_notes->setLblTxt(
            ResourceManager::instance().getString(u"AuditPerformQuestionRendererNotesLabel"_s));
        m_notes->setMaxNotesChars(NOTES_MAX_CHARS);
        m_notes->setShowCharCount(true);
        m_notes->setRequired(false);
        // Low enough that the option bar and the trigger questions show on a tablet without scrolling.
        m_notes->setTextHeight(90 * scale);
        // The area grows with what is typed, from that height on.
        m_notes->textArea()->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        m_notes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_columnLayout->insertWidget(m_columnLayout->count() - 1, m_notes);
    }
    if (!m_infoNote) {
        m_infoNote = new QTXFormTALabelled(m_column);
        m_infoNote->setObjectName(u"infoNoteField"_s);
        m_infoNote->setTypeComp(QString(AuditConstants::IN_NOTES_COMP));
        m_infoNote->setLblTxt(
            ResourceManager::instance().getString(u"AuditPerformInformationNotesTitleLabel"_s));
        m_infoNote->setRequired(false);
        m_infoNote->setTextHeight(60 * scale);
        m_infoNote->textArea()->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        m_infoNote->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_infoNote->hide();
        m_columnLayout->insertWidget(m_columnLayout->count() - 1, m_infoNote);
    }
    if (!m_optionBar) {
        m_optionBar = new QTXQuestionOptions(m_column);
        m_optionBar->setObjectName(u"questionOptions"_s);
        m_optionBar->setItemWidth(qRound(80 * scale));
        m_columnLayout->insertWidget(m_columnLayout->count() - 1, m_optionBar);
        m_optionBar->updateItemLayout();
    }
    buildTriggerList();
    // The arrows are children of the panel and not of the column, so they keep their place while
    // the column scrolls.
    if (!m_prev) {
        auto arrow = [this, scale](const QString &style) {
            auto *button = new QTXIconBtn(this);
            button->setObjectName(style);
            button->setStyleName(style);
            button->setShowIcon(true);
            button->setShowLabel(false);
            button->setFixedSize(qRound(50 * scale), qRound(50 * scale));
            button->hide();
            return button;
        };
        m_prev = arrow(u"prevIcon"_s);
        m_next = arrow(u"nextIcon"_s);
        connect(m_prev, &QTXIconBtn::tapped, this, [this] { step(-1); });
        connect(m_next, &QTXIconBtn::tapped, this, [this] { step(1); });
    }
    // A half-transparent cover over the whole panel, up while a commit, a trigger write or a
    // tapped trigger question is under way.
    if (!m_blocker) {
        m_blocker = new QTXColouredGroup(this);
        m_blocker->setObjectName(u"panelBlocker"_s);
        m_blocker->setBgAlpha(0.5);
        m_blocker->hide();
    }
    // Set before the event goes out, so a listener that hands over a question and commits at once
    // finds the option bar ready to be filled.
    m_built = true;
    place();
    raise(COMP_CREATED);
}

void QTXQuestionDetailViewPopOver::buildTriggerList()
{
    if (m_triggerList)
        return;
    m_triggerList = new QTXVerticalList(m_column);
    m_triggerList->setObjectName(u"triggerList"_s);
    m_triggerList->setItemRenderer([] { return new PAQuestionRendererNew; });
    // The list does not scroll by itself: place() gives it the height of all its rows, and the
    // panel's scroller moves it with the rest of the column.
    m_triggerList->setDisableVScroll(true);
    m_triggerList->setDisableHScroll(true);
    m_triggerList->hide();
    m_columnLayout->insertWidget(m_columnLayout->count() - 1, m_triggerList);
    EventTarget::addEventListener(
        m_triggerList, QString(PAQuestionRendererNew::ITEM_CLICKED), this, [this](Event &event) {
            // The row's own event ends here; the screen hears TRIGGER_CLICKED instead, once
            // triggerRowTapped has found the question in the list.
            event.stopPropagation();
            if (auto *row = qobject_cast<QTXListItemRenderer *>(event.target()))
                triggerRowTapped(row->itemIndex());
        });
}

// Lays out everything that the column's layout does not: bar, scroller, trigger list height,
// arrows, side margins and blocker. It skips parts that are not built yet, so a resize may come
// before addQuestionLabel.
void QTXQuestionDetailViewPopOver::place()
{
    const int barHeight = m_bar->sizeHint().height();
    m_bar->setGeometry(0, 0, width(), barHeight);
    m_scroll->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
    if (m_triggerList && m_triggerList->isVisible()) {
        // The list is laid out whole inside the column, which scrolls.
        m_triggerList->validateNow();
        int total = 0;
        // Row heights depend on the width, so they are measured at the column's width less both
        // margins: a column of 400 with margins of 10 measures at 380.
        const int w = qMax(1, m_column->width() - 2 * m_columnLayout->contentsMargins().left());
        for (QTXListItemRenderer *row : m_triggerList->itemRenderers())
            total += row->heightForWidth(w);
        m_triggerList->setFixedHeight(total);
    }
    if (m_prev) {
        const int beyond = qRound(8 * scaleFactor());
        // The arrows are centred on the app's height when that is known, else on the panel's: at a
        // height of 800, an arrow 50 high gets its top at 375.
        const int appHeight = AuditConstants::APP_HEIGHT() > 0 ? AuditConstants::APP_HEIGHT() : height();
        const int y = appHeight / 2 - m_prev->height() / 2;
        // Previous stands where a line starts, next where it ends; their icons turn with the direction.
        Placement::move(m_prev, -beyond, y);
        Placement::move(m_next, width() - m_next->width() + beyond, y);
        m_prev->raise();
        m_next->raise();
        // On a wide screen the arrows would lie over the captions and text at
        // the column's edges, and there is room to keep them clear; a phone
        // keeps its width for the text.
        const int gap = qRound(10 * scaleFactor());
        // At scale 1 a panel 600 or wider gets side margins of 50 - 8 + 10 = 52, the visible part
        // of an arrow plus the gap; a narrower one gets 10.
        const int side = width() >= qRound(600 * scaleFactor()) ? m_prev->width() - beyond + gap : gap;
        m_columnLayout->setContentsMargins(side, gap, side, gap);
    }
    if (m_blocker) {
        m_blocker->setGeometry(rect());
        // Raised after the arrows, so that a visible blocker covers them too.
        m_blocker->raise();
    }
}

void QTXQuestionDetailViewPopOver::resizeEvent(QResizeEvent *)
{
    place();
}

// Sends a bubbling event from the panel, so an ancestor can listen for it as well. Within this
// class it hides QWidget::raise(), which takes no argument and changes the stacking order.
void QTXQuestionDetailViewPopOver::raise(QLatin1StringView type)
{
    Event event(QString(type), true, false);
    EventTarget::dispatchEvent(this, event);
}

void QTXQuestionDetailViewPopOver::showError(const QString &message)
{
    AlertEvent alert(QString(AlertEvent::SHOW_ALERTS), {.title = u"Error"_s, .data = {message}});
    EventTarget::dispatchEvent(this, alert);
}

void QTXQuestionDetailViewPopOver::showHideBlocker(bool show)
{
    if (!m_blocker)
        return;
    m_blocker->setVisible(show);
    if (show)
        m_blocker->raise();
}

// Only stores the question and asks for a commit, so of several hand-overs before that commit just
// the last is shown. The inputs are not touched until then.
void QTXQuestionDetailViewPopOver::setDetailData(const QTXQuestionDetailVO &detail)
{
    m_detail = detail;
    m_dataDirty = true;
    initialTriggered = true;
    m_commit.invalidate();
}

// The index is left as it is, so a caller whose change moved the shown question sets
// curretQuesIndex first; the arrows are judged by it right away.
void QTXQuestionDetailViewPopOver::updateQuestions(const QList<SharedQuestionRow> &questions)
{
    m_detail.questions = questions;
    applyArrows();
}

void QTXQuestionDetailViewPopOver::validateNow()
{
    // The commit goes first because it may replace the answer input; the new input is then brought
    // up to date before place() measures.
    m_commit.validateNow();
    if (m_answer)
        m_answer->validateNow();
    place();
}

// Fills the option bar from the row's flags and counts at each commit, but rebuilds the inputs
// only after a hand-over. The blocker goes up at the start and comes down at the end, or in
// showQuestion when that takes over.
void QTXQuestionDetailViewPopOver::commitProperties()
{
    showHideBlocker(true);
    place();
    if (m_optionBar)
        m_optionBar->setItemIndex(curretQuesIndex);
    const SharedQuestionRow row = m_detail.questionData;
    if (row && m_built) {
        const QVariantMap &values = row->values;
        m_infoNote->setVisible(isYes(values.value(u"INFORMATION_NOTE_FLG"_s)));
        const bool hasContent = !values.value(u"QUES_DSP_ID"_s).toString().isEmpty()
            && !values.value(u"QUES_TEXT"_s).toString().isEmpty();
        if (isYes(values.value(u"CONTROL_QUES_FLG"_s)) || hasContent)
            m_optionBar->setIsBlank(false);
        m_optionBar->setShowPolicy(values.value(u"POLICY_COUNT"_s).toInt() > 0);
        const bool offersNotes = values.value(u"PREDEF_COUNT"_s).toInt() > 0;
        m_optionBar->setShowPN(offersNotes);
        // The chosen notes cost a query, so they are counted only when the question offers some.
        if (offersNotes)
            assignPNData();
        else
            m_optionBar->setPnCount(0);
        const int attachments = values.value(u"ATTACH_COUNT"_s).toInt();
        m_optionBar->setAttachmentCount(attachments > 0 ? attachments : 0);
        // This flag counts in either case, unlike those read through isYes.
        const QString same = values.value(u"SAME_FLG"_s).toString();
        m_optionBar->setShowCS(same == u"Y"_s || same == u"y"_s);
    }
    // The mark is cleared whatever the other two conditions say. viewActivated and the row
    // therefore have to be set before this commit, or the inputs wait for the next hand-over.
    if (std::exchange(m_dataDirty, false) && viewActivated && row) {
        showQuestion();
        return;
    }
    showHideBlocker(false);
}

// An id of 4.2 with the text Exits clear gives "4.2: Exits clear"; a control question gets its
// caption and " - " in front. Other questions need both id and text, while a control question
// shows its caption even without them.
void QTXQuestionDetailViewPopOver::applyHeader(const QVariantMap &row)
{
    const QString id = row.value(u"QUES_DSP_ID"_s).toString();
    const QString text = row.value(u"QUES_TEXT"_s).toString();
    QString header;
    if (isYes(row.value(u"CONTROL_QUES_FLG"_s)))
        header = ResourceManager::instance().getString(u"AuditPerformQuestionRendererControlQuestion"_s)
            + u" - "_s + id + u": "_s + text;
    else if (!id.isEmpty() && !text.isEmpty())
        header = id + u": "_s + text;
    // A question without them shows an empty header, never the one before.
    m_header->setFieldTxt(header.trimmed());
}

// Needs a row and the built widgets. It replaces the answer input, loads the fields, scrolls to
// the top and then settles the trigger questions. Each way out lowers the blocker, either here or
// in loadTriggerQuestions.
void QTXQuestionDetailViewPopOver::showQuestion()
{
    const SharedQuestionRow row = m_detail.questionData;
    const QVariantMap &values = row->values;
    applyHeader(values);

    // Every question gets a fresh input, so nothing of the previous one survives.
    if (m_answer) {
        // deleteLater keeps the old input alive until the event loop runs again, so it is hidden
        // now and does not stand beside the new one.
        m_answer->hide();
        m_answer->deleteLater();
    }
    m_answer = new AnswerControl(m_db, m_column);
    m_answer->setObjectName(u"answerControl"_s);
    // Index 1 is right under the header and above the notes.
    m_columnLayout->insertWidget(1, m_answer);
    EventTarget::listen<AnswerControlEvent>(m_answer, QString(AnswerControlEvent::ANSWER_CHANGE), this,
        [this](AnswerControlEvent &event) { answerPicked(event); });
    m_answer->setAnswerData(PerformAnswerVO::fromRow(values));
    // The answer as it was loaded, copied because later picks overwrite the same fields of the row
    // in place.
    m_answer->savedValues = {
        .answerText = values.value(u"ANSWER"_s).toString(),
        .qaSeq = values.value(u"QA_SEQ"_s).toString(),
        .nc = values.value(u"CA_FLG"_s).toString(),
        .critical = values.value(u"CRITICAL_FLG"_s).toString(),
        .level = values.value(u"QUES_NC_LEVEL"_s).toString(),
        .na = values.value(u"QUES_NA"_s).toString(),
    };
    m_answer->show();

    m_notes->setText(values.value(u"NOTES"_s).toString());
    m_notes->invalidateProperties();
    m_infoNote->setText(values.value(u"INFORMATION_NOTE"_s).toString());
    m_optionBar->setData(row);
    applyArrows();
    m_scroll->verticalScrollBar()->setValue(0);

    isNonNC = SectionUtil::getQuestionNCStatus(values, true);
    isInitialNC = isNonNC;
    triggersPossible = values.value(u"NUM_TRIGGERS"_s).toInt() > 0;
    if (!triggersPossible) {
        m_triggerQuestions.clear();
        showTriggerList(false);
        raise(REMOVE_TRIGGERS);
    }
    // Happens once for each hand-over: the saved answer is already non-conforming, so its trigger
    // questions are read without waiting for a pick. A pick clears the flag and takes the path
    // through handleTriggers instead.
    if (isNonNC && initialTriggered) {
        initialTriggered = false;
        loadTriggerQuestions();
        return;
    }
    if (!isNonNC) {
        m_triggerQuestions.clear();
        showTriggerList(false);
    }
    showHideBlocker(false);
}

// Of three questions, index 0 shows only next, index 1 both and index 2 only previous. At -1, when
// no position is set, neither shows.
void QTXQuestionDetailViewPopOver::applyArrows()
{
    if (!m_prev)
        return;
    const bool hasPrevious = curretQuesIndex > 0;
    const bool hasNext = curretQuesIndex >= 0 && curretQuesIndex < m_detail.questions.size() - 1;
    m_prev->setVisible(hasPrevious);
    m_prev->setEnabled(hasPrevious);
    m_next->setVisible(hasNext);
    m_next->setEnabled(hasNext);
    place();
}

void QTXQuestionDetailViewPopOver::assignPNData()
{
    const SharedQuestionRow row = m_detail.questionData;
    if (!row || !m_optionBar)
        return;
    const QList<QVariantMap> notes = m_db.executeQuery(AuditMasterSql::QUERY_PREDEFINED_NOTES,
                                             {AuditMasterSql::PARAMETER}, {row->text(u"SEQ"_s)})
                                         .toMaps();
    // A note is chosen when its AUSQ_SEQ is filled: five notes of which two carry one give a count
    // of 2.
    int chosen = 0;
    for (const QVariantMap &note : notes)
        if (!note.value(u"AUSQ_SEQ"_s).toString().isEmpty())
            ++chosen;
    m_optionBar->setPnCount(chosen);
}

// Takes the input's verdict for every answer type, but only radio and drop-down picks are written
// to the row here and go on to the triggers. Typed text arrives through inputChanged, and a
// numeric value through takePendingAnswer.
void QTXQuestionDetailViewPopOver::answerPicked(const AnswerControlEvent &event)
{
    const SharedQuestionRow row = m_detail.questionData;
    if (!row || !m_answer)
        return;
    isNonNC = event.data().answerNC;
    initialTriggered = false;
    const QString type = m_answer->answerType();
    if (type != QLatin1StringView(AuditConstants::RADIO_ANSWER)
        && type != QLatin1StringView(AuditConstants::DROPDOWN_ANSWER))
        return;
    // The row and the option name some fields differently: CA_FLG comes from CA_APPLICABLE_FLG,
    // CRITICAL_FLG from CRITICAL_ANS_FLG and QA_SEQ from SEQ. All five belong to one option and
    // have to change together.
    const QVariantMap &option = m_answer->answerOption();
    row->set(u"ANSWER"_s, option.value(u"ANSWER"_s));
    row->set(u"CA_FLG"_s, option.value(u"CA_APPLICABLE_FLG"_s));
    row->set(u"CRITICAL_FLG"_s, option.value(u"CRITICAL_ANS_FLG"_s));
    row->set(u"QUES_NA"_s, option.value(u"QUES_NA"_s));
    row->set(u"QA_SEQ"_s, option.value(u"SEQ"_s));
    handleTriggers(event.data().answerSeq);
}

void QTXQuestionDetailViewPopOver::inputChanged(Event &event)
{
    const SharedQuestionRow row = m_detail.questionData;
    if (!row)
        return;
    // The text answer's area is recognised by its type, since the panel holds no pointer to it;
    // the two notes fields are compared by pointer below.
    if (auto *area = qobject_cast<QTXMobileLabeTA *>(event.target());
        area && area->typeComp() == QLatin1StringView(AuditConstants::ANSWER_COMP)) {
        row->set(u"ANSWER"_s, area->text());
        // Typed text is never treated as non-conforming, so a verdict left from before is dropped.
        isNonNC = false;
        return;
    }
    auto *field = qobject_cast<QTXFormTALabelled *>(event.target());
    if (!field)
        return;
    if (field == m_notes) {
        row->set(u"NOTES"_s, field->text());
        // The caption's counter is recomputed at a commit.
        field->invalidateProperties();
    } else if (field == m_infoNote) {
        row->set(u"INFORMATION_NOTE"_s, field->text());
    }
}

void QTXQuestionDetailViewPopOver::takePendingAnswer()
{
    const SharedQuestionRow row = m_detail.questionData;
    NumericAnswer *stepper = m_answer ? m_answer->numericAnswer() : nullptr;
    // An untouched stepper leaves the row alone, so a question that was merely looked at keeps its
    // stored answer.
    if (!row || !stepper || !stepper->changed())
        return;
    row->set(u"ANSWER"_s, stepper->evaluateAnswer().value(QString(ZorvikAnswer::ANSWER)));
    isNonNC = false;
}

// Only builds the transaction; the caller has to append it to m_transactions. Without a question
// the result is also empty but message stays untouched, which is why step() checks the row before
// it shows an error.
std::optional<Transaction> QTXQuestionDetailViewPopOver::commitContentNew(QString *message)
{
    const SharedQuestionRow row = m_detail.questionData;
    if (!row)
        return std::nullopt;
    // Comes first because the save is built from the row's values, and a stepped number is not in
    // the row yet.
    takePendingAnswer();
    const QuestionSave save(m_db, m_clock, m_options.text);
    return save.commitContentNew(row->values, m_detail.viewData.relatedAudits, message);
}

// Register before appending, so that a queue which finishes at once still finds the callback.
// Callbacks are not tied to a transaction: all that wait run in order at the next completion and
// get its one result.
void QTXQuestionDetailViewPopOver::whenQueueDone(std::function<void(bool, const QString &)> next)
{
    m_whenQueueDone.append(std::move(next));
}

// Brings the trigger questions in line with a new pick. Without linked triggers, or with a
// conforming answer, the list is emptied and the screen is told at once; a non-conforming answer
// first writes its trigger questions, and the list is filled when the queue reports back.
void QTXQuestionDetailViewPopOver::handleTriggers(const QVariant &answerSeq)
{
    const SharedQuestionRow row = m_detail.questionData;
    if (!triggersPossible) {
        handlingTriggerChange = false;
        m_triggerQuestions.clear();
        showTriggerList(false);
        raise(REMOVE_TRIGGERS);
        return;
    }
    if (!isNonNC) {
        handlingTriggerChange = false;
        showHideBlocker(true);
        m_triggerQuestions.clear();
        showTriggerList(false);
        raise(REMOVE_TRIGGERS);
        return;
    }
    const QString userName = m_options.userName ? m_options.userName() : QString();
    PerformAuditPrepper prepper(m_db, m_clock, userName);
    Transaction transaction = prepper.getTrigggerQuestionTransaction(
        row->text(u"AUDIT_NO"_s), row->text(u"SEQ"_s), row->value(u"ATSQ_SEQ"_s), answerSeq);
    handlingTriggerChange = true;
    showHideBlocker(true);
    // The key is captured by value because the panel may show another question by the time the
    // write is done; the callback compares the two before it touches the list.
    const QString question = row->text(u"SEQ"_s);
    whenQueueDone([this, question](bool failed, const QString &message) {
        if (failed) {
            log().error(
                u"handleTriggers:the trigger questions of {0} were not written: {1}"_s, question, message);
            showError(message);
        }
        // What the database holds is what the list shows, whichever way the write went.
        if (m_detail.questionData && m_detail.questionData->text(u"SEQ"_s) == question)
            loadTriggerQuestions();
        else
            handlingTriggerChange = false;
    });
    m_transactions->append(transaction);
}

void QTXQuestionDetailViewPopOver::loadTriggerQuestions()
{
    const SharedQuestionRow row = m_detail.questionData;
    // Cleared before the events below go out, so the screen does not skip a hand-over it makes in
    // answer to them.
    handlingTriggerChange = false;
    const QList<QVariantMap> rows = row ? m_reads->triggerRows(row->text(u"SEQ"_s)) : QList<QVariantMap>{};
    if (rows.isEmpty()) {
        m_triggerQuestions.clear();
        showTriggerList(false);
        raise(REMOVE_TRIGGERS);
        showHideBlocker(false);
        return;
    }
    // The rows are in place before ADD_TRIGGERS is sent, so a listener can read them from
    // triggerQuestions().
    m_triggerQuestions = sharedRows(rows);
    showTriggerList(true);
    showHideBlocker(false);
    raise(ADD_TRIGGERS);
}

void QTXQuestionDetailViewPopOver::showTriggerList(bool show)
{
    if (!m_triggerList)
        return;
    QVariantList items;
    if (show)
        for (const SharedQuestionRow &child : std::as_const(m_triggerQuestions))
            items.append(QVariant::fromValue(child));
    m_triggerList->setDataProvider(items);
    m_triggerList->setVisible(show);
    if (!show)
        m_triggerList->setFixedHeight(0);
    // Comes last because place() measures the list only while it is visible, and needs its new
    // rows for that.
    place();
}

// Sends no REMOVE_TRIGGERS, unlike loadTriggerQuestions when it finds no rows, so a listener to
// that event can call this without setting it off again.
void QTXQuestionDetailViewPopOver::removeTriggerQuestions()
{
    m_triggerQuestions.clear();
    showTriggerList(false);
}

void QTXQuestionDetailViewPopOver::triggerRowTapped(int row)
{
    // value() gives an empty row for an index out of range, such as -1, where operator[] would not
    // be allowed.
    const SharedQuestionRow tapped = m_triggerQuestions.value(row);
    if (!tapped)
        return;
    // The row with the tapped key, wherever the list holds it now.
    const int at = QuestionRows::indexOfSeq(m_detail.questions, tapped->text(u"SEQ"_s));
    if (at < 0) {
        log().info(u"triggerRowTapped:{0} is not in the list"_s, tapped->text(u"SEQ"_s));
        return;
    }
    showHideBlocker(true);
    initialTriggered = false;
    curretQuesIndex = at;
    // The connection is made anew at each tap, so the old one has to go first; otherwise a second
    // tap would raise TRIGGER_CLICKED twice. Starting the timer again also restarts the delay, and
    // only the last tap counts.
    m_triggerTimer.disconnect(this);
    connect(&m_triggerTimer, &QTimer::timeout, this, [this] {
        showHideBlocker(false);
        raise(TRIGGER_CLICKED);
    });
    m_triggerTimer.start();
}

// Saves the shown row, then moves by one in the direction given. The index changes only in the
// completion callback, so a refused or failed save leaves the panel on its question.
void QTXQuestionDetailViewPopOver::step(int by)
{
    // One tap, one step: a tap while the save runs is not kept for later.
    if (m_saving)
        return;
    // A trigger tap still waiting out its delay is dropped, so its event cannot arrive in the
    // middle of the save.
    m_triggerTimer.stop();
    QString message;
    const std::optional<Transaction> save = commitContentNew(&message);
    if (!save) {
        if (m_detail.questionData)
            showError(message);
        return;
    }
    // Set before the append, so the guard above holds from the first moment of the save. The
    // callback clears it before it looks at the result, so the arrows work again after a failure
    // too.
    m_saving = true;
    whenQueueDone([this, by](bool failed, const QString &message) {
        m_saving = false;
        if (failed) {
            log().error(u"step:the save of {0} failed: {1}"_s,
                m_detail.questionData ? m_detail.questionData->text(u"SEQ"_s) : QString(), message);
            showError(message);
            return;
        }
        // Checked on completion and not at the tap, because updateQuestions may have changed the
        // list meanwhile. With five questions, stepping on from index 4 gives 5, and nothing
        // moves.
        const int target = curretQuesIndex + by;
        if (target < 0 || target >= m_detail.questions.size())
            return;
        // The index is moved and the old trigger questions are gone before the event goes out, so
        // a listener reads the new position from the panel.
        curretQuesIndex = target;
        m_triggerQuestions.clear();
        showTriggerList(false);
        raise(by < 0 ? FETCH_PREVIOUS_QUESTION : FETCH_NEXT_QUESTION);
        applyArrows();
    });
    m_transactions->append(*save);
}

} // namespace qtx

#include "moc_QTXQuestionDetailViewPopOver.cpp"
