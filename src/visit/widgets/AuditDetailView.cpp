/*
 * Builds the screen of a single audit: an action bar on top and a details pane below it, both set
 * up from the package the view was pushed with. The bar's perform and review requests are caught
 * on the view itself and become pushes of the section list or the review screen. The two parts are
 * placed by hand, once at the end of building and again on a resize.
 */
#include "visit/widgets/AuditDetailView.h"

#include "controls/widgets/QTXActionBar.h"
#include "perform/PerformAuditPackage.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "review/ReviewAuditPackage.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "visit/AuditDetailPackage.h"
#include "visit/widgets/QTXAuditDetailsComponent.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.visit.AuditDetailView"_s);
    return logger;
}
} // namespace

AuditDetailView::AuditDetailView(QWidget *parent)
    : QTXMobileView(parent)
{
    viewAutoOrient = true;
}

void AuditDetailView::createChildren()
{
    BusyIndicatorManager::hideBusyIndic();
    setTitle(u"Perform Visit"_s);
    m_bar = new QTXActionBar(this);
    m_bar->setObjectName(u"auditDetailBar"_s);
    m_bar->setIsAuditDetailBar(true);
    m_bar->validateNow();
    m_details = new QTXAuditDetailsComponent(this);
    m_details->setObjectName(u"auditDetails"_s);

    // The listeners below capture copies of the package and the audit number, so they keep using
    // the values read here even if data() is replaced later.
    const AuditDetailPackage package = data().value<AuditDetailPackage>();
    const QString audit = package.auditData.value(u"AUDIT_NO"_s).toString();
    m_details->setAuditData(package.auditData);

    EventTarget::addEventListener(
        this, QString(QTXActionBar::PERFORM_AUDIT), this, [this, package, audit](Event &) {
            PerformAuditPackage perform;
            perform.auditNumber = audit;
            perform.relatedAudits = package.audits;
            if (!navigator()
                || !navigator()->pushView(QString(ScreenNames::SECTION_VIEW), QVariant::fromValue(perform)))
                log().warn(u"performAudit:{0} the section list could not be opened"_s, audit);
        });
    EventTarget::addEventListener(this, QString(QTXActionBar::REVIEW_AUDIT), this, [this, audit](Event &) {
        if (!navigator()
            || !navigator()->pushView(
                QString(ScreenNames::RA_MAIN_VIEW), QVariant::fromValue(ReviewAuditPackage{audit})))
            log().warn(u"reviewAudit:{0} the review could not be opened"_s, audit);
    });
    place();
}

void AuditDetailView::place()
{
    // A resize can arrive before createChildren has made the bar and the pane; without this test
    // the geometry calls would go through null pointers.
    if (!m_bar)
        return;
    const int barHeight = m_bar->sizeHint().height();
    m_bar->setGeometry(0, 0, width(), barHeight);
    // The floor of 0 matters on a very low view: with a height of 40 and a bar of 56 the pane gets
    // 0, not -16.
    m_details->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
}

void AuditDetailView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    place();
}

} // namespace qtx

#include "moc_AuditDetailView.cpp"
