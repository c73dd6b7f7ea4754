#pragma once

#include "controls/widgets/QTXFramedTextInput.h"

namespace qtx {

// The input on the toolkit's ordinary text rendering (Android): it follows
// the native input and stands in for it while the field is not focused.
class QTXNormalTextInput : public QTXFramedTextInput
{
    Q_OBJECT

public:
    explicit QTXNormalTextInput(QWidget *parent = nullptr)
        : QTXFramedTextInput(parent)
    { }
};

} // namespace qtx
