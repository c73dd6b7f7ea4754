#pragma once

#include "shell/widgets/QTXMobileView.h"

namespace qtx {

class CalendarMaster;
class Clock;
class Database;
class FileChooser;
class Session;

// The calendar screen of the desktop layout: the calendar component in its
// full desktop skin, with the control bar, the unscheduled visits and their
// filter, the blackout display and the export.
class QTXDesktopCalendarView : public QTXMobileView
{
    Q_OBJECT

public:
    // The setting that gives the calendar screen this layout.
    static constexpr QLatin1StringView SETTING_DESKTOP_LAYOUT{"calendar/desktopLayout"};

    QTXDesktopCalendarView(Database &db, Session &session, const Clock &clock,
        FileChooser *fileChooser = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] CalendarMaster *calendar() const { return m_calendar; }
    [[nodiscard]] static bool isWanted();

protected:
    void createChildren() override;

private:
    Database &m_db;
    Session &m_session;
    const Clock &m_clock;
    FileChooser *m_fileChooser = nullptr;
    CalendarMaster *m_calendar = nullptr;
};

} // namespace qtx
