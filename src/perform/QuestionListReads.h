#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qtx {

class Clock;
class Database;

// What the question list screen reads of one section and the one write it
// makes itself: the section's rows as the list shows them (conforming
// questions' trigger rows hidden, the rest nested), its options, whether the
// N/A blocker covers it, and the N/A mark.
class QuestionListReads
{
public:
    struct SectionOptions {
        bool naAllowed = false;
        bool repeatable = false;
    };

    QuestionListReads(Database &db, const Clock &clock);

    // Every question of the section in display order, trigger rows of
    // conforming questions taken out, NEST_LEVEL set.
    [[nodiscard]] QList<QVariantMap> sectionRows(const QString &sectionSeq) const;
    // The section's questions without a parent question.
    [[nodiscard]] QList<QVariantMap> topLevelRows(const QString &sectionSeq) const;
    // The one question row, or nothing.
    [[nodiscard]] std::optional<QVariantMap> questionRow(const QString &questionSeq) const;
    // The trigger rows of a question (rows whose parent it is), in their template order.
    [[nodiscard]] QList<QVariantMap> triggerRows(const QString &questionSeq) const;
    // Every question row of the section, trigger rows included (for positions).
    [[nodiscard]] QList<QVariantMap> allRows(const QString &sectionSeq) const;

    // Nothing without a section options row.
    [[nodiscard]] std::optional<SectionOptions> sectionOptions(const QString &sectionSeq) const;
    // Whether the blocker covers the section: its own flag is not "N", or an
    // ancestor of the same audit is marked N/A; nothing without a section row.
    [[nodiscard]] std::optional<bool> isBlocked(const QString &sectionSeq) const;
    // The audit type of the audit's newest template; nothing without a template.
    [[nodiscard]] std::optional<QString> auditType(const QString &auditNumber) const;

    // Marks the section's own row N/A ('Y') or not ('N').
    [[nodiscard]] Transaction markNA(const QString &sectionSeq, bool na) const;

    static constexpr int MAX_ANCESTORS = 64;

private:
    [[nodiscard]] QList<QVariantMap> questions(const QString &where, const QString &key) const;

    Database &m_db;
    const Clock &m_clock;
};

} // namespace qtx
