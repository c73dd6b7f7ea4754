/*
 * Builds the whole alert once in the constructor and sizes its box by hand from then on. The
 * constructor flags settle for good which optional buttons exist and which text styles apply. A
 * new title or message, or a resized host, leads to layoutBox(), which measures the content and
 * centres the box. The buttons, the close icon and Enter all go through raiseAndClose(), which
 * dispatches the event before it asks AlertManager to close this alert, while the surround and
 * Escape go to AlertManager directly.
 */
#include "shell/widgets/QTXAlertPopUp.h"

#include "controls/widgets/QTXColouredVGroup.h"
#include "controls/widgets/QTXDashedLine.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertPopUpEvent.h"
#include "shell/widgets/AlertManager.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// The box takes every tap that no button handled, so a tap on the title,
// the message or an empty part of the box has no effect.
class AlertBox : public QTXColouredVGroup
{
public:
    using QTXColouredVGroup::QTXColouredVGroup;

protected:
    // A mouse event that a widget ignores travels on to its parent, here the pop-up whose surround
    // closes the alert, so both press and release stop at the box.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};
} // namespace

// The base gets no parent, and the real one is handed to attach() as the last step. A resize of
// the host leads to layoutBox(), which uses the box, rule, labels and main button without a null
// check, so they must all exist before the alert joins a host.
QTXAlertPopUp::QTXAlertPopUp(bool showAuxButton, bool showCloseButton, bool isErrorType, bool isSuccessType,
    bool isInfoType, QWidget *parent)
    : PopUpLayer(nullptr)
    , m_hasAux(showAuxButton)
    , m_hasClose(showCloseButton)
    , m_error(isErrorType)
    , m_success(isSuccessType)
    , m_info(isInfoType)
{
    // Keys typed while the alert shows answer it, never the screen beneath.
    setFocusPolicy(Qt::StrongFocus);
    const StyleRegistry &styles = StyleRegistry::instance();
    const QString rule = u"QTXAlertPopUp"_s;
    // Two scales are in use: m_scale for heights, gaps and the buttons, and pad for the side
    // margins. layoutBox() repeats some of these sums and must use the same scale for each.
    m_scale = styles.number(rule, u"scaleFactor"_s, 1);
    const double pad = AuditConstants::APP_SCALE_FACTOR();
    setSurround(
        styles.color(rule, u"overlayColor"_s, Qt::black), styles.number(rule, u"overlayAlpha"_s, 0.5));

    m_box = new AlertBox(this);
    // The mask drops the alpha byte, so 0xFFFFFFFF becomes 0xFFFFFF; opacity is set apart from the
    // colour through the bgAlpha style.
    m_box->setBgColor(styles.color(rule, u"bgColor"_s, Qt::white).rgb() & 0xFFFFFF);
    m_box->setBgAlpha(styles.number(rule, u"bgAlpha"_s, 1));
    auto *column = m_box->contentLayout();
    const int boxPad = qRound(20 * m_scale);
    // No side margins here, as each row below brings its own. layoutBox() reads the top margin
    // back from this layout.
    column->setContentsMargins(0, boxPad, 0, 0);

    m_titleLabel = new QLabel(m_box);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::PlainText);
    styles.applyTextStyle(m_titleLabel, titleStyleName());
    // Three whole lines and no part of a fourth: a longer title is cut after its third line.
    m_titleLabel->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // Read the font only after the text style is applied, or the limit belongs to the wrong font.
    // A line spacing of 24 gives a limit of 72, which layoutBox() also uses when it measures the
    // title.
    m_titleLabel->setMaximumHeight(m_titleLabel->fontMetrics().lineSpacing() * 3);
    // The offsets sit on a row around the label: a label's own margins are reset when it is polished.
    m_titleRow = new QHBoxLayout;
    m_titleRow->setContentsMargins(qRound(20 * pad), 0, qRound(20 * pad), 0);
    m_titleRow->addWidget(m_titleLabel);
    column->addLayout(m_titleRow);

    m_rule = new QTXDashedLine(m_box);
    m_rule->setDashes({2 * m_scale, 2 * m_scale});
    m_rule->setStroke(Qt::black, 1);
    auto *ruleRow = new QHBoxLayout;
    // The 8 above and the 8 below the rule are the 16 that layoutBox() adds to its fixed part;
    // change them together.
    ruleRow->setContentsMargins(qRound(21 * pad), qRound(8 * m_scale), qRound(21 * pad), qRound(8 * m_scale));
    ruleRow->addWidget(m_rule);
    column->addLayout(ruleRow);

    m_messageArea = new QScrollArea(m_box);
    m_messageArea->setFrameShape(QFrame::NoFrame);
    m_messageArea->setWidgetResizable(true);
    m_messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageArea->setVerticalScrollBar(new QTXVerticalScrollBarSkin(styles.densityClass(), m_messageArea));
    m_messageArea->viewport()->setAutoFillBackground(false);
    m_messageLabel = new QLabel;
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    styles.applyTextStyle(m_messageLabel, messageStyleName());
    m_messageArea->setWidget(m_messageLabel);
    // The scroll area fills its widget's background; the box's own colour should show.
    m_messageLabel->setAutoFillBackground(false);
    m_messageArea->setContentsMargins(qRound(20 * pad), 0, qRound(20 * pad), 0);
    auto *messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(qRound(20 * pad), 0, qRound(20 * pad), 0);
    messageRow->addWidget(m_messageArea);
    column->addLayout(messageRow, 1);

    m_buttonRow = new QWidget(m_box);
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(boxPad, boxPad, boxPad, boxPad);
    buttons->setSpacing(qRound(20 * m_scale));
    buttons->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The type is captured by value because the connection outlives this constructor and the
    // reference passed in.
    const auto makeButton = [this](const QString &type) {
        auto *b = new QTXStyleableButton(m_buttonRow);
        b->setStyleName(u"greyStylableButton"_s);
        b->setFixedHeight(qRound(40 * m_scale));
        connect(b, &QTXStyleableButton::tapped, this, [this, type] { raiseAndClose(type); });
        return b;
    };
    m_button = makeButton(AlertPopUpEvent::ALERT_BTN_CLICK);
    buttons->addWidget(m_button);
    // Without the flag m_auxButton stays null, and its other uses in this class test for that.
    if (m_hasAux) {
        m_auxButton = makeButton(AlertPopUpEvent::ALERT_AUX_BTN_CLICK);
        buttons->addWidget(m_auxButton);
    }
    column->addWidget(m_buttonRow);

    if (m_hasClose) {
        m_closeButton = new QTXIconBtn(m_box);
        m_closeButton->setShowIcon(true);
        m_closeButton->setShowLabel(false);
        m_closeButton->setShowCount(false);
        m_closeButton->setStyleName(u"closeBtn"_s);
        // The size hint is read just below, so the button's pending changes are applied first.
        m_closeButton->validateNow();
        // A long title wraps before the close icon rather than running under it.
        // The button's own spacing around its centred picture may hold text; the picture itself may not.
        const int picture = qRound(
            EmbeddedIcons::pixmap(styles.text(u"closeBtn"_s, u"iconUp"_s)).deviceIndependentSize().width());
        // Measured from the box's right edge: the 9 matches the icon's offset in layoutBox(), then
        // come half the button and half the picture, then a gap of 6. At scale 1 a button 40 wide
        // with a picture 20 wide gives 9 + 30 + 6 = 45.
        const int clear
            = qRound(9 * m_scale) + (m_closeButton->sizeHint().width() + picture) / 2 + qRound(6 * m_scale);
        const QMargins margins = m_titleRow->contentsMargins();
        // The larger value wins, so a small icon never narrows the normal right margin.
        m_titleRow->setContentsMargins(margins.left(), 0, qMax(margins.right(), clear), 0);
        connect(m_closeButton, &QTXIconBtn::tapped, this,
            [this] { raiseAndClose(AlertPopUpEvent::ALERT_CLOSE_BTN_CLICK); });
    }

    connect(this, &PopUpLayer::surroundTapped, this, [this] { AlertManager::closeAlertOf(this); });
    if (parent)
        attach(parent);
}

QTXAlertPopUp::~QTXAlertPopUp() = default;

// The constructor's isErrorType defaults to true and is tested first, so a success or info alert
// must pass false for it or it keeps the red styles. With no flag set the blue style applies.
QString QTXAlertPopUp::titleStyleName() const
{
    if (m_error)
        return u"alertRedTitle"_s;
    if (m_success)
        return u"alertGreenTitle"_s;
    if (m_info)
        return u"alertOrangeTitle"_s;
    return u"text20HelveticaBlueBold"_s;
}

QString QTXAlertPopUp::messageStyleName() const
{
    if (m_error)
        return u"alertRed"_s;
    if (m_success)
        return u"alertGreen"_s;
    if (m_info)
        return u"alertOrange"_s;
    return u"text16HelveticaNormalBlue"_s;
}

// An empty title is ignored, so a title once set can be replaced but not cleared. A new one may
// wrap to another number of lines, hence the new layout.
void QTXAlertPopUp::setTitle(const QString &title)
{
    if (title.isEmpty() || title == m_title)
        return;
    m_title = title;
    m_titleLabel->setText(title);
    layoutBox();
}

void QTXAlertPopUp::setMessage(const QString &message)
{
    if (message.isEmpty() || message == m_message)
        return;
    m_message = message;
    m_messageLabel->setText(message);
    layoutBox();
}

// No new layout is needed: the button's height is fixed and its width is a share of the box,
// whatever the caption.
void QTXAlertPopUp::setAlertButtonText(const QString &text)
{
    if (text.isEmpty() || text == m_buttonText)
        return;
    m_buttonText = text;
    m_button->setLabel(text);
}

// On an alert built without the auxiliary button the text is dropped, and alertAuxButtonText()
// stays empty.
void QTXAlertPopUp::setAlertAuxButtonText(const QString &text)
{
    if (!m_auxButton || text.isEmpty() || text == m_auxText)
        return;
    m_auxText = text;
    m_auxButton->setLabel(text);
}

void QTXAlertPopUp::raiseAndClose(const QString &type)
{
    // The guarded pointer turns null if a handler deletes the alert during the dispatch; without
    // it the call below could pass on a dangling pointer.
    QPointer<QTXAlertPopUp> self(this);
    AlertPopUpEvent event(type);
    EventTarget::dispatchEvent(this, event);
    // A handler may have closed this alert or raised a newer one; only this one closes here.
    if (self)
        AlertManager::closeAlertOf(this);
}

void QTXAlertPopUp::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Repeats of a held key are swallowed without an answer, so an Enter still held down from
        // the screen beneath does not dismiss a fresh alert.
        if (!event->isAutoRepeat())
            raiseAndClose(AlertPopUpEvent::ALERT_BTN_CLICK);
        break;
    case Qt::Key_Escape:
        AlertManager::closeAlertOf(this);
        break;
    default:
        PopUpLayer::keyPressEvent(event);
        return;
    }
    // Only the event is touched from here on, since the alert may already be closed.
    event->accept();
}

void QTXAlertPopUp::hostResized()
{
    layoutBox();
}

void QTXAlertPopUp::layoutBox()
{
    const int w = width();
    const int h = height();
    // Texts may be set before the pop-up has a size; hostResized() runs the layout again later.
    if (w <= 0 || h <= 0)
        return;
    const int boxWidth = qRound(w * 0.6);
    const int buttonWidth = qRound(boxWidth * 0.3);
    m_button->setFixedWidth(buttonWidth);
    if (m_auxButton)
        m_auxButton->setFixedWidth(buttonWidth);

    // The box is as tall as its content, up to most of the pop-up; the message scrolls beyond that.
    const int messageWidth = qMax(1, boxWidth - qRound(40 * AuditConstants::APP_SCALE_FACTOR()));
    m_messageLabel->setFixedWidth(messageWidth);
    int messageHeight = m_message.isEmpty() ? 0 : m_messageLabel->heightForWidth(messageWidth);
    // The width is what the title row leaves, including the room kept for the close icon, so the
    // wrapping measured here matches what is shown.
    const int titleHeight = m_title.isEmpty()
        ? 0
        : qMin(m_titleLabel->heightForWidth(qMax(1,
                   boxWidth - m_titleRow->contentsMargins().left() - m_titleRow->contentsMargins().right())),
            m_titleLabel->maximumHeight());
    const int fixedPart = m_box->contentLayout()->contentsMargins().top() + titleHeight
        + m_rule->sizeHint().height() + qRound(16 * m_scale) + m_buttonRow->sizeHint().height();
    const int cap = qRound(h * 0.9);
    if (fixedPart + messageHeight > cap) {
        // The message scrolls: its lines wrap short of the scroll bar instead of under it.
        const int barWidth = m_messageArea->verticalScrollBar()->sizeHint().width();
        m_messageLabel->setFixedWidth(qMax(1, messageWidth - barWidth));
        messageHeight = m_messageLabel->heightForWidth(m_messageLabel->width());
    }
    const int boxHeight = qMin(fixedPart + messageHeight, cap);
    // On a very low host the fixed part alone can pass the cap; the message area then shrinks to
    // nothing instead of taking a negative height.
    m_messageArea->setFixedHeight(qMax(0, boxHeight - fixedPart));
    m_box->setFixedWidth(boxWidth);
    m_box->setFixedHeight(boxHeight);
    m_box->setGeometry((w - boxWidth) / 2, (h - boxHeight) / 2, boxWidth, boxHeight);
    // The close icon belongs to no layout, so it is placed in box coordinates after the width is
    // known and raised above the title row.
    if (m_closeButton) {
        const QSize size = m_closeButton->sizeHint();
        const int offset = qRound(9 * m_scale);
        m_closeButton->setGeometry(boxWidth - offset - size.width(), offset, size.width(), size.height());
        m_closeButton->raise();
    }
}

} // namespace qtx

#include "moc_QTXAlertPopUp.cpp"
