#pragma once

#include <QWidget>

namespace qtx {

// The close glyph of the attachment rows: a cross in a ring, drawn in one
// solid colour (`scColor`).
class QTXCloseIcon : public QWidget
{
    Q_OBJECT

public:
    explicit QTXCloseIcon(QWidget *parent = nullptr);

    [[nodiscard]] quint32 scColor() const { return m_scColor; }
    void setScColor(quint32 colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_scColor = 0;
};

} // namespace qtx
