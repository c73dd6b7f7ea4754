#include "platform/ui/LocaleDirection.h"

#include <QApplication>
#include <QLabel>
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

class LeadingAlignment : public QObject
{
public:
    LeadingAlignment(QLabel *label, Qt::Alignment vertical)
        : QObject(label)
        , m_label(label)
        , m_vertical(vertical & Qt::AlignVertical_Mask)
    {
        apply();
        label->installEventFilter(this);
    }

    void setVertical(Qt::Alignment vertical)
    {
        m_vertical = vertical & Qt::AlignVertical_Mask;
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::LayoutDirectionChange)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        const Qt::Alignment start = m_label->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
        m_label->setAlignment(Qt::AlignAbsolute | start | m_vertical);
    }

    QLabel *m_label;
    Qt::Alignment m_vertical;
};
} // namespace

void LocaleDirection::alignLeading(QLabel *label, Qt::Alignment vertical)
{
    if (auto *kept = label->findChild<LeadingAlignment *>(QString(), Qt::FindDirectChildrenOnly))
        kept->setVertical(vertical);
    else
        new LeadingAlignment(label, vertical);
}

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
