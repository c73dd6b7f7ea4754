/*
 * Extends a plain text editor with a limit on entered text and a long press that opens a pop-up
 * editor. The limit lets an edit happen and then cuts the excess out of what was just inserted.
 * The long press runs from mouseDownHandler through a single-shot timer to longPressTimerHandler,
 * which passes the text to the pop-up; the closed signal brings it back through setText. A release
 * before the timeout cancels the press, seen through an event filter on the whole application.
 */
#include "legacy/widgets/ZorvikTextArea.h"

#include "controls/CharacterCounter.h"
#include "legacy/widgets/MobileTextPopup.h"

#include <QApplication>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace qtx {

ZorvikTextArea::ZorvikTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Auto-correction stays on: no hint turns predictive text off.
    setInputMethodHints(Qt::ImhNone);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { keepWithinLimit(position, added); });
}

ZorvikTextArea::~ZorvikTextArea()
{
    stopLongPress();
    // The pop-up is created without a parent, so it is deleted here; if it is already gone the
    // QPointer is null and this does nothing.
    delete m_entryWindow;
}

MobileTextPopup *ZorvikTextArea::entryWindow()
{
    // Not a child: while open it lies over the whole window, not inside the area.
    if (!m_entryWindow)
        m_entryWindow = new MobileTextPopup;
    return m_entryWindow;
}

void ZorvikTextArea::setText(const QString &text)
{
    // The document reports its change while setPlainText is still running, so the flag has to be
    // up around the call.
    m_programChange = true;
    setPlainText(text);
    m_programChange = false;
}

void ZorvikTextArea::keepWithinLimit(int position, int added)
{
    // Typed, pasted, dropped and composed text all arrive here, so one cut
    // holds for each of them.
    if (m_maxChars <= 0 || m_programChange || m_trimming || added <= 0)
        return;
    const QString all = toPlainText();
    const qsizetype over = CharacterCounter::codePoints(all) - m_maxChars;
    if (over <= 0)
        return;
    // A change that replaced the whole document counts its closing paragraph mark as well.
    const int end = qMin(position + added, int(all.size()));
    const QString inserted = all.mid(position, end - position);
    // With a limit of 10 and 9 characters present, pasting 4 makes 13: over is 3, room is 1, and
    // only the first pasted character stays. Room is negative when program text was already too
    // long; the insertion then goes entirely, but the older text is left.
    const qsizetype room = CharacterCounter::codePoints(inserted) - over;
    // The limit counts code points, but cursor positions count UTF-16 units, so the offset is the
    // size of the fitting text; a character such as U+1F600 is one code point and two units.
    const qsizetype kept = CharacterCounter::fitting(inserted, qMax<qsizetype>(0, room)).size();
    QTextCursor cut(document());
    cut.setPosition(position + int(kept));
    cut.setPosition(end, QTextCursor::KeepAnchor);
    // The removal changes the document again and would re-enter this method.
    m_trimming = true;
    cut.removeSelectedText();
    m_trimming = false;
}

void ZorvikTextArea::mouseDownHandler()
{
    // A repeated press drops the earlier timer first, so one at most is pending.
    stopLongPress();
    // A release anywhere on the window ends the press, whichever widget gets it.
    m_stage = window();
    qApp->installEventFilter(this);
    m_longPressTimer = new QTimer(this);
    m_longPressTimer->setSingleShot(true);
    connect(m_longPressTimer, &QTimer::timeout, this, &ZorvikTextArea::longPressTimerHandler);
    m_longPressTimer->start(LONG_PRESS_MS);
}

void ZorvikTextArea::mouseUpHandler()
{
    stopLongPress();
}

void ZorvikTextArea::stopLongPress()
{
    if (m_stage)
        qApp->removeEventFilter(this);
    m_stage = nullptr;
    if (m_longPressTimer) {
        m_longPressTimer->stop();
        // This also runs inside the timer's own timeout signal, where deleting the sender at once
        // would be unsafe.
        m_longPressTimer->deleteLater();
        m_longPressTimer = nullptr;
    }
}

bool ZorvikTextArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_stage && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_stage)
        mouseUpHandler();
    return QPlainTextEdit::eventFilter(watched, event);
}

void ZorvikTextArea::longPressTimerHandler()
{
    stopLongPress();
    QWidget *stage = window();
    MobileTextPopup *popUp = entryWindow();
    popUp->setPrompt(m_mobilePrompt);
    popUp->setMaxChars(m_maxChars > 0 ? m_maxChars : MobileTextPopup::NO_LIMIT);
    popUp->setText(text());
    popUp->setGeometry(0, 0, stage->width(), stage->height());
    connect(popUp, &MobileTextPopup::closed, this, &ZorvikTextArea::onEntryClose, Qt::UniqueConnection);
    popUp->open(this, false);
}

// The text is taken over whatever the flag says, and through setText, so the limit does not cut it
// here.
void ZorvikTextArea::onEntryClose(bool, const QString &data)
{
    disconnect(m_entryWindow, &MobileTextPopup::closed, this, &ZorvikTextArea::onEntryClose);
    setText(data);
}

} // namespace qtx

#include "moc_ZorvikTextArea.cpp"
