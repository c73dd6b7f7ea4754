#include "controls/widgets/StepDoneMark.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qtx {

QPixmap StepDoneMark::pixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3A, 0x9D, 0x23));
    painter.drawEllipse(QRectF(0, 0, size, size));
    QPainterPath tick;
    tick.moveTo(size * 0.27, size * 0.52);
    tick.lineTo(size * 0.44, size * 0.68);
    tick.lineTo(size * 0.74, size * 0.34);
    painter.setPen(QPen(Qt::white, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    return pixmap;
}

QLabel *StepDoneMark::label(QWidget *parent, int size)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap(size));
    label->setFixedSize(size, size);
    QSizePolicy keepPlace = label->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    label->setSizePolicy(keepPlace);
    return label;
}

} // namespace qtx
