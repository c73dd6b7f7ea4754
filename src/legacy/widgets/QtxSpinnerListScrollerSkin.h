#pragma once

#include <QWidget>

namespace qtx {

class SpinnerWheel;

// The scroller of the older spinner list, with its skin: the wheel of rows is
// its viewport and fills it. It is turned by touch only, vertically, and holds
// nothing that takes the focus, so a tap on the wheel never raises the soft
// keyboard or scrolls the screen to make room for one. The skin paints nothing
// of its own except a black ground while the list captures a picture of its
// selection highlight.
class QtxSpinnerListScrollerSkin : public QWidget
{
    Q_OBJECT

public:
    explicit QtxSpinnerListScrollerSkin(SpinnerWheel *viewport, QWidget *parent = nullptr);

    [[nodiscard]] SpinnerWheel *viewport() const { return m_viewport; }

    // Between the two, the skin's whole area is black.
    void beginHighlightCapture();
    void endHighlightCapture();
    [[nodiscard]] bool isCapturing() const { return m_capturing; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SpinnerWheel *m_viewport = nullptr;
    bool m_capturing = false;
};

} // namespace qtx
