#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace qtx {

// A horizontal group filled with the colour of its style "bgColor", read at
// every redraw; a mid grey when the style holds no colour.
class QTXColouredHGroup : public QWidget
{
    Q_OBJECT

public:
    explicit QTXColouredHGroup(QWidget *parent = nullptr);

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }
    [[nodiscard]] QHBoxLayout *contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_styleName;
    QHBoxLayout *m_layout = nullptr;
};

} // namespace qtx
