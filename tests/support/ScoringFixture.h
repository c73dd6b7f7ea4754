#pragma once

#include "support/FixtureBuilder.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace qtx {
class Database;
}

namespace qtx::test {

// The scoring rows of a fixture (score formulas, tags, grade rules,
// supplementary formulas, validation queries, earlier-audit records) over a
// FixtureBuilder, and the finished file opened as a live database.
class ScoringFixture
{
public:
    explicit ScoringFixture(FixtureBuilder &builder)
        : m_builder(builder)
    { }

    ScoringFixture &addFormula(int seq, const QString &finalFormula, const QVariant &actual = {},
        const QVariant &max = {}, const QVariant &deduction = {});
    ScoringFixture &addTag(const QString &name, const QString &component, const QString &definition);
    ScoringFixture &addGradeRule(int ruleSeq, const QString &condition, const QString &grade);
    ScoringFixture &addSupplementary(
        int templateSeq, const QVariant &scoreFormulaSeq, const QVariant &gradeRuleSeq);
    ScoringFixture &addValidation(int templateSeq, const QString &query, const QString &labelKey);
    ScoringFixture &addEarlierAudit(
        const QString &auditNo, const QString &facility, const QString &auditType, const QDateTime &date);
    ScoringFixture &addNcRecord(const QString &auditNo, const QString &questionLabel,
        const QVariant &repeatCount, const QVariant &critical = QStringLiteral("Y"));

    // A template of `sections` top-level sections with `questions` answered
    // questions each (every fifth one a non-conformance), one visit and one
    // audit of it, scored by tags as a template of the field would be.
    ScoringFixture &addGeneratedAudit(
        int templateSeq, const QString &visitNo, const QString &auditNo, int sections, int questions);

    // A Database on the finished file `directory`/norvan.db, initialised and
    // held by NorvanHolder; nothing (with the reason) when it does not open.
    [[nodiscard]] static std::unique_ptr<Database> openDatabase(
        const QString &directory, QString *error = nullptr);

    [[nodiscard]] FixtureBuilder &builder() const { return m_builder; }

private:
    FixtureBuilder &m_builder;
};

} // namespace qtx::test
