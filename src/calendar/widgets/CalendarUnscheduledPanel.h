#pragma once

#include "legacy/widgets/QtxTitleWindow.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace qtx {

class Database;

// The details of one unscheduled visit, opened from its row: the first
// audit's schedule range in red and the row's text, with a button that
// opens the visit. A press anywhere outside it hides it.
class CalendarUnscheduledPanel : public QtxTitleWindow
{
    Q_OBJECT

public:
    CalendarUnscheduledPanel(Database &db, QtxViewNavigator *navigator, QWidget *parent = nullptr);
    ~CalendarUnscheduledPanel() override;

    // Reads the bounds of the visit; the lines are made once.
    void setInitialData(const QString &visitNo, const QString &itemText);

    [[nodiscard]] const QString &visitNo() const { return m_visitNo; }
    [[nodiscard]] QWidget *grpHolder() const { return m_holder; }
    // None when the visit has neither date, or the text is empty.
    [[nodiscard]] QLabel *boundsLine() const { return m_boundsLine; }
    [[nodiscard]] QLabel *itemLine() const { return m_itemLine; }
    [[nodiscard]] QPushButton *viewVisitButton() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onViewVisit();

    Database &m_db;
    QPointer<QtxViewNavigator> m_navigator;
    QString m_visitNo;
    QString m_floorDate;
    QString m_deadlineDate;
    QWidget *m_holder = nullptr;
    QLabel *m_boundsLine = nullptr;
    QLabel *m_itemLine = nullptr;
    QPushButton *m_view = nullptr;
};

} // namespace qtx
