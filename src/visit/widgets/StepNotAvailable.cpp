/*
 * Logs the missing piece through the caller's logger, then shows a translated info alert on the
 * host view; the caller's title heads the alert, and the missing name stays in the log.
 */
#include "visit/widgets/StepNotAvailable.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "shell/widgets/AlertManager.h"

using namespace Qt::StringLiterals;

namespace qtx {

void showStepNotAvailable(
    QTXMobileView *host, const QString &title, const QString &missing, const Logger &log)
{
    log.info(u"notAvailable:{0} is not built yet"_s, missing);
    AlertManager::showAlert({.title = title,
        .message = ResourceManager::instance().getString(u"ShellStepNotAvailable"_s),
        .host = host,
        .isError = false,
        .isInfo = true});
}

} // namespace qtx
