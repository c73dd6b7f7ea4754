#pragma once

#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "support/EventSpy.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace qtx::test {

// A device file the stand-in server builds from its demo data, open as the
// live database: the first visit V1001 holds A1001 (started elsewhere, with
// client data) and A1002 (not instantiated).
struct VisitDemoDevice {
    QTemporaryDir server;
    QTemporaryDir device;
    std::unique_ptr<Database> db;

    bool open()
    {
        ServerDatabase serverDb;
        QString error;
        if (!serverDb.create(server.path(), DemoData::builtInFolder(), &error)
            || !serverDb.buildUserFile(device.filePath(QString::fromLatin1(Database::LIVE_FILE)), &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        db = std::make_unique<Database>(device.path());
        return initDatabase(*db);
    }

    ~VisitDemoDevice()
    {
        if (db)
            db->waitForWrites();
    }

    // Runs the statements in one transaction; false when it failed.
    bool write(const QStringList &statements)
    {
        Transaction transaction;
        for (const QString &sql : statements)
            transaction.addStatement(sql);
        return run(transaction);
    }

    bool run(const Transaction &transaction)
    {
        DatabaseTransactionManager queue(db.get());
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        queue.addTransaction(transaction);
        return done.wait(10000) && !done.first().errorEncountered();
    }

    // The first column of every row, as text.
    QStringList column(const QString &sql)
    {
        QStringList values;
        for (const auto &row : db->executeQuery(sql))
            values.append(row.valueAt(0).toString());
        return values;
    }

    QString value(const QString &sql) { return column(sql).value(0); }
};

} // namespace qtx::test
