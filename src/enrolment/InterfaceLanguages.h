#pragma once

#include <QLatin1StringView>
#include <QList>

namespace qtx {

// The twelve interface languages, offered by the activation and the settings
// screens and selectable at start-up.
struct InterfaceLanguage {
    const char16_t *label;
    QLatin1StringView locale;
    QLatin1StringView value;
};

[[nodiscard]] const QList<InterfaceLanguage> &interfaceLanguages();

} // namespace qtx
