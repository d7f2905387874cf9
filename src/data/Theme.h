#pragma once
// The light and dark appearance: colours for the program's own drawing by
// colour code, and the dark recolouring of the editors' updated-by strips.

#include <QtGlobal>

#include <optional>

class QWidget;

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

}  // namespace Data

// In the dark appearance (DarkMode on or the system dark; DarkModeSystem plays
// no part here) every control whose name begins with "RectUpdate" gets a light
// border and a black fill, and every one whose name begins with "UpdateInfo" a
// light text. In the light appearance nothing changes. Throws
// std::invalid_argument for a "RectUpdate" control that is no frame or an
// "UpdateInfo" control that is no label.
void SetupUpdateInfo(QWidget* window);
void SetupUpdateInfoDesktop(QWidget* window);
