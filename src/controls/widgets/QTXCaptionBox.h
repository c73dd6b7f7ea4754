#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;

namespace qtx {

// A short text on a coloured box whose four corners can each be curved:
// what VerticalStyleableTextField and QTXBGLabel share. The box is drawn
// only after one of its own properties changed and while the text has a
// size; a later change of the text alone leaves the box as it was drawn.
class QTXCaptionBox : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    [[nodiscard]] QRgb bgColor() const { return m_bgColor; }
    void setBgColor(QRgb colour);
    [[nodiscard]] QRgb lblColor() const { return m_lblColor; }
    void setLblColor(QRgb colour);
    [[nodiscard]] const QString &tfStyleName() const { return m_tfStyleName; }
    // Only a non-empty style is taken.
    void setTfStyleName(const QString &style);
    [[nodiscard]] int cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(int radius);
    [[nodiscard]] bool isLeftCurved() const { return m_leftCurved; }
    void setIsLeftCurved(bool curved);
    [[nodiscard]] bool isRightCurved() const { return m_rightCurved; }
    void setIsRightCurved(bool curved);
    [[nodiscard]] bool isLeftBottomCurved() const { return m_leftBottomCurved; }
    void setIsLeftBottomCurved(bool curved);
    [[nodiscard]] bool isRightBottomCurved() const { return m_rightBottomCurved; }
    void setIsRightBottomCurved(bool curved);
    [[nodiscard]] bool isDisabled() const { return m_disabled; }
    // Drawn white at the next drawing of the box.
    void setIsDisabled(bool disabled);
    // The look of the tab the captioned form controls put above themselves:
    // white text on the form blue, the two top corners curved by 8 and the
    // bottom ones square, so the tab sits flat on its control.
    void makeFormTab();
    // The box reaches below the widget's own bounds; the control under the
    // tab paints that reach, in its own coordinates, down to `bottom`.
    void paintReach(QPainter &painter, double bottom) const;

    // The box as last drawn, in the widget's coordinates; empty while never drawn.
    [[nodiscard]] const QRectF &drawnBox() const { return m_drawnBox; }
    [[nodiscard]] QColor drawnColour() const { return m_drawnColour; }
    [[nodiscard]] QLabel *textPart() const { return m_text; }
    // The text's size as shown (after any rotation).
    [[nodiscard]] QSize textSize() const;
    void validateNow();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QTXCaptionBox(QRgb lblColor, double scale, QWidget *parent);
    [[nodiscard]] double scale() const { return m_scale; }
    // Degrees the text is turned by; 0 for a box that never turns its text.
    [[nodiscard]] virtual int textRotation() const { return 0; }
    virtual void applyTextStyle(const QString &style);
    void commitLater() { m_commit.invalidate(); }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void commitProperties();
    void boxChanged();
    void drawBox();
    // The drawn box where it stands in the box's direction.
    [[nodiscard]] QRectF shownBox() const;
    void placeText();

    QString m_lblTxt;
    bool m_lblTxtDirty = false;
    QRgb m_bgColor = 0xFFFFFF;
    QRgb m_lblColor;
    bool m_lblColorDirty = false;
    QString m_tfStyleName;
    bool m_styleDirty = false;
    int m_cornerRadius = 8;
    bool m_leftCurved = true;
    bool m_rightCurved = false;
    bool m_leftBottomCurved = true;
    bool m_rightBottomCurved = false;
    bool m_disabled = false;
    bool m_boxDirty = false;
    double m_scale = 1;
    QRectF m_drawnBox;
    QColor m_drawnColour;
    QRectF m_radii;
    QLabel *m_text = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
