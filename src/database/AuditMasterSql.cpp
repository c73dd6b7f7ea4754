/*
 * Turns the shared name list into pairs of a name and its text's address.
 */
#include "database/AuditMasterSql.h"

namespace qtx {

QList<AuditMasterSql::Entry> AuditMasterSql::entries()
{
#define QTX_AUDIT_SQL_ENTRY(name) {#name, &name},
    return {QTX_AUDIT_MASTER_SQL(QTX_AUDIT_SQL_ENTRY)};
#undef QTX_AUDIT_SQL_ENTRY
}

} // namespace qtx
