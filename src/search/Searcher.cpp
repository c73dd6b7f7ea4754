#include "search/Searcher.h"

#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// A column's text, or a null text for a missing or empty one.
QString textOf(const SqlRow &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

Searcher::Searcher(Database &db)
    : m_db(db)
{ }

qsizetype Searcher::loadSearch(
    const QString &searchText, const QString &auditNumber, const QString &statement, bool bindAudit)
{
    Q_UNUSED(searchText);
    if (statement.isEmpty()) {
        m_results.clear();
        return 0;
    }
    if (bindAudit)
        return run(statement, {u":parameter"_s}, {auditNumber});
    return run(statement, {}, {});
}

qsizetype Searcher::run(const QString &statement, const QStringList &names, const QVariantList &values)
{
    // A failed read comes back empty and is logged by the database; the
    // auditor sees it as no hits.
    m_results = m_db.executeQuery(statement, names, values);
    return m_results.size();
}

std::optional<QList<AuditSearchResult>> Searcher::processSearchResults(const QString &searchText) const
{
    QList<AuditSearchResult> hits;
    hits.reserve(m_results.size());
    for (const SqlRow &row : m_results) {
        const QVariant seq = row.value(u"SEQ"_s);
        const QVariant text = row.value(u"TEXT"_s);
        if (seq.isNull() || text.isNull())
            continue;
        AuditSearchResult hit;
        hit.seq = seq.toString();
        // An empty text is still a hit, shown empty.
        hit.text = text.toString();
        if (hit.text.isNull())
            hit.text = u""_s;
        hit.matchText = searchText;
        hit.auxText = textOf(row, u"SECTION_NAME"_s);
        hit.resultNumber = textOf(row, u"NUMBER"_s);
        hit.groupName = textOf(row, u"GROUP_NAME"_s);
        const QString related = textOf(row, u"RELATED_TEXT"_s);
        if (!related.isEmpty()) {
            auto displayId = std::make_shared<AuditSearchResult>();
            displayId->text = related;
            hit.relatedResult = std::move(displayId);
        }
        hits.append(std::move(hit));
    }
    if (hits.isEmpty())
        return std::nullopt;
    return hits;
}

} // namespace qtx
