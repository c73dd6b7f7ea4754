/*
 * Supplies font, pixel scaling and a ready stepper column, reading StyleRegistry at each call, so
 * a stepper already built keeps the sizes it got then. buildStepper connects no signals: its
 * caller wires the returned buttons and fills the label.
 */
#include "controls/widgets/PickerLook.h"

#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qtx {

using namespace Qt::StringLiterals;

QFont PickerLook::font()
{
    return StyleRegistry::instance().font(QString(TEXT_STYLE));
}

int PickerLook::scaled(double designPixels)
{
    // The fraction is cut off: 5 design pixels at a scale of 1.5 give 7.
    return int(designPixels * StyleRegistry::instance().scaleFactor());
}

PickerLook::Parts PickerLook::buildStepper(QWidget *stepper)
{
    const double scale = StyleRegistry::instance().scaleFactor();
    // Set on the stepper so its children inherit it; the label's font metrics below rely on that.
    stepper->setFont(font());
    auto *column = new QVBoxLayout(stepper);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(2 * scale));
    Parts parts;
    const auto button = [&](const QString &text) {
        auto *b = new QToolButton(stepper);
        b->setText(text);
        b->setAutoRepeat(true);
        b->setMinimumSize(int(22 * scale), int(20 * scale));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setStyleSheet(
            u"QToolButton { background: #BF3C09; color: white; border: 1px solid #7A2605;"
            " border-radius: %1px; }"
            " QToolButton:hover { background: #B03A0C; }"
            " QToolButton:pressed { background: #9C350D; }"
            " QToolButton:disabled { background: rgba(191, 60, 9, 128); }"_s.arg(int(2 * scale)));
        return b;
    };
    parts.up = button(u"\u25B2"_s);
    parts.text = new QLabel(stepper);
    parts.text->setAlignment(Qt::AlignCenter);
    parts.down = button(u"\u25BC"_s);
    column->addWidget(parts.up);
    column->addWidget(parts.text);
    column->addWidget(parts.down);
    // At least 75 by 50, and never less than the buttons and the value need.
    parts.text->setMinimumHeight(parts.text->fontMetrics().height());
    stepper->setMinimumWidth(int(75 * scale));
    column->setSizeConstraint(QLayout::SetDefaultConstraint);
    // At scale 1 the buttons and gaps take 2 * 20 + 2 * 2 = 44, so a value line of 18 gives 62,
    // which beats 50.
    stepper->setMinimumHeight(std::max(int(50 * scale), column->minimumSize().height()));
    return parts;
}

} // namespace qtx
