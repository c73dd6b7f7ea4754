#pragma once

#include "platform/core/Clock.h"
#include "scoring/ScoringEvent.h"
#include "support/FixtureBuilder.h"
#include "support/ScoringFixture.h"
#include "support/TestStorage.h"

#include <QLatin1StringView>
#include <QVariantMap>

#include <memory>

namespace qtx {
class Database;
}

namespace qtx::test {

// One scoring test's database: a fresh storage directory, a fixture built
// from the schema resource with one visit and one audit of one template, and
// after open() the live Database on it. Sections and questions are added by
// their template keys; the instance keys follow the device's formats.
class ScoringDatabase
{
public:
    static constexpr int TEMPLATE = 1;
    static constexpr int QUESTION = 900;
    static constexpr QLatin1StringView VISIT{"V-1"};
    static constexpr QLatin1StringView AUDIT{"A-1"};
    static constexpr QLatin1StringView FACILITY{"FAC-1"};
    static constexpr QLatin1StringView AUDIT_TYPE{"FOOD"};

    explicit ScoringDatabase(const QVariantMap &templateExtra = {}, const QVariantMap &performExtra = {});
    ~ScoringDatabase();

    // A template section and its instance in the audit (NA_FLG "N" unless extra says otherwise).
    ScoringDatabase &section(int ats, int order, const QVariantMap &templateExtra = {},
        const QVariantMap &instanceExtra = {}, int parentAts = 0);
    // A template question of a section and its instance.
    ScoringDatabase &question(int ats, int tq, int order, const QVariantMap &templateExtra = {},
        const QVariantMap &instanceExtra = {});
    // A template question without an instance (trigger targets not yet triggered).
    ScoringDatabase &templateQuestion(int ats, int tq, int order, const QVariantMap &templateExtra = {});

    [[nodiscard]] FixtureBuilder &builder() { return m_builder; }
    [[nodiscard]] ScoringFixture &scoring() { return m_scoring; }

    // Finishes the file and opens it; false (with the reason in errorText) on failure.
    [[nodiscard]] bool open();
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] Database &db() const { return *m_db; }
    [[nodiscard]] ManualClock &clock() { return m_clock; }

    // Runs one scoring or grading of the audit to its end; every event it sent, in order.
    [[nodiscard]] QList<ScoringEvent> score();
    [[nodiscard]] QList<ScoringEvent> grade();
    // "progress 0/7", "complete", "error <message>"
    [[nodiscard]] static QStringList describe(const QList<ScoringEvent> &events);

    // Reads one value through the live database.
    [[nodiscard]] QVariant value(const QString &sql, const QVariantMap &parameters = {}) const;
    [[nodiscard]] QVariant questionColumn(int ats, int tq, const QString &column) const;
    [[nodiscard]] QVariant sectionColumn(int ats, const QString &column) const;
    [[nodiscard]] QVariant auditColumn(const QString &column) const;

    [[nodiscard]] static QString sectionKey(int ats);
    [[nodiscard]] static QString questionKey(int ats, int tq);

private:
    [[nodiscard]] QList<ScoringEvent> run(bool grading);

    TestStorage m_storage;
    FixtureBuilder m_builder;
    ScoringFixture m_scoring;
    ManualClock m_clock;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

} // namespace qtx::test
