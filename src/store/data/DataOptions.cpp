/*
 * Describes the Data module's share of the options file to the option registry. A plain option is
 * a row that ties a section and key to the address of a global, with its initial value and its
 * form; the small builders below fill in such rows. The saved tabs and the memorized day ranges
 * are lists of varying length, so their sections bring their own write and read functions instead.
 * RegisterOptions hands over both kinds, with numbers that place them among the entries of other
 * modules.
 */
#include "data/DataOptions.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/OptionRegistry.h"

#include <algorithm>

namespace Data {

namespace {

// The row keeps the variable's address, not its value, so the variable must live as long as the
// registry. The globals passed here and to the other builders do.
OptionRow FlagRow(const char* section, const char* key, bool& variable, bool initial)
{
    return {section, key, &variable, initial, OptionForm::Flag};
}
// A delay read from the file keeps within the longest delay the options
// window stores.
void BoundDelays()
{
    // Either delay's row runs this, and it bounds both. That does no harm, since a value within
    // the limit is left unchanged: 90000 becomes 60000, 500 stays 500.
    SearchTimerPeriod = std::min(SearchTimerPeriod, kLongestDelay);
    GridHoverTimer = std::min(GridHoverTimer, kLongestDelay);
}
// The hook afterRead is for values that need adjusting, or that others are derived from, once the
// file's value is in place; most numbers need none.
OptionRow NumberRow(const char* section, const char* key, qint64& variable, qint64 initial,
                    void (*afterRead)() = nullptr)
{
    return {section, key, &variable, initial, OptionForm::Number, afterRead};
}
// Unlike in NumberRow the hook has no default here, so each caller must state one.
OptionRow WholeRow(const char* section, const char* key, qint64& variable, qint64 initial, void (*afterRead)())
{
    return {section, key, &variable, initial, OptionForm::Whole, afterRead};
}
OptionRow ColourRow(const char* key, quint32& variable, quint32 initial)
{
    return {"Options", key, &variable, initial, OptionForm::Colour};
}
// The form Secret sets these apart from the username, which is registered as plain Text in the
// same section.
OptionRow SecretRow(const char* key, QString& variable)
{
    return {"Autologin", key, &variable, QString(), OptionForm::Secret};
}

// ---- the saved tabs: the open database and user, then each tab ---------------------

void WriteTabs(const OptionLineWriter& line, bool)
{
    // Taken from the session and not from TabsDBID and TabsUserID, which hold what the file said
    // when it was read. The tabs are thus saved for the database and user of the moment of
    // writing.
    line(QStringLiteral("DBID"), DBID);
    line(QStringLiteral("UserID"), QString::number(CurrentUserID));
    for (const QString& tab : SavedTabs) line(QStringLiteral("Tab"), tab);
}

// Called for one line at a time, with the key in fields[0], so at least one field must be present.
// Tabs are appended in the order of the file, while a repeated DBID or UserID replaces the earlier
// one.
void ReadTabs(const QStringList& fields)
{
    const QString& key = fields[0];
    const QString value = fields.size() > 1 ? fields[1] : QString();
    if (key.compare(QLatin1String("DBID"), Qt::CaseInsensitive) == 0) {
        TabsDBID = value;
    } else if (key.compare(QLatin1String("UserID"), Qt::CaseInsensitive) == 0) {
        // A text that is no whole number leaves TabsUserID as it was.
        if (const auto user = OptionWholeNumber(value)) TabsUserID = *user;
    } else if (key.compare(QLatin1String("Tab"), Qt::CaseInsensitive) == 0) {
        SavedTabs << value;
    }
}

// ---- the memorized day ranges: row, first day, last day, label ---------------------

// A file's ranges replace the memorized ones whole.
void ForgetSetDays()
{
    for (auto& row : SetDaysRanges) row = {-1, -1};
}

void WriteSetDays(const OptionLineWriter& line, bool)
{
    for (size_t i = 0; i < SetDaysRanges.size(); ++i) {
        const auto& row = SetDaysRanges[i];
        // Unset rows are skipped, and the row number serves as the key, so gaps survive: with only
        // rows 0 and 3 set, the lines written are 0 and 3, and each range returns to its own row.
        if (row[0] == -1) continue;
        // The label is filled in last, so a text such as "%1" inside it is not taken for a place
        // to fill. Row 2 with days 7 to 13 becomes key 2, then 7, 13 and the label, separated by
        // tabs.
        line(QString::number(i), QStringLiteral("%1\t%2\t%3").arg(row[0]).arg(row[1]).arg(SetDaysLabels[i]));
    }
}

void ReadSetDays(const QStringList& fields)
{
    // Row, first day and last day are required; the label may be missing.
    if (fields.size() < 3) return;
    const auto row = OptionWholeNumber(fields[0]);
    const auto first = OptionWholeNumber(fields[1]);
    const auto last = OptionWholeNumber(fields[2]);
    // One bad number drops the whole line, so no range is half replaced. The row must be 0 to 17,
    // and this is checked before the cast to size_t, which would turn a negative row into a huge
    // index.
    if (!row || !first || !last || *row < 0 || *row >= kSetDaysRows) return;
    SetDaysRanges[static_cast<size_t>(*row)] = {*first, *last};
    if (fields.size() > 3) SetDaysLabels[static_cast<size_t>(*row)] = fields[3];
}

// The older layout of the day ranges, by weeks: read only.
void ReadSetWeeks(const QStringList& fields)
{
    if (fields.size() < 2) return;
    const auto row = OptionWholeNumber(fields[0]);
    const QStringList weeks = fields[1].split(QLatin1Char('-'));
    // The weeks must be two numbers joined by a dash; "3" alone splits into one piece and is
    // ignored.
    if (!row || *row < 0 || *row >= kSetDaysRows || weeks.size() < 2) return;
    const auto firstWeek = OptionWholeNumber(weeks[0]);
    const auto lastWeek = OptionWholeNumber(weeks[1]);
    if (!firstWeek || !lastWeek) return;
    // Weeks count from 1 and days from 0, with the last day included: "2-3" gives 7 * 2 - 7 = 7
    // and 7 * 3 - 1 = 20, which is days 7 to 20.
    SetDaysRanges[static_cast<size_t>(*row)] = {7 * *firstWeek - 7, 7 * *lastWeek - 1};
}

}  // namespace

void RegisterOptions()
{
    // The condition holds only while a username is remembered, so without one the password and
    // validation are not written either.
    RegisterOptionSection({"Autologin", 100, false, nullptr, [] { return !AutoLoginUsername.isEmpty(); }});
    RegisterOptionRows(100, {
        {"Autologin", "Username", &AutoLoginUsername, QString(), OptionForm::Text},
        SecretRow("Password", AutoLoginPassword),
        SecretRow("Validation", AutoLoginValidation),
    });

    RegisterOptionSection({"First Time", 200});
    RegisterOptionRows(200, {
        // Written at all, the file says the first run is over.
        {"First Time", "Run", &FirstRun, true, OptionForm::Flag, nullptr, "False"},
        FlagRow("First Time", "Options Info", OptionsInfo, false),
    });

    // The output's orientation (orvo) stands between the first two and the rest.
    RegisterOptionSection({"Options", 300});
    RegisterOptionRows(300, {
        NumberRow("Options", "SearchTimerPeriod", SearchTimerPeriod, 500, BoundDelays),
        NumberRow("Options", "PrintTo", PrintTo, 2),
    });
    // The key in the file is not always the variable's name: ShowDebugSQL sets DebugSQL, and
    // ShowOutOfCamp sets CheckInOpen. Changing a key would orphan the value in existing files.
    // Each grid colour has two rows, the dark one with a key ending in D.
    RegisterOptionRows(320, {
        NumberRow("Options", "MaxDisplays", ::MaxDisplays, 20),
        NumberRow("Options", "DisplayHoldTime", ::DisplayHoldTime, 900),
        NumberRow("Options", "GridMarginWidth", GridMarginWidth, 35),
        NumberRow("Options", "GridColumnWidth", GridColumnWidth, 95),
        NumberRow("Options", "GridHoverTimer", GridHoverTimer, 750, BoundDelays),
        FlagRow("Options", "AutoRefresh", AutoRefresh, false),
        FlagRow("Options", "ShowGroup", ShowGroup, false),
        FlagRow("Options", "DarkMode", DarkMode, false),
        FlagRow("Options", "DarkModeSystem", DarkModeSystem, true),
        FlagRow("Options", "TabsShowClose", TabsShowClose, true),
        ColourRow("GridColorActivityBG", GridColorActivityBG, 0xFFFFFF),
        ColourRow("GridColorMealBG", GridColorMealBG, 0xF2F2F2),
        ColourRow("GridColorNormal", GridColorNormal, 0x000000),
        ColourRow("GridColorDefault", GridColorDefault, 0x0000FF),
        ColourRow("GridColorWarning", GridColorWarning, 0x555555),
        ColourRow("GridColorError", GridColorError, 0xFF0000),
        ColourRow("GridColorSmudge", GridColorSmudge, 0xFFFFBB),
        ColourRow("GridColorGroup", GridColorGroup, 0x009900),
        ColourRow("GridColorSearch", GridColorSearch, 0xFFB878),
        ColourRow("GridColorActivityBGD", GridColorActivityBGD, 0x000000),
        ColourRow("GridColorMealBGD", GridColorMealBGD, 0x4A4A4A),
        ColourRow("GridColorNormalD", GridColorNormalD, 0xFFFFFF),
        ColourRow("GridColorDefaultD", GridColorDefaultD, 0x80FFFF),
        ColourRow("GridColorWarningD", GridColorWarningD, 0xBB77FF),
        ColourRow("GridColorErrorD", GridColorErrorD, 0xFF0000),
        ColourRow("GridColorSmudgeD", GridColorSmudgeD, 0x888800),
        ColourRow("GridColorGroupD", GridColorGroupD, 0x55FF55),
        ColourRow("GridColorSearchD", GridColorSearchD, 0x7B593A),
        FlagRow("Options", "ShowDebugInfo", DebugInfo, false),
        FlagRow("Options", "ShowDebugSQL", DebugSQL, false),
        FlagRow("Options", "ShowDebugLog", DebugLog, false),
        FlagRow("Options", "ShowOutOfCamp", CheckInOpen, false),
        FlagRow("Options", "RestoreTabs", RestoreTabs, true),
        {"Options", "UpdatesChecked", &UpdatesChecked, QDateTime(), OptionForm::Date},
    });

    // With RestoreTabs off, no tabs are written.
    RegisterOptionSection({"Tabs", 350, true, nullptr, [] { return RestoreTabs; }, nullptr, WriteTabs, ReadTabs});

    RegisterOptionSection({"Context", 400});
    // The weeks are not stored in this section; the hooks of DayBegin and DayEnd derive them from
    // the days just read. The hooks capture nothing, which is what lets them convert to the plain
    // function pointer that afterRead is.
    RegisterOptionRows(400, {
        // A day of -1 (no week chosen yet) is no week 0: the first week until the
        // connection sets the days.
        WholeRow("Context", "DayBegin", DayBegin, -1, [] { WeekBegin = std::max<qint64>(1, WeekOfDay(DayBegin)); }),
        WholeRow("Context", "DayEnd", DayEnd, -1, [] { WeekEnd = std::max<qint64>(1, WeekOfDay(DayEnd)); }),
        FlagRow("Context", "ShowMeals", ShowMeals, false),
        FlagRow("Context", "ShowHiddenEvents", ShowHiddenEvents, false),
        NumberRow("Context", "SkillSourceIndex", SkillSourceIndex, 0),
        NumberRow("Context", "StaffSelect_radActive", StaffSelectRadActive, 1),
        NumberRow("Context", "StaffSelect_radContract", StaffSelectRadContract, 3),
        NumberRow("Context", "StaffSelect_radUpdate", StaffSelectRadUpdate, 3),
        FlagRow("Context", "StaffSelect_ByFirst", StaffSelectByFirst, false),
    });

    // ForgetSetDays empties the ranges first, so a row that is absent from the file does not keep
    // an earlier range.
    RegisterOptionSection({"Set Days", 600, true, nullptr, nullptr, ForgetSetDays, WriteSetDays, ReadSetDays});
    // The condition is always false and there is no write function, so this section is only read.
    // Ranges taken from it are in SetDaysRanges like any others, and the next save writes them
    // under "Set Days".
    RegisterOptionSection({"Set Weeks", 900, true, nullptr, [] { return false; }, nullptr, nullptr, ReadSetWeeks});
}

}  // namespace Data
