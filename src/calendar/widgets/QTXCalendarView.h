#pragma once

#include "shell/widgets/QTXMobileView.h"

namespace qtx {

class CalendarMaster;
class Clock;
class Database;
class QTXActionButton;
class Session;

// The calendar screen: the calendar component in its mobile skin, and Day,
// Week and Month buttons in the title bar that follow the mode the calendar
// shows, also when the calendar changed it by itself.
class QTXCalendarView : public QTXMobileView
{
    Q_OBJECT

public:
    QTXCalendarView(Database &db, Session &session, const Clock &clock, QWidget *parent = nullptr);

    [[nodiscard]] CalendarMaster *calendar() const { return m_calendar; }
    [[nodiscard]] QTXActionButton *dayButton() const { return m_day; }
    [[nodiscard]] QTXActionButton *weekButton() const { return m_week; }
    [[nodiscard]] QTXActionButton *monthButton() const { return m_month; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int NARROW_WIDTH = 600;

    void placeModeButtons();
    void onModeButton(QTXActionButton *pressed);
    void highlight(QTXActionButton *selected);
    void highlightShownMode();
    [[nodiscard]] QTXActionButton *buttonOfShownMode() const;

    Database &m_db;
    Session &m_session;
    const Clock &m_clock;
    CalendarMaster *m_calendar = nullptr;
    QTXActionButton *m_day = nullptr;
    QTXActionButton *m_week = nullptr;
    QTXActionButton *m_month = nullptr;
    QWidget *m_modeStrip = nullptr;
    bool m_busyShown = false;
    bool m_placed = false;
    bool m_narrow = false;
};

} // namespace qtx
