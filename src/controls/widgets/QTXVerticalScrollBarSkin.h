#pragma once

#include "controls/widgets/QTXVerticalScrollThumbSkin.h"

#include <QScrollBar>

namespace qtx {

// The application's thin vertical scroll bar: an invisible track and the
// rounded thumb, sized by density class.
class QTXVerticalScrollBarSkin : public QScrollBar
{
    Q_OBJECT

public:
    explicit QTXVerticalScrollBarSkin(int densityClass, QWidget *parent = nullptr);

    [[nodiscard]] int barMinimumWidth() const { return m_minWidth; }
    [[nodiscard]] int barMinimumHeight() const { return 20; }
    // Bar width minus the thumb's right padding plus twice its vertical padding.
    [[nodiscard]] int minimumThumbHeight() const;
    [[nodiscard]] const QTXVerticalScrollThumbSkin &thumbSkin() const { return m_thumb; }
    [[nodiscard]] QRect thumbRect() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_minWidth = 6;
    QTXVerticalScrollThumbSkin m_thumb;
};

} // namespace qtx
