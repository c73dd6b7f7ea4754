#pragma once

#include "controls/widgets/QTXColouredGroup.h"

class QVBoxLayout;

namespace qtx {

// A vertical group filled with one colour, corners slightly rounded (an
// ellipse of 4 × the application's scale factor).
class QTXColouredVGroup : public QTXColouredGroup
{
    Q_OBJECT

public:
    explicit QTXColouredVGroup(QWidget *parent = nullptr);

    [[nodiscard]] QVBoxLayout *contentLayout() const { return m_layout; }

protected:
    [[nodiscard]] double cornerEllipse() const override;

private:
    QVBoxLayout *m_layout = nullptr;
};

} // namespace qtx
