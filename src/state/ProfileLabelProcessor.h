#pragma once

#include "platform/core/StoragePaths.h"

#include <QString>

namespace qtx {

// The wording that the current profile wants for a resource key, and the
// profile's application title file "configured/title.properties".
class ProfileLabelProcessor
{
public:
    static constexpr QLatin1StringView SQL_LABEL{
        "SELECT pl.LABEL_VALUE FROM nv_profile_labels pl, nv_profiles p WHERE p.SEQ = pl.PROFILE_SEQ AND "
        "p.CODE = :profile AND pl.LABEL_REF = :ref"};
    static constexpr QLatin1StringView APPLICATION_TITLE{"ApplicationTitle"};
    static constexpr auto TITLE_FOLDER = StoragePaths::CONFIGURED_FOLDER;
    static constexpr QLatin1StringView TITLE_FILE{"title.properties"};

    ProfileLabelProcessor() = delete;

    // The bundle's text of the profile's substitute key, else of the key itself.
    [[nodiscard]] static QString getString(const QString &bundle, const QString &key);
    // The substitute as stored; a null text when the profile has none.
    [[nodiscard]] static QString getProfileLabelMapping(const QString &bundle, const QString &key);
    // Keeps the profile for later look-ups and writes or deletes the title
    // file. False (with the reason) when the file cannot be written or deleted.
    static bool setAppTitleProperty(const QString &profile, QString *error = nullptr);

    [[nodiscard]] static QString titleFilePath();
    [[nodiscard]] static QString currentProfile();
    static void resetForTesting();
};

} // namespace qtx
