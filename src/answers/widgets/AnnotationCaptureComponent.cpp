/*
 * Shows a picture with freehand strokes over it and reports the user's acceptance as a bubbling
 * event. A setter keeps its source, drops the strokes and decodes the picture at once; painting
 * then stretches the decoded image over the background child. That child lets the mouse through,
 * so the component itself handles the pointer and feeds line segments to the stroke layer.
 * Resizing lays out the child, the layer and the accept button together.
 */
#include "answers/widgets/AnnotationCaptureComponent.h"

#include "controls/widgets/QTXActionButton.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

// The background view with the strokes over it; the pointer goes to the component.
class CaptureBackground : public QWidget
{
public:
    explicit CaptureBackground(AnnotationCaptureComponent *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setObjectName(u"captBackground"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_owner->paintBackground(p);
    }

private:
    AnnotationCaptureComponent *m_owner;
};

AnnotationCaptureComponent::AnnotationCaptureComponent(QWidget *parent)
    : QWidget(parent)
{
    m_background = new CaptureBackground(this);
    m_accept = new QTXActionButton(u"Accept"_s, this);
    m_accept->setObjectName(u"captureAcceptBtn"_s);
    connect(m_accept, &QAbstractButton::clicked, this, [this] {
        Event accepted(QString(ACCEPT_IMAGE_CAPTURED), true);
        EventTarget::dispatchEvent(this, accepted);
    });
}

void AnnotationCaptureComponent::setImage(const QString &path)
{
    m_path = path;
    // Path and bytes exclude each other: each setter resets the other source, so applyBackground()
    // finds just the newest one.
    m_bytes.reset();
    m_backgroundChanged = true;
    m_strokes.clear();
    applyBackground();
}

void AnnotationCaptureComponent::setByteData(const QByteArray &bytes)
{
    m_bytes = bytes;
    m_path.reset();
    m_backgroundChanged = true;
    m_strokes.clear();
    applyBackground();
}

void AnnotationCaptureComponent::applyBackground()
{
    if (!m_backgroundChanged)
        return;
    m_backgroundChanged = false;
    // The old picture goes first, so a source that fails to load leaves a null image and painting
    // shows the plain fill colour instead.
    m_backgroundImage = QImage();
    if (m_path)
        m_backgroundImage.load(*m_path);
    else if (m_bytes)
        m_backgroundImage.loadFromData(*m_bytes);
    m_background->update();
}

void AnnotationCaptureComponent::clear()
{
    m_strokes.clear();
    m_background->update();
}

void AnnotationCaptureComponent::paintBackground(QPainter &painter) const
{
    const QRect area = m_background->rect();
    painter.fillRect(area, QColor(BACKGROUND_COLOR));
    if (!m_backgroundImage.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_backgroundImage);
    }
    // Strokes go over the picture and the border comes last, so neither of them covers it.
    m_strokes.paint(painter);
    painter.setPen(QPen(QColor(BORDER_COLOR), BORDER_WIDTH));
    // The pen is centred on the outline, so moving it in by 1 keeps the 2-pixel border whole: on
    // the left it covers 0 to 2 instead of -1 to 1.
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
}

void AnnotationCaptureComponent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(BACKGROUND_COLOR));
}

void AnnotationCaptureComponent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double scale = StyleRegistry::instance().scaleFactor();
    // The row below the picture holds the button with a margin above and below. At scale 1, a
    // button 40 high in a component 300 high gives a row of 50, a background of 250 and a button
    // top at 255.
    const int row = m_accept->sizeHint().height() + qRound(10 * scale);
    m_background->setGeometry(0, 0, width(), qMax(1, height() - row));
    m_strokes.resize(m_background->size());
    const QSize button = m_accept->sizeHint();
    m_accept->setGeometry(width() - button.width() - qRound(5 * scale), height() - row + qRound(5 * scale),
        button.width(), button.height());
    applyBackground();
}

void AnnotationCaptureComponent::mousePressEvent(QMouseEvent *event)
{
    // A stroke can start on the background but not in the button row. The background sits at (0,
    // 0), so component positions serve the stroke layer unchanged.
    if (event->button() != Qt::LeftButton || !m_background->geometry().contains(event->position().toPoint()))
        return;
    m_last = event->position();
    m_drawing = true;
}

void AnnotationCaptureComponent::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drawing)
        return;
    // Followed outside too: the layer clips what falls beyond it.
    m_strokes.drawSegment(m_last, event->position(), m_lineSize, m_lineColor);
    m_last = event->position();
    m_background->update();
}

void AnnotationCaptureComponent::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_drawing || event->button() != Qt::LeftButton)
        return;
    m_drawing = false;
    // Closes the gap between the last move and the point of release.
    m_strokes.drawSegment(m_last, event->position(), m_lineSize, m_lineColor);
    m_background->update();
}

} // namespace qtx

#include "moc_AnnotationCaptureComponent.cpp"
