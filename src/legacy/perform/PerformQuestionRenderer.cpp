/*
 * Shows one audit question as a list row and keeps its child widgets, height and bar colours in
 * step with the question map it holds. New data passes through dataChanged() to commit(), which
 * sets the texts, creates the optional parts the question calls for and ends in relayout().
 * measure() works out the rectangles and place() applies them, so the height a list is told and
 * the real placement come from one calculation. A null pointer to an optional part means it takes
 * no room. Trigger writes run through a queue, and their picks are announced only when it reports
 * completion.
 */
#include "legacy/perform/PerformQuestionRenderer.h"

#include "answers/AnswerControlEvent.h"
#include "answers/PerformAnswerVO.h"
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/PolicyComp.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "legacy/perform/PerformNotesControl.h"
#include "legacy/perform/PreNotesComp.h"
#include "legacy/perform/QuestionAttachmentsComp.h"
#include "legacy/perform/QuestionTriggerComponent.h"
#include "legacy/perform/TextAreaFit.h"
#include "legacy/perform/TriggerQuestionEvent.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/PerformEvent.h"
#include "perform/QuestionRow.h"
#include "perform/SectionUtil.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"

#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr int TOP_MARGIN = 15;
constexpr int MARGIN = 10;
constexpr int GAP = 10;
constexpr int BAR = 10;
constexpr int ANSWER_HEIGHT = 35;
constexpr int NOTES_MIN_HEIGHT = 20;
constexpr int NOTES_MAX_HEIGHT = 80;
constexpr int BUTTON_WIDTH = 70;
constexpr int BUTTON_HEIGHT = 35;
constexpr int INFO_INSET = 80;
constexpr int POLICY_INSET = 100;
constexpr int ATTACHMENTS_INSET = 100;
constexpr int WIDE_CONTENT = 480;
constexpr QMargins NOTES_INSETS{6, 1, 1, 1};
// Not scaled, as designed.
constexpr QSize CAMERA_SIZE{100, 60};

const QString PN_PREFIX = u"PN  "_s;

// The question row a host hands over: a map of columns, or the shared row
// the question lists hold.
std::optional<QVariantMap> questionValues(const QVariant &data)
{
    // A null shared row falls through to the map test and ends as nullopt, which dataChanged()
    // takes as nothing to show.
    if (data.canConvert<SharedQuestionRow>()) {
        if (const SharedQuestionRow row = data.value<SharedQuestionRow>())
            return row->values;
    }
    if (data.typeId() == QMetaType::QVariantMap)
        return data.toMap();
    return std::nullopt;
}

// Reads a column through its text, so 3, "3" and " 3 " all give 3. A missing column or plain words
// give 0, and isNumber lets a caller tell that from a stored 0.
double number(const QVariantMap &row, const QString &key, bool *isNumber = nullptr)
{
    bool ok = false;
    const double value = row.value(key).toString().trimmed().toDouble(&ok);
    if (isNumber)
        *isNumber = ok;
    return ok ? value : 0;
}
} // namespace

// The result of measure(), in the row's own coordinates. The rectangle of an absent part stays
// empty, and height includes the bottom margin.
struct PerformQuestionRenderer::Layout {
    QRect label;
    QRect answer;
    QRect trigger;
    QRect notesLabel;
    QRect notesArea;
    bool notesScrolls = false;
    QRect infoPane;
    QRect policyButton;
    QRect pnButton;
    QRect policyPane;
    QRect pnPane;
    QRect attachmentsPane;
    QRect camera;
    int height = 0;
};

PerformQuestionRenderer::PerformQuestionRenderer(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QTXListItemRenderer(parent)
    , m_db(db)
    , m_clock(clock)
    , m_user(userName)
{
    const double styled = StyleRegistry::instance().scaleFactor();
    // A factor of zero or below would shrink every scaled measure to nothing, so it counts as 1.
    // The factor is read once here and holds for the row's lifetime.
    m_scale = styled > 0 ? styled : 1;

    m_label = new QLabel(this);
    m_label->setObjectName(u"questionLabel"_s);
    // Plain text keeps markup characters in a question as typed; a QLabel would otherwise try to
    // detect rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(false);
    StyleRegistry::instance().applyTextStyle(m_label, u"text14Bold"_s);

    m_answer = new AnswerControl(m_db, this);
    m_answer->setObjectName(u"answerControl"_s);
    EventTarget::listen<AnswerControlEvent>(m_answer, QString(AnswerControlEvent::ANSWER_CHANGE), this,
        [this](AnswerControlEvent &event) { answerPicked(event); });
    // The answer input can change its height after it has its data, so the row is measured again
    // once it reports its layout.
    EventTarget::addEventListener(
        m_answer, QString(AnswerControl::LAYOUT_COMPLETE), this, [this](Event &) { relayout(); });

    m_notesLabel = new QLabel(this);
    m_notesLabel->setObjectName(u"notesLabel"_s);
    m_notesLabel->setTextFormat(Qt::PlainText);
    StyleRegistry::instance().applyTextStyle(m_notesLabel, u"txt14Normal"_s);
    m_notesArea = new QTXTextArea(this);
    m_notesArea->setObjectName(u"notesArea"_s);
    m_notesArea->setInsets(NOTES_INSETS);
    m_notesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StyleRegistry::instance().applyTextStyle(m_notesArea, u"text14Normal"_s);
    // What is typed here stays in the row: the question's notes are written elsewhere.
    connect(m_notesArea, &QTXTextArea::userEdited, this, &PerformQuestionRenderer::relayout);

    m_camera = new QTXIconBtn(this);
    m_camera->setObjectName(u"cameraButton"_s);
    m_camera->setShowIcon(true);
    m_camera->setShowLabel(false);
    m_camera->setStyleName(u"camBtn"_s);
    m_camera->validateNow();
    // The index is read at the tap, not when the row is built, so a row that was handed another
    // question reports its present place.
    connect(m_camera, &QTXIconBtn::tapped, this, [this] {
        PerformEvent event(QString(PerformEvent::LAUNCH_DEVICE_CAMERA), itemIndex(), this);
        EventTarget::dispatchEvent(this, event);
    });

    m_writes = new DatabaseTransactionManager(&m_db, true, this);
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_writes,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &event) { triggerWorkDone(event); });

    // Qt skips erasing the background under this attribute, which holds only because paintEvent()
    // fills the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PerformQuestionRenderer::~PerformQuestionRenderer() = default;

double PerformQuestionRenderer::nestLevel() const
{
    return number(m_question, u"NEST_LEVEL"_s);
}

// Each nesting level moves the row one bar width to the right: at scale 1, level 0 gives 10 and
// level 2 gives 10 + 20 = 30. A missing or negative level adds nothing.
int PerformQuestionRenderer::leftMargin() const
{
    const double level = nestLevel();
    return scaled(MARGIN) + (level > 0 ? scaled(level * BAR) : 0);
}

// The left edge shared by the label, the answer and most panes: margin, bar, gap. Level 2 at scale
// 1 gives 30 + 10 + 10 = 50.
int PerformQuestionRenderer::contentLeft() const
{
    return leftMargin() + scaled(BAR) + scaled(GAP);
}

bool PerformQuestionRenderer::isTriggerWorkRunning() const
{
    return m_writes->isProcessing();
}

QLabel *PerformQuestionRenderer::notesLabel() const
{
    return showsNotesLine() ? m_notesLabel : nullptr;
}

QTXTextArea *PerformQuestionRenderer::notesArea() const
{
    return showsNotesLine() ? m_notesArea : nullptr;
}

// The hide flag starts out false, so the test for an empty question is what keeps a row without
// data from reserving and painting a notes line.
bool PerformQuestionRenderer::showsNotesLine() const
{
    return !m_question.isEmpty() && !m_hideNotesLine;
}

void PerformQuestionRenderer::dataChanged()
{
    const std::optional<QVariantMap> given = questionValues(data());
    // Data that is no question row leaves the present question standing.
    if (!given)
        return;
    // The same SEQ means a refresh of the question already shown: open panes, attachments and
    // typed notes survive it. Only a different SEQ clears them.
    if (given->value(u"SEQ"_s) != m_question.value(u"SEQ"_s))
        forgetQuestion();
    m_question = *given;
    // Makes the coming commit() load the answer input again from the new row.
    m_isAnswerAdded = false;
    commit();
    bool isNumber = false;
    if (number(m_question, u"ATTACH_COUNT"_s, &isNumber) > 0 && isNumber) {
        // Sent after commit(), so the row is complete if a listener answers at once with
        // addAttachments(), which commits a second time.
        PerformEvent fetch(QString(PerformEvent::FETCH_ITEM_ATTACHMENTS), itemIndex(), this);
        EventTarget::dispatchEvent(this, fetch);
    }
}

void PerformQuestionRenderer::forgetQuestion()
{
    // A list hands a row another question as it scrolls: nothing of the one
    // shown before may stay, its typed notes included.
    m_attachments.clear();
    m_notesArea->setTextByProgram(QString());
    // Both panes get destroy() before they are deleted; for the predefined notes this detaches the
    // listeners and drops the note rows.
    if (m_policyPane)
        m_policyPane->destroy();
    if (m_pnPane)
        m_pnPane->destroy();
    for (QWidget *made :
        {static_cast<QWidget *>(m_policyButton.data()), static_cast<QWidget *>(m_pnButton.data()),
            static_cast<QWidget *>(m_infoPane.data()), static_cast<QWidget *>(m_policyPane.data()),
            static_cast<QWidget *>(m_pnPane.data()), static_cast<QWidget *>(m_attachmentsPane.data()),
            static_cast<QWidget *>(m_triggerQuestions.data())})
        if (made) {
            // deleteLater() waits for the event loop, so without hide() the old question's parts
            // would stay visible over the new one.
            made->hide();
            made->deleteLater();
        }
    // The guarded pointers would turn null by themselves only at the real deletion. commit() runs
    // right after this and creates a part only where the pointer is null, so they are cleared now.
    m_policyButton = nullptr;
    m_pnButton = nullptr;
    m_infoPane = nullptr;
    m_policyPane = nullptr;
    m_pnPane = nullptr;
    m_attachmentsPane = nullptr;
    m_triggerQuestions = nullptr;
}

void PerformQuestionRenderer::itemIndexChanged()
{
    update();
}

void PerformQuestionRenderer::addAttachments(const QList<AttachmentVO> &attachments)
{
    m_attachments = attachments;
    // The answer input is not loaded anew here, since m_isAnswerAdded is still set from the commit
    // before.
    commit();
}

// Replaces the component instead of reusing it, so there is one at most. commit() calls this in
// the middle of its work; the layout done here is then repeated at its end.
void PerformQuestionRenderer::activateTriggers(bool flag)
{
    if (m_triggerQuestions) {
        m_triggerQuestions->hide();
        m_triggerQuestions->deleteLater();
    }
    m_triggerQuestions = new QuestionTriggerComponent(this);
    m_triggerQuestions->setObjectName(u"triggerQuestions"_s);
    m_triggerQuestions->activateTriggers(flag);
    m_triggerQuestions->show();
    relayout();
}

// Runs for new data and again for attachments, so it must bear repetition: the optional parts are
// created only while their pointer is null, and the rest is simply set again.
void PerformQuestionRenderer::commit()
{
    if (m_question.isEmpty())
        return;
    const QVariantMap &q = m_question;
    ResourceManager &texts = ResourceManager::instance();

    // An id of 4.2 and the text Doors give "4.2: Doors"; a control question gets its translated
    // prefix and " - " in front.
    const QString display
        = q.value(u"QUES_DSP_ID"_s).toString() + u": "_s + q.value(u"QUES_TEXT"_s).toString();
    // The whole text is kept apart from the label, because place() may put a shortened one into
    // the label and has to start from the full one each time.
    m_labelText = q.value(u"CONTROL_QUES_FLG"_s).toString() == u"Y"_s
        ? texts.getString(QString(CONTROL_QUESTION_KEY)) + u" - "_s + display
        : display;
    m_label->setText(m_labelText);

    // Once for each dataChanged(): a repeated commit() must not reset an input the user may have
    // changed.
    if (!m_isAnswerAdded) {
        m_isAnswerAdded = true;
        PerformAnswerVO vo = PerformAnswerVO::fromRow(q);
        // The row's initial answer text is dropped here and does not reach the input.
        vo.initAnswerText.clear();
        m_answer->resetAnswerComp();
        m_answer->setAnswerData(vo);
    }

    if (number(q, u"POLICY_COUNT"_s) > 0 && !m_policyButton)
        m_policyButton = toggleButton(u"policyButton"_s, u"P"_s);

    if (number(q, u"PREDEF_COUNT"_s) > 0 && !m_pnButton) {
        // Queried just for the figures on the button, before any pane exists. A note with an
        // AUSQ_SEQ counts as chosen, the same test PreNotesComp uses when it loads, so opening the
        // pane does not change the figures by itself. Two chosen out of five read "2/5" after the
        // prefix.
        const QList<QVariantMap> notes = m_db.executeQuery(AuditMasterSql::QUERY_PREDEFINED_NOTES,
                                                 {u":parameter"_s}, {q.value(u"SEQ"_s).toString()})
                                             .toMaps();
        const auto chosen = std::count_if(notes.cbegin(), notes.cend(),
            [](const QVariantMap &note) { return !note.value(u"AUSQ_SEQ"_s).toString().isEmpty(); });
        m_pnButton = toggleButton(
            u"pnButton"_s, PN_PREFIX + QString::number(chosen) + u'/' + QString::number(notes.size()));
    }

    const QString infoNote = q.value(u"INFORMATION_NOTE"_s).toString();
    // Either sign is enough: a set flag with an empty note still shows the pane, and so does a
    // note without the flag.
    const bool hasInfoNote = q.value(u"INFORMATION_NOTE_FLG"_s).toString() == u"Y"_s || !infoNote.isEmpty();
    // Reset at each commit, since a refreshed row may need the notes line that its earlier state
    // hid.
    m_hideNotesLine = false;
    m_notesLabel->setText(texts.getString(QString(NOTES_LABEL_KEY)));
    if (hasInfoNote) {
        if (!m_infoPane) {
            m_infoPane = new PerformNotesControl(this);
            m_infoPane->setObjectName(u"informationPane"_s);
            m_infoPane->show();
        }
        m_infoPane->setNotesLblTxt(texts.getString(QString(INFORMATION_NOTE_KEY)));
        m_infoPane->setNotesText(infoNote);
        m_infoPane->validateNow();
        // A missing or unreadable NC_POSSIBLE also reads as 0 and hides the notes line. This
        // matters only beside an information note; without one the line stays, whatever the column
        // holds.
        if (number(q, u"NC_POSSIBLE"_s) == 0)
            m_hideNotesLine = true;
        else
            m_notesLabel->setText(texts.getString(QString(NOTES_LABEL_RVL_KEY)));
    }
    m_notesLabel->setVisible(!m_hideNotesLine);
    m_notesArea->setVisible(!m_hideNotesLine);

    // The starting colours come from the row; answerPicked() replaces them as the user chooses.
    m_barColors = SectionUtil::getQuestionColors(q, true);

    // Remembered for answerPicked(), which starts trigger work only when the question has
    // triggers.
    m_triggersPossible = number(q, u"NUM_TRIGGERS"_s) > 0;
    if (q.value(u"QUESTIONS_TRIGGERED"_s).toString() == u"Y"_s && !m_triggerQuestions)
        activateTriggers(true);

    if (!m_attachments.isEmpty()) {
        if (!m_attachmentsPane) {
            m_attachmentsPane = new QuestionAttachmentsComp(this);
            m_attachmentsPane->setObjectName(u"attachmentsPane"_s);
            m_attachmentsPane->show();
        }
        m_attachmentsPane->setAttachmentsData(m_attachments);
    }
    relayout();
}

// Both toggles share one handler. The button is captured so that buttonToggled() can tell which of
// them changed; the row owns it as its parent.
QTXStyleableButton *PerformQuestionRenderer::toggleButton(const QString &name, const QString &text)
{
    auto *button = new QTXStyleableButton(this);
    button->setObjectName(name);
    button->setLabel(text);
    EventTarget::addEventListener(button, QString(QTXStyleableButton::SELECTED_STATE_CHANGE), this,
        [this, button](Event &) { buttonToggled(button); });
    button->show();
    return button;
}

// Ties a pane's existence to its button: selecting creates it, deselecting destroys it, so a
// reopened pane loads afresh. The pointer tests make a repeated event for the same state harmless:
// no second pane is built. A button other than the policy one is taken to be the predefined-notes
// one.
void PerformQuestionRenderer::buttonToggled(QTXStyleableButton *button)
{
    const QString seq = m_question.value(u"SEQ"_s).toString();
    if (button == m_policyButton) {
        if (button->isSelected() && !m_policyPane) {
            m_policyPane = new PolicyComp(m_db, this);
            m_policyPane->setObjectName(u"policyPane"_s);
            m_policyPane->setQID(seq);
            m_policyPane->show();
            m_policyPane->validateNow();
        } else if (!button->isSelected() && m_policyPane) {
            m_policyPane->destroy();
            m_policyPane->hide();
            m_policyPane->deleteLater();
            m_policyPane = nullptr;
        }
    } else if (button->isSelected() && !m_pnPane) {
        m_pnPane = new PreNotesComp(m_db, m_clock, m_user, this);
        m_pnPane->setObjectName(u"predefinedNotesPane"_s);
        // This pane starts at the row's left edge, so the padding is what lines its notes up with
        // the other parts.
        m_pnPane->setPaddingLeft(contentLeft());
        // Must come before setQSectionID(), which loads the notes and sends the count event while
        // it runs; the button label follows from the first count on.
        EventTarget::addEventListener(m_pnPane, QString(PreNotesComp::NUM_SELECTED_PN_CHANGE), this,
            [this](Event &) { relabelNotesButton(); });
        m_pnPane->setQSectionID(seq);
        m_pnPane->show();
    } else if (!button->isSelected() && m_pnPane) {
        m_pnPane->destroy();
        EventTarget::removeEventListeners(m_pnPane, QString(PreNotesComp::NUM_SELECTED_PN_CHANGE), this);
        m_pnPane->hide();
        m_pnPane->deleteLater();
        m_pnPane = nullptr;
    }
    relayout();
}

void PerformQuestionRenderer::relabelNotesButton()
{
    // Both figures come from the pane, which stores its items before it sends the first count, so
    // the total is already right while the notes load.
    if (m_pnButton && m_pnPane)
        m_pnButton->setLabel(PN_PREFIX + QString::number(m_pnPane->numSelectedPN()) + u'/'
            + QString::number(m_pnPane->noteItems().size()));
}

// Radio and drop-down picks recolour the bar at once, without waiting for a write. Only a
// drop-down pick goes on to trigger work.
void PerformQuestionRenderer::answerPicked(const AnswerControlEvent &event)
{
    const QString type = m_answer->answerType();
    if (type == QLatin1StringView(AuditConstants::RADIO_ANSWER)) {
        m_barColors = event.data().answerBarColors;
    } else if (type == QLatin1StringView(AuditConstants::DROPDOWN_ANSWER)) {
        m_barColors = event.data().answerBarColors;
        if (m_triggersPossible)
            runTriggerWork(event.data().answerSeq);
    }
    update();
}

void PerformQuestionRenderer::runTriggerWork(const QString &answerSeq)
{
    PerformAuditPrepper prepper(m_db, m_clock, m_user);
    const Transaction work
        = prepper.getTrigggerQuestionTransaction(m_question.value(u"AUDIT_NO"_s).toString(),
            m_question.value(u"SEQ"_s).toString(), m_question.value(u"ATSQ_SEQ"_s), answerSeq);
    // What the event will tell is taken now: by the commit the row may show another question.
    m_pendingTriggers.append({.parentIndex = itemIndex(),
        .parentSeq = m_question.value(u"SEQ"_s).toString(),
        .nestLevel = nestLevel(),
        .grandparentSeq = m_question.value(u"PARENT_AUSQ_SEQ"_s).toString()});
    // Queued last, so the pick is already on the pending list whenever the completion arrives.
    m_writes->addTransaction(work);
}

// One completion settles every pick collected so far: two picks before it lead to two events, in
// the order they were made.
void PerformQuestionRenderer::triggerWorkDone(const DatabaseTransactionManagerEvent &event)
{
    // The list is emptied before anything is dispatched, so a pick made by a listener waits for
    // the next completion and does not disturb this loop. A failed run drops its picks as well.
    const QList<PendingTrigger> done = std::exchange(m_pendingTriggers, {});
    if (event.errorEncountered()) {
        // A run reports its failure as a whole, so none of its picks is announced.
        AlertEvent alert(QString(AlertEvent::SHOW_ALERT),
            {.title = QString(TRIGGER_ERROR_TITLE),
                .message = event.errorMessage().isEmpty()
                    ? QString(DatabaseTransactionManager::COMMIT_FAILED_MESSAGE)
                    : event.errorMessage()});
        EventTarget::dispatchEvent(this, alert);
        return;
    }
    for (const PendingTrigger &pick : done) {
        TriggerQuestionEvent changed(QString(TriggerQuestionEvent::ANSWER_CHANGE), true);
        changed.parentIndex = pick.parentIndex;
        changed.parentSeq = pick.parentSeq;
        changed.nestLevel = pick.nestLevel;
        changed.grandparentSeq = pick.grandparentSeq;
        EventTarget::dispatchEvent(this, changed);
    }
}

int PerformQuestionRenderer::policiesHeight() const
{
    // The pane builds its blocks anew at each resize and sizes itself only
    // later: the row takes the height its blocks need at their widths.
    const QWidget *stack = m_policyPane ? m_policyPane->stack() : nullptr;
    const QList<QLabel *> blocks = m_policyPane ? m_policyPane->blocks() : QList<QLabel *>();
    if (!stack || blocks.isEmpty())
        return 0;
    const QLayout *column = stack->layout();
    const QMargins margins = column ? column->contentsMargins() : QMargins();
    // Margins, the gaps between blocks, then the wrapped height of each block. With margins of 10
    // and 10, spacing 5 and blocks of 40, 60 and 20 this is 20 + 2 * 5 + 120 = 150.
    int height = margins.top() + margins.bottom() + (column ? column->spacing() : 0) * int(blocks.size() - 1);
    for (const QLabel *block : blocks)
        height += block->heightForWidth(block->maximumWidth());
    return height;
}

int PerformQuestionRenderer::inset(int content, int designed) const
{
    // The designed insets leave a phone's panes too narrow to read: there
    // the panes take the whole content width.
    return content >= scaled(WIDE_CONTENT) ? scaled(designed) : 0;
}

// The widest caption among the answer, the notes line and the information pane. One column for all
// of them lets the fields beside the captions start at the same x.
int PerformQuestionRenderer::labelColumn() const
{
    int column = m_answer->lblWidth() > 0 ? m_answer->lblWidth() : 0;
    if (showsNotesLine())
        column = qMax(column, m_notesLabel->fontMetrics().horizontalAdvance(m_notesLabel->text()) + 2);
    if (m_infoPane)
        column = qMax(column, m_infoPane->captionWidth());
    return column;
}

// Stacks the parts from top to bottom: y is the next free line, and each part present moves it on
// by its height and a gap. The order of the blocks below is therefore the order on screen. It
// moves no widget, so heightForWidth() can ask about widths the row does not have.
PerformQuestionRenderer::Layout PerformQuestionRenderer::measure(int width) const
{
    Layout layout;
    const int right = scaled(MARGIN);
    const int gap = scaled(GAP);
    const int x = contentLeft();
    // At scale 1 and level 0, a width of 400 gives x = 30 and content = 400 - 30 - 10 = 360. The
    // lower bound of 1 keeps a row that has hardly any width from asking its parts about zero or
    // negative widths.
    const int content = qMax(1, width - x - right);
    layout.camera
        = QRect(width - right - CAMERA_SIZE.width(), TOP_MARGIN, CAMERA_SIZE.width(), CAMERA_SIZE.height());
    int y = TOP_MARGIN;

    // The camera button keeps the label's line free at the right; the parts
    // below it start under the button.
    const int labelHeight = m_label->sizeHint().height();
    layout.label = QRect(x, y, qMax(1, layout.camera.left() - gap - x), labelHeight);
    // QRect::bottom() is the last line inside the rectangle, hence the + 1. The button covers 15
    // to 74, so after a label 20 high the next part starts at 75 + 10 = 85, not at 45.
    y = qMax(y + labelHeight, layout.camera.bottom() + 1) + gap;

    // The minimum also covers an input that reports no height for this width with a negative
    // value.
    const int answerHeight = qMax(scaled(ANSWER_HEIGHT), m_answer->heightForWidth(content));
    layout.answer = QRect(x, y, content, answerHeight);
    y += answerHeight + gap;

    // A component that has nothing to show takes neither height nor gap.
    if (m_triggerQuestions && m_triggerQuestions->isShowingContent()) {
        const int h = m_triggerQuestions->heightForWidth(content);
        layout.trigger = QRect(x, y, content, h);
        y += h + gap;
    }

    const int column = labelColumn();
    if (showsNotesLine()) {
        const int areaLeft = x + column + gap;
        const int areaWidth = qMax(1, x + content - areaLeft);
        // At scale 1, text that needs 10 gets 20, 50 gets 50, and 120 gets 80; only the last sets
        // notesScrolls.
        const int areaHeight = qBound(scaled(NOTES_MIN_HEIGHT),
            fittedTextHeight(*m_notesArea, areaWidth, NOTES_INSETS), scaled(NOTES_MAX_HEIGHT));
        layout.notesLabel = QRect(x, y, column, m_notesLabel->sizeHint().height());
        layout.notesArea = QRect(areaLeft, y, areaWidth, areaHeight);
        layout.notesScrolls = areaHeight < fittedTextHeight(*m_notesArea, areaWidth, NOTES_INSETS);
        y += qMax(areaHeight, layout.notesLabel.height()) + gap;
    }

    if (m_infoPane) {
        const int w = qMax(1, content - inset(content, INFO_INSET));
        const int h = m_infoPane->heightForWidth(w);
        layout.infoPane = QRect(x, y, w, h);
        y += h + gap;
    }

    if (m_policyButton || m_pnButton) {
        const QSize button(scaled(BUTTON_WIDTH), scaled(BUTTON_HEIGHT));
        if (m_policyButton)
            layout.policyButton = QRect(QPoint(x, y), button);
        // The second button moves to the left edge when the first is absent. With both, x = 30
        // puts it at 30 + 70 + 10 = 110.
        if (m_pnButton)
            layout.pnButton = QRect(QPoint(m_policyButton ? x + button.width() + gap : x, y), button);
        y += button.height() + gap;
    }

    if (m_policyPane) {
        const int w = qMax(1, content - inset(content, POLICY_INSET));
        const int h = policiesHeight();
        layout.policyPane = QRect(x, y, w, h);
        y += h + gap;
    }

    if (m_pnPane) {
        // From the row's own left edge, its rows padded to the content.
        const int w = x + content;
        const int h = m_pnPane->heightForWidth(w);
        // A negative height counts as none, or the parts below would be pulled upwards.
        layout.pnPane = QRect(0, y, w, qMax(h, 0));
        y += qMax(h, 0) + gap;
    }

    if (m_attachmentsPane) {
        const int w = qMax(1, content - inset(content, ATTACHMENTS_INSET));
        const int h = m_attachmentsPane->sizeHint().height();
        layout.attachmentsPane = QRect(x, y, w, h);
        y += h + gap;
    }

    layout.height = y + scaled(MARGIN);
    return layout;
}

int PerformQuestionRenderer::heightForWidth(int width) const
{
    return measure(width).height;
}

QSize PerformQuestionRenderer::sizeHint() const
{
    const int labelWidth = m_label->fontMetrics().horizontalAdvance(m_labelText);
    // Before the row has a width, the wider of the application and the uncut label stands in. The
    // label's width is taken from m_labelText, as the widget may hold a shortened text.
    const int w = width() > 0 ? width()
                              : qMax(AuditConstants::APP_WIDTH(), leftMargin() + scaled(MARGIN) + labelWidth);
    return {w, heightForWidth(w)};
}

void PerformQuestionRenderer::place()
{
    // Setting a child's geometry can make it report a finished layout, which leads back here
    // through relayout(). The flag turns that inner call into nothing.
    if (m_placing || m_question.isEmpty())
        return;
    m_placing = true;
    const Layout layout = measure(width());
    m_label->setGeometry(layout.label);
    // Cut from the full text each time, so a row that grows wider gets its words back. The tooltip
    // carries the full text only while the label is cut.
    m_label->setText(m_label->fontMetrics().elidedText(m_labelText, Qt::ElideRight, layout.label.width()));
    m_label->setToolTip(m_label->text() == m_labelText ? QString() : m_labelText);
    m_answer->setGeometry(layout.answer);
    m_camera->setGeometry(layout.camera);
    if (m_triggerQuestions)
        m_triggerQuestions->setGeometry(layout.trigger);
    m_notesLabel->setGeometry(layout.notesLabel);
    m_notesArea->setGeometry(layout.notesArea);
    m_notesArea->setVerticalScrollBarPolicy(
        layout.notesScrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (m_infoPane) {
        // The same column measure() used for the notes line, so the captions align.
        m_infoPane->setLblWidth(labelColumn());
        m_infoPane->validateNow();
        m_infoPane->setGeometry(layout.infoPane);
    }
    if (m_policyButton)
        m_policyButton->setGeometry(layout.policyButton);
    if (m_pnButton)
        m_pnButton->setGeometry(layout.pnButton);
    if (m_policyPane) {
        m_policyPane->setGeometry(layout.policyPane);
        // A resize rebuilds its blocks at the new width, which may change their height.
        if (m_policyPane->height() != policiesHeight() && !m_placingAgain) {
            // One more pass with the new height. m_placing has to be off, or the inner place()
            // would return at once; m_placingAgain stops that pass from starting another. The
            // inner call places the remaining parts and leaves m_placing off, so this one just
            // returns.
            m_placingAgain = true;
            m_placing = false;
            updateGeometry();
            place();
            m_placingAgain = false;
            return;
        }
    }
    if (m_pnPane)
        m_pnPane->setGeometry(layout.pnPane);
    if (m_attachmentsPane)
        m_attachmentsPane->setGeometry(layout.attachmentsPane);
    m_placing = false;
}

void PerformQuestionRenderer::relayout()
{
    place();
    // A pane that loads on its resize (the policies) may have grown: place again.
    updateGeometry();
    place();
    // The nearest list above the row has to ask for its height again, or the rows below would keep
    // their old positions. A row outside such a list finds none and only repaints.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *list = qobject_cast<QTXVerticalList *>(up)) {
            list->invalidateLayout();
            break;
        }
    update();
}

void PerformQuestionRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    // Only places the parts: relayout() would also invalidate the list, which may be the very one
    // resizing this row.
    place();
}

void PerformQuestionRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (showsNotesLine()) {
        // The notes area is transparent: its frame is drawn here.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0xB5B5B5));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel line on whole pixels, so its straight edges
        // stay sharp under antialiasing.
        painter.drawRoundedRect(QRectF(m_notesArea->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Without colours the row has neither frame nor bar.
    if (m_barColors.isEmpty())
        return;
    const int left = leftMargin();
    painter.setPen(QColor::fromRgb(m_barColors.first()));
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, so the -
    // 1 keeps the right and bottom edges inside the row.
    painter.drawRect(QRect(left, 0, width() - left - 1, height() - 1));
    const QRect bar(left, 0, BAR, height());
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgb(m_barColors.first()));
    // With a single colour both ends are the same and the bar is flat.
    gradient.setColorAt(1, QColor::fromRgb(m_barColors.size() > 1 ? m_barColors.at(1) : m_barColors.first()));
    painter.fillRect(bar, gradient);
}

} // namespace qtx

#include "moc_PerformQuestionRenderer.cpp"
