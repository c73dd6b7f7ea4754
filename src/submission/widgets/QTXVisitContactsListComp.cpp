/*
 * Lists the contacts of the customer behind a visit and keeps the link a new contact is filed
 * under. setVisitNumber stores the number and invalidates the scheduler, which later runs query.
 * That looks up the visit's customer first and the customer's contacts second, and announces
 * DATA_LOADED whether or not it found any.
 */
#include "submission/widgets/QTXVisitContactsListComp.h"

#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "submission/ContactBinder.h"
#include "submission/widgets/QTXContactsRenderer.h"
#include "visit/VisitTabEvents.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXVisitContactsListComp::QTXVisitContactsListComp(Database &db, QWidget *parent)
    : VisitTabBody(parent)
    , m_db(db)
    , m_commit(this, [this] { query(); })
{
    setObjectName(u"visitContactsList"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"contactsList"_s);
    m_list->setDisableHScroll(true);
    m_list->setUseVirtualLayout(false);
    m_list->setItemRenderer([] { return new QTXContactsRenderer; });
    layout->addWidget(m_list);
}

void QTXVisitContactsListComp::setVisitNumber(const QString &visitNumber)
{
    // With no visit there is nothing to query, yet the load is still announced, so a listener
    // waiting for it is not left hanging.
    if (visitNumber.isEmpty()) {
        announce(QString(VisitTabEvents::DATA_LOADED));
        return;
    }
    m_visit = visitNumber;
    m_commit.invalidate();
}

void QTXVisitContactsListComp::query()
{
    // Counts runs, not requests: three visit numbers set before one commit raise it by one.
    ++m_queries;
    const SqlResult info
        = m_db.executeQuery(AuditMasterSql::GET_FACILITY_INFO, {u":visit_number"_s}, {m_visit});
    // No row and a null column both end as a null variant, so one test covers both.
    const QVariant customer = info.isEmpty() ? QVariant() : info.first().value(u"CUSTOMER_SEQUENCE"_s);
    if (!customer.isNull()) {
        m_customerSequence = customer;
        const QList<QVariantMap> rows
            = m_db.executeQuery(AuditMasterSql::GET_CONTACT_INFORMATION, {u":seq"_s}, {customer}).toMaps();
        if (!rows.isEmpty()) {
            // The first row decides the link, even where later rows carry others.
            m_customerXref = rows.first().value(u"CUSPX_SEQ"_s);
            QVariantList items;
            for (const QVariantMap &row : rows)
                items.append(row);
            m_list->setDataProvider(items);
        } else if (m_customerXref.isNull()) {
            // A contact added before any exists still belongs to the customer, or it is never listed.
            m_customerXref = ContactBinder::firstCustomerXref(m_db, customer);
        }
    }
    announce(QString(VisitTabEvents::DATA_LOADED));
}

} // namespace qtx

#include "moc_QTXVisitContactsListComp.cpp"
