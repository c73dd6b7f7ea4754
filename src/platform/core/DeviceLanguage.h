#pragma once

#include <QString>

namespace qtx {

// The language the device is set to, in the codes ISO uses today.
class DeviceLanguage
{
public:
    // As the runtime reports it ("ja_JP", "pt-BR"); QTX_DEVICE_LANGUAGE overrides it.
    [[nodiscard]] static QString current();

    // Older Android and Java runtimes still report the withdrawn codes "iw"
    // (Hebrew), "in" (Indonesian) and "ji" (Yiddish); everything that matches a
    // language by its code expects "he", "id" and "yi". The country and any
    // further part are kept as reported.
    [[nodiscard]] static QString canonical(const QString &reported);
};

} // namespace qtx
