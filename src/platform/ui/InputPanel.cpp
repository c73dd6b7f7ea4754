/*
 * Passes on the input method's visibility signal and asks the method afresh on each query, so no
 * stored copy can go stale; without an input method it reports not visible.
 */
#include "platform/ui/InputPanel.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace qtx {

InputPanel::InputPanel(QObject *parent)
    : QObject(parent)
{
    if (QInputMethod *method = QGuiApplication::inputMethod())
        connect(method, &QInputMethod::visibleChanged, this, &InputPanel::visibleChanged);
}

InputPanel::~InputPanel() = default;

bool InputPanel::isVisible() const
{
    const QInputMethod *method = QGuiApplication::inputMethod();
    return method && method->isVisible();
}

} // namespace qtx

#include "moc_InputPanel.cpp"
