#pragma once

#include "perform/PerformAuditPackage.h"
#include "review/ReviewSectionVO.h"

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

namespace qtx {

class Database;

// Reads what the review's question tabs list and what a tapped row opens.
// Nothing is cached: each call reads the database anew, so a tab shows what
// the question screen changed a moment ago.
class ReviewRows
{
public:
    static constexpr QLatin1StringView FETCH_ALL_QUESTION{"all"};
    static constexpr QLatin1StringView FETCH_UA_QUESTION{"unanswered"};
    static constexpr QLatin1StringView FETCH_NC_QUESTION{"nonconformance"};

    explicit ReviewRows(Database &db);

    // Per listed section a band, then its questions, each followed directly
    // by its children. Empty for an unknown mode, a missing audit number or
    // an audit without a section that has matching questions.
    [[nodiscard]] QList<ReviewSectionVO> questionRows(const QString &auditNumber, QAnyStringView fetchMode);

    // What the question screen is pushed with for a tapped row; nothing for
    // a band.
    [[nodiscard]] std::optional<PerformAuditPackage> packageFor(
        const QString &auditNumber, const ReviewSectionVO &row);

    // Statements run by the last call, for the benchmark's count.
    [[nodiscard]] int statementCount() const { return m_statements; }

private:
    [[nodiscard]] QList<QVariantMap> read(const QString &sql, const QString &name, const QString &value);

    Database &m_db;
    int m_statements = 0;
};

} // namespace qtx
