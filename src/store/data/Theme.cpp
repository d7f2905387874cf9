/*
 * Picks drawing colours for the light or dark appearance. ThemeColor first settles which
 * appearance holds, then gives the matching colour of a light and dark pair. SystemDarkMode
 * supplies the system's side of that choice and of DarkForStrips, so a value set through
 * SetSystemDarkModeOverride reaches both.
 */
#include "data/Theme.h"

#include "data/Data.h"

#include <QGuiApplication>
#include <QPalette>

namespace Data {

namespace {

std::optional<bool>& DarkOverride()
{
    static std::optional<bool> dark;
    return dark;
}

}  // namespace

bool DarkForStrips() { return DarkMode || SystemDarkMode(); }

bool SystemDarkMode()
{
    if (DarkOverride()) return *DarkOverride();
    // The palette belongs to a GUI application; with no application, or only a QCoreApplication,
    // the answer is light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    // Dark when the system's window colour is darker than its text colour.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void SetSystemDarkModeOverride(std::optional<bool> dark) { DarkOverride() = dark; }

quint32 ThemeColor(qint64 code)
{
    // Worked out afresh on each call, so a change of appearance counts from the next call on.
    const bool dark = DarkModeSystem ? SystemDarkMode() : DarkMode;
    switch (code) {
    case kColorText: return dark ? 0xFFFFFF : 0x000000;
    case kColorActivityBG: return dark ? GridColorActivityBGD : GridColorActivityBG;
    case kColorMealBG: return dark ? GridColorMealBGD : GridColorMealBG;
    case kColorSearch: return dark ? GridColorSearchD : GridColorSearch;
    case kColorNormal: return dark ? GridColorNormalD : GridColorNormal;
    case kColorWarning: return dark ? GridColorWarningD : GridColorWarning;
    case kColorDefault: return dark ? GridColorDefaultD : GridColorDefault;
    case kColorError: return dark ? GridColorErrorD : GridColorError;
    case kColorSmudge: return dark ? GridColorSmudgeD : GridColorSmudge;
    case kColorGroup: return dark ? GridColorGroupD : GridColorGroup;
    default: return 0x000000;
    }
}

}  // namespace Data
