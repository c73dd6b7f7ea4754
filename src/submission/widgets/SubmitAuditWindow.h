#pragma once

#include "scoring/widgets/StepWaitWindow.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

namespace qtx {

class ActualTimesPane;
class Clock;
class Database;
class DatabaseTransactionManager;
class DatabaseTransactionManagerEvent;
class PendingSignature;
class QtxViewNavigator;
class ScoreGradeReportClient;
class ScoreGradeReportClientEvent;

// Closes a visit: scores and grades each of its audits in turn on one
// client, then marks them all submitted in one transaction, which the next
// synchronisation uploads, and opens a new home screen. The window stays
// over the home screen until it is closed.
class SubmitAuditWindow : public StepWaitWindow
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_SCORE{"score"};
    static constexpr QLatin1StringView STATE_GRADE{"grade"};
    static constexpr QLatin1StringView STATE_SUBMIT{"submit"};
    static constexpr QLatin1StringView STATE_COMPLETE{"complete"};
    static constexpr QLatin1StringView STATE_ERROR{"error"};

    SubmitAuditWindow(Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);
    ~SubmitAuditWindow() override;

    // Set before beginSubmit.
    void setControl(ScoreGradeReportClient *client);
    void setNavigator(QtxViewNavigator *navigator);
    // Optional: its times, and the pane's pending signature, join the submit transaction.
    void setActualTimesPane(ActualTimesPane *pane);
    // `owner` is the object the pane lives in: once it is gone, so is the pane.
    void setSignaturePane(const PendingSignature *pane, QObject *owner)
    {
        m_signature = pane;
        m_signatureOwner = owner;
    }

    // Once per window.
    void beginSubmit(const QString &visitNumber);

    [[nodiscard]] const QList<QVariantMap> &audits() const { return m_audits; }
    [[nodiscard]] int auditPosition() const { return m_position; }
    [[nodiscard]] QString auditLabel() const;
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

protected:
    void applyState(const QString &state) override;

private:
    void startAudit();
    void onProgress(const ScoreGradeReportClientEvent &event);
    void onAuditComplete();
    void submit();
    void onSubmitted(const DatabaseTransactionManagerEvent &event);
    void fail(const QString &message);

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    QPointer<ScoreGradeReportClient> m_client;
    QPointer<QtxViewNavigator> m_navigator;
    QPointer<ActualTimesPane> m_timesPane;
    const PendingSignature *m_signature = nullptr;
    QPointer<QObject> m_signatureOwner;
    DatabaseTransactionManager *m_queue = nullptr;
    QString m_visitNumber;
    QList<QVariantMap> m_audits;
    int m_position = 0;
};

} // namespace qtx
