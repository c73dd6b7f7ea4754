#pragma once

#include "database/SqlResult.h"
#include "scoring/IScoringFunctions.h"

#include <QList>
#include <QSet>
#include <QVariant>

#include <optional>

namespace qtx {

class Database;

// Counts the non-conforming questions of an audit element (the audit, a section
// category, a section with its child sections, or a question group), narrowed
// by the optional critical, importance, answer and severity filters. One object
// serves one call, so its count always starts at 0.
class SumNcFunction : public IScoringFunctions
{
public:
    explicit SumNcFunction(Database &db);

    // Returns the count as decimal text ("0", "3").
    [[nodiscard]] QString performFunction(const QString &componentKey, const QString &additionalKey,
        const QString &applicableComponent, const QString &arguments) override;

    [[nodiscard]] double count() const { return m_count; }

private:
    void parseArguments(const QString &arguments);
    void countAudit();
    void countCategory();
    void countSection(const QVariant &sectionSeq, bool checkNa);
    void countChildSections(const QVariant &sectionSeq, int depth);
    void countGroup();
    void countRows(const SqlResult &rows);
    [[nodiscard]] bool rowCounts(const SqlRow &row) const;

    Database &m_db;
    std::optional<QString> m_critical;
    std::optional<QString> m_importance;
    std::optional<QString> m_answer;
    std::optional<QString> m_severity;
    QString m_componentKey;
    QString m_applicableComponent;
    QString m_additionalKey;
    QSet<QString> m_path; // sections on the current descent, so a looping template stops
    double m_count = 0;
};

} // namespace qtx
