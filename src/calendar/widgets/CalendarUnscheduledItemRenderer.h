#pragma once

#include "calendar/QtxCalendarObject.h"
#include "calendar/widgets/CalendarUnscheduledPanel.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace qtx {

class Database;

// One row of the unscheduled visits: the visit's text, and an anchor beside
// which the row's details panel opens. The list under it keeps the mouse, so
// rows are selected and dragged as the list's own.
class CalendarUnscheduledItemRenderer : public QWidget
{
    Q_OBJECT

public:
    CalendarUnscheduledItemRenderer(Database &db, QtxViewNavigator *navigator, QWidget *parent = nullptr);

    void setCalItem(const CalendarItem &item);
    [[nodiscard]] const CalendarItem &calItem() const { return m_item; }
    [[nodiscard]] QLabel *lblData() const { return m_data; }
    [[nodiscard]] QWidget *anchor() const { return m_anchor; }

    // Opens this row's panel in place of any shown before.
    void openPanel();
    [[nodiscard]] CalendarUnscheduledPanel *panel() const { return m_panel; }
    // The row's whole text; the label shows each line cut to the row's width.
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QString currentState() const
    {
        return isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled");
    }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    Database &m_db;
    QPointer<QtxViewNavigator> m_navigator;
    CalendarItem m_item;
    QString m_text;
    QLabel *m_data = nullptr;
    QWidget *m_anchor = nullptr;
    QPointer<CalendarUnscheduledPanel> m_panel;
};

} // namespace qtx
