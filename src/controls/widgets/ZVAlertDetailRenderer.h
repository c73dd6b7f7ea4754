#pragma once

#include "controls/QTXAlertVO.h"

#include <QPixmap>
#include <QWidget>

namespace qtx {

class LabelledLabel;
class QTXFlowAlertsContainer;

// One row of the alert detail list and of the home search results: an
// optional flag icon, the caption/value pairs flowing two to a line in
// landscape and one in portrait, and the next arrow. Rows alternate grey and
// white by index; a tap sends the bubbling ZVAlertDetailEvent with the row.
// Sizes follow the application's width, orientation and scale factor when the
// data is set.
class ZVAlertDetailRenderer : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView PAIR_STYLE{"alertDetailLabelledLabel"};
    static constexpr QLatin1StringView DECORATOR_STYLE{"nextblueIcon"};

    explicit ZVAlertDetailRenderer(int itemIndex = 0, QWidget *parent = nullptr);

    // Data equal to the current data changes nothing.
    void setData(const QTXAlertVO &data);
    [[nodiscard]] const QTXAlertVO &data() const { return m_data; }
    [[nodiscard]] int itemIndex() const { return m_itemIndex; }

    [[nodiscard]] QTXFlowAlertsContainer *container() const { return m_container; }
    [[nodiscard]] QList<LabelledLabel *> pairs() const;
    [[nodiscard]] bool hasIcon() const { return !m_icon.isNull(); }
    [[nodiscard]] QColor backgroundColor() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void place();

    QTXAlertVO m_data;
    bool m_hasData = false;
    int m_itemIndex = 0;
    double m_scale = 1;
    int m_itemWidth = 0;
    QPixmap m_icon;
    QPixmap m_decorator;
    QTXFlowAlertsContainer *m_container = nullptr;
};

} // namespace qtx
