#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qtx {

class Clock;
class Database;

// The one row of nv_contact_address the contact editor writes: every text
// column as typed, an empty one as null, and the address flag from the box.
class ContactBinder
{
public:
    // The text columns the editor fills, in the order of its form.
    static const QStringList TEXT_COLUMNS;

    // Texts keyed by column name; a column not given is written as null.
    ContactBinder(QHash<QString, QString> texts, bool sameAsCustomerAddress, const QString &userName);

    [[nodiscard]] SqlStatement update(const QString &seq, const QDateTime &now) const;
    [[nodiscard]] SqlStatement insert(
        const QString &seq, const QVariant &customerXref, const QDateTime &now) const;

    // The programme link a new contact of a customer without contacts is filed
    // under: its first link. Null when the customer has none.
    [[nodiscard]] static QVariant firstCustomerXref(Database &db, const QVariant &customerSequence);

private:
    void bindFields(SqlStatement &statement) const;

    QHash<QString, QString> m_texts;
    bool m_sameAsCustomer = false;
    QString m_user;
};

} // namespace qtx
