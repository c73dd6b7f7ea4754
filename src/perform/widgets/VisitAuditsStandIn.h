#pragma once

#include "shell/widgets/QTXMobileView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QLabel;

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class QTXActionButton;
class QTXVerticalList;

// Until the visit screens land, what a visit opens: the visit's audits, one
// line each with its Perform. Perform prepares every audit of the visit, as
// the perform-visit screen does (an audit without client data rows is
// instantiated from its template, the others get their completion again, all
// on one write queue), and once that is done opens the audit's section list
// with the visit's audit rows as its related audits.
class VisitAuditsStandIn : public QTXMobileView
{
    Q_OBJECT

public:
    VisitAuditsStandIn(
        Database &db, const Clock &clock, std::function<QString()> userName, QWidget *parent = nullptr);
    ~VisitAuditsStandIn() override;

    [[nodiscard]] QString visitNumber() const;
    [[nodiscard]] const QList<QVariantMap> &audits() const { return m_audits; }
    [[nodiscard]] QList<QTXActionButton *> performButtons() const { return m_perform; }

protected:
    void createChildren() override;

private:
    void perform(const QString &auditNumber);
    void prepared(bool failed, const QString &message);

    Database &m_db;
    const Clock &m_clock;
    std::function<QString()> m_userName;
    QList<QVariantMap> m_audits;
    QList<QTXActionButton *> m_perform;
    QString m_performing;
    DatabaseTransactionManager *m_queue = nullptr;
};

} // namespace qtx
