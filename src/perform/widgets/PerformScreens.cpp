/*
 * Registers the three screens of performing an audit under their names, each with a factory that
 * builds it on demand. The factories run after registerScreens() has returned, so options and
 * callbacks are captured by value, while the database, clock and session are only referred to and
 * must outlive the registrations.
 */
#include "perform/widgets/PerformScreens.h"

#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/PASectionView.h"
#include "perform/widgets/VisitAuditsStandIn.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/Session.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/ProfileLabelProcessor.h"

using namespace Qt::StringLiterals;

namespace qtx {

void PerformScreens::registerScreens(
    ZorvikMobileApp &app, const ScreenServices &services, const Options &options)
{
    Database &database = services.database;
    const Clock *clock = &services.clock;
    // Read when a write needs it (a repeat, preparing the audits): the auditor may change meanwhile.
    Session &session = services.session;
    // Captures the session and not the name, so each call gives the user of that moment.
    const std::function<QString()> userName = [&session] { return session.username(); };
    app.registerView(QString(ScreenNames::VISIT_MAIN_VIEW),
        [&database, clock, userName] { return new VisitAuditsStandIn(database, *clock, userName); });
    app.registerView(QString(ScreenNames::SECTION_VIEW),
        [&database, clock, options] { return new PASectionView(database, *clock, options.searchPanel); });
    QuestionPopOverView::Options evidence = options.evidence;
    // A chooser given in the options wins; the one from the services only fills the gap. This has
    // to happen before the factory below copies evidence.
    if (!evidence.attachments.fileChooser)
        evidence.attachments.fileChooser = services.fileChooser;
    app.registerView(QString(ScreenNames::QUESTION_VIEW), [&database, clock, options, userName, evidence] {
        // Fields not named here keep the defaults of PAQuestionViewNew::Options, so
        // attachmentRefreshMs stays at 300.
        return new PAQuestionViewNew(database, *clock,
            {.userName = userName,
                .searchPanel = options.searchPanel,
                .panelSlideMs = options.panelSlideMs,
                .text =
                    [](const QString &key) {
                        return ProfileLabelProcessor::getString(u"LocalizedStrings"_s, key);
                    },
                .evidence = evidence});
    });
}

} // namespace qtx
