#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// The application-wide tappable tile: an optional icon (the style's
// "iconUp"), an optional label of at most two lines, an optional count
// badge, a background it draws itself and a selected look. Every tap sends
// the bubbling "selectionStateChange" before a toggle flips, so a host reads
// the state the button had before the tap. showIcon and showLabel decide
// which parts exist when the button is first laid out; set them before.
class QTXIconBtn : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SELECTION_STATE_CHANGE{"selectionStateChange"};

    explicit QTXIconBtn(QWidget *parent = nullptr);

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }

    [[nodiscard]] const QString &labelText() const { return m_labelText; }
    void setLabelText(const QString &text);
    [[nodiscard]] bool showIcon() const { return m_showIcon; }
    void setShowIcon(bool show);
    [[nodiscard]] bool showLabel() const { return m_showLabel; }
    void setShowLabel(bool show);
    [[nodiscard]] bool showCount() const { return m_showCount; }
    void setShowCount(bool show);
    [[nodiscard]] int count() const { return m_count; }
    void setCount(int count);
    [[nodiscard]] bool isToggleBehavior() const { return m_toggle; }
    void setToggleBehavior(bool toggle) { m_toggle = toggle; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    [[nodiscard]] const QString &iconDirection() const { return m_iconDirection; }
    void setIconDirection(const QString &direction);
    [[nodiscard]] double iconRotation() const { return m_iconRotation; }
    void setIconRotation(double degrees);
    [[nodiscard]] bool isBGRequired() const { return m_bgRequired; }
    void setBGRequired(bool required);
    [[nodiscard]] int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index) { m_itemIndex = index; }

    // Text styles of the label and the badge number set on this button; applied at the next redraw.
    void setLblStyleName(const QString &textStyle);
    void setCountStyleName(const QString &textStyle);

    [[nodiscard]] bool hasIconPart() const { return !m_icon.isNull(); }
    [[nodiscard]] QLabel *labelPart() const { return m_label; }
    [[nodiscard]] QLabel *countPart() const { return m_countLabel; }
    [[nodiscard]] bool isCountVisible() const;
    [[nodiscard]] QRect iconRect() const { return m_iconRect; }
    [[nodiscard]] int space() const { return m_space; }
    void validateNow();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The ordinary click; it follows "selectionStateChange" and the toggle.
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void createChildren();
    void commitProperties();
    void place();
    [[nodiscard]] QSize iconSize() const;
    [[nodiscard]] QSize labelSize() const;
    [[nodiscard]] QString labelStyle() const;
    [[nodiscard]] QString countStyle() const;

    QString m_styleName;
    QString m_labelText;
    bool m_showIcon = false;
    bool m_showLabel = false;
    bool m_showCount = false;
    int m_count = -1;
    bool m_toggle = false;
    bool m_selected = false;
    QString m_iconDirection = QStringLiteral("up");
    bool m_directionSet = false;
    double m_iconRotation = 0;
    bool m_bgRequired = true;
    int m_itemIndex = -1;

    double m_scale = 1;
    int m_space = 10;
    bool m_childrenCreated = false;
    bool m_pressed = false;
    QPixmap m_icon;
    QString m_iconName;
    QRect m_iconRect;
    QLabel *m_label = nullptr;
    QWidget *m_badge = nullptr;
    QLabel *m_badgeImage = nullptr;
    QLabel *m_countLabel = nullptr;
    bool m_countDirty = false;
    bool m_labelDirty = false;
    bool m_showCountDirty = false;
    QString m_lblStyleName;
    QString m_countStyleName;
    bool m_textStylesDirty = false;
    CommitScheduler m_commit;
};

} // namespace qtx
