#pragma once

#include "legacy/widgets/LabelledField.h"

namespace qtx {

class TextAreaWithLabelSkin;

// The older labelled multi-line area: a caption row beside a
// ZorvikTextArea. Required mark and colon follow the skin state; its text
// reads null until the skin exists.
class TextAreaWithLabel : public LabelledField
{
    Q_OBJECT

public:
    static constexpr double NO_LIMIT = -1;

    explicit TextAreaWithLabel(QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    void setMaxChars(double maxChars);
    void setColon(bool colon);
    // Asks for the spelling check once the area is made; later settings are not heard.
    void setUseSpellCheck(bool use) { m_useSpellCheck = use; }
    // The style whose "backgroundColor" and "backgroundAlpha" the skin's background takes.
    void setStyleName(const QString &name);

    [[nodiscard]] TextAreaWithLabelSkin *skin() const;

protected:
    LabelledFieldSkin *createSkin() override;
    void partsAdded() override;
    [[nodiscard]] bool appliesAlignWidth(double) const override { return true; }

private:
    QString m_text;
    double m_maxChars = NO_LIMIT;
    bool m_useSpellCheck = false;
    QString m_styleName;
};

} // namespace qtx
