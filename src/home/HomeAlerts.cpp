#include "home/HomeAlerts.h"

#include "controls/AlertRows.h"
#include "database/Database.h"
#include "database/StoredSql.h"
#include "platform/log/Logger.h"

#include <QElapsedTimer>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.home.HomeAlerts"_s);
    return logger;
}

// Count statements that ran out of their share, for the rest of the run.
QSet<QString> &timedOutCounts()
{
    static QSet<QString> counts;
    return counts;
}

void replaceFirst(QString &text, QLatin1StringView what, const QString &with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}
} // namespace

HomeAlerts::HomeAlerts(Database &database)
    : m_database(database)
{ }

HomeAlerts::Listing HomeAlerts::load(const QString &language) const
{
    Listing listing;
    const SqlResult definitions
        = m_database.executeQuery(QString(DEFINITIONS_SQL), {u":language"_s}, {language});
    listing.hasDefinitions = !definitions.isEmpty();
    const StatementLimits limits = m_database.storedSqlLimits();
    const int budgetMs = limits.timeBudgetMs;
    QElapsedTimer spent;
    spent.start();
    qsizetype left = definitions.size();
    for (const SqlRow &definition : definitions) {
        const qsizetype countsLeft = left--;
        const QString id = AlertRows::valueText(definition.value(u"id"_s));
        const QString sql = countStatement(definition.text(u"head"_s), definition.text(u"body"_s));
        if (timedOutCounts().contains(sql))
            continue;
        StatementLimits share = limits;
        if (budgetMs > 0) {
            const qint64 remaining = budgetMs - spent.elapsed();
            if (remaining <= 0) {
                log().warn(u"Alert {0} left out: the counts' time was spent"_s, id);
                continue;
            }
            share.timeBudgetMs = int(qMax<qint64>(1, remaining / countsLeft));
        }
        QElapsedTimer took;
        took.start();
        const SqlResult counted = StoredSql::run(m_database, sql, {}, {}, nullptr, &share);
        if (counted.isEmpty()) {
            if (budgetMs > 0 && took.elapsed() >= share.timeBudgetMs) {
                timedOutCounts().insert(sql);
                log().warn(u"Alert {0} left out until the next start: its count ran longer than its {1} ms"_s,
                    id, share.timeBudgetMs);
            } else {
                log().warn(u"Alert {0} left out: its count did not run"_s, id);
            }
            continue;
        }
        bool ok = false;
        const qint64 count = counted.first().value(u"numAlerts"_s).toLongLong(&ok);
        if (!ok || count <= 0)
            continue;
        listing.alerts.append({labelText(definition.text(u"name"_s)), QString::number(count), id, count});
    }
    return listing;
}

void HomeAlerts::forgetTimedOutCounts()
{
    timedOutCounts().clear();
}

QString HomeAlerts::labelText(const QString &name)
{
    QString label = name;
    // The count stands in the blue block beside the label, so the blank that
    // parted it from its words goes with it: "#COUNT# audits to schedule" reads
    // "audits to schedule", not " audits to schedule".
    const qsizetype at = label.indexOf(COUNT_PLACEHOLDER);
    if (at >= 0) {
        label.remove(at, COUNT_PLACEHOLDER.size());
        const bool blankBefore = at > 0 && label.at(at - 1) == u' ';
        const bool blankAfter = at < label.size() && label.at(at) == u' ';
        if (blankAfter && (blankBefore || at == 0))
            label.remove(at, 1);
        else if (blankBefore && at == label.size())
            label.remove(at - 1, 1);
    }
    replaceFirst(label, DAYS_PLACEHOLDER, QString(DAYS_TEXT));
    return label;
}

QString HomeAlerts::countStatement(const QString &select, const QString &body)
{
    // The definition is one statement that the detail list runs as it stands,
    // so it may end in semicolons or a line comment; neither may break the
    // count around it, or home would leave out an alert its list shows.
    QString inner = select + u' ' + body;
    while (!inner.isEmpty() && (inner.back().isSpace() || inner.back() == u';'))
        inner.chop(1);
    return u"SELECT COUNT(*) as numAlerts FROM (%1\n)"_s.arg(inner);
}

} // namespace qtx
