/*
 * Takes a test's database from the builder's file to an open Database, then runs transactions and
 * queries on it. run(), rows() and value() use m_db unchecked, so open() must have succeeded
 * first.
 */
#include "support/LiveFixture.h"

#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "support/EventSpy.h"

using namespace Qt::StringLiterals;

namespace qtx::test {

LiveFixture::LiveFixture(const QDateTime &now)
    : m_builder(m_storage.filePath(QString::fromLatin1(Database::LIVE_FILE)))
    , m_clock(now)
{ }

LiveFixture::~LiveFixture()
{
    // Pending writes must end before the members go. m_db is null if open() was never called or
    // failed.
    if (m_db)
        m_db->waitForWrites();
}

bool LiveFixture::open()
{
    if (!m_builder.finish()) {
        m_error = m_builder.errorText();
        return false;
    }
    m_db = std::make_unique<Database>(m_storage.path());
    if (!initDatabase(*m_db)) {
        m_error = u"the database did not open"_s;
        m_db.reset();
        return false;
    }
    return true;
}

bool LiveFixture::run(const Transaction &transaction)
{
    DatabaseTransactionManager queue(m_db.get());
    // Listening starts before the transaction is added, so a quick completion is not missed.
    EventSpy<DatabaseTransactionManagerEvent> done(
        &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    queue.addTransaction(transaction);
    if (!done.wait(10000)) {
        m_error = u"the write queue never finished"_s;
        return false;
    }
    const auto event = done.first();
    // Replaced after a successful run too, so errorText() speaks of the latest finished run.
    m_error = event.errorMessage();
    return !event.errorEncountered();
}

QList<QVariantMap> LiveFixture::rows(const QString &sql, const QVariantMap &parameters) const
{
    QStringList names;
    QVariantList values;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        names.append(it.key());
        values.append(it.value());
    }
    return m_db->executeQuery(sql, names, values).toMaps();
}

QVariant LiveFixture::value(const QString &sql, const QVariantMap &parameters) const
{
    const QList<QVariantMap> found = rows(sql, parameters);
    // No row gives an invalid QVariant, which a test can tell from a stored value.
    return found.isEmpty() ? QVariant() : found.first().first();
}

} // namespace qtx::test
