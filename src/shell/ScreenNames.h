#pragma once

#include "controls/AlertActionUtil.h"

#include <QLatin1StringView>

namespace qtx {

// The names screens are registered and pushed under. A screen library pushes
// another library's screen by its name here, never by linking that library.
// Each screen library adds the names of its own screens.
struct ScreenNames {
    static constexpr QLatin1StringView LOGIN_VIEW{"LoginView"};
    static constexpr QLatin1StringView ACTIVATION_VIEW{"QTXActivationView"};
    static constexpr QLatin1StringView HOME_VIEW{"QTXHomeView"};
    static constexpr QLatin1StringView ADMIN_LOGIN_VIEW{"QTXAdminLoginView"};
    // Enrolment and login.
    static constexpr QLatin1StringView INITIAL_LOGIN_VIEW{"QTXInitialLoginView"};
    static constexpr QLatin1StringView SET_PIN_VIEW{"QTXSetPinView"};
    static constexpr QLatin1StringView REPORT_DOWNLOADER{"ReportDownloader"};
    // The hidden query page, opened from the settings screen.
    static constexpr QLatin1StringView ADMIN_PAGE{"AdminPage"};
    // Home and what its tiles and alerts open.
    static constexpr QLatin1StringView ALERT_DETAIL_VIEW{"ZVAlertDetailView"};
    static constexpr QLatin1StringView SYNCHRONIZE_VIEW{"QTXSynchronizeView"};
    static constexpr QLatin1StringView HOME_SEARCH_VIEW{"QTXHomeSearchView"};
    static constexpr QLatin1StringView CALENDAR_VIEW{"QTXCalendarView"};
    static constexpr QLatin1StringView SETTING_VIEW{"QTXSettingView"};
    // What the settings screen's tiles open.
    static constexpr QLatin1StringView CONTACT_SUPPORT_VIEW{"QTXContactSupportView"};
    // Performing an audit.
    static constexpr QLatin1StringView SECTION_VIEW{"PASectionView"};
    static constexpr QLatin1StringView QUESTION_VIEW{"PAQuestionViewNew"};
    // The targets of a listed alert or search row.
    static constexpr QLatin1StringView VISIT_MAIN_VIEW = AlertActionUtil::VISIT_MAIN_VIEW;
    static constexpr QLatin1StringView SCHEDULER_SCREEN = AlertActionUtil::SCHEDULER_SCREEN;
    // Performing a visit, and the review of one of its audits.
    static constexpr QLatin1StringView PV_MAIN_VIEW{"PVMainView"};
    static constexpr QLatin1StringView AUDIT_DETAIL_VIEW{"AuditDetailView"};
    static constexpr QLatin1StringView RA_MAIN_VIEW{"RAMainView"};
    // The inline-edit question screen a reviewed question opens.
    static constexpr QLatin1StringView PA_QUESTION_VIEW{"PAQuestionView"};
};

} // namespace qtx
