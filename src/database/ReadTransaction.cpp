/*
 * Ties the database's beginSharedReads and endSharedReads calls to one object's scope.
 */
#include "database/ReadTransaction.h"

#include "database/Database.h"

namespace qtx {

ReadTransaction::ReadTransaction(Database &db)
    : m_db(db)
{
    m_db.beginSharedReads();
}

ReadTransaction::~ReadTransaction()
{
    m_db.endSharedReads();
}

} // namespace qtx
