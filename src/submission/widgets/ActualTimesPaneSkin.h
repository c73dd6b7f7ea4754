#pragma once

#include "submission/widgets/ActualTimesPane.h"

#include <QWidget>

namespace qtx {

// The manual look of the actual-times pane: a time of day for the start and
// one for the end, picked with steppers.
class ActualTimesPaneSkin : public QWidget
{
    Q_OBJECT

public:
    explicit ActualTimesPaneSkin(QWidget *parent = nullptr);

    [[nodiscard]] const ActualTimesPaneParts &parts() const { return m_parts; }

private:
    ActualTimesPaneParts m_parts;
};

} // namespace qtx
