#pragma once

#include "calendar/CalendarItemSource.h"
#include "calendar/OutlookCalendarExporter.h"
#include "calendar/QtxCalendarObject.h"
#include "calendar/widgets/CalendarActivityWindow.h"
#include "calendar/widgets/CalendarVisitEditorWindow.h"
#include "legacy/widgets/QtxTitleWindow.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QListWidget;
class QMimeData;

namespace qtx {

class BlackoutProcessor;
class CalendarActivityWindow;
class CalendarSkin;
class CustomCalendarControlBar;
class DatabaseTransactionManagerEvent;
class DesktopCalendar;
class FileChooser;
class SearchableGroup;
class CalendarVisitEditorWindow;
class Clock;
class Database;
class DatabaseTransactionManager;
class MobileCalendar;
class QtxTitleWindow;
class QtxViewNavigator;
class Transaction;
class TransactionList;

// The calendar component: a skinnable container whose skin decides which
// calendar control it holds. It loads the items of the range its control
// shows (one list for its whole life, emptied and filled again on every
// reload), opens items in their editor windows, and takes the calendar's
// mode and date back from the navigator when a screen it opened returns.
class CalendarMaster : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CALENDAR_RANGE_CHANGE{"CALENDAR_RANGE_CHANGE"};

    CalendarMaster(Database &db, const Clock &clock, QString userName, QWidget *parent = nullptr);
    ~CalendarMaster() override;

    // Set by the host right after creation, before the skin.
    void setNavigator(QtxViewNavigator *navigator);
    [[nodiscard]] QtxViewNavigator *navigator() const { return m_navigator; }
    // Takes the skin; each part it has is set up as it arrives.
    void setSkin(CalendarSkin *skin);
    [[nodiscard]] CalendarSkin *skin() const { return m_skin; }

    [[nodiscard]] MobileCalendar *mobileCalendar() const { return m_mobileCalendar; }
    // The desktop calendar control and its companions, when the skin has them.
    [[nodiscard]] DesktopCalendar *calendar() const { return m_calendar; }
    [[nodiscard]] CustomCalendarControlBar *controlBar() const { return m_controlBar; }
    [[nodiscard]] QListWidget *unscheduledList() const { return m_unscheduled; }
    [[nodiscard]] const CalendarItems &unscheduledItems() const { return m_unscheduledItems; }
    [[nodiscard]] QCheckBox *blackoutsCheck() const { return m_blackoutsCheck; }
    [[nodiscard]] SearchableGroup *searcher() const { return m_searcher; }
    // The visit dropped last, until the write queue has answered.
    [[nodiscard]] CalendarItem pendingDrop() const { return m_pendingDrop; }
    // Where the export asks for its file; the platform's dialog unless set.
    void setFileChooser(FileChooser *chooser) { m_fileChooser = chooser; }
    [[nodiscard]] const OutlookCalendarExporter &exporter() const { return m_exporter; }
    // The reschedule calendars' settings: a desktop control's mode and date.
    void setViewMode(int mode);
    void setInitialDate(QDate date);

    // One transaction: the visit's times, its perform rows' and a history row.
    void saveVisitItem(const QString &visitNumber, const QDateTime &start, const QDateTime &end);
    // Draws every item of the calendar in use at its current times.
    void refreshCalendar();
    [[nodiscard]] CalendarItems &items() { return m_items; }
    [[nodiscard]] const CalendarItems &items() const { return m_items; }
    [[nodiscard]] Database &db() const { return m_db; }
    [[nodiscard]] BlackoutProcessor &blackoutProcessor() const { return *m_blackoutProcessor; }
    [[nodiscard]] const CalendarItemSource &source() const { return m_source; }
    [[nodiscard]] TransactionList *transactions() const { return m_transactions; }
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }
    [[nodiscard]] const QString &userName() const { return m_userName; }
    [[nodiscard]] const Clock &clock() const { return m_clock; }

    // The mode and date the navigator gave, or none.
    [[nodiscard]] int initialDisplayMode() const { return m_initialMode; }
    [[nodiscard]] QDate initialDate() const { return m_initialDate; }

    void openEditor(const CalendarItem &item, const QDateTime &start, const QDateTime &end);
    // Without an item, a new activity in the range given.
    void openActivityEditor(const CalendarItem &item, const QDateTime &start, const QDateTime &end);
    [[nodiscard]] CalendarActivityWindow *activityEditor() const { return m_activityEditor; }
    // An activity's change, already shown, on its way to the database: a
    // write that fails is told and the calendar shows again what is stored.
    void queueActivityChange(const Transaction &transaction);
    [[nodiscard]] CalendarVisitEditorWindow *visitEditor() const { return m_visitEditor; }

    // Draws every item at its current times again.
    void onEditorClose();
    // Empties the items and loads the range the control shows now; the
    // reschedule calendars bring the activities too.
    void reload(bool withActivities = false);
    [[nodiscard]] int loadCount() const { return m_loads; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mobileCalendarAdded(MobileCalendar *calendar);
    void desktopCalendarAdded(DesktopCalendar *calendar);
    void controlBarAdded(CustomCalendarControlBar *bar);
    void unscheduledListAdded(QListWidget *list);
    void onDesktopRangeChanged();
    void updateDateLabel();
    void onItemChanged(const CalendarItem &item, const QDateTime &start, const QDateTime &end);
    void onDrop(const QMimeData *data, const QPoint &at);
    void onUnscheduledSelected();
    void clearBlackoutDisplay();
    void onFilter();
    void onClear();
    void onExport();
    // Fills the list from the unscheduled visits the condition finds (all
    // without one); false, with the list hidden, when it finds none.
    bool loadUnscheduled(const QString &where = {}, const QStringList &names = {},
        const QVariantList &values = {}, bool show = true);
    void fillUnscheduledList();
    void setUnscheduledShown(bool shown);
    void queueDesktopWrite(const Transaction &transaction);
    void onWritesDone(const DatabaseTransactionManagerEvent &done);
    [[nodiscard]] QDateTime windowStart(const QtxCalendarObject &visit, QDate day) const;
    void applyInitialState();
    void onMobileRangeChanged();
    void onItemTapped(const CalendarItem &item, const QDateTime &start, const QDateTime &end);
    void popUp(QtxTitleWindow *window);

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    CalendarItemSource m_source;
    CalendarItems m_items;
    std::unique_ptr<BlackoutProcessor> m_blackoutProcessor;
    TransactionList *m_transactions = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    QPointer<QtxViewNavigator> m_navigator;
    int m_initialMode = -1;
    QDate m_initialDate;
    CalendarSkin *m_skin = nullptr;
    MobileCalendar *m_mobileCalendar = nullptr;
    DesktopCalendar *m_calendar = nullptr;
    CustomCalendarControlBar *m_controlBar = nullptr;
    QListWidget *m_unscheduled = nullptr;
    CalendarItems m_unscheduledItems;
    QCheckBox *m_blackoutsCheck = nullptr;
    SearchableGroup *m_searcher = nullptr;
    bool m_showBlackouts = false;
    CalendarItem m_pendingDrop;
    // Whether a move, resize or drop waits for the queue's answer.
    bool m_desktopWritePending = false;
    OutlookCalendarExporter m_exporter;
    FileChooser *m_fileChooser = nullptr;
    QPointer<CalendarVisitEditorWindow> m_visitEditor;
    QPointer<CalendarActivityWindow> m_activityEditor;
    bool m_withActivities = false;
    bool m_watchingActivityWrites = false;
    // The editor windows a press outside removes.
    QList<QPointer<QtxTitleWindow>> m_openWindows;
    int m_loads = 0;
};

} // namespace qtx
