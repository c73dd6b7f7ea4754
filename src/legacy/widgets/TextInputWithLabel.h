#pragma once

#include "legacy/widgets/LabelledField.h"

namespace qtx {

class TextInputWithLabelSkin;

// The older labelled one-line input: a caption row beside a
// ZorvikTextInput. Its colon shows and hides at once, without a change of
// state; its text reads null until the skin exists.
class TextInputWithLabel : public LabelledField
{
    Q_OBJECT

public:
    explicit TextInputWithLabel(QWidget *parent = nullptr);

    // The field's text, or a null text while there is no skin yet.
    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    // 0: no limit.
    void setMaxChars(int maxChars);
    void setAlign(double width) { setAlignWidth(width); }
    void setDisplayAsPassword(bool masked);
    [[nodiscard]] bool editable() const { return m_editable; }
    void setEditable(bool editable);
    void setColon(bool colon);
    using QWidget::setFocus;
    // Focuses the field now, or as soon as the skin exists.
    void setFocus();

    [[nodiscard]] TextInputWithLabelSkin *skin() const;

protected:
    LabelledFieldSkin *createSkin() override;
    void partsAdded() override;
    [[nodiscard]] bool appliesAlignWidth(double width) const override { return width != 0; }

private:
    void showColon();

    QString m_text;
    int m_maxChars = 0;
    bool m_editable = true;
    bool m_focusRequested = false;
    bool m_displayAsPassword = false;
};

} // namespace qtx
