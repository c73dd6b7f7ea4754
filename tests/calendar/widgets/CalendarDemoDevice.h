#pragma once

#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/PickerTestSupport.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/Session.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/TestStorage.h"

#include <QTest>

#include <memory>

namespace qtx::test {

// A device file the stand-in server builds from its demo data, open as the
// live database, with jdoe signed in: the calendar screens' tests start here.
struct CalendarDemoDevice {
    TestStorage storage;
    std::unique_ptr<Database> db;
    std::unique_ptr<Session> session;

    bool openDemo()
    {
        ServerDatabase server;
        QString error;
        if (!server.create(storage.filePath(QStringLiteral("server")), DemoData::builtInFolder(), &error)
            || !server.buildUserFile(storage.filePath(QString::fromLatin1(Database::LIVE_FILE)), &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        NorvanHolder::resetForTesting();
        db = std::make_unique<Database>(storage.path());
        NorvanHolder::follow(*db);
        if (!initDatabase(*db))
            return false;
        NorvanHolder::setLanguage(QStringLiteral("en_US"));
        NorvanHolder::setUsername(QStringLiteral("jdoe"));
        session = std::make_unique<Session>(*db);
        session->setUsername(QStringLiteral("jdoe"));
        return write({QStringLiteral(
                   "INSERT INTO users (username, sync_code) VALUES ('jdoe', 'zrv-demo-2024')")})
            && session->updateProfile();
    }

    ~CalendarDemoDevice()
    {
        if (db)
            db->waitForWrites();
        NorvanHolder::resetForTesting();
    }

    // Runs the statements in one transaction; false when it failed.
    bool write(const QStringList &statements)
    {
        Transaction transaction;
        for (const QString &sql : statements)
            transaction.addStatement(sql);
        DatabaseTransactionManager queue(db.get());
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        queue.addTransaction(transaction);
        return done.wait(10000) && !done.first().errorEncountered();
    }

    [[nodiscard]] QVariantMap visitTimes(const QString &visit) const
    {
        const SqlResult rows = db->executeQuery(
            QStringLiteral("SELECT SCHDL_START_DATETIME AS S, SCHDL_END_DATETIME AS E FROM nv_visits "
                           "WHERE VISIT_NO = :v"),
            {QStringLiteral(":v")}, {visit});
        return rows.isEmpty() ? QVariantMap{} : rows.at(0).toMap();
    }

    [[nodiscard]] QDateTime visitStart(const QString &visit) const
    {
        return visitTimes(visit).value(QStringLiteral("S")).toDateTime();
    }

    [[nodiscard]] int historyRows(const QString &visit) const
    {
        return int(db->executeQuery(QStringLiteral("SELECT 1 AS X FROM nv_visit_history WHERE VISIT_NO = :v"),
                         {QStringLiteral(":v")}, {visit})
                       .size());
    }
};

inline QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// A day within V1001's bounds (tomorrow to ten days on) that no blackout
// touches at ten o'clock: not a Sunday, not the holiday six days on, not the
// retail programme's afternoon three days on.
inline QDate freeDay()
{
    for (int ahead = 1; ahead <= 9; ++ahead) {
        const QDate day = QDate::currentDate().addDays(ahead);
        if (day.dayOfWeek() != 7 && ahead != 6 && ahead != 3)
            return day;
    }
    return {};
}

// Picks the start day and time through the picker's own calendar and time wheel.
inline bool pickStart(DateRange *range, QDate day, QTime time)
{
    DatePicker *low = range->lowPicker();
    if (!tapDay(low->dateChooser(), day))
        return false;
    low->validateNow();
    return low->timePicker() && chooseTime(low->timePicker(), time);
}

// The calendar component's items and taps, as a person finds them.
inline CalendarItem itemOf(CalendarMaster *master, const QString &visit)
{
    for (const CalendarItem &item : master->items()) {
        if (item->visitNumber == visit)
            return item;
    }
    return {};
}

// Moves the calendar on until the visit shows, as a person pages with the arrow.
inline CalendarItem showVisit(CalendarMaster *master, const QString &visit)
{
    for (int page = 0; page < 3 && !itemOf(master, visit); ++page)
        QTest::mouseClick(master->mobileCalendar()->nextButton(), Qt::LeftButton);
    return itemOf(master, visit);
}

inline bool tapItem(CalendarMaster *master, const CalendarItem &item)
{
    MobileCalendar *calendar = master->mobileCalendar();
    const QRect rect = calendar->itemRect(item);
    if (rect.isEmpty())
        return false;
    QWidget *body = calendar->body();
    const QPoint at = body->mapFrom(calendar, rect.center());
    QTest::mousePress(body, Qt::LeftButton, {}, at);
    QTest::mouseRelease(body, Qt::LeftButton, {}, at);
    return true;
}

} // namespace qtx::test
