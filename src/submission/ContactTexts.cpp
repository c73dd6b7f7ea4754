/*
 * Joins the filled columns of a contact row into one display line, skipping empty ones.
 */
#include "submission/ContactTexts.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString joined(const QVariantMap &row, const QStringList &columns, const QString &after)
{
    QString text;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString part = row.value(columns.at(i)).toString();
        if (part.isEmpty())
            continue;
        text += part;
        // Position decides, not what follows: "Ann" without a last name gives "Ann " with its
        // blank, while a last name alone gets none.
        if (i + 1 < columns.size())
            text += after;
    }
    return text;
}
} // namespace

QString ContactTexts::name(const QVariantMap &row)
{
    return joined(row, {u"SALUTATION_TYPE"_s, u"FIRST_NAME"_s, u"LAST_NAME"_s}, u" "_s);
}

QString ContactTexts::details(const QVariantMap &row)
{
    return joined(row, {u"JOB_TITLE"_s, u"EMAIL_ADDRESS"_s, u"PRIM_PH"_s}, QString(SEPARATOR));
}

} // namespace qtx
