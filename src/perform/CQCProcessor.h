#pragma once

#include <QString>

#include <optional>

namespace qtx {

class Database;

// Decides whether an audit counts as complete: every question it asks lies
// answered, in the sections that are not marked N/A. The questions asked are
// the template's own questions and the trigger questions the current answers
// link, followed down as far as the links go; a trigger row that a changed
// answer no longer links stays in the table and is not asked.
class CQCProcessor
{
public:
    explicit CQCProcessor(Database &db);

    // False also when the read fails: a failed read never reports an audit
    // as complete.
    [[nodiscard]] bool checkAuditCompleted(const QString &auditNumber) const;
    [[nodiscard]] bool questionsExist(const QString &auditNumber) const;

    // Nothing when the read fails.
    [[nodiscard]] std::optional<bool> completionState(const QString &auditNumber) const;
    [[nodiscard]] std::optional<bool> questionsExistState(const QString &auditNumber) const;

    static const QString QUERY_UNANSWERED;
    static const QString QUERY_QUESTIONS_EXIST;

private:
    Database &m_db;
};

} // namespace qtx
