/*
 * Turns the contact editor's texts into a bound update or insert of one contact row. Both go
 * through bindFields for the shared columns and then add their own user, date and key values. The
 * statements are returned unexecuted; firstCustomerXref is the one place that queries the
 * database.
 */
#include "submission/ContactBinder.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Each name serves as the key into the texts and, in lower case, as the placeholder: FIRST_NAME is
// bound to :first_name. A name added here needs its placeholder in both AuditMasterSql statements.
const QStringList ContactBinder::TEXT_COLUMNS{u"SALUTATION_TYPE"_s, u"FIRST_NAME"_s, u"LAST_NAME"_s,
    u"JOB_TITLE"_s, u"EMAIL_ADDRESS"_s, u"FAX"_s, u"PRIM_PH"_s, u"ALT_PH1"_s, u"ALT_PH2"_s,
    u"ADDRESS_LINE1"_s, u"ADDRESS_LINE2"_s, u"ADDRESS_LINE3"_s, u"CITY"_s, u"POSTAL_CODE"_s, u"COMMENTS"_s};

// The user name is cut once here, so update and insert carry the same shortened form.
ContactBinder::ContactBinder(
    QHash<QString, QString> texts, bool sameAsCustomerAddress, const QString &userName)
    : m_texts(std::move(texts))
    , m_sameAsCustomer(sameAsCustomerAddress)
    , m_user(userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH))
{ }

void ContactBinder::bindFields(SqlStatement &statement) const
{
    for (const QString &column : TEXT_COLUMNS) {
        // Blanks are not trimmed: a text of one space is stored as typed, not as null.
        const QString text = m_texts.value(column);
        statement.bind(u':' + column.toLower(), text.isEmpty() ? QVariant() : QVariant(text));
    }
    statement.bind(u":addr_same_as_cus_flg"_s, m_sameAsCustomer ? u"Y"_s : u"N"_s);
}

SqlStatement ContactBinder::update(const QString &seq, const QDateTime &now) const
{
    SqlStatement statement(AuditMasterSql::UPDATE_ENTRY);
    bindFields(statement);
    statement.bind(u":modify_user"_s, m_user).bind(u":modify_date"_s, now).bind(u":seq"_s, seq);
    return statement;
}

SqlStatement ContactBinder::insert(
    const QString &seq, const QVariant &customerXref, const QDateTime &now) const
{
    SqlStatement statement(AuditMasterSql::INSERT_ENTRY);
    bindFields(statement);
    statement.bind(u":user"_s, m_user)
        .bind(u":date"_s, now)
        .bind(u":cuspx_seq"_s, customerXref.toString().isEmpty() ? QVariant() : customerXref)
        .bind(u":seq"_s, seq);
    return statement;
}

QVariant ContactBinder::firstCustomerXref(Database &db, const QVariant &customerSequence)
{
    if (customerSequence.isNull())
        return {};
    const SqlResult rows = db.executeQuery(
        u"SELECT MIN(SEQ) FROM cus_prog_xref WHERE CUS_SEQ = :seq"_s, {u":seq"_s}, {customerSequence});
    // MIN over no links still returns one row, holding NULL, so that null comes from the value;
    // the empty check covers a result without rows.
    return rows.isEmpty() ? QVariant() : rows.first().valueAt(0);
}

} // namespace qtx
