#pragma once

#include "shell/widgets/QTXMobileView.h"

namespace qtx {

class QTXActionBar;
class QTXAuditDetailsComponent;

// One audit of the visit being performed, opened from its number on the
// Audits tab with an AuditDetailPackage: its details, and Perform and Review
// in the action bar. It shows the row as it was read when the tab was loaded.
class AuditDetailView : public QTXMobileView
{
    Q_OBJECT

public:
    explicit AuditDetailView(QWidget *parent = nullptr);

    [[nodiscard]] QTXActionBar *actionBar() const { return m_bar; }
    [[nodiscard]] QTXAuditDetailsComponent *details() const { return m_details; }

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QTXActionBar *m_bar = nullptr;
    QTXAuditDetailsComponent *m_details = nullptr;
};

} // namespace qtx
