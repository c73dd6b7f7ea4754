#pragma once

#include "submission/widgets/ActualTimesPane.h"

#include <QWidget>

namespace qtx {

// The automatic look of the actual-times pane: one button that stamps the
// visit's start.
class ActualTimesPaneCalculatedSkin : public QWidget
{
    Q_OBJECT

public:
    explicit ActualTimesPaneCalculatedSkin(QWidget *parent = nullptr);

    [[nodiscard]] const ActualTimesPaneParts &parts() const { return m_parts; }

private:
    ActualTimesPaneParts m_parts;
};

} // namespace qtx
