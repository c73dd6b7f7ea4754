#include "calendar/widgets/CalendarUnscheduledItemRenderer.h"

#include "calendar/widgets/CalendarUnscheduledPanel.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

CalendarUnscheduledItemRenderer::CalendarUnscheduledItemRenderer(
    Database &db, QtxViewNavigator *navigator, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_navigator(navigator)
{
    setObjectName(u"unscheduledItemRenderer"_s);
    // Presses, drags and clicks are the list's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    m_data = new QLabel(this);
    m_data->setObjectName(u"lblData"_s);
    m_data->setTextFormat(Qt::PlainText);
    row->addWidget(m_data);
    row->addStretch(1);
    m_anchor = new QWidget(this);
    m_anchor->setObjectName(u"anchor"_s);
    m_anchor->setFixedSize(1, 1);
    row->addWidget(m_anchor, 0, Qt::AlignVCenter);
}

void CalendarUnscheduledItemRenderer::setCalItem(const CalendarItem &item)
{
    m_item = item;
    m_data->setText(item ? item->label : QString());
}

void CalendarUnscheduledItemRenderer::openPanel()
{
    if (!m_item)
        return;
    if (m_panel)
        m_panel->close();
    auto *panel = new CalendarUnscheduledPanel(m_db, m_navigator);
    panel->setInitialData(m_item->visitNumber, m_data->text());
    panel->popUpOver(this, QSize(280, 0));
    // Beside the row, within the window.
    QWidget *stage = window();
    QPoint at = mapTo(stage, QPoint(width(), 0));
    at.setX(std::clamp(at.x(), 0, std::max(0, stage->width() - panel->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, stage->height() - panel->height())));
    panel->move(at);
    m_panel = panel;
}

} // namespace qtx

#include "moc_CalendarUnscheduledItemRenderer.cpp"
