#pragma once

namespace qtx {

class Database;

// For as long as it lives, the reads of the database share one read
// transaction instead of each taking and dropping the file's shared lock and
// checking for a journal again. They see one committed state, renewed after
// Database::SHARED_READ_LIMIT_MS so a writer's commit never waits long, and
// let go whenever the caller waits for writes. Only for synchronous runs of
// reads on the UI thread: nothing may spin the event loop meanwhile.
class ReadTransaction
{
public:
    explicit ReadTransaction(Database &db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    Database &m_db;
};

} // namespace qtx
