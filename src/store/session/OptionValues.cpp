/*
 * Moves the personal options between the program's globals and a plain OptionValues struct of
 * texts, ticks and colours. ReadOptionValues fills the struct and ApplyOptionValues stores it
 * back, with the conversion helpers turning texts into numbers and milliseconds on the way. Grid
 * colours go through a table of pointers to the light or dark globals, while print options are
 * reached through their registry rows, which must be registered before either function runs.
 * Applying changes memory only and returns what the window still has to act on. A separate helper
 * picks the printer's name out of set-up data.
 */
#include "session/OptionValues.h"

#include "data/Data.h"
#include "data/Numbers.h"
#include "data/OptionRegistry.h"
#include "data/PasswordDigest.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>

namespace Globals {

namespace {

// The grid colour globals of one appearance, by role.
struct OptionGridGlobals {
    // Both initialisers in OptionGridGlobalsOf fill these by position, so a member moved or added
    // here must be moved or added there too.
    quint32* Normal;
    quint32* Warning;
    quint32* Error;
    quint32* Default;
    quint32* Smudge;
    quint32* Group;
    quint32* ActivityBG;
    quint32* MealBG;
    quint32* Search;
};

// Returns pointers to the globals themselves, so one lookup serves both GridColours, which reads
// through them, and SetGridColours, which writes through them.
OptionGridGlobals OptionGridGlobalsOf(bool dark)
{
    using namespace Data;
    if (dark)
        return {&GridColorNormalD, &GridColorWarningD, &GridColorErrorD, &GridColorDefaultD, &GridColorSmudgeD,
                &GridColorGroupD,  &GridColorActivityBGD, &GridColorMealBGD, &GridColorSearchD};
    return {&GridColorNormal, &GridColorWarning, &GridColorError, &GridColorDefault, &GridColorSmudge,
            &GridColorGroup,  &GridColorActivityBG, &GridColorMealBG, &GridColorSearch};
}

// Encodes the text as UTF-8 before Base64. The automatic login decodes in the reverse order, so
// both sides must keep to UTF-8.
QString OptionBase64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// The variable of a registered option of another module (the output's print
// options and the labels' folder), reached through its registration row.
const Data::OptionRow& RegisteredRow(const char* section, const char* key)
{
    const Data::OptionRow* row = Data::FindOptionRow(section, key);
    // qFatal ends the program, so callers can use the returned reference without a test. A
    // misspelt section or key shows up at the first access.
    if (!row) qFatal("The option %s %s is not registered", section, key);
    return *row;
}

// T must be exactly the type the row was registered with: std::get throws on any other, even a
// different integer type. The reference is to the live variable, so assigning to it changes the
// option.
template <typename T>
T& Option(const char* section, const char* key)
{
    return *std::get<T*>(RegisteredRow(section, key).Variable);
}

double& PrintMargin(const char* key) { return Option<double>("Print", key); }

// The labels' folder as the window shows it.
QString ShownLabelFolder()
{
    // A row may supply its own way of showing the folder; without one the stored text is shown.
    // ApplyOptionValues compares with this same text to tell whether the user changed it.
    const Data::OptionRow& row = RegisteredRow("Print", "LabelsInbox");
    return row.ShownAs ? row.ShownAs() : *std::get<QString*>(row.Variable);
}

}  // namespace

// ---- conversions -------------------------------------------------------------------

double OptionNumber(const QString& text) { return Data::LeadingNumber(text); }

qint64 OptionWhole(const QString& text) { return Data::LeadingInteger(text); }

qint64 DelayMilliseconds(const QString& seconds)
{
    // A decimal typed to the millisecond keeps it (0.29 s is 290 ms, though
    // 0.29 * 1000 is a hair below 290 in binary).
    const double ms = OptionNumber(seconds) * 1000.0;
    // The nudge of 1e-7 follows the sign and only mends binary rounding: 289.99999999999994
    // becomes 290, while a real fraction such as 299.9 is still cut to 299.
    const double whole = std::trunc(ms + (ms >= 0 ? 1e-7 : -1e-7));
    // The limits are compared as doubles before the cast, because converting a double beyond the
    // range of qint64 is undefined. A text without a number gives 0 and so ends at the shortest
    // delay.
    if (whole < static_cast<double>(kShortestDelay)) return kShortestDelay;
    if (whole > static_cast<double>(kLongestDelay)) return kLongestDelay;
    return static_cast<qint64>(whole);
}

// Gives the fewest digits that read back as the same double, and the 'f' format keeps exponents
// out of the fields.
QString DecimalText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

// The division must be in floating point: 200 gives "0.2", where whole numbers would give 0.
QString SecondsText(qint64 milliseconds) { return DecimalText(static_cast<double>(milliseconds) / 1000.0); }

// ---- the grid colours ----------------------------------------------------------------

const std::array<GridColourRole, 9>& GridColourRoles()
{
    // Each row carries a pointer to member, so the same table works on a light or a dark set. The
    // rows stand in a different order from the members of GridColourSet, so a role must be found
    // by its pointer and not by its index.
    static const std::array<GridColourRole, 9> roles{{
        {"cmdNormalColor", "Select color for normal events", &GridColourSet::Normal},
        {"cmdWarningColor", "Select color for events with warnings", &GridColourSet::Warning},
        {"cmdSmudgeColor", "Select color for event connector", &GridColourSet::Smudge},
        {"cmdGroupColor", "Select color for group indicator", &GridColourSet::Group},
        {"cmdErrorColor", "Select color for events with errors", &GridColourSet::Error},
        {"cmdDefaultColor", "Select color for default events", &GridColourSet::Default},
        {"cmdActBGColor", "Select background color for activity", &GridColourSet::ActivityBG},
        {"cmdMealBGColor", "Select background color for meal", &GridColourSet::MealBG},
        {"cmdSearchColor", "Select background color for search hit", &GridColourSet::Search},
    }};
    return roles;
}

GridColourSet GridColours(bool dark)
{
    const OptionGridGlobals g = OptionGridGlobalsOf(dark);
    // Filled by position: the order here must stay that of the members of GridColourSet, or
    // colours would silently change roles.
    return {*g.Normal, *g.Warning, *g.Error, *g.Default, *g.Smudge, *g.Group, *g.ActivityBG, *g.MealBG, *g.Search};
}

void SetGridColours(bool dark, const GridColourSet& colours)
{
    const OptionGridGlobals g = OptionGridGlobalsOf(dark);
    *g.Normal = colours.Normal;
    *g.Warning = colours.Warning;
    *g.Error = colours.Error;
    *g.Default = colours.Default;
    *g.Smudge = colours.Smudge;
    *g.Group = colours.Group;
    *g.ActivityBG = colours.ActivityBG;
    *g.MealBG = colours.MealBG;
    *g.Search = colours.Search;
}

// Only returns a set; nothing changes until it is passed to SetGridColours.
GridColourSet RecommendedColours(bool dark, const GridColourSet& current)
{
    // The light meal background is recommended white, like the activities'.
    if (dark) return {0xFFFFFF, 0xBB77FF, 0xFF0000, 0x80FFFF, 0x888800, 0x55FF55, 0x000000, 0x4A4A4A, current.Search};
    return {0x000000, 0x555555, 0xFF0000, 0x0000FF, 0xFFFFBB, 0x009900, 0xFFFFFF, 0xFFFFFF, current.Search};
}

// ---- the remembered login --------------------------------------------------------------

RememberedLogin RememberLogin(const QString& username, const QString& password, const QString& computerName)
{
    // Method 3 whatever the account's own method: the automatic login compares that way.
    return {username, OptionBase64(Data::PasswordDigest(3, password, username)),
            OptionBase64(Data::PasswordDigest(3, computerName, username))};
}

// ---- the whole-number fields ----------------------------------------------------------------

const std::array<WholeNumberField, 3>& WholeNumberFields()
{
    // ApplyOptionValues does not look at these ranges and stores the number it is given, so the
    // check has to come before it.
    static const std::array<WholeNumberField, 3> fields{{
        {"txtGridMarginWidth", "Grid Margin Width", 10, 150},
        {"txtGridColumnWidth", "Grid Column Width", 10, 300},
        {"txtFontSize", "Font Size", 8, 36},
    }};
    return fields;
}

// ---- the values ----------------------------------------------------------------------------

OptionValues ReadOptionValues()
{
    // Password and AutologinChanged are left at their defaults, empty and false. Applying the
    // values unedited therefore leaves the remembered login as it was.
    OptionValues v;
    v.GridMarginWidth = QString::number(Data::GridMarginWidth);
    v.GridColumnWidth = QString::number(Data::GridColumnWidth);
    v.ShowMeals = Data::ShowMeals;
    v.ShowGroup = Data::ShowGroup;
    v.DarkModeSystem = Data::DarkModeSystem;
    v.DarkMode = Data::DarkMode;
    v.TabsShowClose = Data::TabsShowClose;
    v.RestoreTabs = Data::RestoreTabs;
    v.Light = GridColours(false);
    v.Dark = GridColours(true);
    v.MarginTop = DecimalText(PrintMargin("Top"));
    v.MarginBottom = DecimalText(PrintMargin("Bottom"));
    v.MarginLeft = DecimalText(PrintMargin("Left"));
    v.MarginRight = DecimalText(PrintMargin("Right"));
    v.FontName = Option<QString>("Print", "FontName");
    v.FontSize = QString::number(Option<qint64>("Print", "FontSize"));
    // The folder the label files really go to (away from Windows the stored
    // Windows default stands for a folder in the home folder).
    v.LabelFolder = ShownLabelFolder();
    v.Username = Data::AutoLoginUsername;
    // Shown in seconds, and turned back by DelayMilliseconds on applying: 750 is shown as 0.75 and
    // stored as 750 again.
    v.SearchTimerPeriod = SecondsText(Data::SearchTimerPeriod);
    v.GridHoverTimer = SecondsText(Data::GridHoverTimer);
    v.Debug = Data::DebugInfo;
    v.DebugSQL = Data::DebugSQL;
    v.DebugLog = Data::DebugLog;
    return v;
}

OptionsApplied ApplyOptionValues(const OptionValues& v, const QString& computerName)
{
    OptionsApplied applied;
    // The password field opens empty, so without this test every OK would replace the remembered
    // login with the digest of an empty password.
    if (v.AutologinChanged) {
        const RememberedLogin login = RememberLogin(v.Username, v.Password, computerName);
        Data::AutoLoginUsername = login.Username;
        Data::AutoLoginPassword = login.Password;
        Data::AutoLoginValidation = login.Validation;
    }
    // A text that does not begin with a number stores 0. Reading the options file later turns a
    // margin of 0 into 0.5.
    PrintMargin("Top") = OptionNumber(v.MarginTop);
    PrintMargin("Bottom") = OptionNumber(v.MarginBottom);
    PrintMargin("Left") = OptionNumber(v.MarginLeft);
    PrintMargin("Right") = OptionNumber(v.MarginRight);
    Option<QString>("Print", "FontName") = v.FontName;
    Option<qint64>("Print", "FontSize") = OptionWhole(v.FontSize);
    // The folder as shown, untouched, keeps the option as stored.
    if (v.LabelFolder != ShownLabelFolder()) Option<QString>("Print", "LabelsInbox") = v.LabelFolder;
    Data::SearchTimerPeriod = DelayMilliseconds(v.SearchTimerPeriod);
    Data::GridHoverTimer = DelayMilliseconds(v.GridHoverTimer);
    Data::GridMarginWidth = OptionWhole(v.GridMarginWidth);
    Data::GridColumnWidth = OptionWhole(v.GridColumnWidth);
    Data::ShowMeals = v.ShowMeals;
    Data::ShowGroup = v.ShowGroup;
    Data::DarkMode = v.DarkMode;
    Data::DarkModeSystem = v.DarkModeSystem;
    // Compared before the assignment, since afterwards the old value is gone and the window could
    // not be told to lay out its tabs again.
    if (v.TabsShowClose != Data::TabsShowClose) {
        Data::TabsShowClose = v.TabsShowClose;
        applied.TabsShowCloseChanged = true;
    }
    Data::RestoreTabs = v.RestoreTabs;
    SetGridColours(false, v.Light);
    SetGridColours(true, v.Dark);
    Data::DebugInfo = v.Debug;
    if (v.Debug) {
        Data::DebugSQL = v.DebugSQL;
        Data::DebugLog = v.DebugLog;
    } else {
        Data::DebugSQL = false;
    }
    // Reports the state and not a change, unlike TabsShowCloseChanged: it is set on each OK while
    // debugging is on.
    applied.DebugOn = v.Debug;
    return applied;
}

// ---- printer set-up ------------------------------------------------------------------------

QString PrinterNameOfSetup(const QByteArray& setup)
{
    // Latin-1 maps each byte to one character, so bytes that are not valid UTF-8 cannot spoil the
    // search.
    const QString text = QString::fromLatin1(setup);
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const QStringList parts = line.split(QLatin1Char('='));
        // A line without "=" has a single part and is passed over. "DeviceName=Office" returns
        // "Office".
        if (parts.size() >= 2 && parts.at(0).toUpper() == QLatin1String("DEVICENAME")) return parts.at(1);
    }
    return QString();
}

}  // namespace Globals
