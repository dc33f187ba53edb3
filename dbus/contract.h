#pragma once

#include "config-mysletka.h"

#include <QLatin1String>

// Where the reader and its search provider meet on the session bus, for both
// programs. The reader's search requests are search.xml.in here, whose
// interface the build names after the application id; Qt's qdbusxml2cpp makes
// the reader's adaptor and the provider's proxy from it, so that a name one
// side spells differently fails the build.
// MYSLETKA_APP_PATH is the application id as an object path, as the desktops
// derive it (CMakeLists.txt).
namespace Bus {

// The reader: its application id, by which the bus also starts it, and the
// object of org.freedesktop.Application's Activate.
inline constexpr QLatin1String ReaderName(MYSLETKA_APP_ID);
inline constexpr QLatin1String ReaderPath(MYSLETKA_APP_PATH);
// The reader's search requests: an object of its own beside that one.
inline constexpr QLatin1String SearchPath(MYSLETKA_APP_PATH "/Search");

// The search provider, as its key file for GNOME Shell and its KRunner entry
// name it (searchprovider/).
inline constexpr QLatin1String ProviderName(MYSLETKA_APP_ID ".SearchProvider");
inline constexpr QLatin1String ProviderPath(MYSLETKA_APP_PATH "/SearchProvider");

// The find box holds at most this many characters, and the provider hands
// the reader no longer a text to find.
inline constexpr int FindTextLength = 255;

} // namespace Bus
