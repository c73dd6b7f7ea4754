/*
 * Maps a row's action name to the name of the screen that the row opens.
 */
#include "controls/AlertActionUtil.h"

namespace qtx {

QString AlertActionUtil::getActionClass(const QString &action)
{
    if (action.compare(SCHEDULE_AUDIT, Qt::CaseInsensitive) == 0)
        return QString(SCHEDULER_SCREEN);
    return QString(VISIT_MAIN_VIEW);
}

} // namespace qtx
