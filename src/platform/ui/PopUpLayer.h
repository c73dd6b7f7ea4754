#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace qtx {

// A layer laid over a host widget: it covers the host's whole area, follows
// the host's size, stays on top of the host's other children and paints its
// surround in one colour at an opacity (transparent by default). Taps that
// land on the surround itself, not on a child, are announced; the layer
// takes every tap so nothing beneath reacts.
class PopUpLayer : public QWidget
{
    Q_OBJECT

public:
    explicit PopUpLayer(QWidget *parent = nullptr);
    ~PopUpLayer() override;

    // Adds the layer on top of the host's content (again on top when it is already there).
    void attach(QWidget *host);
    // Takes the layer out of its host; it is kept, not deleted.
    void detach();
    [[nodiscard]] QWidget *host() const { return m_host; }
    [[nodiscard]] bool isAttachedTo(const QWidget *host) const;

    void setSurround(const QColor &colour, double alpha);
    [[nodiscard]] QColor surroundColour() const { return m_colour; }
    [[nodiscard]] double surroundAlpha() const { return m_alpha; }

Q_SIGNALS:
    void surroundTapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Called after the layer took its host's size; subclasses lay out again.
    virtual void hostResized() { }

private:
    QPointer<QWidget> m_host;
    QColor m_colour = Qt::transparent;
    double m_alpha = 0;
    bool m_pressed = false;
};

} // namespace qtx
