#pragma once

#include "scoring/ScoringEvent.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class ScoringPasser;
class TransactionList;
class DatabaseTransactionManagerEvent;

// Scores one audit by running the seven scoring passes in turn. Each pass is
// computed on the committed database; its writes go through this sequencer's
// own write queue, and the next pass starts only when they are committed.
// One sequencer serves one run.
class ScoringMaster : public QObject
{
    Q_OBJECT

public:
    ScoringMaster(Database &db, const Clock &clock, QObject *parent = nullptr);
    ~ScoringMaster() override;

    // Returns once the first pass is computed; a run whose passes queue nothing
    // has completed by then, so connect before calling.
    void scoreAudit(const QString &auditNo);

    [[nodiscard]] const QString &auditNo() const { return m_auditNo; }
    [[nodiscard]] int counter() const { return m_counter; }
    [[nodiscard]] qsizetype passCount() const { return m_passers.size(); }

protected:
    void start(const QString &auditNo, std::vector<std::unique_ptr<ScoringPasser>> passers);
    [[nodiscard]] Database &db() const { return m_db; }
    [[nodiscard]] const Clock &clock() const { return m_clock; }
    [[nodiscard]] const std::vector<std::unique_ptr<ScoringPasser>> &passers() const { return m_passers; }

private:
    void step();
    void onProcessingDone(const DatabaseTransactionManagerEvent &event);
    void fail(const QString &message);
    // "AuditScoringProgress" and "AuditScoringComplete" are sent only while
    // somebody listens; "AuditScoringError" always.
    [[nodiscard]] bool isListened() const;
    void send(ScoringEvent event);
    [[nodiscard]] bool writeConnectionBusy() const;

    Database &m_db;
    const Clock &m_clock;
    QString m_auditNo;
    int m_counter = 0;
    std::vector<std::unique_ptr<ScoringPasser>> m_passers;
    TransactionList *m_transactions = nullptr;
    DatabaseTransactionManager *m_transactionMaster = nullptr;
    bool m_waiting = false;
    bool m_finished = false;
};

} // namespace qtx
