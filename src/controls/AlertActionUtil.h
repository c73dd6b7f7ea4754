#pragma once

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// The screens a listed row can open. The names are those the screens are
// registered under; the shell's list of screen names takes them from here, as
// the controls may not use the shell.
class AlertActionUtil
{
public:
    AlertActionUtil() = delete;

    static constexpr QLatin1StringView SCHEDULE_AUDIT{"SCHEDULE_AUDIT"};
    static constexpr QLatin1StringView VISIT_MAIN_VIEW{"VisitMainView"};
    static constexpr QLatin1StringView SCHEDULER_SCREEN{"QTXSchedulerScreen"};

    // The visit scheduling screen for "SCHEDULE_AUDIT" in any letter case, the
    // visit view for every other action. Both take the visit number as data.
    [[nodiscard]] static QString getActionClass(const QString &action);
};

} // namespace qtx
