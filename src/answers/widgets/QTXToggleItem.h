#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QLabel;

namespace qtx {

// One tile of the option toggle: the option's text, grey while unselected,
// painted in the option's status colours once selected. A tap on an
// unselected tile sends the bubbling "selectionStateChange" and then marks
// the tile selected; a tap on the selected tile does nothing. After every
// layout pass it sends the bubbling "update_comp".
class QTXToggleItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SELECTION_STATE_CHANGE{"selectionStateChange"};
    static constexpr QLatin1StringView UPDATE_COMP{"update_comp"};
    static constexpr quint32 UNSELECTED_COLOR = 0xD3D3D3;

    explicit QTXToggleItem(QWidget *parent = nullptr);

    [[nodiscard]] int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index) { m_itemIndex = index; }
    [[nodiscard]] const std::optional<QVariantMap> &dataItem() const { return m_dataItem; }
    void setDataItem(const QVariantMap &row);
    [[nodiscard]] const QString &labelField() const { return m_labelField; }
    void setLabelField(const QString &field) { m_labelField = field; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setIsSelected(bool selected);
    [[nodiscard]] bool isFirstBtn() const { return m_first; }
    void setIsFirstBtn(bool first);
    [[nodiscard]] bool isLastBtn() const { return m_last; }
    void setIsLastBtn(bool last);
    [[nodiscard]] const QList<quint32> &bgColors() const { return m_bgColors; }
    void setBgColors(const QList<quint32> &colors);
    [[nodiscard]] quint32 bgColor() const { return m_bgColor; }
    void setBgColor(quint32 color);

    // Created at the first commit.
    [[nodiscard]] QLabel *itemLabel() const { return m_label; }
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void commitProperties();
    void applyLabelColor();
    [[nodiscard]] int margin() const;
    [[nodiscard]] int minimumTileHeight() const;

    int m_itemIndex = -1;
    std::optional<QVariantMap> m_dataItem;
    QString m_labelField;
    bool m_selected = false;
    bool m_first = false;
    bool m_last = false;
    QList<quint32> m_bgColors;
    quint32 m_bgColor = UNSELECTED_COLOR;
    QLabel *m_label = nullptr;
    bool m_pressed = false;
    CommitScheduler m_commit;
};

} // namespace qtx
