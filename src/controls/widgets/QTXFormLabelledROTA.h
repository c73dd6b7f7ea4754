#pragma once

#include "controls/widgets/QTXReadOnlyTA.h"

namespace qtx {

class QTXBGLabel;

// The read-only text area under a blue caption tab that sits on the frame's
// top edge; the text is indented against the caption. On request the
// caption counts the characters left of a maximum, as the editable
// captioned area does.
class QTXFormLabelledROTA : public QTXReadOnlyTA
{
    Q_OBJECT

public:
    explicit QTXFormLabelledROTA(QWidget *parent = nullptr);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    [[nodiscard]] double maxNotesChars() const { return m_maxNotesChars; }
    void setMaxNotesChars(double maximum);
    [[nodiscard]] bool showCharCount() const { return m_showCharCount; }
    void setShowCharCount(bool show);

    [[nodiscard]] QTXBGLabel *caption() const { return m_caption; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    // The wrapping label would otherwise have the column measure the stack alone, without the caption's room.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    void commitProperties() override;
    [[nodiscard]] int captionRoom() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_lblTxt;
    double m_maxNotesChars = -1;
    bool m_showCharCount = false;
    QTXBGLabel *m_caption = nullptr;
};

} // namespace qtx
