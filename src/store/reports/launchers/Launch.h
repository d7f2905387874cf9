#pragma once
// The report buttons of the reports window. Each button is a row of one table
// (Launchers()): its title, orientation, the routine it starts, the chooser it
// asks, the confidentiality rule and the keys it gives the routine. Launch runs
// a button's row: it checks the typed options, applies the rule, asks for the
// records or people, fills a new params, sends the report to the current
// output (or, for the checking reports with the issue list chosen, to a new
// issue list) and, after schedules, queues the Slack notices.
//
// The window only reads its controls into a LaunchOptions; the choosers come
// through the seams below, installed by the program over its selector and
// person picker (and by tests).

#include "orvo/ReportParams.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace Reports {

// What the reports window's option controls hold at a press.
struct LaunchOptions {
    // Bunks page
    bool NotifyBunk = false;          // swNotifyBunk
    bool IncludeTimeOffNotes = false; // swIncludeTimeOffNotes; honoured only with the staff right
    // Staff page
    bool NotifyStaff = false;         // swNotifyStaff
    qint64 SkillsDeptID = -1;         // cbxSkillsDept's chosen row tag (-1: "(Any)" or none)
    QString SkillLevelText;           // txtSkillLevel
    QString StaffWithNoText;          // cbxNo's chosen row text (empty: none)
    bool PartTimeDayNit = false;      // swPartTimeDayNit
    bool PartTimePlans = false;       // swPartTimePlans
    // Departments page
    QString ActListDateText;          // txtActListDate
    qint64 ETypeTag = -1;             // cbxEType's chosen row tag
    bool IncludeCampersActivityList = false;
    bool ChainsActivityList = false;
    bool PageBreak = false;
    // Campers page
    bool NotifyBunk1 = false;         // swNotifyBunk1
    QString DepartureDateText;        // txtDepartureDate
    bool IncludeCounselors = true;    // swIncludeCounselors
    // Events page
    qint64 EventDayOfCamp = -1;       // -1 while the date text is no date
    std::optional<qint64> FirstPeriodID, LastPeriodID;  // the popups' chosen rows
    bool IncludeStaffEventList = true;
    bool IncludeCampersEventList = false;
    bool RainyDay = false;
    bool HotDay = false;
    bool EventsWithCampers = false;
    bool RegularFacilities = false;   // swFacilities on: findable ones only
    // Errors page
    bool ItemList = false;            // swItemList: findings to a new issue list
    // Medical page
    QString MedDateText;              // txtMedDate
};

enum class LaunchOutcome {
    Unknown,       // no button of that name
    NotAvailable,  // its routine is not built yet (the user was told)
    Refused,       // confidentiality or a missing right
    Invalid,       // a typed option was refused (the user was told)
    Cancelled,     // a chooser was cancelled or chose nothing
    NotOpened,     // the output did not open, or the report did not finish
    Ran,           // the report ran and its output was closed
};

struct LaunchResult {
    LaunchOutcome Outcome = LaunchOutcome::Unknown;
    // Slack notices were queued: the window turns its notify switch off and
    // shows the Slack messages.
    bool NoticesQueued = false;
};

// One button's row of the table.
enum class Chooser { None, Bunks, Units, Activities, ActLocs, Depts, StaffPeople, CamperPeople, EveryPerson };
enum class StaffRule { None, Notice, Refuse };
struct Launcher {
    QString Button;       // "cmdBunkSchedules"
    QString Routine;      // "PrintBunkSchedules"; for "cmdNo" the row's
    QString Title;        // the output's title; "<Bunk>", "<Bunks>", "<Unit>" stand for the camp's words
    qint64 Orientation;   // orvo::kOrientationPortrait / Landscape
    bool Force = false;   // the orientation stands whatever the user's option
    bool IssueReport = false;  // a checking report: the issue list when chosen
    QString IssueTitle;   // the issue list's title when it differs from Title
    StaffRule Rule = StaffRule::None;
    QString RuleMessage;  // the refusal or notice
    int RuleIcon = 0;     // the message's icon code
    bool MedicalRight = false;  // ends silently without the medical right
    Chooser Choose = Chooser::None;
    QStringList Keys;     // the keys the routine reads, besides "Callback"
};
const std::vector<Launcher>& Launchers();
const Launcher* FindLauncher(const QString& button);

// Runs a button's report with the window's options.
LaunchResult Launch(const QString& button, const LaunchOptions& options);

// The seams: records of a list code (an ItemType; several may be chosen), or
// people of a picker kind (People's kPickStaff / kPickEveryone / kPickCampers).
// The ids chosen in list order; nullopt after a cancel. Without a seam every
// choice counts as cancelled.
using RecordChooser = std::function<std::optional<QList<qint64>>(qint64 listCode)>;
using PeopleChooser = std::function<std::optional<QList<qint64>>(int kind)>;
RecordChooser SetRecordChooser(RecordChooser chooser);
PeopleChooser SetPeopleChooser(PeopleChooser chooser);

}  // namespace Reports
