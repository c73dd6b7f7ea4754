/*
 * Wraps the related-documents body in a white pop-over. The body is made at the first show that
 * finds an audit number, so the number has to be set before the pop-over is opened.
 */
#include "perform/panels/QTXRelatedDocsPopOverView.h"

#include "perform/panels/QTXRelatedDocsComp.h"
#include "platform/events/EventTarget.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXRelatedDocsPopOverView::QTXRelatedDocsPopOverView(Database &db, QWidget *parent)
    : QTXPopOverView(parent)
    , m_db(db)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
}

void QTXRelatedDocsPopOverView::setAuditNumber(const QString &auditNumber)
{
    if (!EventTarget::changeProperty(this, m_auditNumber, auditNumber, u"auditNumber"_s))
        return;
    // Runs on a later turn of the event loop and reads m_auditNumber then, so of two quick changes
    // the last one counts. With the body as context the call is dropped if the body is gone.
    if (m_comp)
        QTimer::singleShot(0, m_comp, [this] { m_comp->setAuditNumber(m_auditNumber); });
}

void QTXRelatedDocsPopOverView::showEvent(QShowEvent *event)
{
    QTXPopOverView::showEvent(event);
    if (m_comp || m_auditNumber.isEmpty())
        return;
    m_comp = new QTXRelatedDocsComp(m_db, this);
    layout()->addWidget(m_comp);
    m_comp->show();
    QTimer::singleShot(0, m_comp, [this] { m_comp->setAuditNumber(m_auditNumber); });
}

void QTXRelatedDocsPopOverView::destroy()
{
    QTXPopOverView::destroy();
    if (m_comp)
        m_comp->destroy();
}

} // namespace qtx

#include "moc_QTXRelatedDocsPopOverView.cpp"
