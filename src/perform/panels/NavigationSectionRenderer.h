#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace qtx {

class Section;

// A section of the navigator's section column: its status bar, its display
// id and name on one line (highlighted while the section `isSelected`), and,
// when the section has questions, an arrow that is blue while its questions
// fill the question column. A tap on the text raises "itemSelect", a tap on
// the arrow "viewNextColumn", both bubbling from the row.
class NavigationSectionRenderer : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ITEM_SELECT{"itemSelect"};
    static constexpr QLatin1StringView VIEW_NEXT_COLUMN{"viewNextColumn"};
    static constexpr QRgb HIGHLIGHT = 0x5F7DD3;
    static constexpr QRgb TEXT_COLOUR = 0x3A9CCD;

    NavigationSectionRenderer(Section *section, int index, QWidget *parent = nullptr);

    [[nodiscard]] Section *section() const { return m_section; }
    [[nodiscard]] int itemIndex() const { return m_index; }
    [[nodiscard]] bool hasArrow() const { return m_hasArrow; }
    [[nodiscard]] bool isArrowBlue() const { return m_arrowBlue; }
    [[nodiscard]] QLabel *textLabel() const { return m_text; }
    [[nodiscard]] QRect arrowRect() const;
    [[nodiscard]] QString fullText() const { return m_fullText; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void redraw();

    QPointer<Section> m_section;
    int m_index = 0;
    QLabel *m_text = nullptr;
    QString m_fullText;
    QPixmap m_blue;
    QPixmap m_grey;
    bool m_hasArrow = false;
    bool m_arrowBlue = false;
    int m_bar = 12;
    int m_pad = 10;
};

} // namespace qtx
