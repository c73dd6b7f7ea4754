/*
 * Builds a tool bar above a capture surface and wires the tools to it. The slider and the colour
 * list pass their values straight on, and the button clears the strokes but not the picture. A
 * picture given to the panel is kept here and handed to the surface, which drops its strokes each
 * time. The snapshot renders the surface's background child alone, which leaves the tool bar and
 * the accept button out.
 */
#include "answers/widgets/AnnotationComponent.h"

#include "answers/widgets/AnnotationCaptureComponent.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "controls/widgets/QTXActionButton.h"
#include "platform/ui/StyleRegistry.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

AnnotationComponent::AnnotationComponent(QWidget *parent)
    : QWidget(parent)
{
    const double scale = StyleRegistry::instance().number({}, u"scaleFactor"_s, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QFrame(this);
    bar->setObjectName(u"annotationToolBar"_s);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *tools = new QHBoxLayout(bar);
    const int pad = qRound(5 * scale);
    tools->setContentsMargins(pad, pad, pad, pad);
    tools->setSpacing(qRound(10 * scale));
    auto *sizeCaption = new QLabel(u"Line"_s, bar);
    StyleRegistry::instance().applyTextStyle(sizeCaption, u"text14Normal"_s);
    tools->addWidget(sizeCaption);
    m_slider = new QSlider(Qt::Horizontal, bar);
    m_slider->setObjectName(u"sldLine"_s);
    m_slider->setRange(0, QTXAnnotationControls::MAX_STROKE);
    // Set before valueChanged is connected, so this value does not reach the capture surface; it
    // has to match that surface's own starting line size of 1.
    m_slider->setValue(1);
    tools->addWidget(m_slider, 1);
    auto *colourCaption = new QLabel(u"Colour"_s, bar);
    StyleRegistry::instance().applyTextStyle(colourCaption, u"text14Normal"_s);
    tools->addWidget(colourCaption);
    m_colours = new QComboBox(bar);
    m_colours->setObjectName(u"pckColors"_s);
    // A combo box selects its first item by itself, and activated is sent on a user's choice
    // alone. Red must therefore stay first to match the colour the capture surface starts with.
    const QList<std::pair<QString, QRgb>> palette{{u"Red"_s, 0xFF0000}, {u"Yellow"_s, 0xFFFF00},
        {u"Green"_s, 0x00C000}, {u"Blue"_s, 0x0000FF}, {u"Black"_s, 0x000000}, {u"White"_s, 0xFFFFFF}};
    for (const auto &[name, colour] : palette) {
        QPixmap swatch(qRound(14 * scale), qRound(14 * scale));
        swatch.fill(QColor(colour));
        m_colours->addItem(QIcon(swatch), name, QVariant::fromValue(colour));
    }
    tools->addWidget(m_colours);
    m_clear = new QTXActionButton(u"Clear"_s, bar);
    m_clear->setObjectName(u"annotationClearBtn"_s);
    tools->addWidget(m_clear);
    column->addWidget(bar);
    m_annCap = new AnnotationCaptureComponent(this);
    m_annCap->setObjectName(u"annCap"_s);
    // The stretch of 1 gives the capture surface the height the tool bar leaves.
    column->addWidget(m_annCap, 1);

    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { m_annCap->setLineSize(value); });
    connect(m_colours, &QComboBox::activated, this,
        [this](int index) { m_annCap->setLineColor(m_colours->itemData(index).value<QRgb>()); });
    connect(m_clear, &QAbstractButton::clicked, this, &AnnotationComponent::clear);
}

void AnnotationComponent::setImage(const QString &path)
{
    m_path = path;
    handOver();
}

void AnnotationComponent::setByteData(const QByteArray &bytes)
{
    m_bytes = bytes;
    handOver();
}

void AnnotationComponent::handOver()
{
    if (m_path)
        m_annCap->setImage(*m_path);
    if (m_bytes)
        m_annCap->setByteData(*m_bytes);
}

void AnnotationComponent::clear()
{
    m_annCap->clear();
}

QImage AnnotationComponent::getSnapshot() const
{
    // A panel without a size still gives an image of 1 by 1, as a painter cannot work on a null
    // image.
    QImage snapshot(size().expandedTo({1, 1}), QImage::Format_ARGB32);
    snapshot.fill(Qt::white);
    QPainter p(&snapshot);
    // The child lands at the image's origin, without the tool bar's offset. With a panel 400 high
    // and a background child 300 high, the lowest 100 rows stay white.
    m_annCap->captBackground()->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    return snapshot;
}

} // namespace qtx

#include "moc_AnnotationComponent.cpp"
