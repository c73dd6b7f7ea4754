/*
 * Shows one question of the list and lets the user edit it in place, with label, answer control,
 * buttons and note areas beside a coloured bar. dataChanged() takes the shared row and commit()
 * brings the child widgets in line with its values. Input is written into that same row first;
 * edited() then announces it and commits again. Button taps leave as events for a listener to act
 * on. Sizes come from measure(), which serves both heightForWidth() and place(), while
 * followHeight() informs the enclosing list of a changed height.
 */
#include "review/widgets/PAQuestionRenderer.h"

#include "answers/AnswerControlEvent.h"
#include "answers/PerformAnswerVO.h"
#include "answers/ZorvikAnswer.h"
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/NumericAnswer.h"
#include "controls/SpellCheckUtil.h"
#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "perform/PerformEvent.h"
#include "perform/QuestionRows.h"
#include "perform/SectionUtil.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
bool isY(const QVariantMap &row, const QString &key)
{
    // Only a capital "Y" counts; a missing value, "y" or "N" is false.
    return row.value(key).toString() == u"Y"_s;
}
} // namespace

// The result of one measuring pass. A null rectangle stands for an absent part, and the entries of
// `buttons` follow the order of buttons().
struct PAQuestionRenderer::Layout {
    QRect label;
    QRect answer;
    QList<QRect> buttons;
    QRect notes;
    QRect infoNote;
    int height = 0;
};

PAQuestionRenderer::PAQuestionRenderer(Database &db, TriggerWork triggerWork, QWidget *parent)
    : QTXListItemRenderer(parent)
    , m_db(db)
    , m_triggerWork(std::move(triggerWork))
{
    const double styled = StyleRegistry::instance().scaleFactor();
    // A factor of zero or less would collapse every size computed from it.
    m_scale = styled > 0 ? styled : 1;
    m_label = new QLabel(this);
    m_label->setObjectName(u"questionLabel"_s);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    StyleRegistry::instance().applyTextStyle(m_label, u"listLabel"_s);
    m_answer = new AnswerControl(m_db, this);
    m_answer->setObjectName(u"answerControl"_s);
    EventTarget::listen<AnswerControlEvent>(m_answer, QString(AnswerControlEvent::ANSWER_CHANGE), this,
        [this](AnswerControlEvent &event) { answerPicked(event); });
    // The finished layout can have a new height and a new stepper field, so the field is hooked
    // before the row is placed and measured again.
    EventTarget::addEventListener(m_answer, QString(AnswerControl::LAYOUT_COMPLETE), this, [this](Event &) {
        watchStepper();
        place();
        followHeight();
    });
    // The listener sits on the renderer itself and receives the events of the fields inside it;
    // inputChanged() tells them apart by their target.
    EventTarget::addEventListener(
        this, QString(FormTextItem::INPUT_CHANGE), this, [this](Event &event) { inputChanged(event); });
    // paintEvent() fills the whole rectangle, so Qt need not erase the background beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PAQuestionRenderer::~PAQuestionRenderer() = default;

QString PAQuestionRenderer::labelText() const
{
    return m_label->text();
}

int PAQuestionRenderer::nestLevel() const
{
    return m_row ? qMax(0, m_row->value(QString(QuestionRows::NEST_LEVEL)).toInt()) : 0;
}

int PAQuestionRenderer::barLeft() const
{
    const int level = nestLevel();
    // At scale 1 the bar starts at 0 for level 0, at 20 for level 1 and at 30 for level 2.
    return level >= 1 ? qRound((level + 1) * 10 * m_scale) : 0;
}

int PAQuestionRenderer::contentLeft() const
{
    // At scale 1, level 0 gives 0 + 38 = 38 and level 1 gives 20 + 48 = 68, which clears the bar,
    // itself 10 wide.
    return barLeft() + qRound((10 + 10 + (nestLevel() + 1) * 10 + 8) * m_scale);
}

// Tells three cases apart: the same object is just committed again, an equal one replaces the
// pointer while the widgets stay untouched, and a different one resets the renderer for a new
// question. A null row leaves the present one on show.
void PAQuestionRenderer::dataChanged()
{
    const SharedQuestionRow given = data().value<SharedQuestionRow>();
    if (!given)
        return;
    if (given != m_row) {
        if (m_row && given->values == m_row->values) {
            // An equal object (a reload): the save must read this one.
            m_row = given;
            return;
        }
        // The areas hold the previous question's text, and includeTextControls() fills an area
        // only when it creates it.
        removeTextAreas();
        m_row = given;
        const QVariantMap &values = m_row->values;
        // A row is blank unless it is a control question or has both a display id and a text.
        // Blank rows get no camera or attachment button.
        m_isBlank = !(isY(values, u"CONTROL_QUES_FLG"_s)
            || (!values.value(u"QUES_DSP_ID"_s).toString().isEmpty()
                && !values.value(u"QUES_TEXT"_s).toString().isEmpty()));
        // Cleared for the new question, so that commit() loads its answer and notes opened for the
        // previous one do not carry over.
        m_isAnswerAdded = false;
        m_showNotes = false;
        m_isNoteAdded = false;
        m_isAnswered = false;
        m_isFromNotesClick = false;
    }
    commit();
}

void PAQuestionRenderer::itemIndexChanged()
{
    update();
}

// Can run any number of times for one row: label, colours, buttons and note areas are derived from
// the values again, while the answer control is loaded only once per question, so an edit in
// progress is not reset.
void PAQuestionRenderer::commit()
{
    if (!m_row)
        return;
    AuditConstants::setQuestionPadding(10 * m_scale);
    QVariantMap &values = m_row->values;

    const QString display = values.value(u"QUES_DSP_ID"_s).toString();
    const QString text = values.value(u"QUES_TEXT"_s).toString();
    QString label;
    if (isY(values, u"CONTROL_QUES_FLG"_s))
        label = ResourceManager::instance().getString(QString(CONTROL_QUESTION_KEY)) + u" - "_s + display
            + u": "_s + text;
    else if (!display.isEmpty() && !text.isEmpty())
        label = display + u": "_s + text;
    m_label->setText(label.trimmed());
    m_label->setVisible(!m_label->text().isEmpty());

    m_barColors = SectionUtil::getQuestionColors(values, true);
    // Replaces what an input handler has just put in this flag, so the handler's value holds only
    // until this point.
    m_isNonNC = SectionUtil::getQuestionNCStatus(values, true);

    const bool hasNotes = !values.value(u"NOTES"_s).toString().isEmpty();
    // m_isAnswered is set by input in this renderer and not by loading, so a stored answer alone
    // does not open the areas; stored notes or a flagged, non-empty information note do.
    if ((m_isAnswered && m_isNonNC) || hasNotes
        || (isY(values, u"INFORMATION_NOTE_FLG"_s)
            && !values.value(u"INFORMATION_NOTE"_s).toString().isEmpty())) {
        includeTextControls();
        if (hasNotes) {
            // While the user types, the row already holds the field's text, and the field is left
            // alone.
            if (m_notes->text() != values.value(u"NOTES"_s).toString())
                m_notes->setText(values.value(u"NOTES"_s).toString());
            m_isNoteAdded = true;
        }
    } else {
        excludeTextControls();
    }

    if (!m_isAnswerAdded) {
        m_isAnswerAdded = true;
        // Forgotten along with the old answer, so that watchStepper() hooks the next stepper's
        // field.
        m_stepperField = nullptr;
        m_answer->resetAnswerComp();
        m_answer->setAnswerData(PerformAnswerVO::fromRow(values));
    }

    applyButtons();
    m_triggersPossible = values.value(u"NUM_TRIGGERS"_s).toInt() > 0;
    // Sent after applyButtons(), because setPNCount() has no effect until the button exists.
    if (values.value(u"PREDEF_COUNT"_s).toInt() > 0)
        send(QUERY_CHECKED_PN);
    updateGeometry();
    place();
    followHeight();
    update();
}

// Notifies the nearest enclosing vertical list, and only when the height differs from the last one
// reported. The callers run on every edit and layout, and without the comparison each of them
// would make the list lay out again.
void PAQuestionRenderer::followHeight()
{
    const int h = heightForWidth(width() > 0 ? width() : sizeHint().width());
    if (h == m_lastHeight)
        return;
    m_lastHeight = h;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *list = qobject_cast<QTXVerticalList *>(up)) {
            list->invalidateLayout();
            return;
        }
}

// Returns the button already in the slot or makes a new one there. The explicit show() is needed
// because Qt keeps a child hidden when it is created after its parent became visible.
QTXIconBtn *PAQuestionRenderer::button(
    QPointer<QTXIconBtn> &slot, const QString &name, const QString &style, const QString &text, bool icon)
{
    if (slot)
        return slot;
    auto *made = new QTXIconBtn(this);
    made->setObjectName(name);
    made->setShowIcon(icon);
    made->setShowLabel(!icon);
    made->setStyleName(style);
    if (!icon) {
        made->setLabelText(text);
        made->setBGRequired(true);
        made->setLblStyleName(u"text14Normal"_s);
    }
    made->validateNow();
    made->show();
    slot = made;
    return made;
}

void PAQuestionRenderer::applyButtons()
{
    const QVariantMap &values = m_row->values;
    // Empties the slot when the button is no longer wanted and passes the condition on. In the
    // tests below, the slot is then checked for being empty, so a button is created, and its tap
    // connected, just once.
    const auto keep = [](QPointer<QTXIconBtn> &slot, bool present) {
        if (!present && slot) {
            slot->deleteLater();
            slot = nullptr;
        }
        return present;
    };
    const auto raiseOnTap = [this](QTXIconBtn *made, QLatin1StringView type) {
        connect(made, &QTXIconBtn::tapped, this, [this, type] { send(type); });
    };
    if (keep(m_camera, !m_isBlank) && !m_camera) {
        raiseOnTap(button(m_camera, u"camBtn"_s, u"camBtn"_s, {}, true), PerformEvent::LAUNCH_DEVICE_CAMERA);
    }
    if (keep(m_attachments, !m_isBlank)) {
        if (!m_attachments) {
            raiseOnTap(button(m_attachments, u"attachmentBtn"_s, u"attachmentBtn"_s, {}, true),
                PerformEvent::SHOW_QUES_ATTACHMENTS);
            m_attachments->setShowCount(true);
        }
        m_attachments->setCount(values.value(u"ATTACH_COUNT"_s).toInt());
    }
    if (keep(m_policy, values.value(u"POLICY_COUNT"_s).toInt() > 0) && !m_policy)
        raiseOnTap(
            button(m_policy, u"policyBtn"_s, u"policyBtn"_s, u"P"_s, false), PerformEvent::SHOW_POLICY_NOTES);
    // This button has no condition: even a blank row gets it, and it is not removed again.
    if (!m_notesButton) {
        connect(button(m_notesButton, u"notesBtn"_s, u"policyBtn"_s, u"Notes"_s, false), &QTXIconBtn::tapped,
            this, [this] {
                // Set before the event goes out, so that a later commit() does not take away areas
                // opened in response to the tap.
                m_isFromNotesClick = true;
                send(PerformEvent::ITEM_SELECTED);
            });
    }
    if (keep(m_predefined, values.value(u"PREDEF_COUNT"_s).toInt() > 0) && !m_predefined) {
        raiseOnTap(button(m_predefined, u"pnBtn"_s, u"pnBtn"_s, u"PN"_s, false),
            PerformEvent::SHOW_PRE_DEFINED_NOTES);
        m_predefined->setShowCount(true);
    }
    // Either letter case brings the button up, but only a capital "Y" shows it selected.
    const bool same = values.value(u"SAME_FLG"_s).toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0;
    if (keep(m_copySame, same)) {
        if (!m_copySame) {
            (void)button(m_copySame, u"copySameBtn"_s, u"pnBtn"_s, u"CS"_s, false);
            m_copySame->setToggleBehavior(true);
            connect(m_copySame, &QTXIconBtn::tapped, this, [this] {
                if (!m_row)
                    return;
                m_row->set(u"SAME_FLG"_s, m_copySame->isSelected() ? u"Y"_s : u"N"_s);
            });
        }
        // Selected exactly while the save will copy the answer.
        m_copySame->setSelected(values.value(u"SAME_FLG"_s).toString() == u"Y"_s);
    }
}

// The fixed order matters: measure() and place() both call this and match buttons to rectangles by
// position.
QList<QTXIconBtn *> PAQuestionRenderer::buttons() const
{
    QList<QTXIconBtn *> present;
    for (QTXIconBtn *candidate : {m_camera.data(), m_attachments.data(), m_policy.data(),
             m_notesButton.data(), m_predefined.data(), m_copySame.data()})
        if (candidate)
            present.append(candidate);
    return present;
}

void PAQuestionRenderer::setPNCount(int count)
{
    if (m_predefined)
        m_predefined->setCount(count);
}

// A missing list counts as 0. The count also goes into the row, since applyButtons() reads it from
// there at the next commit.
void PAQuestionRenderer::updateAttachments(const std::optional<QList<QVariantMap>> &rows)
{
    if (!m_attachments || !m_row)
        return;
    const int count = rows ? int(rows->size()) : 0;
    m_row->set(u"ATTACH_COUNT"_s, QString::number(count));
    m_attachments->setCount(count);
}

void PAQuestionRenderer::send(QLatin1StringView type)
{
    // These two go out as plain events. The others carry the item index and this renderer, so that
    // the listener knows which question is meant.
    if (type == DATA_EDITED || type == QUERY_CHECKED_PN) {
        Event plain(QString(type), true, false);
        EventTarget::dispatchEvent(this, plain);
        return;
    }
    PerformEvent event(QString(type), itemIndex(), this);
    EventTarget::dispatchEvent(this, event);
}

// The caller has to store the new value in the row first: listeners are told before commit()
// redraws from it.
void PAQuestionRenderer::edited()
{
    send(DATA_EDITED);
    commit();
}

// Stores the picked option for radio and dropdown answers only. Typed answers reach the row
// through inputChanged() and stepper values through watchStepper().
void PAQuestionRenderer::answerPicked(const AnswerControlEvent &event)
{
    if (!m_row)
        return;
    m_isNonNC = event.data().answerNC;
    m_isAnswered = true;
    const QString type = m_answer->answerType();
    if (type == QLatin1StringView(AuditConstants::RADIO_ANSWER)
        || type == QLatin1StringView(AuditConstants::DROPDOWN_ANSWER)) {
        const QVariantMap &option = m_answer->answerOption();
        m_row->set(u"ANSWER"_s, option.value(u"ANSWER"_s));
        m_row->set(u"CA_FLG"_s, option.value(u"CA_APPLICABLE_FLG"_s));
        m_row->set(u"CRITICAL_FLG"_s, option.value(u"CRITICAL_ANS_FLG"_s));
        m_row->set(u"QUES_NA"_s, option.value(u"QUES_NA"_s));
        m_row->set(u"QA_SEQ"_s, option.value(u"SEQ"_s));
        // With answerNC set, the trigger work is handed out and the list is asked to fetch only
        // once that work reports back; otherwise the trigger rows are hidden at once.
        if (m_triggersPossible) {
            if (m_isNonNC && m_triggerWork) {
                // By the time the work ends, this renderer may be destroyed or showing another
                // question, so the callback checks both before sending.
                const QPointer<PAQuestionRenderer> self(this);
                const SharedQuestionRow row = m_row;
                m_triggerWork(m_row, event.data().answerSeq, [self, row] {
                    // The list shows what the database holds for the question now.
                    if (self && self->m_row == row)
                        self->send(PerformEvent::FETCH_ITEM_TRIGGER_QUESTIONS);
                });
            } else if (!m_isNonNC) {
                send(PerformEvent::HIDE_ITEM_TRIGGER_QUESTIONS);
            }
        }
    }
    edited();
}

void PAQuestionRenderer::watchStepper()
{
    NumericAnswer *stepper = m_answer->numericAnswer();
    if (!stepper)
        return;
    // Its field exists once its skin is attached.
    stepper->validateNow();
    QLineEdit *field = stepper->findChild<QLineEdit *>();
    // Layout completes repeatedly for the same stepper; a second connection would store and
    // announce each change twice.
    if (!field || field == m_stepperField)
        return;
    m_stepperField = field;
    // The stepper tells no one; each change is kept as typing is.
    connect(field, &QLineEdit::textChanged, this, [this, stepper = QPointer<NumericAnswer>(stepper)] {
        if (!m_row || !stepper || !stepper->changed())
            return;
        m_row->set(u"ANSWER"_s, stepper->evaluateAnswer().value(QString(ZorvikAnswer::ANSWER)));
        m_isAnswered = true;
        m_isNonNC = false;
        edited();
    });
}

void PAQuestionRenderer::inputChanged(Event &event)
{
    if (!m_row)
        return;
    // Answer areas are recognised by their tag, because they belong to the answer control and no
    // member here points to them.
    if (auto *area = qobject_cast<QTXMobileLabeTA *>(event.target());
        area && area->typeComp() == QLatin1StringView(AuditConstants::ANSWER_COMP)) {
        m_row->set(u"ANSWER"_s, area->text());
        m_isAnswered = true;
        m_isNonNC = false;
        edited();
        return;
    }
    auto *field = qobject_cast<QTXFormTALabelled *>(event.target());
    if (!field || (field != m_notes && field != m_infoNote))
        return;
    const QString typed = field->text();
    m_row->set(field == m_notes ? u"NOTES"_s : u"INFORMATION_NOTE"_s, typed);
    // Stays set when the text is emptied again. Otherwise deleting the last character could make
    // excludeTextControls() remove the area being typed in.
    if (!typed.isEmpty())
        m_isNoteAdded = true;
    if (field == m_notes)
        field->invalidateProperties();
    edited();
}

QTXFormTALabelled *PAQuestionRenderer::textArea(
    const QString &name, const QString &tag, const QString &caption)
{
    auto *area = new QTXFormTALabelled(this);
    area->setObjectName(name);
    area->setTypeComp(tag);
    area->setLblTxt(ResourceManager::instance().getString(caption));
    area->setRequired(false);
    area->setTextHeight(70 * m_scale);
    // From that height on the area grows with what is typed.
    area->textArea()->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    area->show();
    SpellCheckUtil::turnOnSpellCheck(area->textArea());
    return area;
}

// Creates the areas that are missing and leaves existing ones with their text. The notes area
// comes in every case, the information note only when its flag is "Y".
void PAQuestionRenderer::includeTextControls()
{
    if (!m_row)
        return;
    m_showNotes = true;
    if (!m_notes) {
        m_notes = textArea(
            u"notesArea"_s, QString(AuditConstants::NOTES_COMP), u"AuditPerformQuestionRendererNotesLabel"_s);
        m_notes->setMaxNotesChars(NOTES_MAX_CHARS);
        m_notes->setShowCharCount(true);
        m_notes->setText(m_row->text(u"NOTES"_s));
    }
    if (isY(m_row->values, u"INFORMATION_NOTE_FLG"_s) && !m_infoNote) {
        m_infoNote = textArea(u"infoNoteArea"_s, QString(AuditConstants::IN_NOTES_COMP),
            u"AuditPerformInformationNotesTitleLabel"_s);
        m_infoNote->setText(m_row->text(u"INFORMATION_NOTE"_s));
    }
    // Their heights count in the row's own at once.
    for (QTXFormTALabelled *area : {m_notes.data(), m_infoNote.data()})
        if (area)
            area->validateNow();
    updateGeometry();
    place();
    followHeight();
}

void PAQuestionRenderer::excludeTextControls()
{
    // Once notes were entered or the Notes button was tapped, the areas stay until another
    // question is shown.
    if (m_isNoteAdded || m_isFromNotesClick)
        return;
    m_showNotes = false;
    removeTextAreas();
    updateGeometry();
    place();
    followHeight();
}

void PAQuestionRenderer::removeTextAreas()
{
    // Hidden at once, since deleteLater() waits for the event loop and the areas would remain
    // visible until then.
    for (QPointer<QTXFormTALabelled> *area : {&m_notes, &m_infoNote}) {
        if (!*area)
            continue;
        (*area)->hide();
        (*area)->deleteLater();
        *area = nullptr;
    }
}

// Computes the arrangement for a width from top to bottom without moving a widget, so it can also
// answer height queries for widths the row does not have. Each part that is present adds its
// height and one gap.
PAQuestionRenderer::Layout PAQuestionRenderer::measure(int width) const
{
    Layout layout;
    const int margin = qRound(10 * m_scale);
    const int gap = qRound(8 * m_scale);
    const int left = contentLeft();
    // Keeps the width positive when the row is narrower than its indentation.
    const int contentWidth = qMax(1, width - left - margin);
    int y = margin;
    if (!m_label->text().isEmpty()) {
        const int h = m_label->heightForWidth(contentWidth);
        layout.label = QRect(left, y, contentWidth, h);
        y += h + gap;
    }
    const int answerHeight = m_answer->heightForWidth(contentWidth);
    if (answerHeight > 0) {
        layout.answer = QRect(left, y, contentWidth, answerHeight);
        y += answerHeight + gap;
    }
    const QList<QTXIconBtn *> present = buttons();
    if (!present.isEmpty()) {
        const int side = qRound(55 * m_scale);
        const int spacing = qRound(16 * m_scale);
        int x = left;
        int rowHeight = side;
        for (QTXIconBtn *candidate : present) {
            // "Notes" is at least as wide as its text.
            const int w = candidate == m_notesButton ? qMax(side, candidate->sizeHint().width()) : side;
            // At scale 1 and a content width of 250, buttons 55 wide start at 0, 71 and 142; a
            // fourth would end at 213 + 55 = 268 and wraps. The first of a line stays there
            // however wide it is, so no line is left empty.
            if (x > left && x + w > left + contentWidth) {
                x = left;
                y += rowHeight + gap;
            }
            layout.buttons.append(QRect(x, y, w, side));
            x += w + spacing;
        }
        y += rowHeight + gap;
    }
    for (auto [area, rect] :
        {std::pair{m_notes.data(), &layout.notes}, std::pair{m_infoNote.data(), &layout.infoNote}}) {
        if (!area)
            continue;
        *rect = QRect(left, y, contentWidth, area->sizeHint().height());
        y += rect->height() + gap;
    }
    // Trades the last gap for the bottom margin. At scale 1, a label of 20, an answer of 40 and
    // one line of buttons bring y to 149, so the height is 149 - 8 + 10 = 151.
    layout.height = y - gap + margin;
    return layout;
}

int PAQuestionRenderer::heightForWidth(int width) const
{
    return measure(width).height;
}

QSize PAQuestionRenderer::sizeHint() const
{
    // Before the row has a width, the application's is used, but at least 320.
    const int w = width() > 0 ? width() : qMax(AuditConstants::APP_WIDTH(), 320);
    return {w, heightForWidth(w)};
}

void PAQuestionRenderer::place()
{
    // Placing the answer control can complete its layout, and the handler for that calls place()
    // again; the flag ends such a nested call.
    if (m_placing)
        return;
    m_placing = true;
    const Layout layout = measure(width());
    Placement::setGeometry(m_label, layout.label);
    Placement::setGeometry(m_answer, layout.answer);
    const QList<QTXIconBtn *> present = buttons();
    for (qsizetype i = 0; i < present.size() && i < layout.buttons.size(); ++i)
        Placement::setGeometry(present.at(i), layout.buttons.at(i));
    if (m_notes)
        Placement::setGeometry(m_notes, layout.notes);
    if (m_infoNote)
        Placement::setGeometry(m_infoNote, layout.infoNote);
    m_placing = false;
}

void PAQuestionRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    // Children are positioned by hand rather than by a Qt layout, so each new size needs this.
    place();
}

void PAQuestionRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Alternates by item index, which is why itemIndexChanged() repaints.
    painter.fillRect(rect(), itemIndex() % 2 == 0 ? QColor(0xFFFFFF) : QColor(0xF1F1F1));
    if (m_barColors.size() < 2)
        return;
    // Starts one pixel down, which keeps the bars of adjoining rows visibly apart.
    const QRect bar = Placement::mirrored(this, QRect(barLeft(), 1, qRound(10 * m_scale), height() - 1));
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgb(m_barColors.at(0)));
    gradient.setColorAt(1, QColor::fromRgb(m_barColors.at(1)));
    painter.fillRect(bar, gradient);
}

} // namespace qtx

#include "moc_PAQuestionRenderer.cpp"
