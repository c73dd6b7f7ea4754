#pragma once

#include <QIcon>

namespace qtx {

// The application's own icon for its windows, taskbars and docks: drawn from
// one SVG at each size a platform asks for, so no platform scales a single
// bitmap up or down.
class ApplicationIcon
{
public:
    [[nodiscard]] static QIcon icon();
};

} // namespace qtx
