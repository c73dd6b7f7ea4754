#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QPainterPath>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// One crumb: an arrow pointing right around its text, notched on its left
// side unless it is the first. A tap sends the bubbling "itemClick".
class QTXBreadCrumbItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ITEM_CLICK{"itemClick"};

    explicit QTXBreadCrumbItem(QWidget *parent = nullptr);

    [[nodiscard]] const QString &itemLable() const { return m_itemLable; }
    // An empty text is ignored.
    void setItemLable(const QString &text);
    [[nodiscard]] bool isFirstCrumb() const { return m_isFirstCrumb; }
    void setFirstCrumb(bool first);
    // Depth of the point and the notch in pixels (the design value × scale factor, truncated).
    [[nodiscard]] int arrowMargin() const { return m_arrowMargin; }

    // The outline at the crumb's current size.
    [[nodiscard]] QPainterPath outline() const;
    [[nodiscard]] QLabel *labelPart() const { return m_label; }
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void commitProperties();

    QString m_itemLable;
    bool m_isFirstCrumb = true;
    int m_arrowMargin = 16;
    bool m_pressed = false;
    QLabel *m_label = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
