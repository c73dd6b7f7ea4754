#pragma once

#include <QString>

namespace qtx {

// The one place the interface language changes: at start from the users row
// or the device language, on the activation screen and on the settings
// screen. Texts looked up afterwards come from that locale, fonts made
// afterwards carry its script faces, and the screens read in its direction.
namespace InterfaceLocale {
void apply(const QString &locale);
} // namespace InterfaceLocale

} // namespace qtx
