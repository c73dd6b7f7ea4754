/*
 * Shows a visit's label cut to the row's width and opens the details panel for it. The uncut text
 * stays in m_text, and the label is worked out from it again on each resize, so a row that grows
 * gets its letters back. The panel is given the uncut text too.
 */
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
    // The row's width decides the label's, not its text: the lines are cut to it.
    m_data->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_data, 1);
    m_anchor = new QWidget(this);
    m_anchor->setObjectName(u"anchor"_s);
    m_anchor->setFixedSize(1, 1);
    row->addWidget(m_anchor, 0, Qt::AlignVCenter);
}

// A null item empties the row, and openPanel() then does nothing.
void CalendarUnscheduledItemRenderer::setCalItem(const CalendarItem &item)
{
    m_item = item;
    m_text = item ? item->label : QString();
    elide();
}

void CalendarUnscheduledItemRenderer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elide();
}

void CalendarUnscheduledItemRenderer::elide()
{
    // One pixel is held back from the label's width, with a floor of 20 for a row that is still
    // very narrow: 150 gives 149, 10 gives 20. Lines are cut one by one, so the line breaks
    // survive.
    const int room = std::max(20, m_data->contentsRect().width() - 1);
    const QFontMetrics metrics = m_data->fontMetrics();
    QStringList lines;
    for (const QString &line : m_text.split(u'\n'))
        lines.append(metrics.elidedText(line, Qt::ElideRight, room));
    m_data->setText(lines.join(u'\n'));
}

void CalendarUnscheduledItemRenderer::openPanel()
{
    if (!m_item)
        return;
    // m_panel is a QPointer, so a panel deleted since it was opened reads as null here.
    if (m_panel)
        m_panel->close();
    auto *panel = new CalendarUnscheduledPanel(m_db, m_navigator);
    panel->setInitialData(m_item->visitNumber, m_text);
    panel->popUpOver(this, QSize(280, 0));
    // Beside the row, within the window.
    QWidget *stage = window();
    QPoint at = mapTo(stage, QPoint(width(), 0));
    // The inner max keeps the upper limit from dropping below 0, which std::clamp does not allow.
    // In a window 400 wide, a panel 280 wide gets an x between 0 and 120.
    at.setX(std::clamp(at.x(), 0, std::max(0, stage->width() - panel->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, stage->height() - panel->height())));
    panel->move(at);
    m_panel = panel;
}

} // namespace qtx

#include "moc_CalendarUnscheduledItemRenderer.cpp"
