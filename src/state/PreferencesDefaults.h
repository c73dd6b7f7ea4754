#pragma once

namespace qtx {

// The built-in defaults of two preferences.
class PreferencesDefaults
{
public:
    // The toolkit's touch interaction mode.
    static constexpr auto SCROLL = "touch";
    // The calendar control's item double-click event.
    static constexpr auto CALENDAR_SELECT = "itemDoubleClick";
};

} // namespace qtx
