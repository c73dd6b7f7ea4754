/*
 * Shows a white framed panel with a prompt, a text entry and an accept button over another window,
 * and hands the typed text back through a signal. Text, masking and limit are only stored by their
 * setters; open() places the panel and queues commitProperties(), which moves the stored values
 * into the entry in use. accept() reads that entry, takes the panel down and emits closed() as its
 * last step. For a modal opening the panel becomes a child of a PopUpLayer, which is kept for
 * later openings.
 */
#include "legacy/widgets/MobileTextPopup.h"

#include "legacy/widgets/ZorvikTextArea.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/PopUpLayer.h"
#include "platform/ui/StyleRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr double MODAL_ALPHA = 0.5;
}

// Both entries are built once and stacked, so each opening can pick the plain or the masked one.
// Sizes are design units times the scale: at 1.5 the 400 by 300 panel becomes 600 by 450.
MobileTextPopup::MobileTextPopup(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"MobileTextPopup"_s);
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0xD5D5D5));
    setPalette(p);
    resize(qRound(DESIGN_WIDTH * scale), qRound(DESIGN_HEIGHT * scale));

    auto *column = new QVBoxLayout(this);
    const int margin = qRound(10 * scale);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(margin);
    m_lblPrompt = new QLabel(this);
    m_lblPrompt->setObjectName(u"lblPrompt"_s);
    m_lblPrompt->setWordWrap(true);
    styles.applyTextStyle(m_lblPrompt, u"text14Bold"_s);
    column->addWidget(m_lblPrompt);
    m_entries = new QStackedWidget(this);
    m_txtEntry = new ZorvikTextArea(m_entries);
    m_txtEntry->setObjectName(u"txtEntry"_s);
    m_maskedEntry = new ZorvikTextInput(m_entries);
    m_maskedEntry->setObjectName(u"maskedEntry"_s);
    m_maskedEntry->setEchoMode(QLineEdit::Password);
    for (QWidget *entry : {static_cast<QWidget *>(m_txtEntry), static_cast<QWidget *>(m_maskedEntry)})
        styles.applyTextStyle(entry, u"text14Normal"_s);
    m_entries->addWidget(m_txtEntry);
    m_entries->addWidget(m_maskedEntry);
    // The stretch of 1 gives the entry the height that the prompt and the button leave over.
    column->addWidget(m_entries, 1);
    m_accept = new QPushButton(ResourceManager::instance().getString(u"MobileTextPopupAccept"_s), this);
    m_accept->setObjectName(u"acceptButton"_s);
    m_accept->setMinimumHeight(qRound(40 * scale));
    styles.applyTextStyle(m_accept, u"text14Bold"_s);
    column->addWidget(m_accept);
    connect(m_accept, &QPushButton::clicked, this, &MobileTextPopup::accept);
    // An explicit hide keeps the pop-up from appearing together with its parent; only open() shows
    // it.
    hide();
}

MobileTextPopup::~MobileTextPopup()
{
    // Later, not now: the layer may be the parent whose end is taking this pop-up with it.
    if (m_layer)
        m_layer->deleteLater();
}

void MobileTextPopup::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    m_lblPrompt->setText(prompt);
}

QString MobileTextPopup::enteredText() const
{
    // Follows the masking flag, not the page on show; the two agree once commitProperties() has
    // run after the last change of the flag.
    return m_displayAsPassword ? m_maskedEntry->text() : m_txtEntry->text();
}

void MobileTextPopup::open(QWidget *owner, bool modal)
{
    QWidget *stage = owner ? owner->window() : nullptr;
    if (!stage)
        return;
    // Read before setParent(), which moves a widget to (0, 0) in its new parent.
    const QPoint at = pos();
    if (modal) {
        if (!m_layer)
            m_layer = new PopUpLayer;
        m_layer->setSurround(Qt::black, MODAL_ALPHA);
        m_layer->attach(stage);
        setParent(m_layer);
    } else {
        if (m_layer)
            m_layer->detach();
        setParent(stage);
    }
    // A pop-up never reaches beyond the window it lies over.
    resize(qMin(width(), stage->width()), qMin(height(), stage->height()));
    // A pop-up 600 wide at x 300 in a window 800 wide is pulled back to x 200.
    move(qBound(0, at.x(), stage->width() - width()), qBound(0, at.y(), stage->height() - height()));
    // Needed at each opening, as setParent() leaves the widget hidden.
    show();
    raise();
    m_open = true;
    m_justOpened = true;
    // Runs when control is back in the event loop, so values set right after open() still reach
    // the entry. With this as the context, the call is dropped if the pop-up is destroyed first.
    QTimer::singleShot(0, this, [this] { commitProperties(); });
}

void MobileTextPopup::commitProperties()
{
    // Once opened, every properties pass puts the handed-in values into the entry.
    if (!m_justOpened)
        return;
    m_entries->setCurrentWidget(m_displayAsPassword ? static_cast<QWidget *>(m_maskedEntry) : m_txtEntry);
    if (m_displayAsPassword) {
        m_maskedEntry->setText(m_text);
        // A limit of zero or below, NO_LIMIT included, becomes 32767 here; the text area is given
        // 0 for NO_LIMIT instead.
        m_maskedEntry->setMaxLength(m_maxChars != NO_LIMIT && m_maxChars > 0 ? m_maxChars : 32767);
        m_maskedEntry->setFocus(Qt::PopupFocusReason);
    } else {
        m_txtEntry->setText(m_text);
        m_txtEntry->setMaxChars(m_maxChars != NO_LIMIT ? m_maxChars : 0);
        m_txtEntry->setFocus(Qt::PopupFocusReason);
    }
    m_lblPrompt->setText(m_prompt);
    update();
}

void MobileTextPopup::accept()
{
    // Taken before anything closes, so the text handed out is what the entry held at the click.
    const QString data = enteredText();
    hide();
    if (m_layer)
        m_layer->detach();
    m_open = false;
    // Asked for after the hide, so it clears whichever widget of the application holds the focus
    // by then.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Comes last, so a listener finds isOpen() false and may open the pop-up again.
    Q_EMIT closed(true, data);
}

} // namespace qtx

#include "moc_MobileTextPopup.cpp"
