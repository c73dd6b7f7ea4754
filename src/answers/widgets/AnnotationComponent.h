#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class QComboBox;
class QSlider;

namespace qtx {

class AnnotationCaptureComponent;
class QTXActionButton;

// The desktop annotation panel of the live-camera path: a tool bar (stroke
// size, colour, Clear) over the capture surface that shows the frame.
class AnnotationComponent : public QWidget
{
    Q_OBJECT

public:
    explicit AnnotationComponent(QWidget *parent = nullptr);

    void setImage(const QString &path);
    void setByteData(const QByteArray &bytes);
    void clear();
    // The panel's size, white where nothing is drawn, the capture surface at the top left.
    [[nodiscard]] QImage getSnapshot() const;

    [[nodiscard]] QSlider *sldLine() const { return m_slider; }
    [[nodiscard]] QComboBox *pckColors() const { return m_colours; }
    [[nodiscard]] QTXActionButton *clearBtn() const { return m_clear; }
    [[nodiscard]] AnnotationCaptureComponent *annCap() const { return m_annCap; }

private:
    void handOver();

    QSlider *m_slider = nullptr;
    QComboBox *m_colours = nullptr;
    QTXActionButton *m_clear = nullptr;
    AnnotationCaptureComponent *m_annCap = nullptr;
    std::optional<QString> m_path;
    std::optional<QByteArray> m_bytes;
};

} // namespace qtx
