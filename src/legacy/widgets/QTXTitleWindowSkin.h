#pragma once

#include <QWidget>

namespace qtx {

// The look of the pop-up title windows: a rounded panel with a border and a
// drop shadow, and a title bar band across its top. Colours and radius come
// from the style "titleWindow" when it gives them.
class QTXTitleWindowSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SHADOW = 6;

    explicit QTXTitleWindowSkin(QWidget *host);

    void setTitleBarHeight(int height);
    [[nodiscard]] int cornerRadius() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_titleBarHeight = 40;
};

} // namespace qtx
