#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace qtx {

// The look both time steppers share: a column of the increment button, the
// value and the decrement button.
class StepperLook
{
public:
    struct Parts {
        QToolButton *up = nullptr;
        QLabel *text = nullptr;
        QToolButton *down = nullptr;
    };
    static Parts build(QWidget *stepper);
};

} // namespace qtx
