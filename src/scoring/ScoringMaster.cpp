/*
 * Runs a list of scoring passes one after another on a single audit. scoreAudit builds the list,
 * start resets the run state, and step computes a pass, reports progress and either goes straight
 * on or hands the pass's transactions to the transaction manager and returns. When the manager is
 * done, onProcessingDone calls step again, which continues at m_counter. m_waiting and m_finished
 * carry the state between these calls, and failures end the run through fail.
 */
#include "scoring/ScoringMaster.h"

#include "database/Database.h"
#include "database/DatabaseError.h"
#include "database/DatabaseTransactionManager.h"
#include "database/ReadTransaction.h"
#include "database/TransactionList.h"
#include "database/WriteGate.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "scoring/AdditionalAuditScorePasser.h"
#include "scoring/AuditScorePasser.h"
#include "scoring/CategoryPasser.h"
#include "scoring/GroupPasser.h"
#include "scoring/QuestionPasser.h"
#include "scoring/ScoringError.h"
#include "scoring/SectionPasser.h"
#include "scoring/TriggerQuestionPasser.h"
#include "scoring/formula/ExpressionError.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.scoring.ScoringMaster"_s);
    return logger;
}
} // namespace

ScoringMaster::ScoringMaster(Database &db, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_clock(clock)
    , m_transactions(new TransactionList(this))
    , m_transactionMaster(new DatabaseTransactionManager(&db, true, this))
{
    // A pass's writes are all known before they are committed, and the next
    // pass waits for them: one commit each. Each transaction keeps a savepoint
    // of its own, so a failing one is still undone alone.
    m_transactionMaster->setCommitTogether(true);
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_transactionMaster,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](const DatabaseTransactionManagerEvent &event) { onProcessingDone(event); });
}

ScoringMaster::~ScoringMaster() = default;

void ScoringMaster::scoreAudit(const QString &auditNo)
{
    // Order is part of the result: a pass reads the database as the earlier ones left it, so
    // moving an entry changes what later passes see.
    std::vector<std::unique_ptr<ScoringPasser>> passers;
    passers.push_back(std::make_unique<QuestionPasser>(m_db, m_clock));
    passers.push_back(std::make_unique<TriggerQuestionPasser>(m_db, m_clock));
    passers.push_back(std::make_unique<GroupPasser>(m_db, m_clock));
    passers.push_back(std::make_unique<SectionPasser>(m_db, m_clock));
    passers.push_back(std::make_unique<CategoryPasser>(m_db, m_clock));
    passers.push_back(std::make_unique<AuditScorePasser>(m_db, m_clock));
    passers.push_back(std::make_unique<AdditionalAuditScorePasser>(m_db, m_clock));
    log().info(u"Beginning scoring for audit: {0}"_s, auditNo);
    start(auditNo, std::move(passers));
}

void ScoringMaster::start(const QString &auditNo, std::vector<std::unique_ptr<ScoringPasser>> passers)
{
    // Everything step reads must be set before it is called, because it computes the first pass at
    // once.
    m_auditNo = auditNo;
    m_transactionMaster->setControl(m_transactions);
    m_counter = 0;
    m_finished = false;
    m_passers = std::move(passers);
    step();
}

void ScoringMaster::step()
{
    // Passes that queue nothing follow one another at once, without recursion.
    while (!m_finished) {
        // With seven passes this is reached when the counter is 7; an empty list completes
        // immediately.
        if (m_counter >= int(m_passers.size())) {
            m_finished = true;
            if (isListened())
                send(ScoringEvent::complete());
            return;
        }
        ScoringPasser &passer = *m_passers.at(m_counter);
        log().info(u"Now using {0}"_s, passer.passName());
        log().info(u"Is in Transaction? : {0}"_s, writeConnectionBusy());

        QList<Transaction> transactions;
        // Kept outside the try block so that the read transaction has already ended when listeners
        // hear of the failure.
        std::optional<QString> passFailure;
        try {
            // A pass computes from one committed state; its reads share one
            // read transaction rather than each taking the file's lock anew.
            const ReadTransaction reads(m_db);
            transactions = passer.performPass(m_auditNo);
        } catch (const ExpressionError &error) {
            passFailure = error.message();
        } catch (const ScoringError &error) {
            passFailure = error.message();
        } catch (const DatabaseError &error) {
            passFailure = error.message();
        } catch (const std::exception &error) {
            // Handlers are tried in order, so this general one has to stay last.
            const QString message = QString::fromUtf8(error.what());
            log().error(u"ScoringMaster: -- {0}"_s, message);
            fail(message);
            return;
        }
        if (passFailure) {
            log().error(
                u"Error scoring audit using passer {0} , message={1}"_s, passer.passName(), *passFailure);
            fail(*passFailure);
            return;
        }
        log().info(u"Post pass, Is in Transaction? : {0}"_s, writeConnectionBusy());
        // Sent before the pass's writes are committed. The level is the index from 0: over seven
        // passes it runs from 0 to 6 with a maximum of 7.
        if (isListened())
            send(ScoringEvent::progress(m_counter, int(m_passers.size())));
        // Advanced before the writes are handed over, since step resumes at this index and would
        // otherwise repeat the pass.
        ++m_counter;
        if (!transactions.isEmpty()) {
            // Set before setItems, because onProcessingDone ignores a completion that arrives
            // while this is false.
            m_waiting = true;
            m_transactions->setItems(transactions);
            return;
        }
    }
}

void ScoringMaster::onProcessingDone(const DatabaseTransactionManagerEvent &event)
{
    // A completion the run is not waiting for must not advance it.
    if (!m_waiting)
        return;
    // Cleared before step, which sets it again if the next pass has writes.
    m_waiting = false;
    if (event.errorEncountered()) {
        log().error(u"Error Scoring/Grading audit, message={0}"_s, event.errorMessage());
        fail(event.errorMessage());
        return;
    }
    step();
}

void ScoringMaster::fail(const QString &message)
{
    // Closed before dispatching, so a later step finds nothing left to do.
    m_finished = true;
    send(ScoringEvent::error(message));
}

// A listener for either type lets both be sent; one for errors alone does not count.
bool ScoringMaster::isListened() const
{
    return EventTarget::hasEventListener(this, ScoringEvent::SCORING_PROGRESS)
        || EventTarget::hasEventListener(this, ScoringEvent::SCORING_COMPLETE);
}

void ScoringMaster::send(ScoringEvent event)
{
    EventTarget::dispatchEvent(this, event);
}

// Feeds the log lines in step and decides nothing; a database without a gate counts as not busy.
bool ScoringMaster::writeConnectionBusy() const
{
    // The write connection lives on the gate's worker; work in flight there is
    // what puts it inside a transaction.
    const WriteGate *gate = m_db.writeGate();
    return gate && !gate->isIdle();
}

} // namespace qtx

#include "moc_ScoringMaster.cpp"
