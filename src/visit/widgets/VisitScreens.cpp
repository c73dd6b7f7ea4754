/*
 * Registers three screens with the app under their names, each as a factory that builds a new
 * widget when it is called. The factories copy the services and options, so the caller's arguments
 * may go away, but the database, session and clock the services refer to must outlive the screens.
 */
#include "visit/widgets/VisitScreens.h"

#include "reports/ReportUtil.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "visit/widgets/AuditDetailView.h"
#include "visit/widgets/PVMainView.h"
#include "visit/widgets/VisitMainView.h"

namespace qtx {

void VisitScreens::registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
{
    // With default options no report maker is set and the perform-visit screen keeps its own tab
    // bodies.
    registerScreens(app, services, Options{});
}

void VisitScreens::registerScreens(
    ZorvikMobileApp &app, const ScreenServices &services, const Options &options)
{
    app.registerView(QString(ScreenNames::VISIT_MAIN_VIEW),
        [services] { return new VisitMainView(services.database, services.session, services.clock); });
    app.registerView(QString(ScreenNames::PV_MAIN_VIEW), [services, options] {
        auto *view = new PVMainView(services.database, services.session, services.clock, options.tabBodies);
        // These options are put together at each opening, so useCustomReporting is asked then, not
        // at registration.
        ScoreGradeReportClient::Options scoring = ScoreGradeReportClient::Options::platform();
        scoring.reportBuilder = options.auditReport;
        scoring.useCustomReporting = ReportUtil::useCustomReporting();
        scoring.openReport = [](const QString &file) { ReportUtil::openReport(file); };
        view->setScoringOptions(std::move(scoring));
        view->setFileChooser(services.fileChooser);
        view->setNCFormMaker(options.ncForm);
        return view;
    });
    app.registerView(QString(ScreenNames::AUDIT_DETAIL_VIEW), [] { return new AuditDetailView; });
}

} // namespace qtx
