#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qtx {

class Database;

// The policy texts of one audit question, one wrapped block per policy (the
// customer's translation where one exists). It only reads. Every resize
// rebuilds the blocks at the application's new width; a read that then
// finds nothing leaves the blocks shown.
class PolicyComp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView POLICY_TEXT_CHANGE{"policyTextChange"};

    explicit PolicyComp(Database &db, QWidget *parent = nullptr);

    [[nodiscard]] const QString &qID() const { return m_qID; }
    void setQID(const QString &id);
    void destroy();
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] QWidget *stack() const { return m_stack; }
    [[nodiscard]] QList<QLabel *> blocks() const { return m_blocks; }
    [[nodiscard]] int loads() const { return m_loads; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadPolicies();
    [[nodiscard]] int blockWidth() const;

    Database &m_db;
    QString m_qID;
    QWidget *m_stack = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QLabel *> m_blocks;
    double m_scale = 1;
    bool m_shown = false;
    bool m_destroyed = false;
    int m_loads = 0;
    CommitScheduler m_commit;
};

} // namespace qtx
