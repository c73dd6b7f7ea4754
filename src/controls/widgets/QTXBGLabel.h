#pragma once

#include "controls/widgets/QTXCaptionBox.h"

namespace qtx {

// The caption box with an ordinary label as its text and no rotation; white
// text until told otherwise.
class QTXBGLabel : public QTXCaptionBox
{
    Q_OBJECT

public:
    explicit QTXBGLabel(QWidget *parent = nullptr);
};

} // namespace qtx
