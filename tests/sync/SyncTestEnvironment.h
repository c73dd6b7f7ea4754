#pragma once

#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"
#include "platform/events/EventTarget.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/TestStorage.h"
#include "sync/SyncResponder.h"
#include "sync/SynchronizationEvent.h"

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include <functional>
#include <memory>

namespace qtx::test {

// A device and its sync server on loopback: a fresh storage directory with
// the live database opened in it, and the stand-in server with its demo data
// running in this process.
class SyncTestEnvironment
{
public:
    static constexpr QLatin1StringView USER{"jdoe"};
    static constexpr QLatin1StringView PASSWORD{"Audit-2024"};
    static constexpr QLatin1StringView OTHER_USER{"asmith"};
    static constexpr QLatin1StringView CODE{"ZRV-DEMO-2024"};
    static constexpr QLatin1StringView PIN_HASH{"pbkdf2$stored-pin-hash"};

    SyncTestEnvironment()
    {
        NorvanHolder::resetForTesting();
        server = std::make_unique<DevServer>(DevServer::Options{});
        services = std::make_unique<SyncServices>(*server);
    }

    ~SyncTestEnvironment()
    {
        // The database is null when start() was not called or the server failed. Pending writes
        // finish first, and the holder is reset while the database it follows still exists.
        if (db)
            db->waitForWrites();
        NorvanHolder::resetForTesting();
    }

    bool start(QString *error)
    {
        // Either server call reports its reason through the error pointer, which is also written
        // below, so it must not be null.
        if (!server->start(error) || !services->start({}, error))
            return false;
        db = std::make_unique<Database>();
        // Followed before init(), so the holder is already attached while the database opens.
        NorvanHolder::follow(*db);
        DatabaseResponder responder;
        EventSpy<DatabaseEvent> result(&responder, DatabaseEvent::RESULT_EVENT);
        EventSpy<DatabaseEvent> failure(&responder, DatabaseEvent::ERROR_EVENT);
        db->init(&responder);
        // The wait ends on the first outcome of either kind; an empty result spy then means that
        // the opening failed.
        if (!QTest::qWaitFor([&] { return result.count() + failure.count() > 0; }, 10000)
            || result.isEmpty()) {
            *error = QStringLiteral("the live database did not open");
            return false;
        }
        return true;
    }

    [[nodiscard]] QString syncUrl() const { return server->syncUrl().toString(); }

    // The events a responder dispatched, in order.
    struct Recorder {
        QList<SynchronizationEvent> events;

        void listen(SyncResponder *responder, QObject *context)
        {
            // The listeners keep a pointer to this recorder, so it must stay where it is for as
            // long as events can arrive.
            for (QLatin1StringView type : {SynchronizationEvent::SYNC_PROGRESS,
                     SynchronizationEvent::SYNC_COMPLETE, SynchronizationEvent::SYNC_FAILED})
                responder->addEventListener(
                    type, context, [this](SynchronizationEvent &event) { events.append(event); });
        }
        [[nodiscard]] int finals() const
        {
            // Only three types are listened to, so whatever is not progress is a completion or a
            // failure.
            int count = 0;
            for (const SynchronizationEvent &event : events)
                count += event.isType(SynchronizationEvent::SYNC_PROGRESS) ? 0 : 1;
            return count;
        }
        [[nodiscard]] const SynchronizationEvent *last() const
        {
            // The pointer goes into the list and is good only until the next event is appended.
            return events.isEmpty() ? nullptr : &events.last();
        }
        [[nodiscard]] bool completed() const
        {
            return last() && last()->isType(SynchronizationEvent::SYNC_COMPLETE);
        }
        [[nodiscard]] QList<int> progressCodes() const
        {
            // Drops repeats that follow each other, not later returns: 1, 1, 2, 1 gives 1, 2, 1.
            QList<int> codes;
            for (const SynchronizationEvent &event : events) {
                if (event.isType(SynchronizationEvent::SYNC_PROGRESS)
                    && (codes.isEmpty() || codes.last() != event.code))
                    codes.append(event.code);
            }
            return codes;
        }
        bool waitForFinal(int count = 1, int timeoutMs = 60000)
        {
            // The count covers everything recorded so far, so a second run on the same recorder
            // has to wait for 2.
            return QTest::qWaitFor([&] { return finals() >= count; }, timeoutMs);
        }
    };

    // Writes through the live database's write gate and waits for it.
    bool write(const QString &sql, const QStringList &names = {}, const QVariantList &values = {})
    {
        DatabaseResponder responder;
        bool failed = false;
        EventTarget::addEventListener(
            &responder, QString(DatabaseEvent::ERROR_EVENT), &responder, [&](Event &) { failed = true; });
        db->executeNonQuery(sql, names, values, &responder);
        return db->waitForWrites() && !failed;
    }

    [[nodiscard]] QVariant value(
        const QString &sql, const QStringList &names = {}, const QVariantList &values = {})
    {
        // A QVariantMap is sorted by key, so this takes the alphabetically first column of the
        // first row: a query for b and a yields a. Select one column. No row gives an invalid
        // QVariant.
        const QList<QVariantMap> rows = db->executeQuery(sql, names, values).toMaps();
        return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
    }

    // What enrolment leaves behind: the `users` row of the signed-in auditor.
    bool storeUser(const QString &name = QString(USER), const QString &url = {})
    {
        db->initializeUsers(name, QString(PIN_HASH), url.isEmpty() ? syncUrl() : url, QStringLiteral("en_US"),
            QString(CODE), QStringLiteral("TWOWEEKS"));
        return db->waitForWrites();
    }

    // Declaration order matters: storage comes first, so its directory is set before the rest is
    // built, and is destroyed last, after the database, the services and the server.
    TestStorage storage;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<SyncServices> services;
    std::unique_ptr<Database> db;
};

} // namespace qtx::test
