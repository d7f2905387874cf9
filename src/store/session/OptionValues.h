#pragma once
// The personal options as the options window edits them: every field's text,
// every tick and the eighteen grid colours, read from the option globals and
// applied back to them with the window's conversions (numbers read leniently,
// delays typed in seconds and kept in milliseconds with a floor, the remembered
// login stored as digests). Widget-free, so the rules are tested without a
// screen; the window only copies these values into its controls and out again.

#include "data/Data.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace Globals {

// ---- conversions -------------------------------------------------------------------

// A number typed into a field: the number its text begins with, 0 without one.
double OptionNumber(const QString& text);
// An integer option: that number truncated toward zero (10.7 gives 10).
qint64 OptionWhole(const QString& text);
// A delay typed in seconds, in milliseconds: truncated, never below 200 and
// never above a minute (a timer's interval holds no more than about 24 days).
qint64 DelayMilliseconds(const QString& seconds);
using Data::kShortestDelay;
using Data::kLongestDelay;
// The shortest plain decimal text of a value (0.5, 0.75, 1).
QString DecimalText(double value);
// A delay in milliseconds shown in seconds (750 shows 0.75).
QString SecondsText(qint64 milliseconds);

// ---- the grid colours ----------------------------------------------------------------

// One appearance's colours (0xRRGGBB), by role.
struct GridColourSet {
    quint32 Normal = 0;
    quint32 Warning = 0;
    quint32 Error = 0;
    quint32 Default = 0;
    quint32 Smudge = 0;      // the connector between the cells of one event
    quint32 Group = 0;
    quint32 ActivityBG = 0;
    quint32 MealBG = 0;
    quint32 Search = 0;      // background of a search hit
    bool operator==(const GridColourSet&) const = default;
};

// The colour roles as the window offers them: the light button's name (the
// dark one adds "D"), the chooser's prompt and the member it picks.
struct GridColourRole {
    const char* Button;
    const char* Prompt;
    quint32 GridColourSet::*Colour;
};
const std::array<GridColourRole, 9>& GridColourRoles();

// The colours of the grid globals, light or dark; and setting them.
GridColourSet GridColours(bool dark);
void SetGridColours(bool dark, const GridColourSet& colours);
// "Use Recommended Colors": the recommended set of the appearance, keeping the
// search-hit colour of `current`.
GridColourSet RecommendedColours(bool dark, const GridColourSet& current);

// ---- the remembered login --------------------------------------------------------------

struct RememberedLogin {
    QString Username;
    QString Password;    // Base64 of the method-3 digest of the password, salted with the name
    QString Validation;  // Base64 of the method-3 digest of the computer's name, salted with the name
    bool operator==(const RememberedLogin&) const = default;
};
// The values remembered for a user name and password on a computer, the texts
// used exactly as typed.
RememberedLogin RememberLogin(const QString& username, const QString& password, const QString& computerName);

// ---- the whole-number fields ----------------------------------------------------------------

// The fields checked when they are left and again by OK: the label of the
// message and the range, both ends included.
struct WholeNumberField {
    const char* Field;
    const char* Label;
    qint64 Minimum;
    qint64 Maximum;
};
const std::array<WholeNumberField, 3>& WholeNumberFields();

// ---- the values ----------------------------------------------------------------------------

struct OptionValues {
    // Schedule Grid
    QString GridMarginWidth;
    QString GridColumnWidth;
    bool ShowMeals = false;
    bool ShowGroup = false;
    bool DarkModeSystem = false;
    bool DarkMode = false;
    bool TabsShowClose = false;
    bool RestoreTabs = false;
    // Colors
    GridColourSet Light;
    GridColourSet Dark;
    // Printing
    QString MarginTop;
    QString MarginBottom;
    QString MarginLeft;
    QString MarginRight;
    QString FontName;
    QString FontSize;
    QString LabelFolder;
    // Automatic Login: stored only when either field was edited.
    QString Username;
    QString Password;  // always opens empty
    bool AutologinChanged = false;
    // Timers, in seconds as typed
    QString SearchTimerPeriod;
    QString GridHoverTimer;
    // Miscellaneous
    bool Debug = false;
    bool DebugSQL = false;
    bool DebugLog = false;
};

// The values the window opens with, from the option globals.
OptionValues ReadOptionValues();

// What applying changed that the window acts on beyond the globals.
struct OptionsApplied {
    bool TabsShowCloseChanged = false;  // the main window's tabs are laid out again
    bool DebugOn = false;               // debug.log opened and the trace shown; else the trace hidden
};

// Stores the values into the option globals (OK): numbers leniently, delays
// with their floor, the remembered login only when AutologinChanged (digested
// with the computer's name given), the SQL trace only while debugging is on
// (the log flag then keeps its value). Writes no file.
OptionsApplied ApplyOptionValues(const OptionValues& values, const QString& computerName);

// ---- printer set-up ------------------------------------------------------------------------

// The printer's name in printer set-up data: the value of the first CR LF
// separated line whose first "="-separated part is DEVICENAME in any letter
// case; nothing is trimmed; empty when no line matches.
QString PrinterNameOfSetup(const QByteArray& setup);

}  // namespace Globals
