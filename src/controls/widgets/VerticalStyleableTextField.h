#pragma once

#include "controls/widgets/QTXCaptionBox.h"

namespace qtx {

// The caption tab of the form controls: a box with a styleable text that
// can be turned. The text stays horizontal until lblRotation is set to
// another value than its initial 270.
class VerticalStyleableTextField : public QTXCaptionBox
{
    Q_OBJECT

public:
    explicit VerticalStyleableTextField(QWidget *parent = nullptr);

    [[nodiscard]] int lblRotation() const { return m_lblRotation; }
    void setLblRotation(int degrees);
    // The rotation the text is drawn with now.
    [[nodiscard]] int appliedRotation() const { return m_applied; }

protected:
    [[nodiscard]] int textRotation() const override { return m_applied; }
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lblRotation = 270;
    int m_applied = 0;
};

} // namespace qtx
