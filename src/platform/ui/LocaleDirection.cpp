#include "platform/ui/LocaleDirection.h"

#include <QApplication>
#include <QLocale>
#include <QResizeEvent>
#include <QWidget>

namespace qtx {

namespace {
// Screens and controls that place their children by hand do so when they are
// resized; a resize to the same size places them again in the new direction.
void placeAgain(QWidget *widget)
{
    QResizeEvent again(widget->size(), widget->size());
    QCoreApplication::sendEvent(widget, &again);
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            placeAgain(static_cast<QWidget *>(child));
    }
}
} // namespace

Qt::LayoutDirection LocaleDirection::of(const QString &locale)
{
    // The folder codes are language_COUNTRY; "cz_CZ" names no language Qt
    // knows and reads left to right like every other unknown code.
    return QLocale(locale).textDirection();
}

bool LocaleDirection::follow(const QString &locale)
{
    const Qt::LayoutDirection direction = of(locale);
    if (QGuiApplication::layoutDirection() == direction)
        return false;
    QGuiApplication::setLayoutDirection(direction);
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        for (QWidget *top : QApplication::topLevelWidgets())
            placeAgain(top);
    }
    return true;
}

} // namespace qtx
