#include "controls/SearchCondition.h"

#include "controls/SearchOperator.h"
#include "database/SqlIdentifier.h"
#include "platform/log/Logger.h"

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.v2.enhancements.comps.SearchCondition"_s);
    return logger;
}
} // namespace

bool SearchCondition::isConfigured(const QString &table, const QString &field)
{
    return SqlIdentifier::isPlain(table) && SqlIdentifier::isPlain(field);
}

QString SearchCondition::parameterName(const QString &table, const QString &field)
{
    return u':' + table + u'_' + field;
}

SearchCondition SearchCondition::compare(const QString &table, const QString &field, QLatin1StringView op,
    const QVariant &value, const QString &suffix)
{
    SearchCondition condition;
    if (!isConfigured(table, field)) {
        // The names are spliced into the query, so anything but a plain name stays out of it.
        if (!table.isEmpty() && !field.isEmpty())
            log().warn(
                u"criterion on \"{0}\".\"{1}\" left out: not a plain table and column name"_s, table, field);
        return condition;
    }
    const QString name = parameterName(table, field) + suffix;
    condition.m_clause = table + u'.' + field + u' ' + op + u' ' + name + u' ';
    condition.m_parameters.append({name, value});
    return condition;
}

SearchCondition SearchCondition::equals(const QString &table, const QString &field, const QVariant &value)
{
    return compare(table, field, "="_L1, value);
}

SearchCondition SearchCondition::contains(const QString &table, const QString &field, const QString &text)
{
    return compare(table, field, "LIKE"_L1, QVariant(u'%' + text + u'%'));
}

SearchCondition SearchCondition::forDay(const QString &table, const QString &field,
    QLatin1StringView comparison, QDate day, const QString &suffix)
{
    if (!day.isValid())
        return {};
    return compare(table, field, comparison, SearchOperator::dayBound(day, comparison), suffix);
}

SearchCondition SearchCondition::forText(
    const QString &table, const QString &field, const QString &text, bool matchExact)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    return matchExact ? equals(table, field, trimmed) : contains(table, field, trimmed);
}

} // namespace qtx
