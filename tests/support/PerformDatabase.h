#pragma once

#include "support/LiveFixture.h"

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
class PerformDatabase : public LiveFixture
{
public:
    using S = FixtureBuilder::Sample;
    static constexpr QLatin1StringView USER{"auditor.with.a.rather.long.user.name"};

    PerformDatabase();

    // Opens, instantiates the given audits (the first when none is named) and
    // runs the statements in the same transaction.
    [[nodiscard]] bool openPrepared(const QStringList &statements = {}, const QStringList &audits = {});
    // SEQ of every row of the table whose AUDIT_NO is the audit, in key order.
    [[nodiscard]] QStringList keys(const QString &table, const QString &auditNumber) const;
    // The recorded deletion texts, in the order written.
    [[nodiscard]] QStringList recordedDeletions() const;

    [[nodiscard]] static QString audit1() { return QString::fromLatin1(S::AUDIT_1); }
    [[nodiscard]] static QString audit2() { return QString::fromLatin1(S::AUDIT_2); }
    [[nodiscard]] static QString user() { return QString(USER); }
    [[nodiscard]] static QDateTime scheduledStart();
};

} // namespace qtx::test
