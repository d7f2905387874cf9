#pragma once
// The light and dark appearance: colours for the program's own drawing by
// colour code, and whether the editors' updated-by strips are drawn dark.

#include <QtGlobal>

#include <optional>

namespace Data {

// Colour codes of ThemeColor.
constexpr qint64 kColorText = 100;
constexpr qint64 kColorActivityBG = 101;
constexpr qint64 kColorMealBG = 102;
constexpr qint64 kColorSearch = 103;
constexpr qint64 kColorNormal = 200;
constexpr qint64 kColorWarning = 204;
constexpr qint64 kColorDefault = 205;
constexpr qint64 kColorError = 206;
constexpr qint64 kColorSmudge = 307;
constexpr qint64 kColorGroup = 308;

// 0xRRGGBB for a colour code in the current appearance (DarkModeSystem: the
// system decides, else DarkMode); black for a code it does not know.
quint32 ThemeColor(qint64 code);

// Whether the system currently shows the dark appearance.
bool SystemDarkMode();
// Tests: answer SystemDarkMode with this value (nullopt asks the system again).
void SetSystemDarkModeOverride(std::optional<bool> dark);

// The editors' updated-by strips are drawn dark: DarkMode on or the system
// dark (DarkModeSystem plays no part here).
bool DarkForStrips();

}  // namespace Data
