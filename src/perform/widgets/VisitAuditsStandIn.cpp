/*
 * Lists a visit's audits and prepares the whole visit before opening one of them. createChildren()
 * queries the audits, builds the rows and sets up the write queue; a click enters perform(), which
 * collects the transactions and hands them to that queue. The queue's completion event, or
 * perform() itself when there is nothing to write, leads to prepared(), which shows the error or
 * pushes the section view. m_performing keeps the chosen audit number from the click until then
 * and doubles as the busy mark.
 */
#include "perform/widgets/VisitAuditsStandIn.h"

#include "controls/widgets/QTXActionButton.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "perform/PerformAuditPackage.h"
#include "perform/PerformAuditPrepper.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.perform.VisitAuditsStandIn"_s);
    return logger;
}
} // namespace

VisitAuditsStandIn::VisitAuditsStandIn(
    Database &db, const Clock &clock, std::function<QString()> userName, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(std::move(userName))
{
    viewAutoOrient = true;
}

VisitAuditsStandIn::~VisitAuditsStandIn() = default;

// The view's data may be a map or the bare number: a map with "V1" under visitNumber and the plain
// string "V1" both give "V1". Without data the result is empty.
QString VisitAuditsStandIn::visitNumber() const
{
    const QVariant d = data();
    return d.typeId() == QMetaType::QVariantMap ? d.toMap().value(u"visitNumber"_s).toString() : d.toString();
}

void VisitAuditsStandIn::createChildren()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = scaleFactor();
    setTitle(visitNumber());
    m_queue = new DatabaseTransactionManager(&m_db, true, this);
    m_queue->setCommitTogether(true);
    // Registered once, while perform() may run many times; the handler relies on perform() having
    // set m_performing before anything is queued.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &event) {
            prepared(event.errorEncountered(), event.errorMessage());
        });

    // The rows are used twice, for the lines below and as the package's related audits. perform()
    // does not read them again, so the package carries them as they were when the view was built.
    m_audits = m_db.executeQuery(AuditMasterSql::AUDITS_QUERY, {u":visit_no"_s}, {visitNumber()}).toMaps();
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // Created without a parent; setWidget() below passes its ownership to the scroll area.
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    const int pad = qRound(10 * scale);
    rows->setContentsMargins(pad, pad, pad, pad);
    rows->setSpacing(pad);
    for (const QVariantMap &audit : std::as_const(m_audits)) {
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(
            audit.value(u"AUDIT_NO"_s).toString() + u" - "_s + audit.value(u"DESCR"_s).toString());
        label->setWordWrap(true);
        styles.applyTextStyle(label, u"text16HelveticaNormal"_s);
        line->addWidget(label, 1);
        auto *button = new QTXActionButton(u"Perform"_s);
        button->setObjectName(u"perform-"_s + audit.value(u"AUDIT_NO"_s).toString());
        const QString auditNumber = audit.value(u"AUDIT_NO"_s).toString();
        connect(button, &QAbstractButton::clicked, this, [this, auditNumber] { perform(auditNumber); });
        m_perform.append(button);
        line->addWidget(button);
        rows->addLayout(line);
    }
    if (m_audits.isEmpty()) {
        auto *none = new QLabel(u"This visit has no audits."_s);
        styles.applyTextStyle(none, u"text16HelveticaNormal"_s);
        rows->addWidget(none);
    }
    rows->addStretch(1);
    scroller->setWidget(content);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroller);
}

void VisitAuditsStandIn::perform(const QString &auditNumber)
{
    // While one preparation runs, a click on any row is dropped.
    if (!m_performing.isEmpty())
        return;
    m_performing = auditNumber;
    BusyIndicatorManager::showBusyIndic(ResourceManager::instance().getString(u"PleaseWait"_s), this);
    // The user name is asked for at each click, so a change since the view was built is picked up.
    // Without a function the name is empty.
    PerformAuditPrepper prepper(m_db, m_clock, m_userName ? m_userName() : QString());
    const SqlResult base = m_db.executeQuery(AuditMasterSql::GET_BASE_AUDIT, {u":param"_s}, {visitNumber()});
    QList<Transaction> work;
    for (const SqlRow &row : base) {
        const QString audit = row.value(u"AUDIT_NO"_s).toString();
        // A CLIENTDATA of 0 selects the prepper transaction; another number, say 3, selects the
        // completion transaction.
        const Transaction t = row.value(u"CLIENTDATA"_s).toInt() == 0
            ? prepper.getPrepperTransaction(audit)
            : prepper.getCompletionTransaction(audit);
        if (!t.isEmpty())
            work.append(t);
    }
    // With nothing queued no completion event would follow, so prepared() is called directly;
    // otherwise the busy indicator would stay and m_performing would block every later click.
    if (work.isEmpty()) {
        prepared(false, {});
        return;
    }
    for (const Transaction &t : std::as_const(work))
        m_queue->addTransaction(t);
}

void VisitAuditsStandIn::prepared(bool failed, const QString &message)
{
    // Takes the number and clears the busy mark in one step, before the outcome is looked at, so
    // the user can try again after a failure.
    const QString auditNumber = std::exchange(m_performing, QString());
    BusyIndicatorManager::hideBusyIndic();
    if (failed) {
        log().error(u"prepared:the audits of visit {0} could not be prepared: {1}"_s, visitNumber(), message);
        AlertManager::showAlert({.title = u"Error"_s, .message = message, .host = this});
        return;
    }
    PerformAuditPackage package;
    package.auditNumber = auditNumber;
    package.relatedAudits = m_audits;
    package._prevData = data();
    if (navigator())
        navigator()->pushView(QString(ScreenNames::SECTION_VIEW), QVariant::fromValue(package));
}

} // namespace qtx

#include "moc_VisitAuditsStandIn.cpp"
