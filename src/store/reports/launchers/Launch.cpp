/*
 * Runs a report from the name of its button. A table, built once on first use, holds for each
 * button its display data, its parameter keys and small functions that check typed options and
 * fill the parameters. One press travels as a single Press object through the medical right, the
 * option check, the routine lookup, the staff rule, the choosers, the fill and the run, and then
 * any Slack notices. That order matters: a check may set the routine and title that later steps
 * read, and a fill reads the chosen ids and the staff flag. The days come from shared Data values
 * at the moment of the press, and the choosers are replaceable functions that must be installed
 * before a report can ask for a choice.
 */
#include "reports/launchers/Launch.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"
#include "slack/SlackQueue.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

namespace Reports {

namespace {

using orvo::ReportParams;
constexpr qint64 kPortrait = orvo::kOrientationPortrait;
constexpr qint64 kLandscape = orvo::kOrientationLandscape;

// Holds the installed record chooser as a function-local static, so it exists from first use. It
// starts empty, and Choose treats an empty one as a cancelled choice.
RecordChooser& RecordSeam()
{
    static RecordChooser chooser;
    return chooser;
}

// The people counterpart of RecordSeam, with the same empty start; SetPeopleChooser swaps its
// content.
PeopleChooser& PeopleSeam()
{
    static PeopleChooser chooser;
    return chooser;
}

// Which Slack notices follow a report that came out.
enum class Notify { None, BunkSchedules, CamperBunkSchedules, StaffSchedules };

// One press of a report button.
struct Press {
    // A reference, not a copy: the options must outlive the press, which holds because Launch
    // builds the Press on its own stack and finishes with it before returning.
    const LaunchOptions& Options;
    ReportParams Params;
    // Starts as the row's title with the camp's words put in. A check may extend or replace it,
    // and what it holds by the run becomes the report's title.
    QString Title;
    qint64 Orientation = kPortrait;
    // Starts as the row's routine name. The "Staff with no" button has an empty one in its row and
    // sets it in its check, so the lookup has to come after the check.
    QString Routine;
    bool ShowStaff = true;  // false after the confidentiality notice
    QList<qint64> Chosen;   // the first chooser's ids
    QList<qint64> Chosen2;  // the second chooser's ids
};

// One button's row plus its behaviour. Launch tests Check, Fill and Outputs before calling them,
// so each may stay empty. Only Row is shown to callers, through Launchers and FindLauncher.
struct Entry {
    Launcher Row;
    // Checks the typed options first; false ends the press (the user was told).
    std::function<bool(Press&)> Check;
    // Puts the report's keys into the params.
    std::function<void(Press&)> Fill;
    // A second chooser after the first.
    Chooser Then = Chooser::None;
    Notify Notice = Notify::None;
    // Several outputs, one after the other, each with its own params; the
    // first that does not come out ends the press.
    std::function<std::vector<ReportParams>(Press&)> Outputs;
};

// ---------------------------------------------------------------- keys

QString IdList(const QList<qint64>& ids)
{
    // Joins the ids with commas and no spaces, so 4, 9, 12 become "4,9,12". An empty list gives an
    // empty string.
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// Stores the current day range as day-of-camp numbers. It has the signature of a Fill, so a report
// that needs nothing but the days uses it directly in the table.
void DayRange(Press& p)
{
    p.Params.Insert(orvo::kDayBeginKey, Data::DayBegin);
    p.Params.Insert(orvo::kDayEndKey, Data::DayEnd);
}

QDate CampDate(qint64 day) { return Data::DateOfDayOfCamp(0, day).date(); }

// The same range as DayRange, but turned into calendar dates under other keys, for the medication
// reports. A routine that reads day numbers needs DayRange instead.
void DateRange(Press& p)
{
    p.Params.Insert(QStringLiteral("BeginDate"), CampDate(Data::DayBegin));
    p.Params.Insert(QStringLiteral("EndDate"), CampDate(Data::DayEnd));
}

void ChosenList(Press& p, const QString& key) { p.Params.Insert(key, IdList(p.Chosen)); }

// ---------------------------------------------------------------- checks

// A date field read strictly: the text must be a date ("Invalid date: " and
// the text otherwise).
std::optional<QDate> StrictDate(const QString& text)
{
    // Unlike the departure date, which may be left empty, a text that does not parse is refused
    // here. The time part of a parsed value is dropped on return.
    const std::optional<QDateTime> date = ParseDate(text);
    if (!date) {
        MessageBox(kIconStop, QStringLiteral("Invalid date: ") + text, QString(), QString(), QString(), QString(), 1);
        return std::nullopt;
    }
    return date->date();
}

// The calendar lookup takes a date with a time, so the date is passed as its midnight.
qint64 DayOfCampOf(const QDate& date) { return Data::DayOfCampFromWeekDay(0, 0, QDateTime(date, QTime(0, 0))); }

// The Events page's date and period range: the period ids from the first
// popup's period through the second's, in display order.
std::optional<QList<qint64>> DateAndPeriods(const LaunchOptions& o)
{
    // Stays empty when no date is picked (-1) or no first period is given, which leads to the
    // refusal below. Without a last period the first one serves as both ends, so a single choice
    // gives a range of one period.
    QList<qint64> ids;
    if (o.EventDayOfCamp != -1 && o.FirstPeriodID) {
        const QString list = PeriodIDList(*o.FirstPeriodID, o.LastPeriodID.value_or(*o.FirstPeriodID));
        for (const QString& piece : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Pieces that are not whole numbers are dropped instead of becoming id 0, which
            // toLongLong returns on failure.
            bool ok = false;
            const qint64 id = piece.toLongLong(&ok);
            if (ok) ids << id;
        }
    }
    // A period removed meanwhile leaves no range: refused like a missing one.
    if (ids.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Date and Period are required"), QString(), QString(), QString(),
                   QString(), 1);
        return std::nullopt;
    }
    return ids;
}

// Used only for its message and its yes or no. The reports that use it call DateAndPeriods again
// when they build their statements, since the ids found here are not kept.
bool DatePeriodCheck(Press& p) { return DateAndPeriods(p.Options).has_value(); }

// ---------------------------------------------------------------- the table

Launcher Row(const char* button, const char* routine, const char* title, qint64 orientation, bool force = false)
{
    // Sets the display part of a row. Keys and chooser are added by add, and the staff rule by
    // Rule, so a row from here alone has no rule set.
    Launcher row;
    row.Button = QString::fromLatin1(button);
    row.Routine = QString::fromLatin1(routine);
    row.Title = QString::fromUtf8(title);
    row.Orientation = orientation;
    row.Force = force;
    return row;
}

// Changes the row in place and returns it. It takes an lvalue reference, so the result of Row
// cannot be passed directly; that is why the table keeps such rows in a named local inside a block
// before handing them to add.
Launcher& Rule(Launcher& row, StaffRule rule, const char* message, int icon)
{
    row.Rule = rule;
    row.RuleMessage = QString::fromUtf8(message);
    row.RuleIcon = icon;
    return row;
}

const char* const kNotIncluded = "Staff information is confidential and will not be included";

// The "Staff with no" popup's rows: title, orientation, routine.
struct MissingItem {
    // Compared exactly, case included, with the popup's text. A popup entry spelled differently
    // would be refused as if nothing were selected.
    const char* Row;
    const char* Title;
    qint64 Orientation;
    const char* Routine;
};
// A new line here needs a routine name that FindRoutine knows; otherwise the choice passes the
// check and the press ends with the "not available" message.
const MissingItem kMissingItems[] = {
    {"Birth Date", "No Birthdate", kPortrait, "PrintStaffWithNoBirthDate"},
    {"Department", "No Department", kPortrait, "PrintStaffWithNoDepartment"},
    {"EMail Address", "No EMail", kPortrait, "PrintStaffWithNoEMail"},
    {"Skills", "No Skills", kLandscape, "PrintStaffWithNoSkills"},
    {"Time Off", "No Time Off", kPortrait, "PrintStaffWithNoTimeOff"},
    {"Gender", "No Gender", kPortrait, "PrintStaffWithNoGender"},
    {"Slack ID", "No Slack ID", kPortrait, "PrintStaffWithNoSlackID"},
};

// Builds the whole table in one go. The functions stored in it outlive this call, so they capture
// nothing or capture by value. They read the day range and the rights when called, so a change
// after the table is built still takes effect.
std::vector<Entry> MakeEntries()
{
    std::vector<Entry> t;
    // Appends an entry and returns a reference to it for further settings. The reference is good
    // only until the next add, because growing the vector may move its elements; finish one entry
    // before adding another.
    const auto add = [&t](Launcher row, QStringList keys, Chooser choose = Chooser::None) -> Entry& {
        row.Keys = std::move(keys);
        row.Choose = choose;
        t.push_back(Entry{std::move(row), {}, {}, Chooser::None, Notify::None, {}});
        return t.back();
    };
    const QStringList days{orvo::kDayBeginKey, orvo::kDayEndKey};
    const QStringList dates{QStringLiteral("BeginDate"), QStringLiteral("EndDate")};
    // Returns a new list with the two day keys at the end; the shared days list is left unchanged.
    const auto withDays = [&days](QStringList keys) { return keys + days; };

    // ---- bunks
    {
        Launcher row = Row("cmdBunkSchedules", "PrintBunkSchedules", "<Bunk> Schedules", kLandscape);
        Entry& e = add(Rule(row, StaffRule::Notice, kNotIncluded, kIconCaution),
                       withDays({QStringLiteral("ShowStaff"), QStringLiteral("BunkList")}), Chooser::Bunks);
        e.Fill = [](Press& p) {
            // Hands on the flag that Launch clears after the confidentiality notice. Each row with
            // the Notice rule has to pass this on, as the message alone keeps no staff names out
            // of the report.
            p.Params.Insert(QStringLiteral("ShowStaff"), p.ShowStaff);
            ChosenList(p, QStringLiteral("BunkList"));
            DayRange(p);
        };
        e.Notice = Notify::BunkSchedules;
    }
    {
        Launcher row = Row("cmdCounselorBunking", "PrintUnitRosters", "Counselors & <Bunks>", kPortrait);
        Entry& e = add(Rule(row, StaffRule::Refuse,
                            "Staff information is confidential. You are not authorized to run this report", kIconStop),
                       {QStringLiteral("UnitList"), QStringLiteral("TimeOffNotes")}, Chooser::Units);
        e.Fill = [](Press& p) {
            ChosenList(p, QStringLiteral("UnitList"));
            // The time-off notes are the staff right's, whatever the switch holds.
            const bool notes = p.Options.IncludeTimeOffNotes && Data::StaffPriv;
            p.Params.Insert(QStringLiteral("TimeOffNotes"), notes);
            // Overrides the row's portrait setting for this press. With the switch on but no staff
            // right, notes is false, so the report gets no notes and stays portrait; with both it
            // turns landscape.
            p.Orientation = notes ? kLandscape : kPortrait;
        };
    }
    {
        Entry& e = add(Row("cmdBunkActSum", "PrintBunkActivitySummary", "<Bunk> Activity Summary", kLandscape, true),
                       withDays({QStringLiteral("ActID")}));
        e.Fill = [](Press& p) {
            DayRange(p);
            // The cast stores the value as a 64-bit integer, the type used for ids elsewhere in
            // the table.
            p.Params.Insert(QStringLiteral("ActID"), qint64(0));
        };
    }
    add(Row("cmdETypeActSum", "PrintETypeActivitySummary", "Signup Event Type Activity Summary", kLandscape, true), days)
        .Fill = DayRange;
    add(Row("cmdUnitActSum", "PrintUnitActivitySummary", "<Unit> Activity Summary", kPortrait), days).Fill = DayRange;
    add(Row("cmdBunkList", "PrintCamperBunkLists", "<Bunk> List", kPortrait),
        withDays({QStringLiteral("BunkList")}), Chooser::Bunks)
        .Fill = [](Press& p) {
        ChosenList(p, QStringLiteral("BunkList"));
        DayRange(p);
    };
    add(Row("cmdBunkCounselorCoverage", "PrintCounselorCoverage", "<Bunk> Counselor Coverage Summary", kPortrait,
            true),
        days)
        .Fill = DayRange;

    // ---- staff
    {
        Launcher row = Row("cmdStaffSchedules", "PrintStaffSchedules", "Staff Schedules", kLandscape);
        Entry& e = add(Rule(row, StaffRule::Refuse,
                            "Staff information is confidential, you cannot view or print staff schedules", kIconStop),
                       withDays({QStringLiteral("StaffList")}), Chooser::StaffPeople);
        // The ids stored here are also the ones that later receive the staff notices, since Launch
        // passes the same chosen list to QueueNotices.
        e.Fill = [](Press& p) {
            ChosenList(p, QStringLiteral("StaffList"));
            DayRange(p);
        };
        e.Notice = Notify::StaffSchedules;
    }
    add(Row("cmdStaffDeptMix", "PrintStaffDeptMix", "Staff Department Mix", kPortrait, true), days).Fill = DayRange;
    {
        Launcher row = Row("cmdStaffList", "PrintActiveStaffList", "Active Staff List", kPortrait);
        // This report gets its data as a statement with its values instead of a list of ids, so it
        // needs neither a chooser nor the day range.
        add(Rule(row, StaffRule::Refuse, "Staff information is confidential", kIconStop),
            {orvo::kSQLKey, orvo::kSQLValuesKey})
            .Fill = [](Press& p) { StoreStatement(p.Params, ActiveStaffList()); };
    }
    add(Row("cmdSkills", "PrintSkills", "Skills", kPortrait), {QStringLiteral("SkillList"), QStringLiteral("DeptID")},
        Chooser::Activities)
        .Fill = [](Press& p) {
        ChosenList(p, QStringLiteral("SkillList"));
        p.Params.Insert(QStringLiteral("DeptID"), p.Options.SkillsDeptID);
    };
    {
        Entry& e = add(Row("cmdSkillLevel", "PrintSkillLevel", "Skills Level at least ", kPortrait),
                       {QStringLiteral("MinLevel")});
        // Does the work of a Fill as well: there is no chooser to wait for, and the params set
        // here are kept until the run. A level of 3 is stored as MinLevel and makes the title
        // "Skills Level at least 3"; a level of 0 or below is refused.
        e.Check = [](Press& p) {
            const qint64 level = Data::LeadingInteger(p.Options.SkillLevelText);
            if (level < 1) {
                MessageBox(kIconStop, QStringLiteral("Enter a number for the minimum skill level"), QString(),
                           QString(), QString(), QString(), 1);
                return false;
            }
            p.Params.Insert(QStringLiteral("MinLevel"), level);
            p.Title += QString::number(level);
            return true;
        };
    }
    {
        Entry& e = add(Row("cmdNo", "", "", kPortrait), {});
        // Supplies title, orientation and routine, all of which the row leaves blank or at a
        // default. The title put in here does not pass through WithCampWords, which has already
        // run, so the item titles must not contain the bracketed words.
        e.Check = [](Press& p) {
            for (const MissingItem& item : kMissingItems)
                if (p.Options.StaffWithNoText == QLatin1String(item.Row)) {
                    p.Title = QString::fromLatin1(item.Title);
                    p.Orientation = item.Orientation;
                    p.Routine = QString::fromLatin1(item.Routine);
                    return true;
                }
            MessageBox(kIconStop, QStringLiteral("Select an item from the list"), QString(), QString(), QString(),
                       QString(), 1);
            return false;
        };
    }
    // This report and the time-off plans below share the key AdjustPartTime but take it from two
    // separate options, so each page switch affects only its own report.
    add(Row("cmdTimeOff", "PrintDaysNightsOff", "Time Off", kPortrait), {QStringLiteral("AdjustPartTime")}).Fill =
        [](Press& p) { p.Params.Insert(QStringLiteral("AdjustPartTime"), p.Options.PartTimeDayNit); };
    add(Row("cmdTimeOffByPlan", "PrintTimeOffPlans", "Time Off Plans", kPortrait), {QStringLiteral("AdjustPartTime")})
        .Fill = [](Press& p) { p.Params.Insert(QStringLiteral("AdjustPartTime"), p.Options.PartTimePlans); };
    // With no keys and no Fill, the routine receives params that hold nothing but its callback.
    add(Row("cmdTimeOffConflicts", "PrintTimeOffConflicts", "Time Off Conflicts", kPortrait), {});
    {
        Launcher row = Row("cmdTimeOffStaffList", "PrintTimeOffStaffList", "Staff List", kPortrait);
        add(Rule(row, StaffRule::Refuse, "Staff information is confidential", kIconStop), {});
    }

    // ---- activities
    {
        Launcher row = Row("cmdActSchedule", "PrintActivitySchedules", "Activity Schedules", kLandscape);
        add(Rule(row, StaffRule::Notice, kNotIncluded, kIconCaution),
            withDays({QStringLiteral("List"), QStringLiteral("ShowStaff")}), Chooser::ActLocs)
            .Fill = [](Press& p) {
            ChosenList(p, QStringLiteral("List"));
            DayRange(p);
            p.Params.Insert(QStringLiteral("ShowStaff"), p.ShowStaff);
        };
    }

    // ---- departments
    {
        Launcher row = Row("cmdDeptSchedulesTime", "PrintDeptTimeSchedules", "Department Schedules", kLandscape);
        add(Rule(row, StaffRule::Notice, kNotIncluded, kIconCaution),
            withDays({QStringLiteral("ShowStaff"), QStringLiteral("DeptList")}), Chooser::Depts)
            .Fill = [](Press& p) {
            DayRange(p);
            p.Params.Insert(QStringLiteral("ShowStaff"), p.ShowStaff);
            ChosenList(p, QStringLiteral("DeptList"));
        };
    }
    {
        Launcher row = Row("cmdDeptSchedulesStaff", "PrintDeptStaffSchedules", "Department Schedules", kLandscape);
        // Refused outright, where the report by time above goes on without staff: this one is laid
        // out by staff, so it passes no ShowStaff flag.
        add(Rule(row, StaffRule::Refuse, "Staff information is confidential, this report cannot run", kIconCaution),
            withDays({QStringLiteral("DeptList")}), Chooser::Depts)
            .Fill = [](Press& p) {
            ChosenList(p, QStringLiteral("DeptList"));
            DayRange(p);
        };
    }
    {
        Launcher row = Row("cmdDeptStaffList", "PrintDeptStaffList", "Department Staff List", kPortrait);
        add(Rule(row, StaffRule::Refuse, "Staff information is confidential", kIconStop), {QStringLiteral("DeptList")},
            Chooser::Depts)
            .Fill = [](Press& p) { ChosenList(p, QStringLiteral("DeptList")); };
    }
    add(Row("cmdDeptActivitySummary", "PrintDeptActivitySummary", "Department Activity Summary", kPortrait),
        withDays({QStringLiteral("DeptList")}), Chooser::Depts)
        .Fill = [](Press& p) {
        ChosenList(p, QStringLiteral("DeptList"));
        DayRange(p);
    };
    {
        Launcher row = Row("cmdDeptActivityList", "PrintDeptEvents", "Department Events", kPortrait);
        Entry& e = add(Rule(row, StaffRule::Notice, kNotIncluded, kIconCaution),
                       {QStringLiteral("ShowStaff"), QStringLiteral("DeptList"), QStringLiteral("DayOfCamp"),
                        QStringLiteral("EType"), QStringLiteral("IncludeCampers"), QStringLiteral("Chains"),
                        QStringLiteral("PageBreaks")},
                       Chooser::Depts);
        // The date is checked before the chooser opens, so a mistyped date is reported before the
        // user has picked any departments. The day is stored at once, and Fill adds the rest
        // afterwards.
        e.Check = [](Press& p) {
            const std::optional<QDate> date = StrictDate(p.Options.ActListDateText);
            if (!date) return false;
            p.Params.Insert(QStringLiteral("DayOfCamp"), DayOfCampOf(*date));
            return true;
        };
        e.Fill = [](Press& p) {
            p.Params.Insert(QStringLiteral("ShowStaff"), p.ShowStaff);
            ChosenList(p, QStringLiteral("DeptList"));
            p.Params.Insert(QStringLiteral("EType"), p.Options.ETypeTag);
            p.Params.Insert(QStringLiteral("IncludeCampers"), p.Options.IncludeCampersActivityList);
            p.Params.Insert(QStringLiteral("Chains"), p.Options.ChainsActivityList);
            p.Params.Insert(QStringLiteral("PageBreaks"), p.Options.PageBreak);
        };
    }

    // ---- campers, bunk by bunk
    {
        Entry& e = add(Row("cmdCamperBunkSchedule", "PrintCamperBunkSchedules", "Camper Schedules", kLandscape),
                       withDays({QStringLiteral("BunkList")}), Chooser::Bunks);
        e.Fill = [](Press& p) {
            ChosenList(p, QStringLiteral("BunkList"));
            DayRange(p);
        };
        e.Notice = Notify::CamperBunkSchedules;
    }
    add(Row("cmdCamperSchedByBunk", "PrintCamperScheduleFromSQL", "Camper Schedules", kLandscape),
        withDays({orvo::kSQLKey, orvo::kSQLValuesKey}), Chooser::Bunks)
        .Fill = [](Press& p) {
        // The chosen bunks and the days go into the statement itself, so there is no BunkList key.
        // The day range is stored as well, for the routine's own use, and both read the same Data
        // values.
        StoreStatement(p.Params, CamperSchedulesByBunk(p.Chosen, Data::DayBegin, Data::DayEnd));
        DayRange(p);
    };
    {
        Entry& e = add(Row("cmdPermissionsByBunk", "PrintCamperQualifications", "Parents' Permissions", kPortrait),
                       withDays({QStringLiteral("BunkList"), QStringLiteral("ActList")}), Chooser::Bunks);
        // Asks for activities after the bunks. The bunks end up in Chosen and the activities in
        // Chosen2; cancelling the second question cancels the whole press.
        e.Then = Chooser::Activities;
        e.Fill = [](Press& p) {
            ChosenList(p, QStringLiteral("BunkList"));
            DayRange(p);
            p.Params.Insert(QStringLiteral("ActList"), IdList(p.Chosen2));
        };
    }
    add(Row("cmdLabels", "PrintCamperLabels", "Camper Labels", kPortrait, true), withDays({QStringLiteral("BunkList")}),
        Chooser::Bunks)
        .Fill = [](Press& p) {
        ChosenList(p, QStringLiteral("BunkList"));
        DayRange(p);
    };
    {
        Entry& e = add(Row("cmdActivityListParents", "PrintCamperActivities", "Camper Activity List", kPortrait, true),
                       withDays({QStringLiteral("BunkList"), QStringLiteral("DepartDate")}), Chooser::Bunks);
        // Text that fails validation ends the press before any bunk is asked for. The DepartDate
        // stored here is a calendar date, unlike the day numbers in the range.
        e.Check = [](Press& p) {
            const QString text = p.Options.DepartureDateText;
            if (!ValidateDateText(text, QStringLiteral("Departure Date"), false)) return false;
            // An empty field stands for today: the campers leaving today.
            const std::optional<QDateTime> date = ParseDate(text);
            p.Params.Insert(QStringLiteral("DepartDate"), date ? date->date() : QDate::currentDate());
            return true;
        };
        e.Fill = [](Press& p) {
            ChosenList(p, QStringLiteral("BunkList"));
            DayRange(p);
        };
    }
    add(Row("cmdSociogram", "PrintSociograms", "Sociograms", kLandscape),
        withDays({QStringLiteral("BunkList"), QStringLiteral("Counselors")}), Chooser::Bunks)
        .Fill = [](Press& p) {
        ChosenList(p, QStringLiteral("BunkList"));
        p.Params.Insert(QStringLiteral("Counselors"), p.Options.IncludeCounselors);
        DayRange(p);
    };

    // ---- campers, lists and sheets
    const auto peopleWithDays = [](Press& p) {
        // The key is StaffList although the two reports using this function choose campers; the
        // key names the parameter, not the kind of person in it. The placards below use the same
        // key for any person.
        ChosenList(p, QStringLiteral("StaffList"));
        DayRange(p);
    };
    add(Row("cmdCamperSchedules", "PrintCamperSchedules", "Camper Schedules", kLandscape),
        withDays({QStringLiteral("StaffList")}), Chooser::CamperPeople)
        .Fill = peopleWithDays;
    add(Row("cmdSignupSheets", "PrintSignupSheets", "Signup Sheets", kLandscape), withDays({QStringLiteral("StaffList")}),
        Chooser::CamperPeople)
        .Fill = peopleWithDays;
    add(Row("cmdPlacard", "PrintPlacards", "Placards", kLandscape), {QStringLiteral("StaffList")}, Chooser::EveryPerson)
        .Fill = [](Press& p) { ChosenList(p, QStringLiteral("StaffList")); };
    const QStringList listKeys{orvo::kSQLKey, orvo::kSQLValuesKey, QStringLiteral("DaysInfo")};
    // Makes the Fill for two buttons that share one routine and differ only in the statement. The
    // flag is captured by value because the returned function lives on in the table.
    const auto camperList = [](bool incomplete) {
        return [incomplete](Press& p) {
            StoreStatement(p.Params, CamperList(Data::DayBegin, Data::DayEnd, incomplete));
            p.Params.Insert(QStringLiteral("DaysInfo"), Data::DayRangeText(Data::DayBegin, Data::DayEnd));
        };
    };
    add(Row("cmdAlphaList", "PrintCamperList", "Camper List", kPortrait), listKeys).Fill = camperList(false);
    add(Row("cmdIncompleteSignup", "PrintCamperList", "Campers with Incomplete Signup", kPortrait), listKeys).Fill =
        camperList(true);
    add(Row("cmdDisappointed", "PrintCampersWithoutFirstChoice", "Campers Didn't Get First Choice", kPortrait),
        {orvo::kSQLKey, orvo::kSQLValuesKey})
        .Fill = [](Press& p) {
        StoreStatement(p.Params, FirstChoiceShortfall(Data::DayBegin, Data::DayEnd), QStringLiteral("SQL"));
    };
    add(Row("cmdBirthdays", "PrintBirthdays", "Birthdays in Camp", kPortrait), days).Fill = DayRange;
    add(Row("cmdDuplicateNames", "PrintDuplicateCamperNames", "Duplicate Camper Names", kPortrait), {});
    add(Row("cmdRequestsScores", "PrintRequestScores", "Camper Requests Scores", kPortrait), {});

    // ---- events
    add(Row("cmdNoBunkCounselor", "PrintEventsWithoutBunkCounselors", "Events without <Bunk> Counselors", kPortrait),
        days)
        .Fill = DayRange;
    {
        Launcher row = Row("cmdEventList", "PrintEventList", "Event List", kPortrait);
        Entry& e = add(Rule(row, StaffRule::Notice, kNotIncluded, kIconCaution),
                       {orvo::kSQLKey, orvo::kSQLValuesKey, QStringLiteral("ShowStaff"), QStringLiteral("RainyDay"),
                        QStringLiteral("HotDay"), QStringLiteral("IncludeCampers")});
        e.Check = DatePeriodCheck;
        e.Fill = [](Press& p) {
            const LaunchOptions& o = p.Options;
            // Reads the period range afresh. Should it no longer resolve, the statement is built
            // with an empty list.
            const QList<qint64> periods = DateAndPeriods(o).value_or(QList<qint64>());
            StoreStatement(p.Params, EventList(o.EventDayOfCamp, periods, o.EventsWithCampers, o.RainyDay, o.HotDay));
            // Staff appear only if both agree: the option asks for them and the confidentiality
            // notice was not shown. Using the option alone would bring staff back after the user
            // was told they are left out.
            p.Params.Insert(QStringLiteral("ShowStaff"), p.ShowStaff && o.IncludeStaffEventList);
            p.Params.Insert(QStringLiteral("RainyDay"), o.RainyDay);
            p.Params.Insert(QStringLiteral("HotDay"), o.HotDay);
            p.Params.Insert(QStringLiteral("IncludeCampers"), o.IncludeCampersEventList);
        };
    }
    {
        Entry& e = add(Row("cmdMissingPeople", "PrintMissingPeople", "Missing People", kPortrait),
                       {QStringLiteral("DayOfCamp"), QStringLiteral("PeriodList")});
        // Keeps the ids it checked and stores them directly, so this report needs no Fill and
        // reads the range only once.
        e.Check = [](Press& p) {
            const std::optional<QList<qint64>> periods = DateAndPeriods(p.Options);
            if (!periods) return false;
            p.Params.Insert(QStringLiteral("DayOfCamp"), p.Options.EventDayOfCamp);
            p.Params.Insert(QStringLiteral("PeriodList"), IdList(*periods));
            return true;
        };
    }
    {
        Entry& e = add(Row("cmdAvailableFacilities", "PrintAvailableFacilities", "Available Facilities", kPortrait),
                       {orvo::kSQLKey, orvo::kSQLValuesKey, QStringLiteral("Heading")});
        e.Check = DatePeriodCheck;
        // Builds one output per period: a range of three periods gives three reports, run one
        // after the other in display order.
        e.Outputs = [](Press& p) {
            const LaunchOptions& o = p.Options;
            std::vector<ReportParams> outputs;
            for (qint64 period : DateAndPeriods(o).value_or(QList<qint64>())) {
                ReportParams params;
                // Launch sets the callback on the press's own params only, before calling this.
                // Each fresh set must take it over, or its report would have no routine to run.
                params.SetCallback(p.Params.Callback());
                StoreStatement(params, AvailableFacilities(o.EventDayOfCamp, period, o.RegularFacilities));
                params.Insert(QStringLiteral("Heading"), Data::DayLabel(o.EventDayOfCamp) +
                                                             QStringLiteral("   Period ") +
                                                             Events::GetPeriodName(period));
                outputs.push_back(params);
            }
            return outputs;
        };
    }

    // ---- checks
    const auto check = [&](const char* button, const char* routine, const char* title, QStringList keys) -> Entry& {
        // Adds a portrait report that can also come out as an item list. The IssueReport mark set
        // here is what lets Launch take that path when the ItemList option is on.
        Entry& e = add(Row(button, routine, title, kPortrait), std::move(keys));
        e.Row.IssueReport = true;
        return e;
    };
    {
        Entry& e = check("cmdEventStaffIssues", "PrintEventStaffIssues", "Events with Staff issues",
                         {orvo::kSQLKey, orvo::kSQLValuesKey, kRatedDayBeginKey, kRatedDayEndKey});
        // Applied to the entry already in the table, which works because Rule changes the row it
        // is given. The separate IssueTitle is used only for the item list; the ordinary report
        // keeps the row's title.
        Rule(e.Row, StaffRule::Refuse, "Staff information is confidential, you cannot run this report", kIconCaution);
        e.Row.IssueTitle = QStringLiteral("Events With Staff issues");
        // The days are fixed in the statement: no day keys, so no day-range
        // button that could not change them.
        e.Fill = [](Press& p) { StoreEventStaffIssues(p.Params, Data::DayBegin, Data::DayEnd); };
    }
    // Serves the two buttons below, which run the same routine and differ only in the NoStaff
    // value.
    const auto overloaded = [](bool noStaff) {
        return [noStaff](Press& p) {
            DayRange(p);
            p.Params.Insert(QStringLiteral("NoStaff"), noStaff);
        };
    };
    check("cmdOverloadedLoc", "PrintOverloadedLocations", "Overloaded Locations", withDays({QStringLiteral("NoStaff")}))
        .Fill = overloaded(false);
    check("cmdOverloadedLocNoStaff", "PrintOverloadedLocations", "Overloaded Locations",
          withDays({QStringLiteral("NoStaff")}))
        .Fill = overloaded(true);
    check("cmdBunkQuality", "PrintBunkSchedulingIssues", "<Bunk> Scheduling Issues", days).Fill = DayRange;
    check("cmdBunkGender", "PrintBunkGenderIssues", "<Bunk> Gender Issues", days).Fill = DayRange;
    check("cmdStaffQuality", "PrintStaffSchedulingIssues", "Staff Schedule Issues", days).Fill = DayRange;
    {
        // Each section needs two keys, one for its statement and one for its values: "sql_gender"
        // is followed by "sql_gendervalues".
        QStringList keys;
        for (const char* section : {"sql_unscheduled", "sql_multi", "sql_different_campers", "sql_toomuch", "sql_gender",
                                    "sql_overmaxcampers"})
            keys << QString::fromLatin1(section) << QString::fromLatin1(section) + QStringLiteral("values");
        check("cmdCamperIssues", "PrintCamperScheduleIssues", "Camper Schedule Issues", keys).Fill = [](Press& p) {
            // Puts several statements into one set of params, each under its section's own key so
            // that none overwrites another. The section names must agree with the key list above.
            for (const CamperCheckSection& section : CamperChecks(Data::DayBegin, Data::DayEnd))
                StoreStatement(p.Params, section.Statement, section.Key);
        };
    }
    check("cmdCustomRules", "PrintCustomRules", "Custom Rules", days).Fill = DayRange;

    // ---- medical
    add(Row("cmdMedListCounselor", "PrintMedicationTimes", "Medication Times", kPortrait),
        QStringList{QStringLiteral("BunkList")} + dates, Chooser::Bunks)
        .Fill = [](Press& p) {
        ChosenList(p, QStringLiteral("BunkList"));
        DateRange(p);
    };
    // Three reports alike in keys, fill and right; only button, routine and title differ. Setting
    // MedicalRight in the loop means that none of them can miss it.
    for (const auto& [button, routine, title] :
         {std::tuple{"cmdAllMeds", "PrintMedicationList", "Medication List"},
          std::tuple{"cmdAllMeds1", "PrintMedicationListByDate", "Medication List"},
          std::tuple{"cmdMedsByTime", "PrintCampersWithMedications", "Medicatio Campers"}}) {
        Entry& e = add(Row(button, routine, title, kPortrait), dates);
        e.Row.MedicalRight = true;
        e.Fill = DateRange;
    }
    {
        Launcher row = Row("cmdEventsWithMeds", "PrintMedicalEvents", "Medical Events", kPortrait);
        Entry& e = add(Rule(row, StaffRule::Notice, kNotIncluded, kIconCaution),
                       {QStringLiteral("ShowStaff"), QStringLiteral("DayOfCamp")});
        // The same strict date as for the department events, stored as a day of camp. This report
        // asks for the staff flag but not for the medical right.
        e.Check = [](Press& p) {
            const std::optional<QDate> date = StrictDate(p.Options.MedDateText);
            if (!date) return false;
            p.Params.Insert(QStringLiteral("DayOfCamp"), DayOfCampOf(*date));
            return true;
        };
        e.Fill = [](Press& p) { p.Params.Insert(QStringLiteral("ShowStaff"), p.ShowStaff); };
    }
    return t;
}

// Built on the first call and never changed afterwards, so pointers into it, such as those from
// FindEntry and FindLauncher, stay good for the rest of the run.
const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}

const Entry* FindEntry(const QString& button)
{
    // Compares the exact button name, case included; an unknown name gives a null pointer, which
    // both callers test.
    for (const Entry& e : Entries())
        if (e.Row.Button == button) return &e;
    return nullptr;
}

// ---------------------------------------------------------------- steps

QString WithCampWords(QString text)
{
    // Replaces each marker with the camp's own word: "<Bunk> List" becomes "Cabin List" if that
    // word is Cabin. The closing bracket is part of the marker, so "<Bunk>" cannot match inside
    // "<Bunks>".
    text.replace(QStringLiteral("<Bunks>"), Data::BunkWordPlural);
    text.replace(QStringLiteral("<Bunk>"), Data::BunkWord);
    text.replace(QStringLiteral("<Unit>"), Data::UnitWord);
    return text;
}

// The ids a chooser gives; nothing after a cancel or an empty choice.
std::optional<QList<qint64>> Choose(Chooser chooser)
{
    using Ids = std::optional<QList<qint64>>;
    // With no chooser installed the answer is empty, the same as a cancel, so the press ends
    // instead of calling an empty function.
    const auto records = [](qint64 listCode) { return RecordSeam() ? RecordSeam()(listCode) : Ids(); };
    const auto people = [](int kind) { return PeopleSeam() ? PeopleSeam()(kind) : Ids(); };
    const auto chosen = [&]() -> Ids {
        switch (chooser) {
        case Chooser::None: return QList<qint64>();
        case Chooser::Bunks: return records(ItemType::Bunk);
        case Chooser::Units: return records(ItemType::Unit);
        case Chooser::Activities: return records(ItemType::Act);
        case Chooser::ActLocs: return records(ItemType::ActActLoc);
        case Chooser::Depts: return records(ItemType::Dept);
        case Chooser::StaffPeople: return people(1);
        case Chooser::EveryPerson: return people(2);
        case Chooser::CamperPeople: return people(3);
        }
        // Reached only for a value outside the enum; it counts as a cancel.
        return Ids();
    };
    // Must come before the test for an empty choice. A report without a chooser has an empty list
    // too, but it may go on, whereas an empty answer from a real chooser stops the press.
    if (chooser == Chooser::None) return QList<qint64>();
    Ids ids = chosen();
    if (ids && ids->isEmpty()) return Ids();
    return ids;
}

void TellNotAvailable(const QString& title)
{
    // Takes the title as the press holds it, so the camp's words and anything a check added appear
    // in the message.
    MessageBox(kIconNote, QStringLiteral("This report is not available yet."),
               QStringLiteral("This version of Brellwick cannot print \"%1\" yet.").arg(title), QString(), QString(),
               QString(), 1);
}

// Told when the notices of a report could not be written: the notify switch
// stays on, so that the next run can queue them.
bool TellNoticesNotQueued()
{
    MessageBox(kIconCaution, QStringLiteral("The Slack notices could not be queued"),
               QStringLiteral("Nothing was queued; Notify via Slack stays on for the next run."), QString(), QString(),
               QString(), 1);
    return false;
}

// The Slack notices after schedules. False when they could not be written
// (the bunks could not be read or the queue refused the rows; the user was
// told) and the switch stays on.
bool QueueNotices(Notify notice, const QList<qint64>& chosen)
{
    const QString today = DateText(QDateTime::currentDateTime());
    if (notice == Notify::StaffSchedules) {
        // Staff messages need only the ids, so nothing is read from the database. One message is
        // made for each chosen person, all with the same text and today's date.
        QList<Slack::StaffMessage> messages;
        for (qint64 staffId : chosen)
            messages.push_back({staffId, QStringLiteral("You have a new schedule dated ") + today});
        return Slack::QueueStaffMessages(messages) || TellNoticesNotQueued();
    }
    QStringList marks;
    QVariantList values;
    // One placeholder per bunk, so ids 4 and 9 give "IN (?,?)" with the ids bound as values. The
    // list has at least one id, because the reports with bunk notices have a chooser and Choose
    // turns an empty choice into a cancel; "IN ()" would not be valid SQL.
    for (qint64 bunkId : chosen) {
        marks << QStringLiteral("?");
        values << bunkId;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT BunkID, `Name` FROM bunk WHERE BunkID IN (%1)").arg(marks.join(',')),
                         values))
        return TellNoticesNotQueued();
    QHash<qint64, QString> names;
    // Tests for the end before reading, so a result without rows leaves the names empty.
    for (; !rows.AfterLastRow(); rows.MoveNext())
        names.insert(rows.Column(QStringLiteral("BunkID")).IntegerValue(), rows.Column(QStringLiteral("Name")).StringValue());
    const QString word = Data::BunkWord;
    // With the word Bunk and the name 7, the bunk notice reads "Bunk 7 has a new Bunk schedule
    // dated" and today's date; the other one says "camper schedule" instead.
    const QString news = notice == Notify::BunkSchedules ? QStringLiteral(" has a new ") + word +
                                                               QStringLiteral(" schedule dated ")
                                                         : QStringLiteral(" has a new camper schedule dated ");
    QList<Slack::BunkMessage> messages;
    // Goes through the chosen ids, not the rows, so the messages keep the order of the choice. A
    // bunk that the query did not return gets no message.
    for (qint64 bunkId : chosen)
        if (names.contains(bunkId))
            messages.push_back({bunkId, word + QLatin1Char(' ') + names.value(bunkId) + news + today});
    return Slack::QueueBunkMessages(messages) || TellNoticesNotQueued();
}

}  // namespace

const std::vector<Launcher>& Launchers()
{
    // Copies the rows out of the table once, leaving the check and fill functions behind; later
    // calls return the same vector.
    static const std::vector<Launcher> rows = [] {
        std::vector<Launcher> out;
        for (const Entry& e : Entries()) out.push_back(e.Row);
        return out;
    }();
    return rows;
}

const Launcher* FindLauncher(const QString& button)
{
    // Points into the internal table, not into the vector from Launchers, so compare rows by
    // button name and not by address. An unknown button gives a null pointer.
    const Entry* e = FindEntry(button);
    return e ? &e->Row : nullptr;
}

// Returns the chooser that was installed before, so a caller can put it back afterwards. Passing
// an empty one makes later record choices count as cancelled.
RecordChooser SetRecordChooser(RecordChooser chooser) { return std::exchange(RecordSeam(), std::move(chooser)); }

PeopleChooser SetPeopleChooser(PeopleChooser chooser) { return std::exchange(PeopleSeam(), std::move(chooser)); }

// Carries one press from start to end and reports how it ended. An unknown button returns the
// result untouched, with the outcome it was constructed with and no message. Notices are
// considered only after the report came out.
LaunchResult Launch(const QString& button, const LaunchOptions& options)
{
    LaunchResult result;
    const Entry* entry = FindEntry(button);
    if (!entry) return result;
    const Launcher& row = entry->Row;

    // Without the medical right the medication lists end at once, silently.
    if (row.MedicalRight && !Data::MedicalPriv) {
        result.Outcome = LaunchOutcome::Refused;
        return result;
    }
    Press p{options, ReportParams(), WithCampWords(row.Title), row.Orientation, row.Routine, true, {}, {}};
    // The user has already been told by the check, so no second message is shown here.
    if (entry->Check && !entry->Check(p)) {
        result.Outcome = LaunchOutcome::Invalid;
        return result;
    }
    // Looked up before the confidentiality message and the choosers, so that nobody answers
    // questions for a report that cannot run. It uses the press's routine, not the row's, because
    // a check may have set it.
    const orvo::ReportCallback routine = FindRoutine(p.Routine);
    if (!routine) {
        TellNotAvailable(p.Title);
        result.Outcome = LaunchOutcome::NotAvailable;
        return result;
    }
    // Both rules show the message, but only Refuse ends the press. Notice goes on with the staff
    // flag cleared, which the report's Fill then passes to the routine.
    if (row.Rule != StaffRule::None && Data::StaffConfidential()) {
        MessageBox(row.RuleIcon, row.RuleMessage, QString(), QString(), QString(), QString(), 1);
        if (row.Rule == StaffRule::Refuse) {
            result.Outcome = LaunchOutcome::Refused;
            return result;
        }
        p.ShowStaff = false;
    }
    std::optional<QList<qint64>> chosen = Choose(row.Choose);
    if (chosen && entry->Then != Chooser::None) {
        p.Chosen = *chosen;
        // Reuses the same variable, so a cancel of the second choice reaches the common test below
        // exactly like a cancel of the first.
        chosen = Choose(entry->Then);
        if (chosen) p.Chosen2 = *chosen;
    } else if (chosen) {
        p.Chosen = *chosen;
    }
    if (!chosen) {
        result.Outcome = LaunchOutcome::Cancelled;
        return result;
    }

    // Must precede Fill and Outputs, since reports with several outputs copy the callback from
    // these params.
    p.Params.SetCallback(routine);
    if (entry->Fill) entry->Fill(p);

    // Stays false if a report with several outputs yields none, so that press counts as not
    // opened.
    bool ran = false;
    if (entry->Outputs) {
        for (const ReportParams& params : entry->Outputs(p)) {
            // After a failure the remaining outputs are skipped. If the second of three does not
            // come out, the third is not tried and the press ends as not opened, although the
            // first was shown.
            ran = orvo::RunReport(p.Title, p.Orientation, row.Force, params, true);
            if (!ran) break;
        }
    } else if (row.IssueReport && options.ItemList) {
        // The item list has no orientation or force setting. It takes the row's own IssueTitle
        // where there is one and the press's title otherwise.
        ran = orvo::RunIssueReport(row.IssueTitle.isEmpty() ? p.Title : row.IssueTitle, p.Params, true);
    } else {
        ran = orvo::RunReport(p.Title, p.Orientation, row.Force, p.Params, true);
    }
    result.Outcome = ran ? LaunchOutcome::Ran : LaunchOutcome::NotOpened;
    if (!ran) return result;

    bool notify = false;
    // Each kind of notice has its own switch in the options: the two bunk reports are controlled
    // separately, and a report without notices leaves notify false.
    switch (entry->Notice) {
    case Notify::None: break;
    case Notify::BunkSchedules: notify = options.NotifyBunk; break;
    case Notify::CamperBunkSchedules: notify = options.NotifyBunk1; break;
    case Notify::StaffSchedules: notify = options.NotifyStaff; break;
    }
    // The report has already come out, so a failure to queue changes only NoticesQueued and not
    // the outcome. When no notice was asked for, the field keeps its initial value.
    if (notify) result.NoticesQueued = QueueNotices(entry->Notice, p.Chosen);
    return result;
}

}  // namespace Reports
