#pragma once

#include <QLatin1StringView>

namespace qtx {

// The built-in defaults of two preferences.
class PreferencesDefaults
{
public:
    // The toolkit's touch interaction mode.
    static constexpr QLatin1StringView SCROLL{"touch"};
    // The calendar control's item double-click event.
    static constexpr QLatin1StringView CALENDAR_SELECT{"itemDoubleClick"};
};

} // namespace qtx
