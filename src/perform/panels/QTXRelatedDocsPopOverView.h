#pragma once

#include "perform/panels/QTXRelatedDocsComp.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QPointer>

namespace qtx {

class Database;

// The full-screen pop-over of an audit's related documents over a question
// screen, for the one audit it is made for. Its body is made with its
// children when an audit number is set by then, and gets the number at the
// next commit; there is no close control inside it.
class QTXRelatedDocsPopOverView : public QTXPopOverView
{
    Q_OBJECT

public:
    explicit QTXRelatedDocsPopOverView(Database &db, QWidget *parent = nullptr);

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    void setAuditNumber(const QString &auditNumber);
    [[nodiscard]] QTXRelatedDocsComp *component() const { return m_comp; }

    // Runs twice per closing (the host, then the slide's end).
    void destroy() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database &m_db;
    QString m_auditNumber;
    QPointer<QTXRelatedDocsComp> m_comp;
};

} // namespace qtx
