/*
 * Shows one input for a question's answer and turns a pick into an event with the option's
 * details. New data marks the control dirty; the commit then removes the old input, reads the
 * options, builds the input for the answer type and lays it out. A tile or drop-down pick first
 * stores the option row and then reads its details and sends the event, so listeners find the new
 * row in place. Layout and size hints share one height calculation, which keeps the space asked
 * for in step with the space used.
 */
#include "answers/widgets/AnswerControl.h"

#include "answers/AnswerControlEvent.h"
#include "answers/AnswerOptionReads.h"
#include "answers/widgets/NumericAnswer.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The inputs keep this much room at the control's left edge, at every density.
constexpr int LEFT_EDGE = 10;
} // namespace

AnswerControl::AnswerControl(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_commit(this, [this] { commitProperties(); })
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

AnswerControl::~AnswerControl() = default;

void AnswerControl::setAnswerData(const PerformAnswerVO &data)
{
    m_answerData = data;
    m_dataDirty = true;
    EventTarget::announceChange(this, u"answerData"_s);
    // The input is replaced at the commit, not here, so until then the old input stays while
    // answerData() already gives the new data. validateNow() brings the commit forward.
    m_commit.invalidate();
}

// Changes the property but does not choose the input: rebuild() goes by the type inside the answer
// data, and runs only after setAnswerData().
void AnswerControl::setAnswerType(const QString &type)
{
    if (EventTarget::changeProperty(this, m_answerType, type, u"answerType"_s, m_typeChanged))
        m_commit.invalidate();
}

void AnswerControl::setLblWidth(int width)
{
    EventTarget::changeProperty(this, m_lblWidth, width, u"lblWidth"_s);
}

void AnswerControl::setAnsLabel(QWidget *label)
{
    // Held by a guarded pointer and not reparented, so the label stays the host's; the layout uses
    // just its width.
    m_ansLabel = label;
    place();
}

// At most one of the four is set, because rebuild() removes the present input before it builds
// another.
QWidget *AnswerControl::input() const
{
    if (m_toggle)
        return m_toggle;
    if (m_dropDown)
        return m_dropDown;
    if (m_numeric)
        return m_numeric;
    return m_textArea;
}

void AnswerControl::resetAnswerComp()
{
    if (QWidget *present = input()) {
        present->hide();
        // The drop-down hands back its menu when it leaves its container.
        present->setParent(nullptr);
        present->deleteLater();
    }
    // deleteLater() keeps the old widget alive until the event loop runs, so the guarded pointers
    // would not become null in time and input() would still find it.
    m_toggle = nullptr;
    m_dropDown = nullptr;
    m_numeric = nullptr;
    m_textArea = nullptr;
    updateGeometry();
}

void AnswerControl::validateNow()
{
    // The commit comes first because it may create the input that is validated next; the closing
    // place() then picks up heights that changed on the way.
    m_commit.validateNow();
    if (m_toggle)
        m_toggle->validateNow();
    if (m_numeric)
        m_numeric->validateNow();
    if (m_dropDown)
        m_dropDown->validateNow();
    if (m_textArea)
        m_textArea->validateNow();
    place();
}

void AnswerControl::commitProperties()
{
    // The flag is cleared before the rebuild, so data set while it runs marks the control dirty
    // again. It is set only after answer data is stored, which lets rebuild() read the optional
    // unchecked.
    if (std::exchange(m_dataDirty, false))
        rebuild();
    place();
}

void AnswerControl::rebuild()
{
    const double scale = StyleRegistry::instance().scaleFactor();
    m_scale = scale > 0 ? scale : 1;
    resetAnswerComp();
    const PerformAnswerVO &data = *m_answerData;
    // Read for every type, as the hosts rely on the options being current.
    const QList<QVariantMap> options = AnswerOptionReads(m_db).options(data.questionID, data.questionDBSeq);
    const QString &type = data.answerType;
    if (type == QLatin1StringView(AuditConstants::RADIO_ANSWER))
        buildToggle(options);
    else if (type == QLatin1StringView(AuditConstants::DROPDOWN_ANSWER))
        buildDropDown(options);
    else if (type == QLatin1StringView(AuditConstants::NUMERIC_ANSWER))
        buildNumeric();
    else if (type == QLatin1StringView(AuditConstants::NARRATIVE_ANSWER))
        buildTextArea();
    else
        return;
    // Reached for the four known types alone; any other type leaves the control without an input
    // and the type property as it was.
    setAnswerType(type);
    // A child added to a parent that is already visible stays hidden until it is shown.
    if (QWidget *present = input())
        present->show();
    updateGeometry();
}

void AnswerControl::buildToggle(const QList<QVariantMap> &options)
{
    m_toggle = new QTXToggle(m_db, this);
    m_toggle->setObjectName(u"answerToggle"_s);
    m_toggle->setMinimumHeight(qRound(AuditConstants::ANSWER_BTN_HEIGHT() * m_scale));
    m_toggle->setQDbSeq(m_answerData->questionDBSeq);
    m_toggle->setInitialSelection(m_answerData->initAnswerOptionSelection);
    EventTarget::addEventListener(
        m_toggle, QString(QTXToggle::ITEM_OPTION_CHANGE), this, [this](Event &event) {
            // Acts on the toggle's own event and ignores one of the same name that bubbles up from
            // inside it.
            if (event.target() == m_toggle)
                tilePicked();
        });
    EventTarget::addEventListener(m_toggle, u"itemsHeightChange"_s, this, [this](Event &) {
        setItemsHeight(m_toggle->itemsHeight());
        updateGeometry();
    });
    // The items come last, so a height change announced while they are being set already finds its
    // listener.
    m_toggle->setItems(options);
}

void AnswerControl::buildDropDown(const QList<QVariantMap> &options)
{
    m_dropDown = new MobileDropDown(this);
    m_dropDown->setObjectName(u"answerDropDown"_s);
    m_dropDown->setFixedSize(qRound(292 * m_scale), qRound(42 * m_scale));
    // The list shows the texts as the template has them; a pick hands on the translated row.
    m_dropDown->setLabelField(u"RAW_ANSWER"_s);
    QVariantList list;
    list.reserve(options.size());
    int selected = -1;
    const std::optional<QString> &initial = m_answerData->initAnswerOptionSelection;
    for (const QVariantMap &option : options) {
        // The list size before the append is the option's index: with SEQ 11, 12 and 13 and a
        // saved "12", the size is 1 at the match, so index 1 is selected. The first match wins if
        // a SEQ repeats.
        if (initial && selected == -1 && option.value(u"SEQ"_s).toString() == *initial)
            selected = int(list.size());
        list.append(option);
    }
    m_dropDown->setDataProvider(list);
    if (!initial)
        m_dropDown->setPrompt(QString(DROP_DOWN_PROMPT));
    m_dropDown->setSelectedIndex(selected);
    // Listening starts after the saved option is selected, so that selection is not taken for a
    // pick by the user.
    EventTarget::listen<MobileDropDownEvent>(
        m_dropDown, QString(MobileDropDownEvent::ITEM_SELECTED), this, [this](MobileDropDownEvent &event) {
            if (event.target() == m_dropDown)
                dropDownPicked(int(event.selectedIndex));
        });
}

void AnswerControl::buildNumeric()
{
    m_numeric = new NumericAnswer(this);
    m_numeric->setObjectName(u"answerStepper"_s);
    m_numeric->setSectionQuestionSeq(m_answerData->questionDBSeq);
    // The saved number is the answer text; the option key of a numeric question is never a number.
    m_numeric->setInitialAnswer(m_answerData->initAnswerText);
}

void AnswerControl::buildTextArea()
{
    m_textArea = new QTXMobileLabeTA(this);
    m_textArea->setObjectName(u"answerText"_s);
    m_textArea->setTypeComp(QString(AuditConstants::ANSWER_COMP));
    m_textArea->setLblTxt(QString(ANSWER_CAPTION));
    m_textArea->setPrompt(QString(ANSWER_CAPTION));
    m_textArea->setText(m_answerData->initAnswerText);
    m_textArea->setRequired(false);
    m_textArea->setMinimumHeight(qRound(70 * m_scale));
}

void AnswerControl::tilePicked()
{
    QTXToggleItem *tile = m_toggle->selectedItem();
    // Without a selected tile the last pick stays as it was and no event goes out.
    if (!tile)
        return;
    m_answerTile = tile;
    m_answerOption = tile->dataItem().value_or(QVariantMap());
    EventTarget::announceChange(this, u"answerItem"_s);
    announcePick(m_answerOption.value(u"SEQ"_s));
}

void AnswerControl::dropDownPicked(int index)
{
    const QVariant row = m_dropDown->dataProvider().value(index);
    m_answerTile = nullptr;
    m_answerOption = row.toMap();
    EventTarget::announceChange(this, u"answerItem"_s);
    announcePick(m_answerOption.value(u"SEQ"_s));
}

void AnswerControl::announcePick(const QVariant &optionSeq)
{
    // The reads finish before the event is sent, so the host receives complete data. Answer data
    // is present here, as picks come from inputs that rebuild() made from it.
    AnswerControlEvent change(AnswerOptionReads(m_db).pick(optionSeq, m_answerData->questionDBSeq));
    EventTarget::dispatchEvent(this, change);
}

// The width is that of the whole control; the toggle is measured without the left edge, and at no
// less than 1, since its height depends on how its tiles fit the width.
int AnswerControl::inputHeight(int width) const
{
    if (m_toggle)
        return qMax(m_toggle->minimumHeight(), m_toggle->heightForWidth(qMax(1, width - LEFT_EDGE)));
    if (m_dropDown)
        return m_dropDown->height();
    if (m_numeric)
        return qRound(50 * m_scale);
    if (m_textArea)
        return qMax(qRound(50 * m_scale), m_textArea->sizeHint().height());
    return 0;
}

void AnswerControl::setItemsHeight(int height)
{
    EventTarget::changeProperty(this, m_itemsHeight, height, u"itemsHeight"_s);
}

void AnswerControl::place()
{
    if (m_inPlace)
        return;
    m_inPlace = true;
    const int w = width();
    int x = LEFT_EDGE;
    if (m_ansLabel) {
        const bool optionInput = m_toggle || m_dropDown;
        // With a label 80 wide, tiles and the drop-down start at 90, but the stepper and the text
        // area at 70. Without a label they all start at 10.
        x = m_ansLabel->width() + (optionInput ? LEFT_EDGE : -LEFT_EDGE);
    }
    const int h = inputHeight(w);
    if (m_toggle)
        Placement::setGeometry(m_toggle, x, 0, qMax(0, w - x), h);
    else if (m_dropDown)
        Placement::move(m_dropDown, x, 0);
    else if (m_numeric)
        Placement::setGeometry(m_numeric, x, 0, qRound(w * 0.7), h);
    else if (m_textArea)
        Placement::setGeometry(m_textArea, x, 0, qRound(w * 0.9), h);
    if (input())
        setItemsHeight(h);
    // Released before the event below, so a listener can cause another layout. While it is set,
    // calls to place() that arise from moving the input return at once.
    m_inPlace = false;
    // The flag is cleared before dispatch, so a layout started by a listener does not send the
    // event a second time.
    if (std::exchange(m_typeChanged, false)) {
        Event done(QString(LAYOUT_COMPLETE), true, false);
        EventTarget::dispatchEvent(this, done);
    }
}

int AnswerControl::heightForWidth(int width) const
{
    return input() ? inputHeight(width) : 0;
}

QSize AnswerControl::sizeHint() const
{
    // Before the first layout the width may be 0; the application width then gives a usable
    // height.
    const int w = width() > 0 ? width() : AuditConstants::APP_WIDTH();
    return {w, heightForWidth(w)};
}

QSize AnswerControl::minimumSizeHint() const
{
    // A minimum width of 0 lets the parent narrow the control freely, while the height still
    // follows the current width.
    return {0, heightForWidth(width())};
}

void AnswerControl::resizeEvent(QResizeEvent *)
{
    // The toggle is told before place() gives it a new geometry.
    if (m_toggle)
        m_toggle->setIsResized(true);
    place();
    // The height depends on the width, so the parent layout has to ask for the hints again.
    updateGeometry();
}

} // namespace qtx

#include "moc_AnswerControl.cpp"
