#pragma once

#include <QString>

namespace qtx {

// Whether a UI code is granted to a profile, from the profile tables of the
// server-built database. Every call reads anew.
class ProfileUIRestrictionProcessor
{
public:
    static constexpr QLatin1StringView SQL_RESTRICTION{
        "SELECT pl.* FROM nv_profile_ui_restrictions pl, nv_profiles p WHERE p.SEQ = pl.PROFILE_SEQ AND "
        "p.CODE = :profile AND pl.UI_CODE = :ref AND pl.SHOW_HIDE = 'Y'"};

    ProfileUIRestrictionProcessor() = delete;

    // True when a row grants the code; false for none, a null or empty
    // profile and a failed read.
    [[nodiscard]] static bool showUIElement(const QString &code, const QString &profile);
    [[nodiscard]] static bool hideUIElement(const QString &code, const QString &profile);
};

} // namespace qtx
