#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

namespace qtx {

class LabelledLabel;

// The audit's number, type, completion flag as stored and special
// instructions, each under its caption; a missing value shows as empty text.
class QTXAuditDetailsComponent : public QWidget
{
    Q_OBJECT

public:
    explicit QTXAuditDetailsComponent(QWidget *parent = nullptr);

    [[nodiscard]] const QVariantMap &auditData() const { return m_auditData; }
    // The values follow at the next commit.
    void setAuditData(const QVariantMap &auditData);

    // Number, type, completion, special instructions.
    [[nodiscard]] const QList<LabelledLabel *> &fields() const { return m_fields; }
    void validateNow() { m_commit.validateNow(); }

private:
    void commitProperties();

    QVariantMap m_auditData;
    bool m_dirty = false;
    QList<LabelledLabel *> m_fields;
    CommitScheduler m_commit;
};

} // namespace qtx
