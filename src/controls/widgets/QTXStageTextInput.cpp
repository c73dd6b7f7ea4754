/*
 * Adds a scrolling flag to the framed input; a change goes through EventTarget under the name
 * "isScrolling", and nothing else happens here.
 */
#include "controls/widgets/QTXStageTextInput.h"

#include "platform/events/EventTarget.h"

namespace qtx {

using namespace Qt::StringLiterals;

QTXStageTextInput::QTXStageTextInput(QWidget *parent)
    : QTXFramedTextInput(parent)
{ }

void QTXStageTextInput::setScrolling(bool scrolling)
{
    EventTarget::changeProperty(this, m_scrolling, scrolling, u"isScrolling"_s);
}

} // namespace qtx

#include "moc_QTXStageTextInput.cpp"
