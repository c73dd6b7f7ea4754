#pragma once

#include <QColor>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QSlider;

namespace qtx {

class QTXActionButton;
class QTXFormTiLabelled;

// The tool row over the annotation surface: stroke size, the file name and
// Clear, Cancel and Accept. It only announces; the camera pane acts. On a
// narrow screen the buttons take a second line.
class QTXAnnotationControls : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NOTIFY_ACCEPT_IMAGE_CAPTURED{"NOTIFY_ACCEPT_IMAGE_CAPTURED"};
    static constexpr QLatin1StringView NOTIFY_CANCEL_IMAGE_CAPTURED{"NOTIFY_CANCEL_IMAGE_CAPTURED"};
    static constexpr QLatin1StringView NOTIFYCLEAR_IMAGE_SURFACE{"NOTIFY_CLEAR_IMAGE_SURFACE"};
    static constexpr QLatin1StringView NOTIFY_STROKE_SIZE_CHANGE{"notifyStrokeSizeChange"};
    static constexpr QLatin1StringView NOTIFY_STROKE_COLOR_CHANGE{"notifyStrokeColorChange"};
    static constexpr int MAX_STROKE = 20;

    explicit QTXAnnotationControls(QWidget *parent = nullptr);

    [[nodiscard]] const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &name);
    [[nodiscard]] int strokeSize() const { return m_strokeSize; }
    void setStrokeSize(int size);
    [[nodiscard]] QRgb strokeColor() const { return m_strokeColor; }
    void setStrokeColor(QRgb colour);

    // Lays the row out for `width` (one line, or two when narrow) and gives the height it needs.
    int heightFor(int width);

    [[nodiscard]] QLabel *caption() const { return m_caption; }
    [[nodiscard]] QSlider *sldLine() const { return m_slider; }
    [[nodiscard]] QTXFormTiLabelled *fileNameInput() const { return m_fileNameInput; }
    [[nodiscard]] QTXActionButton *clearBtn() const { return m_clear; }
    [[nodiscard]] QTXActionButton *cancelBtn() const { return m_cancel; }
    [[nodiscard]] QTXActionButton *acceptBtn() const { return m_accept; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void send(QLatin1StringView type);
    void busy(const QString &message);

    QString m_fileName;
    int m_strokeSize = 1;
    QRgb m_strokeColor = 0xFF0000;
    QBoxLayout *m_rows = nullptr;
    QLabel *m_caption = nullptr;
    QSlider *m_slider = nullptr;
    QTXFormTiLabelled *m_fileNameInput = nullptr;
    QTXActionButton *m_clear = nullptr;
    QTXActionButton *m_cancel = nullptr;
    QTXActionButton *m_accept = nullptr;
    double m_scale = 1;
};

} // namespace qtx
