#pragma once

#include <QFont>
#include <QLatin1StringView>
#include <QWidget>

class QLabel;
class QToolButton;

namespace qtx {

// The look the date and time controls share: one text style for their
// texts, and the steppers' column of the increment button, the value and the
// decrement button.
class PickerLook
{
public:
    static constexpr QLatin1StringView TEXT_STYLE{"text16HelveticaNormal"};

    // The texts' font at the current density; parts shown over the screen
    // (calendar, pop-ups) take it too, since they do not inherit it.
    [[nodiscard]] static QFont font();
    // Design pixels at the current density.
    [[nodiscard]] static int scaled(double designPixels);

    struct Parts {
        QToolButton *up = nullptr;
        QLabel *text = nullptr;
        QToolButton *down = nullptr;
    };
    static Parts buildStepper(QWidget *stepper);
};

} // namespace qtx
