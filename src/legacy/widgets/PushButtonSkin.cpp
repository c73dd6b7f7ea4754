/*
 * Gives push-button skins their four states, dims the disabled one and passes a style's corner
 * radius on to the named shapes when it changes.
 */
#include "legacy/widgets/PushButtonSkin.h"

using namespace Qt::StringLiterals;

namespace qtx {

PushButtonSkin::PushButtonSkin(QWidget *host, const QString &skinClass, const QString &styleName,
    std::optional<double> radius, QStringList radiusShapes)
    : StateSkin(host, skinClass, styleName)
    , m_radius(radius)
    , m_radiusShapes(std::move(radiusShapes))
{ }

QStringList PushButtonSkin::states() const
{
    return {UP, OVER, DOWN, DISABLED};
}

void PushButtonSkin::applyState(const QString &state)
{
    setSkinOpacity(state == DISABLED ? DISABLED_OPACITY : 1.0);
}

void PushButtonSkin::followCornerRadius()
{
    // A skin built without a radius never follows the style.
    if (!m_radius)
        return;
    const std::optional<double> wanted = styleNumber(u"cornerRadius"_s);
    // An unset style keeps the last radius: 2, then 6, then unset stays at 6.
    if (!wanted || *wanted == *m_radius)
        return;
    m_radius = *wanted;
    for (const QString &name : std::as_const(m_radiusShapes))
        partRef(name).radii = SkinCorners::all(*wanted);
}

} // namespace qtx

#include "moc_PushButtonSkin.cpp"
