#include "calendar/widgets/CalendarSkin.h"

#include "calendar/widgets/MobileCalendar.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

CalendarMobileViewSkin::CalendarMobileViewSkin(QWidget *parent)
    : CalendarSkin(parent)
{
    setObjectName(u"calendarMobileViewSkin"_s);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    m_content->setObjectName(u"contentGroup"_s);
    outer->addWidget(m_content);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    m_sizing = new QWidget(m_content);
    m_sizing->setObjectName(u"grpSizing"_s);
    content->addWidget(m_sizing);
    auto *sizing = new QVBoxLayout(m_sizing);
    sizing->setContentsMargins(0, 0, 0, 0);
    m_calendar = new MobileCalendar(m_sizing);
    sizing->addWidget(m_calendar);
}

void CalendarMobileViewSkin::setBackgroundColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

QString CalendarMobileViewSkin::currentState() const
{
    return isEnabled() ? u"normal"_s : u"disabled"_s;
}

void CalendarMobileViewSkin::changeEvent(QEvent *event)
{
    CalendarSkin::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
    } else {
        auto *half = new QGraphicsOpacityEffect(this);
        half->setOpacity(0.5);
        setGraphicsEffect(half);
    }
}

} // namespace qtx

#include "moc_CalendarSkin.cpp"
