/*
 * Shows the schedule bounds and text of one visit, and closes on its button or on a press
 * elsewhere in its window. The constructor makes an empty holder and the button; setInitialData()
 * must follow, as it fills the holder and supplies the visit number the button opens. An event
 * filter on the application watches for presses from construction until destruction.
 */
#include "calendar/widgets/CalendarUnscheduledPanel.h"

#include "calendar/UnscheduledPanelBounds.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

CalendarUnscheduledPanel::CalendarUnscheduledPanel(Database &db, QtxViewNavigator *navigator, QWidget *parent)
    : QtxTitleWindow(parent)
    , m_db(db)
    , m_navigator(navigator)
{
    setObjectName(u"calendarUnscheduledPanel"_s);
    setTitle(u"Unscheduled Visit"_s);
    auto *column = new QVBoxLayout(contentGroup());
    m_holder = new QWidget(contentGroup());
    m_holder->setObjectName(u"grpHolder"_s);
    auto *holder = new QVBoxLayout(m_holder);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_holder);
    m_view = new QPushButton(u"View Visit"_s, contentGroup());
    m_view->setObjectName(u"btnViewVisit"_s);
    m_view->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_view, 0, Qt::AlignLeft);
    connect(m_view, &QPushButton::clicked, this, &CalendarUnscheduledPanel::onViewVisit);
    // Presses outside the panel are not delivered to it, so it has to watch the whole
    // application's events.
    qApp->installEventFilter(this);
}

CalendarUnscheduledPanel::~CalendarUnscheduledPanel()
{
    qApp->removeEventFilter(this);
}

// The number is stored before the bounds are read, so the button can open the visit even when none
// are found; the method then returns without making either line.
void CalendarUnscheduledPanel::setInitialData(const QString &visitNo, const QString &itemText)
{
    m_visitNo = visitNo;
    const std::optional<UnscheduledPanelBounds::Bounds> bounds = UnscheduledPanelBounds::read(m_db, visitNo);
    if (!bounds)
        return;
    m_floorDate = bounds->floorDate;
    m_deadlineDate = bounds->deadlineDate;
    auto *holder = static_cast<QVBoxLayout *>(m_holder->layout());
    if (const QString line = bounds->line(); !line.isEmpty() && !m_boundsLine) {
        m_boundsLine = new QLabel(line, m_holder);
        m_boundsLine->setObjectName(u"boundsLine"_s);
        m_boundsLine->setWordWrap(true);
        QPalette red = m_boundsLine->palette();
        red.setColor(QPalette::WindowText, QColor(0xFF0000));
        m_boundsLine->setPalette(red);
        holder->addWidget(m_boundsLine);
    }
    if (!itemText.isEmpty() && !m_itemLine) {
        m_itemLine = new QLabel(itemText, m_holder);
        m_itemLine->setObjectName(u"itemLine"_s);
        m_itemLine->setWordWrap(true);
        holder->addWidget(m_itemLine);
    }
}

void CalendarUnscheduledPanel::onViewVisit()
{
    // The number and navigator are copied first because closing may delete the panel, and its
    // members with it. The QPointer turns null if the navigator goes away meanwhile.
    const QString visit = m_visitNo;
    QPointer<QtxViewNavigator> navigator = m_navigator;
    close();
    if (navigator)
        navigator->pushView(QString(ScreenNames::VISIT_MAIN_VIEW), visit);
}

bool CalendarUnscheduledPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !isVisible())
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // Presses on the panel's own children must not close it, or the button would vanish before its
    // click. Presses in other windows are ignored, as are watched objects that are not widgets,
    // for which the cast gives null.
    if (target && target != this && !isAncestorOf(target) && target->window() == window())
        close();
    // The press is not consumed, so the widget under it still reacts.
    return false;
}

} // namespace qtx

#include "moc_CalendarUnscheduledPanel.cpp"
