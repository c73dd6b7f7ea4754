#include "controls/widgets/QTXStageTextInput.h"

#include "platform/events/EventTarget.h"

namespace qtx {

using namespace Qt::StringLiterals;

QTXStageTextInput::QTXStageTextInput(QWidget *parent)
    : QTXFramedTextInput(parent)
{ }

void QTXStageTextInput::setScrolling(bool scrolling)
{
    if (scrolling == m_scrolling)
        return;
    m_scrolling = scrolling;
    EventTarget::announceChange(this, u"isScrolling"_s);
}

} // namespace qtx
