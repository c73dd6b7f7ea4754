/*
 * Draws the box of a line edit from an event filter, before the edit paints its own text over it.
 * updateState() is the one place that derives the state from prompt, text and enabled flag, and
 * that makes or deletes the prompt label. It runs on a change of any of the three. Size and font
 * changes only adjust a label that is already there. The skin is a child of its host and is
 * deleted with it.
 */
#include "search/widgets/PerformSearchInputSkin.h"

#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/ui/SkinFade.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

PerformSearchInputSkin::PerformSearchInputSkin(ZorvikTextInput *host)
    : QObject(host)
    , m_host(host)
{
    // The skin draws the field; the input keeps only its text and caret.
    m_host->setFrame(false);
    m_host->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_host->palette();
    // With an opaque base the edit would paint its own background over the box drawn in
    // eventFilter().
    palette.setColor(QPalette::Base, Qt::transparent);
    m_host->setPalette(palette);
    m_host->setTextMargins(6, 0, 6, 0);
    m_fade = new SkinFade(m_host);
    m_host->setGraphicsEffect(m_fade);
    m_host->installEventFilter(this);
    connect(m_host, &QLineEdit::textChanged, this, &PerformSearchInputSkin::updateState);
    updateState();
}

void PerformSearchInputSkin::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    // A label already on show needs its text changed here, since updateState() sets the text only
    // when it makes a new one. An empty prompt makes updateState() delete the label.
    if (m_promptDisplay)
        m_promptDisplay->setText(prompt);
    updateState();
}

void PerformSearchInputSkin::updateState()
{
    const bool withPrompt = !m_prompt.isEmpty() && m_host->text().isEmpty();
    const bool enabled = m_host->isEnabled();
    m_state = enabled ? (withPrompt ? NORMAL_WITH_PROMPT : NORMAL)
                      : (withPrompt ? DISABLED_WITH_PROMPT : DISABLED);
    m_fade->setFaded(!enabled);
    if (withPrompt && !m_promptDisplay) {
        m_promptDisplay = new QLabel(m_prompt, m_host);
        m_promptDisplay->setObjectName(u"promptDisplay"_s);
        m_promptDisplay->setTextFormat(Qt::PlainText);
        // A tap on the prompt has to reach the input beneath it.
        m_promptDisplay->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = m_promptDisplay->palette();
        p.setColor(QPalette::WindowText, QColor(0x999999));
        m_promptDisplay->setPalette(p);
        m_promptDisplay->setFont(m_host->font());
        placePrompt();
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_promptDisplay->show();
    } else if (!withPrompt && m_promptDisplay) {
        delete m_promptDisplay;
        m_promptDisplay = nullptr;
    }
}

void PerformSearchInputSkin::placePrompt()
{
    if (!m_promptDisplay)
        return;
    const QMargins m = m_host->textMargins();
    // Starts 2 pixels inside the left text margin: with the margin of 6 set in the constructor,
    // the prompt begins at 8.
    m_promptDisplay->setGeometry(m_host->rect().adjusted(m.left() + 2, 0, -m.right(), 0));
}

bool PerformSearchInputSkin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter p(m_host);
            // Half a pixel inside each edge, the one-pixel border falls on whole pixels and is not
            // cut off: a 150 by 30 input gets a box from 0.5 to 149.5 across and 0.5 to 29.5 down.
            const QRectF box = QRectF(m_host->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            p.fillRect(box, m_fill);
            p.setPen(m_border);
            p.drawRect(box);
            break;
        }
        case QEvent::Resize:
            placePrompt();
            break;
        case QEvent::EnabledChange:
            updateState();
            break;
        case QEvent::FontChange:
            if (m_promptDisplay)
                m_promptDisplay->setFont(m_host->font());
            break;
        default:
            break;
        }
    }
    // The event is passed on, not consumed, so the host still handles its own painting, resizing
    // and other changes.
    return QObject::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_PerformSearchInputSkin.cpp"
