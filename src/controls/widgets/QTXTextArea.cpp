/*
 * Enforces an optional length limit on a plain text editor at the points where user text enters:
 * key presses, input-method commits, and pasted or dropped data. Each path asks room() how much
 * still fits; a key that does not fit is refused, while longer insertions are cut by clipped().
 * Program text bypasses the limit, and a flag held during that write mutes userEdited().
 */
#include "controls/widgets/QTXTextArea.h"

#include "controls/CharacterCounter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QtMath>

namespace qtx {

QTXTextArea::QTXTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    // A permanent scroll bar keeps the text width constant, so lines do not rewrap when the
    // content outgrows the view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // The document reports changes from within setPlainText(), so a flag set just around that call
    // is enough to tell program from user.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_programChange)
            Q_EMIT userEdited();
    });
}

void QTXTextArea::setInsets(const QMargins &insets)
{
    setViewportMargins(insets);
}

void QTXTextArea::keepInsideFrame(double scale)
{
    const int corner = qCeil(4 * scale);
    setContentsMargins(0, corner, 0, corner);
}

void QTXTextArea::setTextByProgram(const QString &text)
{
    m_programChange = true;
    setPlainText(text);
    m_programChange = false;
}

qsizetype QTXTextArea::room() const
{
    const QTextCursor cursor = textCursor();
    // The selection will be replaced, so it does not count: with a limit of 10, 8 code points held
    // and 3 selected, 5 are kept and 5 fit. The result is negative when program text exceeds the
    // limit.
    const qsizetype kept
        = CharacterCounter::codePoints(toPlainText()) - CharacterCounter::codePoints(cursor.selectedText());
    return m_maxChars - kept;
}

QString QTXTextArea::clipped(const QString &inserted) const
{
    if (m_maxChars <= 0)
        return inserted;
    return CharacterCounter::fitting(inserted, room());
}

void QTXTextArea::keyPressEvent(QKeyEvent *event)
{
    // Control and Meta combinations go straight to the editor, so shortcuts keep working when the
    // limit is reached.
    if (m_maxChars > 0 && !isReadOnly() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QString typed = event->text();
        // Return arrives as a carriage return, which would fail the printable test below; as a
        // newline it counts as one code point.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            typed = QStringLiteral("\n");
        // Backspace and Delete carry unprintable control characters, so they pass even when the
        // area is full.
        const bool inserts = !typed.isEmpty()
            && (QChar::isPrint(typed.toUcs4().constFirst()) || typed == u'\n' || typed == u'\t');
        if (inserts && event->key() != Qt::Key_Tab && CharacterCounter::codePoints(typed) > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void QTXTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    // Text still being composed is not counted; the limit applies once the input method commits
    // it.
    if (m_maxChars <= 0 || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The commit is shortened in a new event that keeps the preedit text, attributes and
    // replacement range.
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(
        clipped(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&limited);
}

void QTXTextArea::insertFromMimeData(const QMimeData *source)
{
    if (m_maxChars <= 0 || !source) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Plain text only, cut to what the limit leaves.
    const QString text = clipped(source->text());
    if (!text.isEmpty())
        textCursor().insertText(text);
    ensureCursorVisible();
}

void QTXTextArea::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Q_EMIT focusEntered();
}

void QTXTextArea::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Q_EMIT focusLeft();
}

} // namespace qtx

#include "moc_QTXTextArea.cpp"
