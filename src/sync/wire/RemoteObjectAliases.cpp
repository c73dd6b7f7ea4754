/*
 * Lists the aliases of the seven wire records, without the bare package prefix.
 */
#include "sync/wire/RemoteObjectAliases.h"

namespace qtx {

QStringList RemoteObjectAliases::all()
{
    return {alias(USER), alias(DELETE_STATEMENT_PACKAGE), alias(TABLE), alias(COLUMN), alias(SYNC_RESPONSE),
        alias(ACKNOWLEDGE_RESPONSE), alias(UPDATE_PACKAGE)};
}

} // namespace qtx
