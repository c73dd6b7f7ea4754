#pragma once

#include "platform/ui/PopUpLayer.h"

#include <QDate>
#include <QFrame>
#include <QPointer>

class QCalendarWidget;
class QToolButton;

namespace qtx {

// The desktop calendar's date field: a label with the range shown that
// opens a small month calendar. A day picked there asks for that day, a week
// number for that week, the month's title for the month, and its today
// button for today; each pick is reported with the view it asks for (the
// desktop calendar's display-mode numbers).
class CalendarDateField : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarDateField(QWidget *parent = nullptr);
    ~CalendarDateField() override;

    void setLabel(const QString &label);
    [[nodiscard]] QString label() const;

    void openPopUp();
    void closePopUp();
    [[nodiscard]] bool isOpen() const;

    [[nodiscard]] QToolButton *button() const { return m_button; }
    [[nodiscard]] QCalendarWidget *miniCalendar() const { return m_calendar; }
    [[nodiscard]] QToolButton *monthTitleButton() const { return m_monthTitle; }
    [[nodiscard]] QToolButton *todayButton() const { return m_today; }
    [[nodiscard]] QFrame *popUp() const { return m_popUp; }
    // Where a week number of the shown month is, in the mini calendar's
    // view; empty when that week is not shown.
    [[nodiscard]] QRect weekNumberRect(QDate dayOfWeek) const;

Q_SIGNALS:
    void selectedDateChanged(QDate date, int displayMode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(QDate date, int displayMode);
    void updateMonthTitle();
    [[nodiscard]] QDate weekOfRow(int row) const;

    QToolButton *m_button = nullptr;
    QPointer<PopUpLayer> m_layer;
    QFrame *m_popUp = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QToolButton *m_monthTitle = nullptr;
    QToolButton *m_today = nullptr;
};

} // namespace qtx
