#pragma once

#include <QPointer>
#include <QWidget>

namespace qtx {

class PopUpLayer;

// Shows its pop-up content over the whole screen (the anchor's top-level
// window), at the anchor's place, while displayPopUp is true; the content is
// moved up or left as far as it needs to stay on the screen. The screen
// beneath takes no taps meanwhile; a tap beside the content is announced, so
// the owner can close the pop-up as a tap on its trigger would.
class MobilePopUpAnchor : public QWidget
{
    Q_OBJECT

public:
    explicit MobilePopUpAnchor(QWidget *parent = nullptr);
    ~MobilePopUpAnchor() override;

    // The anchor owns the content.
    void setPopUp(QWidget *content);
    [[nodiscard]] QWidget *popUp() const { return m_content; }

    [[nodiscard]] bool displayPopUp() const { return m_display; }
    void setDisplayPopUp(bool display);

Q_SIGNALS:
    void surroundTapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    PopUpLayer *layer();

    QPointer<PopUpLayer> m_layer;
    QPointer<QWidget> m_content;
    bool m_display = false;
};

} // namespace qtx
