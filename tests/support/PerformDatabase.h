#pragma once

#include "database/Transaction.h"
#include "platform/core/Clock.h"
#include "support/FixtureBuilder.h"
#include "support/TestStorage.h"

#include <QList>
#include <QVariantMap>

#include <memory>

namespace qtx {
class Database;
}

namespace qtx::test {

// One perform test's database: the sample template and visit of
// FixtureBuilder with the audits not yet instantiated (no sections, no
// questions, no template bound) and scheduled on the sample template's first
// valid day; after open() the live Database on it.
class PerformDatabase
{
public:
    using S = FixtureBuilder::Sample;
    static constexpr QLatin1StringView USER{"auditor.with.a.rather.long.user.name"};

    PerformDatabase();
    ~PerformDatabase();

    [[nodiscard]] FixtureBuilder &builder() { return m_builder; }
    // Finishes the file and opens it; false (with the reason in errorText) on failure.
    [[nodiscard]] bool open();
    // Opens, instantiates the given audits (the first when none is named) and
    // runs the statements in the same transaction.
    [[nodiscard]] bool openPrepared(const QStringList &statements = {}, const QStringList &audits = {});
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] Database &db() const { return *m_db; }
    [[nodiscard]] ManualClock &clock() { return m_clock; }

    // Runs a transaction through a write queue of its own; false with the
    // queue's message in errorText when it was rolled back.
    [[nodiscard]] bool run(const Transaction &transaction);
    [[nodiscard]] QList<QVariantMap> rows(const QString &sql, const QVariantMap &parameters = {}) const;
    [[nodiscard]] QVariant value(const QString &sql, const QVariantMap &parameters = {}) const;
    // SEQ of every row of the table whose AUDIT_NO is the audit, in key order.
    [[nodiscard]] QStringList keys(const QString &table, const QString &auditNumber) const;
    // The recorded deletion texts, in the order written.
    [[nodiscard]] QStringList recordedDeletions() const;

    [[nodiscard]] static QString audit1() { return QString::fromLatin1(S::AUDIT_1); }
    [[nodiscard]] static QString audit2() { return QString::fromLatin1(S::AUDIT_2); }
    [[nodiscard]] static QString user() { return QString(USER); }
    [[nodiscard]] static QDateTime scheduledStart();

private:
    TestStorage m_storage;
    FixtureBuilder m_builder;
    ManualClock m_clock;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

} // namespace qtx::test
