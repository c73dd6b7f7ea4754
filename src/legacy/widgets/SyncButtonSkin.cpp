/*
 * Draws a button as one coloured rectangle with the host's icon followed by its text. The
 * constructor adds the parts, layoutContents places them for the current size, and measure asks
 * for a size from the same padding and gap, so a change to the spacing affects both. Without an
 * icon the text starts where the icon would have.
 */
#include "legacy/widgets/SyncButtonSkin.h"

#include <QAbstractButton>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Has no alpha digits, and needs none: QColor makes an opaque colour from a QRgb.
constexpr QRgb FILL = 0x2E89C2;
constexpr int PADDING = 8;
constexpr int GAP = 6;

QSize iconSizeOf(const QAbstractButton *host)
{
    // Having no icon gives an invalid size, whose isEmpty() is true; that is what the callers
    // test.
    return host && !host->icon().isNull() ? host->iconSize() : QSize();
}
} // namespace

SyncButtonSkin::SyncButtonSkin(QWidget *host, const QString &styleName)
    : PushButtonSkin(host, u"SyncButtonSkin"_s, styleName, 2, {u"fill"_s})
{
    // Added first, so it is painted beneath the icon and the name.
    addPart({.name = u"fill"_s, .radii = SkinCorners::all(2), .fill = QColor(FILL)});
    // The row and the name's group hold the two visible parts; they paint nothing of their own.
    addPart({.name = u"grpMain"_s, .visible = false});
    addPart({.name = u"iconImage"_s, .shape = SkinPart::Shape::Image});
    addPart({.name = u"grpName"_s, .visible = false});
    addPart({.name = u"lblName"_s,
        .shape = SkinPart::Shape::Text,
        .fill = QColor(Qt::white),
        .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    // The skin has no label part of the toolkit's kind, so every part is tinted.
    enableChromeTint({u"labelDisplay"_s});
}

void SyncButtonSkin::layoutContents(double width, double height)
{
    followCornerRadius();
    partRef(u"fill"_s).bounds = QRectF(0, 0, width, height);
    const QRectF row(PADDING, 0, width - 2 * PADDING, height);
    partRef(u"grpMain"_s).bounds = row;
    const QAbstractButton *host = button();
    const QSize icon = iconSizeOf(host);
    SkinPart &image = partRef(u"iconImage"_s);
    image.bounds = QRectF(row.left(), (height - icon.height()) / 2, icon.width(), icon.height());
    image.image = icon.isEmpty() ? QPixmap() : host->icon().pixmap(icon);
    // An icon 16 wide puts the name at 8 + 16 + 6 = 30. On a button 100 wide the row ends at 92,
    // which leaves 62 for the name; on a very narrow button the width stops at 0.
    const double nameLeft = row.left() + (icon.isEmpty() ? 0 : icon.width() + GAP);
    const QRectF name(nameLeft, 0, std::max(0.0, row.right() - nameLeft), height);
    partRef(u"grpName"_s).bounds = name;
    layoutLabel(u"lblName"_s, name);
}

QSize SyncButtonSkin::measure() const
{
    const QAbstractButton *host = button();
    const QFontMetrics metrics(host ? host->font() : font());
    const QSize icon = iconSizeOf(host);
    const int text = metrics.horizontalAdvance(host ? host->text() : QString());
    // A 16 by 16 icon with text 40 wide and 14 high asks for 78 by 24.
    return {2 * PADDING + icon.width() + (icon.isEmpty() ? 0 : GAP) + text,
        std::max(icon.height(), metrics.height()) + PADDING};
}

} // namespace qtx

#include "moc_SyncButtonSkin.cpp"
