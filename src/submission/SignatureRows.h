#pragma once

#include "database/Transaction.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qtx {

class Clock;
class Database;

// The facility's signature of a visit: one "SIGNATURE" attachment row per
// audit of the visit, the same image in each. Replacing and clearing record
// the rows they delete, so the next synchronisation deletes them on the
// server too.
class SignatureRows
{
public:
    SignatureRows() = delete;

    static constexpr QLatin1StringView TYPE{"SIGNATURE"};
    // The visit's stored signature: the image bytes of its rows, the first one counts.
    static const QString GET_SIGNATURE;
    static const QString DELETE_EXISTING_SIGS;
    static const QString RECORD_DELETE_EXISTING_SIGS;

    // For each audit of the visit, in the order the database returns them:
    // its earlier signature rows deleted, then one new row with `image`,
    // named "AU-SIG-" + audit number + `extension`. None for a visit without audits.
    [[nodiscard]] static QList<SqlStatement> replace(Database &db, const QString &visitNumber,
        const QByteArray &image, const QString &extension, const QString &userName, const Clock &clock);
    // Every signature row of every audit of the visit deleted.
    [[nodiscard]] static QList<SqlStatement> clear(
        const QString &visitNumber, const QString &userName, const QDateTime &now);
    // The first stored signature of the visit; empty when it has none.
    [[nodiscard]] static QByteArray stored(Database &db, const QString &visitNumber);

    // A user column takes the user name cut to 30 characters, as typed.
    [[nodiscard]] static QString userColumn(const QString &userName) { return userName.left(30); }
};

} // namespace qtx
