#pragma once

#include "database/Transaction.h"
#include "platform/core/Clock.h"
#include "support/FixtureBuilder.h"
#include "support/TestStorage.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <memory>

namespace qtx {
class Database;
}

namespace qtx::test {

// A live database built for one test: rows go in through builder() before
// open(), which finishes the file and opens the application's Database on
// it; writes then go through a write queue as the application's do.
class LiveFixture
{
public:
    explicit LiveFixture(const QDateTime &now);
    virtual ~LiveFixture();
    LiveFixture(const LiveFixture &) = delete;
    LiveFixture &operator=(const LiveFixture &) = delete;

    [[nodiscard]] FixtureBuilder &builder() { return m_builder; }
    // Finishes the file and opens it; false (with the reason in errorText) on failure.
    [[nodiscard]] bool open();
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] Database &db() const { return *m_db; }
    [[nodiscard]] ManualClock &clock() { return m_clock; }

    // Runs a transaction through a write queue of its own; false with the
    // queue's message in errorText when it was rolled back.
    [[nodiscard]] bool run(const Transaction &transaction);
    [[nodiscard]] QList<QVariantMap> rows(const QString &sql, const QVariantMap &parameters = {}) const;
    // The first row's column that sorts first by name (the only one, in a count).
    [[nodiscard]] QVariant value(const QString &sql, const QVariantMap &parameters = {}) const;

protected:
    void setError(const QString &error) { m_error = error; }
    [[nodiscard]] const TestStorage &storage() const { return m_storage; }

private:
    TestStorage m_storage;
    FixtureBuilder m_builder;
    ManualClock m_clock;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

} // namespace qtx::test
