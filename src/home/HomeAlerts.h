#pragma once

#include "home/QTXHomeAlertVO.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

namespace qtx {

class Database;

// The alerts of the home screen: the definitions for the user's language (and
// those for every language), each counted by its own stored query. The stored
// text is the organisation's data and runs as it comes, but only as one
// read-only statement.
//
// The counts run on the UI thread while home is built, so together they get
// the stored-SQL time budget once, not once each: every count gets an equal
// share of what is left. A count that cannot finish within its share is left
// out, like a failing one, and is not run again while the application runs,
// so an endless definition costs its share once and not at every showing.
class HomeAlerts
{
public:
    static constexpr QLatin1StringView DEFINITIONS_SQL{
        "SELECT alert_id as id, alert_name as name, sql_select as head, sql_where as body "
        "FROM NV_ALERT_MASTER_VW WHERE locale = :language OR locale IS NULL"};
    static constexpr QLatin1StringView COUNT_PLACEHOLDER{"#COUNT#"};
    static constexpr QLatin1StringView DAYS_PLACEHOLDER{"#DAYS#"};
    static constexpr QLatin1StringView DAYS_TEXT{"7"};

    struct Listing {
        // False when no definition applies at all, which the screen reports.
        bool hasDefinitions = false;
        // In the order the definitions came; only alerts that count rows.
        QList<QTXHomeAlertVO> alerts;
    };

    explicit HomeAlerts(Database &database);

    [[nodiscard]] Listing load(const QString &language) const;

    // The first "#COUNT#" removed (the count shows beside the label), the first
    // "#DAYS#" read as "7".
    [[nodiscard]] static QString labelText(const QString &name);
    // Counted over the whole query, so a body with GROUP BY counts its groups
    // rather than giving the first group's size.
    [[nodiscard]] static QString countStatement(const QString &select, const QString &body);

    // Forgets the counts that ran out of time (a new run of the application).
    static void forgetTimedOutCounts();

private:
    Database &m_database;
};

} // namespace qtx
