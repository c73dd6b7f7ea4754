#include "review/widgets/ReviewScreens.h"

#include "review/widgets/RAMainView.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/ZorvikMobileApp.h"

namespace qtx {

void ReviewScreens::registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
{
    Database &database = services.database;
    const Clock *clock = &services.clock;
    app.registerView(QString(ScreenNames::RA_MAIN_VIEW), [&database, clock] {
        // Scoring and grading only: the review makes no report.
        return new RAMainView(database, *clock, ScoreGradeReportClient::Options::platform());
    });
    // The inline-edit question screen is not built yet; its stand-in keeps the package it is pushed with.
    const QString question(ScreenNames::PA_QUESTION_VIEW);
    app.registerView(question, [question] { return new PlaceholderView(question); });
}

} // namespace qtx
