#pragma once

#include "controls/widgets/MobileFormTextAreaItem.h"

namespace qtx {

class VerticalStyleableTextField;

// The generic forms' multi-line item under a blue caption tab; its text is
// what the framed area shows, the user's typing included.
class QTXMobileLabeTA : public MobileFormTextAreaItem
{
    Q_OBJECT

public:
    explicit QTXMobileLabeTA(QWidget *parent = nullptr);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    [[nodiscard]] const QString &typeComp() const { return m_typeComp; }
    void setTypeComp(const QString &tag);
    [[nodiscard]] bool isFocussed() const { return isCtrlFocussed(); }
    // true gives the main area the focus; false takes it from whichever control holds it.
    void setIsFocussed(bool focussed);
    [[nodiscard]] QString text() const override;

    [[nodiscard]] VerticalStyleableTextField *caption() const { return m_caption; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_lblTxt;
    bool m_lblTxtDirty = false;
    QString m_typeComp;
    VerticalStyleableTextField *m_caption = nullptr;
};

} // namespace qtx
