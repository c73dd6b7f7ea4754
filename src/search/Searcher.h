#pragma once

#include "database/SqlResult.h"
#include "search/AuditSearchResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace qtx {

class Database;

// Runs one in-audit search statement over the local database, keeps its rows
// until the next search and turns them into hits. The text is bound as typed:
// LIKE's own wildcards in it stay wildcards, and nothing in it reaches the
// statement's text.
class Searcher
{
public:
    explicit Searcher(Database &db);
    virtual ~Searcher() = default;
    Searcher(const Searcher &) = delete;
    Searcher &operator=(const Searcher &) = delete;

    // Runs the searcher's statement for the text within the audit and keeps
    // its rows; their number, 0 for none and for a failed statement. A caller's
    // own statement runs in its place when given, with the audit number bound
    // to :parameter when bindAudit is set and with no parameters otherwise.
    virtual qsizetype loadSearch(const QString &searchText, const QString &auditNumber,
        const QString &statement = {}, bool bindAudit = true);
    // The kept rows as hits, in their order; nothing when no row gave one.
    [[nodiscard]] std::optional<QList<AuditSearchResult>> processSearchResults(
        const QString &searchText) const;
    void dumpData() { m_results.clear(); }

    [[nodiscard]] const SqlResult &results() const { return m_results; }

protected:
    qsizetype run(const QString &statement, const QStringList &names, const QVariantList &values);

private:
    Database &m_db;
    SqlResult m_results;
};

} // namespace qtx
