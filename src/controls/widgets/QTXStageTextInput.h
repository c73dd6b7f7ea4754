#pragma once

#include "controls/widgets/QTXFramedTextInput.h"

namespace qtx {

// The input on the device's native text facility: the one the user always
// sees and types into. On iOS it scrolls with its container.
class QTXStageTextInput : public QTXFramedTextInput
{
    Q_OBJECT

public:
    explicit QTXStageTextInput(QWidget *parent = nullptr);

    [[nodiscard]] bool isScrolling() const { return m_scrolling; }
    void setScrolling(bool scrolling);

private:
    bool m_scrolling = false;
};

} // namespace qtx
