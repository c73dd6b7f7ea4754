/*
 * Draws a finished step's mark as a pixmap, puts it in a label and builds the step rows that use
 * it. The calls nest: make() asks label() for the mark, and label() asks pixmap() for the drawing
 * at the same size, so the label fits its picture exactly. The widgets hang from the given parent,
 * which deletes them.
 */
#include "controls/widgets/StepDoneMark.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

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
    // A layout closes the gap of a hidden widget unless its policy retains the size. sizePolicy()
    // returns a copy, so the changed policy has to be set back.
    QSizePolicy keepPlace = label->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    label->setSizePolicy(keepPlace);
    return label;
}

StepRow StepRow::make(QWidget *parent, const QString &caption, double scale)
{
    const auto px = [scale](double design) { return int(std::lround(design * scale)); };
    StepRow step;
    step.row = new QWidget(parent);
    auto *rowLayout = new QVBoxLayout(step.row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(px(4));
    auto *line = new QHBoxLayout();
    line->setSpacing(px(8));
    step.mark = StepDoneMark::label(step.row, px(18));
    step.caption = new QLabel(caption, step.row);
    step.caption->setTextFormat(Qt::PlainText);
    step.caption->setProperty("role", u"caption"_s);
    step.caption->setWordWrap(true);
    line->addWidget(step.mark);
    line->addWidget(step.caption, 1);
    rowLayout->addLayout(line);
    step.barSlot = new QHBoxLayout();
    // The indent is the mark's 18 plus the spacing of 8, so the bar starts under the caption: at
    // scale 1.5 that is 27 + 12 = 39.
    step.barSlot->setContentsMargins(px(26), 0, 0, 0);
    rowLayout->addLayout(step.barSlot);
    return step;
}

} // namespace qtx
