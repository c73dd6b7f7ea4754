#include "legacy/widgets/ZorvikTextInput.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace qtx {

ZorvikTextInput::ZorvikTextInput(QWidget *parent)
    : QLineEdit(parent)
{
    // Auto-correction stays on: no hint turns predictive text off.
    setInputMethodHints(Qt::ImhNone);
}

bool ZorvikTextInput::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Polish && !m_searched && parentWidget())
        findScroller();
    return handled;
}

void ZorvikTextInput::findScroller()
{
    m_searched = true;
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *scroller = qobject_cast<QAbstractScrollArea *>(ancestor);
        if (!scroller)
            continue;
        m_scroller = scroller;
        // The bars carry the view's scroll positions; each change of either is one re-lay.
        connect(scroller->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ZorvikTextInput::updateTextFieldPosition);
        connect(scroller->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &ZorvikTextInput::updateTextFieldPosition);
        return;
    }
}

void ZorvikTextInput::updateTextFieldPosition()
{
    updateGeometry();
    update();
    Q_EMIT textFieldRelaid();
}

} // namespace qtx

#include "moc_ZorvikTextInput.cpp"
