/*
 * Registers factories for the audit review screen and the question screen under their screen
 * names, so the app can build either on demand. The shorter overload supplies default options and
 * forwards to the other.
 */
#include "review/widgets/ReviewScreens.h"

#include "review/widgets/PAQuestionView.h"
#include "review/widgets/RAMainView.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/Session.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/ProfileLabelProcessor.h"

using namespace Qt::StringLiterals;

namespace qtx {

void ReviewScreens::registerScreens(ZorvikMobileApp &app, const ScreenServices &services)
{
    registerScreens(app, services, Options{});
}

void ReviewScreens::registerScreens(
    ZorvikMobileApp &app, const ScreenServices &services, const Options &options)
{
    // The factories outlive this call. Database, clock and session are held by reference or
    // pointer and must live as long as the factories may run; options are copied, since the
    // shorter overload passes a temporary.
    Database &database = services.database;
    const Clock *clock = &services.clock;
    app.registerView(QString(ScreenNames::RA_MAIN_VIEW), [&database, clock] {
        // Scoring and grading only: the review makes no report.
        return new RAMainView(database, *clock, ScoreGradeReportClient::Options::platform());
    });
    // Read when a write needs it: the auditor may change meanwhile.
    Session &session = services.session;
    FileChooser *chooser = services.fileChooser;
    app.registerView(QString(ScreenNames::PA_QUESTION_VIEW), [&database, clock, &session, chooser, options] {
        // The user name goes in as a function, so it is asked of the session at the time of use,
        // not fixed when the screen is built.
        return new PAQuestionView(database, *clock,
            {.userName = [&session] { return session.username(); },
                .searchPanel = options.searchPanel,
                .panelSlideMs = options.panelSlideMs,
                .text =
                    [](const QString &key) {
                        return ProfileLabelProcessor::getString(u"LocalizedStrings"_s, key);
                    },
                .attachments = {.fileChooser = chooser},
                .camera = options.camera});
    });
}

} // namespace qtx
