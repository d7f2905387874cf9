#pragma once
// The database's own settings as the settings window edits them: one member
// per parameter of table db, each in its stored text form (what the reader of
// parameters gives, the missing-parameter text included), and the rules by
// which the window shows a stored text and turns what it shows back into one.
// Reading back what was shown, untouched, gives the stored text unchanged, so
// a save can tell what the user changed.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace DbSettings {

// The widest value a parameter holds (column db.ParamValue).
inline constexpr int kParamValueWidth = 100;

struct DatabaseSettings {
    // Camp
    QString CampName;
    QString DatabaseTitle;
    QString LoginBanner;
    QString DBID;
    quint32 dbColor = 0xFFFFFF;  // red, green, blue; the stored form is ColorParamText
    // Dates
    QString OpenDate;            // SQL date
    QString MaxWeek;
    QString PublishDateBegin;    // SQL dates
    QString PublishDateEnd;
    QString SignupDateBegin;
    QString SignupDateEnd;
    QString SignupShowInfo;      // on unless exactly "0"
    // Terminology
    QString UnitWord;
    QString UnitWordPlural;
    QString BunkWord;
    QString BunkWordPlural;
    QString CALWord;
    QString CAL2Word;
    QString CITWord;
    QString CAWord;
    QString StktLevel1Word;
    QString StktLevel1Indicator;
    QString StktLevel2Word;
    QString StktLevel2Indicator;
    QString StktLevel3Word;
    QString StktLevel3Indicator;
    QString StktFlaggedWord;
    // Time off: record keys in decimal ("0" none) and SQL dates
    QString DayOffActLocID;
    QString NitOffActLocID;
    QString DayOffPeriodID;
    QString DayOffEndPeriodID;   // not 0: the day off continues into the next day
    QString NitOffPeriodID;
    QString TimeOffBegins;
    QString TimeOffEnds;
    // Skills, staff / bunks
    QString MaxSkillLevel;
    QString SkillSources;
    QString DefaultStaff;        // StaffID, "0" for none
    QString StaffConfidential;   // flags: on when the leading number is not 0
    QString BunksLocked;
    QString FreePeriods;
    // Warning messages, mobile app
    QString MedPrepWarning;
    QString MealPrepWarning;
    QString AllowEmailLogin;
    QString AlternateButton1Label;
    QString AltermateButton1URL;  // the stored rows carry this spelling
    // Camper scheduling: the weight list
    QString CamperScheduleParameters;
    // Slack
    QString SlackAuthToken;
    QString SlackBunkMsg;
    QString SlackStaffMsg;

    bool operator==(const DatabaseSettings&) const = default;
};

// How a text parameter's stored text is read.
enum class ParamForm {
    Text,         // shown as stored
    Flag,         // a check box: on when the leading number is not 0
    ShowInfoFlag, // a check box: on unless the text is exactly "0"
    RecordId,     // a list row: its key is the leading number cut to a whole number
    Date,         // an SQL date, shown as M/d/yyyy
    WeightList,   // the camper-scheduling weight list
};

// The text parameters of the value, by name, in the order the window loads them.
// (dbColor and OpenDate are the connection's, not read here.)
struct SettingsParam {
    const char* Name;
    QString DatabaseSettings::*Member;
    ParamForm Form;
};
const std::vector<SettingsParam>& SettingsParams();

// What the reader of parameters gives for a name without a row and no default.
QString MissingParamText(const QString& name);

// ---------------------------------------------------------------- flags and keys

bool FlagOn(const QString& text);
bool ShowInfoOn(const QString& text);
// The text a check box reads back: the loaded text while the box shows what it
// read, else "1" or "0".
QString FlagText(bool checked, const QString& loaded);
QString ShowInfoText(bool checked, const QString& loaded);

// The key a stored reference names (the leading number cut toward zero).
qint64 RecordId(const QString& text);
// What a list reads back: the loaded text while no row is chosen or the chosen
// row is the one it names; else the chosen row's key.
QString RecordIdText(std::optional<qint64> chosen, const QString& loaded);
// DayOffEndPeriodID: unchecked means none ("0", or the loaded text when it
// names none already); checked, the list as RecordIdText.
QString EndPeriodText(bool continues, std::optional<qint64> chosen, const QString& loaded);

// ---------------------------------------------------------------- dates

// The date of an SQL date text ("yyyy-MM-dd", a time after it ignored).
std::optional<QDate> SqlDate(const QString& text);
QString SqlDateText(const QDate& date);
// The full English weekday name of the date.
QString WeekdayOf(const QDate& date);
// The date a date field shows for a stored text: that date, or today when the
// text is no SQL date.
QDate ShownDate(const QString& stored, const QDate& today);
// The weekday of a typed date: empty for an empty text or one that is no date.
QString ShowDay(const QString& typed);
// What a date field reads back: the loaded text when the field shows its date,
// the typed date as an SQL date, the empty text for an empty field, and an
// unreadable text as typed (the save refuses it, naming the field).
QString DateParamText(const QString& typed, const QString& loaded);

// ---------------------------------------------------------------- the weight list

inline constexpr int kWeightCount = 15;  // items 1 to 15

// What the Camper Scheduling panel shows of a weight list.
struct ShownWeights {
    bool Shown = false;                       // version 2 or less: the weights are shown
    std::array<QString, kWeightCount> Items;  // items 1 to 15 as stored; empty when not shown
    QString Cutoff;                           // M/d/yyyy
    bool operator==(const ShownWeights&) const = default;
};

// The list when the database has none: version 2, the standard weights, the
// opening date as the cutoff.
QString DefaultWeightList(const QDate& openDate);
// Items at every comma; version (item 0) 2 or less shows items 1 to 15 (a
// missing item empty); version exactly 2 takes item 16 as the cutoff when it is
// an SQL date; otherwise the cutoff shows the opening date.
ShownWeights WeightsOf(const QString& list, const QDate& openDate);
// What the panel reads back: the loaded list while the panel shows what it
// read from it (a list of a version it does not show stays while its weight
// fields are left empty); otherwise a version-2 list of the typed texts and
// the cutoff as an SQL date (today when the cutoff is no date).
QString WeightListText(const ShownWeights& typed, const QString& loaded, const QDate& openDate, const QDate& today);

// ---------------------------------------------------------------- captions, defaults, identity, colour

// "<bunk word> schedules locked"
QString BunksLockedCaption(const QString& bunkWord);
// "New <bunk word> schedule:"
QString SlackBunkCaption(const QString& bunkWord);
// The Slack messages when the database has none.
QString DefaultSlackBunkMsg(const QString& bunkWord);
QString DefaultSlackStaffMsg();

// A new random database identity: 32 upper-case hexadecimal digits.
QString NewDatabaseId();

// "&cRRGGBB", the form the connection reads; and back (white for anything else).
QString ColorParamText(quint32 rgb);
quint32 ColorOfParamText(const QString& text);

}  // namespace DbSettings
