/*
 * Runs a single-line form field around one or two input widgets that are built on first need, not
 * in the constructor. Property setters store a value and schedule either a commit, which writes
 * text, prompt, masking and editability into the inputs, or a display update, which sets the
 * border. User edits flow back from the native input into m_text, and the edit and focus-loss
 * checks turn into an error line and border through applyVerdict(). On Android an ordinary input
 * mirrors the native one and passes any focus it receives on to it.
 */
#include "controls/widgets/QTXTiFormItem.h"

#include "controls/FormFieldValidation.h"
#include "controls/SpellCheckUtil.h"
#include "controls/widgets/FormErrorLine.h"
#include "controls/widgets/QTXNormalTextInput.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

namespace qtx {

using namespace Qt::StringLiterals;

QTXTiFormItem::QTXTiFormItem(QWidget *parent)
    : FormTextItem(parent)
    , m_deviceType(AuditConstants::DEVICE_TYPE())
    , m_display(this, [this] { updateDisplayList(); })
{
    m_scale = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QTXTiFormItem::~QTXTiFormItem() = default;

bool QTXTiFormItem::isAndroid() const
{
    return m_deviceType == ZorvikUtils::DEVICE_ANDROID;
}

void QTXTiFormItem::setStyleName(const QString &name)
{
    m_styleName = name;
    // Only the scale is taken again here. The input's font and colour come from the style in
    // setUpInput(), so the name must be set before the inputs are built to affect them.
    m_scale = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    hintChanged();
}

void QTXTiFormItem::hintChanged()
{
    if (!m_measuring)
        updateGeometry();
}

void QTXTiFormItem::setText(const QString &text)
{
    storeText(text);
}

void QTXTiFormItem::setRequired(bool required)
{
    m_required = required;
    m_valid = !required;
    EventTarget::announceChange(this, u"required"_s);
    m_commit.invalidate();
}

void QTXTiFormItem::setIsPassword(bool password)
{
    if (!EventTarget::changeProperty(this, m_isPassword, password, u"isPassword"_s))
        return;
    m_commit.invalidate();
}

void QTXTiFormItem::setIsNumType(bool numeric)
{
    EventTarget::changeProperty(this, m_isNumType, numeric, u"isNumType"_s);
}

void QTXTiFormItem::setMaxChar(int maxChar)
{
    m_maxChar = maxChar;
    EventTarget::announceChange(this, u"maxChar"_s);
    // Before the inputs exist the limit just waits in m_maxChar, and createChildren() applies it.
    if (m_native && maxChar > 0)
        m_native->setMaxLength(maxChar);
}

void QTXTiFormItem::setEditable(bool editable)
{
    // m_editableDirty goes along because commitProperties() writes the editable state to the
    // inputs only while that flag is set.
    if (!EventTarget::changeProperty(this, m_editable, editable, u"editable"_s, m_editableDirty))
        return;
    m_commit.invalidate();
}

void QTXTiFormItem::setIsErrorLblIncluded(bool included)
{
    if (!EventTarget::changeProperty(this, m_isErrorLblIncluded, included, u"isErrorLblIncluded"_s))
        return;
    m_commit.invalidate();
}

void QTXTiFormItem::setShowBorder(bool show)
{
    if (!EventTarget::changeProperty(this, m_showBorder, show, u"showBorder"_s))
        return;
    m_display.invalidate();
}

void QTXTiFormItem::setTextTop(double top)
{
    if (qFuzzyCompare(top, m_textTop))
        return;
    m_textTop = top;
    EventTarget::announceChange(this, u"textTop"_s);
    // textTop is part of the measured height and also shifts the inputs, so both the layout and
    // the commit, which places the children, must run again.
    hintChanged();
    m_commit.invalidate();
}

void QTXTiFormItem::setDeviceType(int type)
{
    if (!EventTarget::changeProperty(this, m_deviceType, type, u"deviceType"_s))
        return;
    m_commit.invalidate();
}

void QTXTiFormItem::setIsCtrlFocussed(bool focussed)
{
    EventTarget::changeProperty(this, m_isCtrlFocussed, focussed, u"isCtrlFocussed"_s);
}

QTXFramedTextInput *QTXTiFormItem::textInput()
{
    // Building on demand lets callers ask for the input before the field has been shown.
    createChildren();
    if (isAndroid() && !m_isCtrlFocussed && m_ordinary)
        return m_ordinary;
    return m_native;
}

QTXStageTextInput *QTXTiFormItem::nativeInput()
{
    createChildren();
    return m_native;
}

QTXNormalTextInput *QTXTiFormItem::ordinaryInput()
{
    createChildren();
    // Null unless the device type was Android when the inputs were built.
    return m_ordinary;
}

QLabel *QTXTiFormItem::errorLabel()
{
    return styledErrorLine();
}

FormErrorLine *QTXTiFormItem::styledErrorLine()
{
    createChildren();
    if (!errorLineIfMade()) {
        // Made at its first use: most fields of a long form never show one.
        FormErrorLine *line = ensureErrorLine();
        line->setWordWrap(false);
        StyleRegistry::instance().applyTextStyle(line, u"text12HelveticaNormalRed"_s);
        // The first child: the inputs lie in front of it.
        line->lower();
        // The new line has no geometry yet. placeChildren() looks only for a line that already
        // exists, so this does not loop back here.
        placeChildren();
    }
    return errorLineIfMade();
}

bool QTXTiFormItem::isErrorShown() const
{
    // isHidden() looks at the line's own state, so an error still counts while a parent of the
    // field is not visible.
    const FormErrorLine *line = errorLineIfMade();
    // A commit hides an excluded line without dismissing it.
    return line && !line->isHidden() && !line->text().isEmpty();
}

void QTXTiFormItem::setUpInput(QTXFramedTextInput *input)
{
    // With an application scale factor of 1.5 the input is at least 60 high.
    input->setMinimumHeight(qRound(40 * AuditConstants::APP_SCALE_FACTOR()));
    const StyleRegistry &styles = StyleRegistry::instance();
    const QString textStyle = styles.text(m_styleName, u"inputStyleName"_s, u"text16HelveticaNormal"_s);
    input->setFont(styles.font(textStyle));
    input->setTextColour(styles.textColor(textStyle));
    input->setEchoMode(m_isPassword ? QLineEdit::Password : QLineEdit::Normal);
    // Digits (a PIN, a number) are typed and read left to right in every language.
    if (m_isNumType)
        input->setLayoutDirection(Qt::LeftToRight);
    SpellCheckUtil::turnOnSpellCheck(input);
    connect(input, &QLineEdit::textEdited, this, [this, input] { onEdited(input); });
}

void QTXTiFormItem::createChildren()
{
    // Getters, measuring, showing and committing all call this, so later calls must do nothing;
    // m_native marks that the build has happened.
    if (m_native)
        return;
    m_native = new QTXStageTextInput(this);
    setUpInput(m_native);
    // The soft keyboard's kind is chosen once, when the input is made.
    if (m_isNumType)
        m_native->setInputMethodHints(Qt::ImhDigitsOnly);
    if (m_deviceType == ZorvikUtils::DEVICE_IOS)
        m_native->setScrolling(true);
    if (m_maxChar > 0)
        m_native->setMaxLength(m_maxChar);
    connect(m_native, &QTXFramedTextInput::focusEntered, this, [this] { onNativeFocusIn(); });
    // Focus loss of the native input is what runs the check. The ordinary input has no such
    // connection, since it gives its focus away by design.
    connect(m_native, &QTXFramedTextInput::focusLeft, this, [this] { validate(); });

    if (isAndroid()) {
        m_ordinary = new QTXNormalTextInput(this);
        setUpInput(m_ordinary);
        connect(m_ordinary, &QTXFramedTextInput::focusEntered, this, [this] { onOrdinaryFocusIn(); });
        // The ordinary input lies under the native one: hidden from the user, yet it can take
        // the focus a caller gives it, which hands the focus on to the native input.
        m_ordinary->lower();
        m_ordinary->show();
    }
    m_native->raise();
    m_native->show();
    placeChildren();
    hintChanged();
}

// Needs the native input to exist; the ordinary one is optional.
void QTXTiFormItem::applyMasking()
{
    const auto mode = m_isPassword ? QLineEdit::Password : QLineEdit::Normal;
    m_native->setEchoMode(mode);
    if (m_ordinary)
        m_ordinary->setEchoMode(mode);
}

void QTXTiFormItem::commitProperties()
{
    createChildren();
    m_scale = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    const QString shown = shownPrompt();
    const auto writeText = [this](QTXFramedTextInput *input) {
        // Writing the text it already holds would throw the caret to the end.
        if (input && input->text() != m_text)
            input->setText(m_text);
    };
    if (!isAndroid()) {
        m_native->show();
        if (!m_isErrorLblIncluded && errorLineIfMade())
            errorLineIfMade()->hide();
        applyMasking();
        m_promptDirty = false;
        m_native->setPrompt(shown);
        // The flag is read and cleared in one step, so text is written once per change and a later
        // commit for another property leaves the input's content alone.
        if (std::exchange(m_textDirty, false)) {
            writeText(m_native);
            applyMasking();
        }
        if (std::exchange(m_editableDirty, false))
            m_native->setEditable(m_editable);
    } else {
        placeChildren();
        m_native->show();
        m_ordinaryShown = false;
        // While the field is not being edited, both inputs are brought to m_text on every commit.
        // During editing only a pending text change, handled further down, may touch them.
        if (!m_isCtrlFocussed) {
            writeText(m_native);
            writeText(m_ordinary);
        }
        if (!m_isErrorLblIncluded && errorLineIfMade())
            errorLineIfMade()->hide();
        applyMasking();
        m_promptDirty = false;
        m_native->setPrompt(shown);
        m_ordinary->setPrompt(shown);
        if (std::exchange(m_textDirty, false)) {
            writeText(m_native);
            writeText(m_ordinary);
        }
        if (std::exchange(m_editableDirty, false)) {
            m_native->setEditable(m_editable);
            m_ordinary->setEditable(m_editable);
        }
    }
    // The scale may have changed since the last placement, and the border must be applied to
    // inputs that may have just been built.
    placeChildren();
    m_display.invalidate();
}

void QTXTiFormItem::updateDisplayList()
{
    // A border asked for before the inputs exist stays in m_showBorder; commitProperties() builds
    // them and invalidates the display again.
    if (!m_native)
        return;
    if (!isAndroid())
        m_native->setShowBorder(m_showBorder);
    else if (m_isCtrlFocussed)
        m_native->setShowBorder(m_showBorder);
    else if (m_ordinaryShown && m_ordinary)
        m_ordinary->setShowBorder(m_showBorder);
}

void QTXTiFormItem::validateNow()
{
    createChildren();
    // The commit goes first because it invalidates the display; in the reverse order that update
    // would still be pending on return.
    m_commit.validateNow();
    m_display.validateNow();
}

void QTXTiFormItem::applyVerdict(bool valid, bool border, const QString &error)
{
    m_valid = valid;
    // An invalid verdict without a message removes the line but keeps m_valid false, so the border
    // alone can mark the field.
    if (valid || error.isEmpty()) {
        if (errorLineIfMade())
            errorLineIfMade()->dismiss();
    } else if (m_isErrorLblIncluded) {
        styledErrorLine()->showMessage(error);
    }
    setShowBorder(border);
    // setShowBorder() schedules nothing when its value is unchanged, so the update is requested
    // here in any case.
    m_display.invalidate();
}

void QTXTiFormItem::onEdited(QTXFramedTextInput *input)
{
    // The user always types into the native input; it is the one whose text counts.
    Q_UNUSED(input);
    // This schedules a commit, but writeText() there skips an input that already holds the same
    // text, so the caret stays where the user is typing.
    setText(m_native->text());
    // QLineEdit does not emit textEdited for setText(), so mirroring the text cannot re-enter this
    // method.
    if (m_ordinary && m_ordinary->text() != m_native->text())
        m_ordinary->setText(m_native->text());
    // Sent before the new verdict is applied: a handler that runs at once sees the new text but
    // the previous m_valid.
    sendInputChange();
    const auto verdict = FormFieldValidation::afterEdit(m_required, m_text);
    applyVerdict(verdict.valid, verdict.showBorder, verdict.errorText);
    applyMasking();
}

void QTXTiFormItem::onNativeFocusIn()
{
    m_native->setCursorPosition(m_native->text().size());
    sendKeyboardRaised();
}

void QTXTiFormItem::onOrdinaryFocusIn()
{
    // The mark is set before the focus moves, so textInput() already answers the native input when
    // its focus handler runs. It stays set until validate() clears it.
    setIsCtrlFocussed(true);
    m_ordinaryShown = false;
    m_native->show();
    m_native->raise();
    m_native->setFocus(Qt::OtherFocusReason);
}

void QTXTiFormItem::validate()
{
    createChildren();
    // Taken without "textChange" and without a commit: the input already shows it.
    m_text = m_native->text();
    if (m_ordinary) {
        if (m_ordinary->text() != m_text)
            m_ordinary->setText(m_text);
        m_ordinaryShown = false;
    }
    // From here textInput() returns the ordinary input again on Android, ready for the next focus
    // request.
    setIsCtrlFocussed(false);
    sendKeyboardClosed();
    // A field that is not required always passes here, and any error still showing is removed.
    if (!m_required) {
        hideError();
        return;
    }
    const auto verdict = FormFieldValidation::afterFocusOut(m_required, m_text);
    applyVerdict(verdict.valid, verdict.showBorder, verdict.errorText);
}

void QTXTiFormItem::showError(const QString &message)
{
    createChildren();
    m_valid = false;
    // With the label excluded the message is dropped, yet the field still becomes invalid and gets
    // its border.
    if (m_isErrorLblIncluded)
        styledErrorLine()->showMessage(message);
    setShowBorder(true);
    m_display.invalidate();
}

void QTXTiFormItem::hideError()
{
    createChildren();
    applyVerdict(true, false, {});
}

int QTXTiFormItem::inputHeight() const
{
    const int least = qRound(40 * AuditConstants::APP_SCALE_FACTOR());
    if (!m_native)
        return least;
    // A negative hint means nothing has been measured yet; a changed font also forces a new
    // measurement. At scale factor 1, a hint of 36 yields 40 and a hint of 52 yields 52.
    if (m_inputHint < 0 || m_native->font() != m_inputHintFont) {
        m_inputHintFont = m_native->font();
        m_inputHint = m_native->sizeHint().height();
    }
    return qMax(least, m_inputHint);
}

int QTXTiFormItem::measuredFieldHeight() const
{
    // The last term is the edge above and below the input. With textTop 20, input height 40 and
    // scale 1 this gives 62; placeChildren() then starts the input at 21 and leaves it exactly 40.
    return qRound(m_textTop) + inputHeight() + qRound(2 * m_scale);
}

QSize QTXTiFormItem::sizeHint() const
{
    // The hint depends on the real input's font, so the inputs are built even from this const
    // method. m_measuring keeps hintChanged() from asking for a new layout while one is measuring.
    if (!m_native) {
        auto *self = const_cast<QTXTiFormItem *>(this);
        self->m_measuring = true;
        self->createChildren();
        self->m_measuring = false;
    }
    return {qRound(300 * m_scale), fieldTop() + measuredFieldHeight()};
}

QSize QTXTiFormItem::minimumSizeHint() const
{
    // The width may shrink to 80 × scale, but the height stays that of the size hint, so a layout
    // does not squeeze the input.
    return {qRound(80 * m_scale), sizeHint().height()};
}

void QTXTiFormItem::placeChildren()
{
    if (!m_native)
        return;
    const int edge = qRound(1 * m_scale);
    const int top = fieldTop();
    // The inputs start textTop below the field's edge on every platform, so the line of the
    // error label above them stays in sight on a desktop too.
    const int inputTop = top + qRound(m_textTop) + edge;
    // The input fills the space left below its top, but keeps its measured height when the widget
    // is lower than that; a very narrow widget gives width 0, not a negative one.
    const QRect inputRect(
        edge, inputTop, qMax(0, width() - 2 * edge), qMax(inputHeight(), height() - inputTop - edge));
    m_native->setGeometry(inputRect);
    if (m_ordinary)
        m_ordinary->setGeometry(inputRect);
    if (QLabel *line = errorLineIfMade())
        line->setGeometry(0, top, width(), line->sizeHint().height());
}

void QTXTiFormItem::showEvent(QShowEvent *)
{
    createChildren();
    // Needed even when the inputs already exist, as createChildren() then returns before placing
    // them.
    placeChildren();
}

void QTXTiFormItem::resizeEvent(QResizeEvent *)
{
    // A resize before the inputs are built does nothing; createChildren() places them itself.
    placeChildren();
}

} // namespace qtx

#include "moc_QTXTiFormItem.cpp"
