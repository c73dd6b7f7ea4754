/*
 * Builds a caption box whose text style is named first, so that the validateNow call can apply it.
 */
#include "controls/widgets/QTXBGLabel.h"

#include "platform/core/AuditConstants.h"

namespace qtx {

using namespace Qt::StringLiterals;

QTXBGLabel::QTXBGLabel(QWidget *parent)
    : QTXCaptionBox(0xFFFFFF, AuditConstants::APP_SCALE_FACTOR(), parent)
{
    setTfStyleName(u"text16HelveticaNormalWhiteNonCFF"_s);
    validateNow();
}

} // namespace qtx

#include "moc_QTXBGLabel.cpp"
