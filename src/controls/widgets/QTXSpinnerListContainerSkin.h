#pragma once

#include <QWidget>

class QHBoxLayout;

namespace qtx {

// The frame behind the date spinner's wheels: a fill, the band that marks the
// selected row and a border, drawn behind the row of wheels. Disabled, the
// whole container is drawn at half opacity.
class QTXSpinnerListContainerSkin : public QWidget
{
    Q_OBJECT

public:
    explicit QTXSpinnerListContainerSkin(QWidget *parent = nullptr);

    [[nodiscard]] QHBoxLayout *lists() const { return m_lists; }
    // Height of the band over the selected row.
    void setSelectionHeight(int height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_lists = nullptr;
    int m_selectionHeight = 0;
};

} // namespace qtx
