#pragma once

#include "controls/widgets/QTXListItemRenderer.h"

#include <QLatin1StringView>
#include <QPixmap>

class QLabel;

namespace qtx {

// One contact of the Contacts tab: the name, then the title, e-mail address
// and phone, on light grey or white by position, with the next arrow at the
// right. A tap anywhere on the row asks to edit the contact ("editContact");
// the row's data holds its SEQ.
class QTXContactsRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView EDIT_CONTACT{"editContact"};
    static constexpr QRgb EVEN_ROW = 0xF1F1F1;
    static constexpr QRgb ODD_ROW = 0xFFFFFF;

    explicit QTXContactsRenderer(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *nameLabel() const { return m_name; }
    [[nodiscard]] QLabel *detailsLabel() const { return m_details; }
    [[nodiscard]] QColor backgroundColor() const;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override { update(); }
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] double scale() const;
    [[nodiscard]] int textWidth(int width) const;
    void place();

    QLabel *m_name = nullptr;
    QLabel *m_details = nullptr;
    QPixmap m_decorator;
};

} // namespace qtx
