/*
 * Holds the state of a clickable widget built from a text label and an icon label. Style name and
 * label width each sit beside a dirty flag, so a change can be noted first and applied later
 * through the commit scheduler. The icon type and the roll-over flag are plain stored values whose
 * setters trigger nothing.
 */
#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qtx {

// A text link followed by an arrow icon; its text greys while pressed.
// iconType is read when the link is first shown: set it before.
class QTXLinkButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ARROW_ICON_NEXT{"arrow_icon_next"};
    static constexpr QLatin1StringView ARROW_ICON_PREV{"arrow_icon_prev"};
    static constexpr QLatin1StringView TXT_ALIGN_LEFT{"txtAlignLeft"};
    static constexpr QLatin1StringView TXT_ALIGN_RIGHT{"txtAlignRight"};
    static constexpr QLatin1StringView TXT_ALIGN_CENTER{"txtAlignCenter"};

    explicit QTXLinkButton(QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    void setLabel(const QString &text);
    [[nodiscard]] const QString &iconType() const { return m_iconType; }
    // Stores the value only: no commit or repaint is requested here.
    void setIconType(const QString &type) { m_iconType = type; }
    [[nodiscard]] const QString &txtAlign() const { return m_txtAlign; }
    void setTxtAlign(const QString &align);
    void setLabelStyleName(const QString &textStyle);
    void setLabelWidth(int width);
    [[nodiscard]] bool isRollOver() const { return m_rollOver; }
    void setRollOver(bool rollOver) { m_rollOver = rollOver; }

    [[nodiscard]] QLabel *labelPart() const { return m_labelPart; }
    [[nodiscard]] QLabel *iconPart() const { return m_icon; }
    void validateNow();

Q_SIGNALS:
    // The ordinary click.
    void clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createChildren();
    void commitProperties();
    void setPressedLook(bool pressed);
    void showArrow();

    QString m_label;
    QString m_iconType;
    QString m_txtAlign{TXT_ALIGN_LEFT};
    QString m_labelStyleName;
    bool m_labelStyleDirty = false;
    // -1 can't be a real width, so it tells "no width given" apart from a width of 0.
    int m_labelWidth = -1;
    bool m_labelWidthDirty = false;
    bool m_rollOver = true;
    bool m_pressed = false;
    // The three child pointers start out null, and labelPart() and iconPart() hand them out
    // unchecked.
    QHBoxLayout *m_row = nullptr;
    QLabel *m_labelPart = nullptr;
    QLabel *m_icon = nullptr;
    // Declared last, so it is destroyed first, while the fields above still exist.
    CommitScheduler m_commit;
};

} // namespace qtx
