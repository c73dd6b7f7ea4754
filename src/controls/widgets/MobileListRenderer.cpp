/*
 * Measures and paints one list row. The size hint and the painting share the same scale and font,
 * so the height reserved for a row fits the text drawn in it.
 */
#include "controls/widgets/MobileListRenderer.h"

#include "platform/ui/StyleRegistry.h"

#include <QFontMetrics>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// These carry no alpha byte; QColor built from a QRgb ignores alpha and is opaque.
constexpr QRgb SELECTED_BACK = 0xFFFFFF;
constexpr QRgb BACK = 0xEBEBEB;
constexpr QRgb LINE = 0xC9C9C9;
} // namespace

int MobileListRenderer::minimumRowHeight(int densityClass)
{
    switch (densityClass) {
    case 320:
        return 100;
    case 240:
        return 75;
    default:
        return 50;
    }
}

double MobileListRenderer::scale()
{
    // A zero or negative factor would collapse the row, so it counts as 1.
    const double s = StyleRegistry::instance().number(StyleRegistry::GLOBAL, u"scaleFactor"_s, 1);
    return s > 0 ? s : 1;
}

QFont MobileListRenderer::textFont()
{
    // The text style's face, at 14 design pixels whatever the style's own size.
    QFont f = StyleRegistry::instance().font(u"text14Normal"_s);
    // Qt rejects a pixel size of zero, hence the lower bound of 1.
    f.setPixelSize(qMax(1, qRound(14 * scale())));
    return f;
}

QSize MobileListRenderer::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const double s = scale();
    Q_UNUSED(index);
    // One line of text under the row's top margin, with some air below it.
    const int needed = qRound(30 * s) + QFontMetrics(textFont()).height();
    return {option.rect.width(), qMax(minimumRowHeight(StyleRegistry::instance().densityClass()), needed)};
}

void MobileListRenderer::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    const double s = scale();
    const QRect row = option.rect;
    painter->save();
    painter->fillRect(row, QColor(option.state & QStyle::State_Selected ? SELECTED_BACK : BACK));
    painter->fillRect(QRectF(row.left(), row.top(), row.width(), 1 * s), QColor(LINE));
    painter->setFont(textFont());
    painter->setPen(StyleRegistry::instance().textColor(u"text14Normal"_s));
    // The left inset is 16 and the width is 20 less, which leaves 4 on the right: a 320 wide row
    // at scale 1 has text from 16 to 316.
    const QRectF text(row.left() + 16 * s, row.top() + 20 * s, row.width() - 20 * s, row.height());
    // The text is cut with the painter's metrics, so the font must be set on the painter before
    // this.
    const QString label = painter->fontMetrics().elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideRight, qRound(text.width()));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
    painter->restore();
}

} // namespace qtx

#include "moc_MobileListRenderer.cpp"
