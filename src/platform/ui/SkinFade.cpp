/*
 * Puts a half-opacity effect on the skin, switched off until the skin is faded.
 */
#include "platform/ui/SkinFade.h"

#include <QWidget>

namespace qtx {

SkinFade::SkinFade(QWidget *skin)
    : QGraphicsOpacityEffect(skin)
{
    setOpacity(DISABLED_OPACITY);
    setEnabled(false);
    skin->setGraphicsEffect(this);
}

} // namespace qtx

#include "moc_SkinFade.cpp"
