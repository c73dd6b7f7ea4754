#pragma once

#include "controls/widgets/MobileDropDown.h"

class QLabel;

namespace qtx {

// A touch drop-down with a plain black caption above its box. The caption
// lies above the box, so the control keeps room for it at its top: the box
// is the part below the caption (a widget cannot draw outside itself).
class QTXLabelledMobileDropDown : public MobileDropDown
{
    Q_OBJECT

public:
    // The event type of the captioned list with its own tab; declared here and never sent by this class.
    static inline const QString DD_SELECTION_CHANGE = QStringLiteral("dd_selection_change");

    explicit QTXLabelledMobileDropDown(QWidget *parent = nullptr);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    [[nodiscard]] const QString &table() const { return m_table; }
    void setTable(const QString &table);
    [[nodiscard]] const QString &field() const { return m_field; }
    void setField(const QString &field);
    // A list that only drives other lists gives no condition of its own.
    bool isTrigger = false;

    [[nodiscard]] QLabel *caption() const { return m_caption; }
    // The height the caption takes above the box: its preferred height and a gap of 5 × scale.
    [[nodiscard]] int captionRoom() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    [[nodiscard]] QRect boxRect() const override;
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_caption = nullptr;
    QString m_lblTxt;
    QString m_table;
    QString m_field;
    bool m_lblTxtDirty = false;
};

} // namespace qtx
