#pragma once

#include "controls/widgets/QTXTAFormItem.h"

#include <optional>

namespace qtx {

class VerticalStyleableTextField;

// The multi-line form item under a blue caption tab. On request the caption
// carries a counter: the maximum while the area is empty, then the
// characters left, recomputed at every commit. Typing does not commit, so an
// owner that shows the counter calls invalidateProperties() on each
// "inputChange".
class QTXFormTALabelled : public QTXTAFormItem
{
    Q_OBJECT

public:
    explicit QTXFormTALabelled(QWidget *parent = nullptr);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    [[nodiscard]] double maxNotesChars() const { return m_maxNotesChars; }
    // 0 is ignored; any other new value also becomes maxChar.
    void setMaxNotesChars(double maximum);
    [[nodiscard]] bool showCharCount() const { return m_showCharCount; }
    void setShowCharCount(bool show);
    [[nodiscard]] std::optional<double> textHeight() const { return m_textHeight; }
    // The area's minimum height from the next commit on.
    void setTextHeight(double height);
    [[nodiscard]] const QString &typeComp() const { return m_typeComp; }
    void setTypeComp(const QString &tag);
    [[nodiscard]] bool isFocussed() const { return m_isFocussed; }
    // true gives the area the focus; false takes it from whichever control holds it.
    void setIsFocussed(bool focussed);

    [[nodiscard]] VerticalStyleableTextField *caption() const { return m_caption; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_lblTxt;
    double m_maxNotesChars = -1;
    bool m_showCharCount = false;
    std::optional<double> m_textHeight;
    QString m_typeComp;
    bool m_isFocussed = false;
    VerticalStyleableTextField *m_caption = nullptr;
};

} // namespace qtx
