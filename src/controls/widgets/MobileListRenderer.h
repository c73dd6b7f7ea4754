#pragma once

#include <QStyledItemDelegate>

namespace qtx {

// The row of the slide-up menu's list: one text on a grey row (white for the
// selected one) under a thin line, at least as high as the density class
// asks for, so a finger finds it.
class MobileListRenderer : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    [[nodiscard]] static int minimumRowHeight(int densityClass);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    [[nodiscard]] static double scale();
    [[nodiscard]] static QFont textFont();
};

} // namespace qtx
