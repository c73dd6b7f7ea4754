#pragma once

#include "legacy/widgets/LabelledFieldSkin.h"

#include <QColor>

namespace qtx {

class ZorvikTextArea;

// The labelled area's skin: the caption row beside a ZorvikTextArea, over a
// background that is drawn only while the host's style names a
// "backgroundColor" (at the opacity of its "backgroundAlpha"). The states
// decide the marks: "asterisk" the required mark, "colon" the colon, "both"
// the two in that order.
class TextAreaWithLabelSkin : public LabelledFieldSkin
{
    Q_OBJECT

public:
    explicit TextAreaWithLabelSkin(QWidget *parent = nullptr);

    [[nodiscard]] ZorvikTextArea *txtInput() const { return m_txtInput; }
    [[nodiscard]] QLabel *lblText() const { return captionLabel(); }
    [[nodiscard]] QLabel *lblRequired() const { return requiredLabel(); }
    [[nodiscard]] QLabel *lblColon() const { return colonLabel(); }

    void setStyleName(const QString &name);
    // What the last redraw did with the background.
    [[nodiscard]] bool isBackgroundShown() const { return m_backgroundShown; }
    [[nodiscard]] QColor bgFill() const { return m_bgFill; }

protected:
    void applyState(const QString &state) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ZorvikTextArea *m_txtInput = nullptr;
    QString m_styleName;
    bool m_backgroundShown = false;
    QColor m_bgFill;
};

} // namespace qtx
