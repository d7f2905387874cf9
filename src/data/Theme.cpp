/*
 * Supplies the colours for light and dark display and recolours the update strips of windows.
 * ThemeColor picks one of two values per colour code, while the SetupUpdateInfo functions find
 * strip controls by object name and change their palettes. Both draw on SystemDarkMode, which an
 * override can replace, but they combine it with the user's settings differently.
 */
#include "data/Theme.h"

#include "data/Data.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>

#include <stdexcept>

namespace Data {

namespace {

std::optional<bool>& DarkOverride()
{
    static std::optional<bool> dark;
    return dark;
}

// Unlike ThemeColor, this ignores DarkModeSystem. With DarkMode and DarkModeSystem both on and a
// light system, strips are dark while ThemeColor gives light colours.
bool DarkForStrips() { return DarkMode || SystemDarkMode(); }

}  // namespace

bool SystemDarkMode()
{
    if (DarkOverride()) return *DarkOverride();
    // Without a GUI application there is no system palette to judge by, so the answer is light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    // Dark when the system's window colour is darker than its text colour.
    const QPalette palette = QGuiApplication::palette();
    // Black text on a white window compares 255 with 0 and counts as light; equal values count as
    // light too.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void SetSystemDarkModeOverride(std::optional<bool> dark) { DarkOverride() = dark; }

// An unknown code gives black in either mode.
quint32 ThemeColor(qint64 code)
{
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

namespace {

const QColor kStripLight(0xEE, 0xEE, 0xEE);
const QColor kStripFill(0x00, 0x00, 0x00);

// Matches the first ten characters of the object name in any case, so "rectupdate2" counts as a
// strip. A matching name on the wrong kind of control throws std::invalid_argument.
void RecolourControl(QWidget* control)
{
    const QString name = control->objectName();
    if (name.left(10).compare(QLatin1String("RectUpdate"), Qt::CaseInsensitive) == 0) {
        auto* frame = qobject_cast<QFrame*>(control);
        if (!frame) throw std::invalid_argument("RectUpdate control is not a frame: " + name.toStdString());
        QPalette palette = frame->palette();
        // A shaded frame draws its bottom-right edge in Dark and its top-left edge in Light.
        palette.setColor(QPalette::Dark, kStripLight);
        palette.setColor(QPalette::Light, kStripLight);
        palette.setColor(QPalette::WindowText, kStripLight);
        palette.setColor(QPalette::Window, kStripFill);
        frame->setPalette(palette);
        // A child widget does not normally paint its own Window colour, so the fill would not show
        // without this.
        frame->setAutoFillBackground(true);
    }
    if (name.left(10).compare(QLatin1String("UpdateInfo"), Qt::CaseInsensitive) == 0) {
        auto* label = qobject_cast<QLabel*>(control);
        if (!label) throw std::invalid_argument("UpdateInfo control is not a label: " + name.toStdString());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kStripLight);
        label->setPalette(palette);
    }
}

}  // namespace

// Covers children at every depth but not the window itself. In light mode the palettes stay as
// they are.
void SetupUpdateInfo(QWidget* window)
{
    if (!window) return;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (Data::DarkForStrips()) RecolourControl(control);
    }
}

void SetupUpdateInfoDesktop(QWidget* window)
{
    if (!window || !Data::DarkForStrips()) return;
    for (QWidget* control : window->findChildren<QWidget*>()) RecolourControl(control);
}
