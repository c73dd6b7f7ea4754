#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace qtx {

class SkinFade;

class QtxSpinnerListScrollerSkin;
class SpinnerWheel;

// The older spinner list as it is drawn: a wheel of five rows in a scroller,
// between a dark strip on the left edge and a light one on the right, which
// together read as a slot the wheel turns in. The strips are the border:
// two pixels wide on the 320 screens, where one would vanish, else one.
class QtxSpinnerListSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ROW_COUNT = 5;
    static constexpr int MINIMUM_WIDTH = 16;
    static constexpr QRgb LEFT_STRIP = 0xB3B3B3;
    static constexpr QRgb RIGHT_STRIP = 0xFFFFFF;

    explicit QtxSpinnerListSkin(QWidget *parent = nullptr);

    [[nodiscard]] QtxSpinnerListScrollerSkin *scroller() const { return m_scroller; }
    [[nodiscard]] SpinnerWheel *dataGroup() const { return m_dataGroup; }
    void setItems(const QStringList &labels);

    [[nodiscard]] static int borderThickness();

    // A state whose name holds "disabled" draws the skin at half opacity.
    void setCurrentState(const QString &state);
    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] double opacity() const;

    // The style its rows take their face and colours from.
    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }
    // A new colour only repaints; anything else may change a row's size, so the rows are measured again.
    void styleChanged(const QString &property);

    // The selected row as drawn on the scroller's black capture ground.
    [[nodiscard]] QImage captureSelectionHighlight();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void measureTypicalRow();
    void applyStyleFont();
    void applyStyleColours();

    QString m_styleName;
    QString m_state;
    SpinnerWheel *m_dataGroup = nullptr;
    QtxSpinnerListScrollerSkin *m_scroller = nullptr;
    SkinFade *m_fade = nullptr;
    // What every row measures; the wheel's own measure follows its font at once, this only when told.
    QSize m_typicalRow;
};

} // namespace qtx
