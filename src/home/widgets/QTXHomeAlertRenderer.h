#pragma once

#include "home/QTXHomeAlertVO.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace qtx {

// One alert of the home screen: its count in a blue block at the left, its
// label on one line (ending in an ellipsis when it is longer than the row)
// and the next arrow at the right, on grey or white by index. A tap tells the home screen which alert it was.
class QTXHomeAlertRenderer : public QWidget
{
    Q_OBJECT

public:
    explicit QTXHomeAlertRenderer(int itemIndex = 0, QWidget *parent = nullptr);

    void setData(const QTXHomeAlertVO &data);
    [[nodiscard]] const QTXHomeAlertVO &data() const { return m_data; }
    [[nodiscard]] QLabel *label() const { return m_label; }
    [[nodiscard]] QLabel *countLabel() const { return m_count; }
    [[nodiscard]] QColor backgroundColor() const;

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void itemClick(const QTXHomeAlertVO &alert);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    [[nodiscard]] double scale() const;

    QTXHomeAlertVO m_data;
    int m_itemIndex = 0;
    QPixmap m_decorator;
    QLabel *m_label = nullptr;
    QLabel *m_count = nullptr;
};

} // namespace qtx
