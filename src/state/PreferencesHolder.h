#pragma once

#include "platform/core/StoragePaths.h"

#include <QHash>
#include <QString>

#include <functional>

namespace qtx {

// The user preferences from "configured/prefs.properties" in the storage
// directory, read at the first getter after start or after
// refreshPreferences(), with a built-in default for every key.
class PreferencesHolder
{
public:
    static constexpr auto FOLDER = StoragePaths::CONFIGURED_FOLDER;
    static constexpr QLatin1StringView FILE_NAME{"prefs.properties"};
    static constexpr QLatin1StringView KEY_SCROLL_MODE{"scrollMode"};
    static constexpr QLatin1StringView KEY_CALENDAR_SELECTION{"calendarSelection"};
    static constexpr QLatin1StringView KEY_USE_CAMERA{"useCamera"};
    static constexpr QLatin1StringView KEY_PREFERED_CAMERA{"preferedCamera"};
    static constexpr QLatin1StringView KEY_TEXT_MAGNIFICATION{"textMagnification"};
    static constexpr QLatin1StringView KEY_USE_MOBILE_SKINS{"useMobileSkins"};

    // What the preferences window saves, one field per line of the file.
    struct Values {
        QString scrollMode;
        QString calendarSelection;
        QString useCamera;
        int preferedCamera = -1; // -1: none chosen
        double textMagnification = 1;
        QString useMobileSkins;
    };

    // The skins and font-size increase that initializeRuntimePreferences
    // applies, handed to whoever owns the styles.
    using StyleApplier
        = std::function<void(const QHash<QString, QString> &skinClasses, int fontSizeIncrease)>;

    PreferencesHolder() = delete;

    [[nodiscard]] static QString getScrollingMode();
    [[nodiscard]] static QString getCalendarSelectionMode();
    [[nodiscard]] static bool getUseCamera();
    // "0" on a device with a camera when nothing was read; a null text otherwise.
    [[nodiscard]] static QString getPreferedCamera();
    [[nodiscard]] static double getTextMagnification();
    [[nodiscard]] static bool getUseMobileSkins();

    static void setTextMagnification(double magnification);
    static void refreshPreferences();
    static void initializeRuntimePreferences();

    // The file's exact text for the window's choices.
    [[nodiscard]] static QString fileText(const Values &values);
    // Replaces the file (written beside it and renamed) and refreshes.
    static bool writePreferences(const Values &values, QString *error = nullptr);
    [[nodiscard]] static QString filePath();

    // The reason the last read of an existing file failed; empty otherwise.
    [[nodiscard]] static QString lastError();

    [[nodiscard]] static QHash<QString, QString> mobileSkinClasses();
    [[nodiscard]] static int fontSizeIncrease(double magnification);
    static void setStyleApplier(StyleApplier applier);
    static void setCameraSupported(bool supported);

    // Defaults back, loaded mark clear.
    static void resetForTesting();

private:
    static void ensureLoaded();
};

} // namespace qtx
