#pragma once

#include "legacy/widgets/LabelledFieldSkin.h"

namespace qtx {

class ZorvikTextInput;

// The labelled input's skin: the caption row beside a ZorvikTextInput. The
// required mark shows in the states "asterisk" and "both"; the colon is the
// control's to show.
class TextInputWithLabelSkin : public LabelledFieldSkin
{
    Q_OBJECT

public:
    explicit TextInputWithLabelSkin(QWidget *parent = nullptr);

    [[nodiscard]] ZorvikTextInput *txtInput() const { return m_txtInput; }
    [[nodiscard]] QLabel *labelLab() const { return captionLabel(); }
    [[nodiscard]] QLabel *labelColon() const { return colonLabel(); }
    [[nodiscard]] QLabel *labelRequired() const { return requiredLabel(); }

protected:
    void applyState(const QString &state) override;

private:
    ZorvikTextInput *m_txtInput = nullptr;
};

} // namespace qtx
