// The reports window's report buttons pressed on screen: every button with
// its title, orientation, forced orientation, output path and the keys (and
// their types) its routine gets; the typed options a press refuses; the notify
// switches after Slack notices; one output per period for the free facilities.

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "model/events_fixture.h"
#include "orvo/Orvo.h"
#include "orvo/OutputKind.h"
#include "reports/launchers/Launch.h"
#include "reports/launchers/Routines.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/controls/FaceButton.h"
#include "ui/controls/SwitchButton.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/dialogs/frmStaffSelect.h"
#include "ui/reports/frmReports.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;

// One record for each run of a registered routine, filled by the recorder that SetUp puts in place
// of the real report code. It holds what a test can still check after the run, when the parameters
// themselves are gone.
struct Ran {
    QString Routine;
    QString Keys;  // "Key:type" sorted, joined by blanks
    // Read from orvo::TextColumns while the routine runs, so it shows the orientation really in
    // force for that report and not the one asked for.
    qint64 Columns = 0;  // 80 portrait, 132 landscape
    // True when the routine was handed an issue sink, which the table test expects for the rows
    // marked Issue.
    bool Issues = false;
    qint64 DayOfCamp = -1;  // the "DayOfCamp" option, -1 without one
};

// Each key with a letter for its type: i whole number, b yes/no, s text, d date, l list of values.
QString KeysOf(const orvo::ReportParams& params)
{
    // Turns the parameters into one line that compares as plain text. A press of cmdBunkSchedules,
    // for example, gives "BunkList:s DayBegin:i DayEnd:i ShowStaff:b". Values are left out, so a
    // wrong value under a right key passes here.
    QStringList keys;
    for (const QString& key : params.Keys()) {
        // The callback key is dropped, so the expected texts in the table do not mention it.
        if (key == orvo::kCallbackKey) continue;
        const QVariant value = params.Value(key);
        QString type;
        // The stored type must match exactly. A day passed as a plain int instead of a qint64 is
        // not a LongLong, falls to the default branch and reads "DayBegin:int", which fails the
        // comparison with "DayBegin:i".
        switch (value.typeId()) {
        case QMetaType::LongLong: type = QStringLiteral("i"); break;
        case QMetaType::Bool: type = QStringLiteral("b"); break;
        case QMetaType::QString: type = QStringLiteral("s"); break;
        case QMetaType::QDate: type = QStringLiteral("d"); break;
        case QMetaType::QVariantList: type = QStringLiteral("l"); break;
        // A type without a letter appears under its Qt name, so the failing test shows at once
        // what was passed.
        default: type = QString::fromLatin1(value.typeName());
        }
        keys << key + QLatin1Char(':') + type;
    }
    // The type suffix is already attached when sorting. "sql:s" still comes before "sqlvalues:l"
    // because the colon sorts before letters. New expected texts must follow this order, upper and
    // lower case counted alike.
    keys.sort(Qt::CaseInsensitive);
    return keys.join(QLatin1Char(' '));
}

// Answers the next save dialogs from a list (an empty name cancels).
class CountedSaves : public ScriptedOutput {
public:
    // Used up from the front, one entry for each dialog. An empty list is not a cancel: it hands
    // the question to ScriptedOutput, while a list holding one empty name cancels the next dialog.
    QStringList Answers;
    // The default file names offered, in order, including those of dialogs that were then
    // cancelled.
    QStringList Asked;
    QString SaveFileName(const QString& folder, const QString& defaultName, const QString& suffix) override
    {
        // Recorded before the answer is chosen, so a test can count the questions even when the
        // answer stops the report.
        Asked << defaultName;
        if (Answers.isEmpty()) return ScriptedOutput::SaveFileName(folder, defaultName, suffix);
        return Answers.takeFirst();
    }
};

// Opens the real reports window on a small camp and replaces what lies around it: routines record
// their parameters, save dialogs answer from a list, choosers pick by script and the Slack window
// is only counted. A test sets the window's fields, calls Press and then reads runs,
// output->Asked, listsAsked or slackShown. These records pile up until a test clears them.
class ReportButtons : public DatabaseTest {
protected:
    // The window is opened last, when the camp, the program's words and days, the recorders and
    // the scripts are in place. Add new preparation above the Instance call.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        // The table test presses staff, medication and printing buttons alike, so the three
        // privileges are raised together before the window opens.
        Data::StaffPriv = Data::MedicalPriv = Data::PrintPriv = true;
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::UnitWord = QStringLiteral("Village");
        // Days 1 to 3 are the active range. The session made below runs from day 0 to day 20 and
        // so contains it.
        Data::DayBegin = 1;
        Data::DayEnd = 3;
        unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("North")}});
        // The bunk chooser lists the bunks of a session over the active days.
        const qint64 session = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("First")},
                                                        {QStringLiteral("DayBegin"), 0},
                                                        {QStringLiteral("DayEnd"), 20}});
        // Each bunk is joined to the session. Without these rows the chooser would have nothing to
        // offer and the buttons that ask for a bunk would have no choice to pass on.
        for (qint64 bunk : camp.Bunks)
            Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), session}});
        camper = Person(QStringLiteral("Cam"), QStringLiteral("Per"), 14, {{QStringLiteral("BunkID"), camp.Bunks[0]}});
        // The counselor has a SlackID and sleeps in the first bunk. The person picker's script
        // prefers this row, which gives the staff schedule's notice somebody to go to.
        counselor = Person(QStringLiteral("Cora"), QStringLiteral("Counselor"), 1,
                          {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("SlackID"), QStringLiteral("U1")}});
        // The output kind and orientation are program-wide values that outlive the test. They are
        // kept here and put back in TearDown.
        keptKind = Data::PrintTo;
        keptOrientation = orvo::Orientation;
        // Output goes to a text file, which is why the expected file names end in ".txt" and the
        // width can be checked in columns.
        Data::PrintTo = orvo::kTextFile;
        orvo::Orientation = orvo::kOrientationAsReportAsks;
        // Shared between the fixture and the installed dialogs, so a test can queue answers and
        // read the questions while the program uses the same object.
        output = std::make_shared<CountedSaves>();
        output->FileName = output->FilePath(QStringLiteral("report.txt"));
        // Installing hands back the dialogs that were there before. TearDown installs them again.
        previousOutput = orvo::InstallOutputDialogs(output);

        // The recorders are registered under the launchers' own routine names. Two names are added
        // by hand for cmdNo, whose report depends on the entry chosen in cbxNo: with "Skills"
        // chosen the table expects PrintStaffWithNoSkills.
        QStringList routines;
        for (const Reports::Launcher& row : Reports::Launchers()) routines << row.Routine;
        routines << QStringLiteral("PrintStaffWithNoBirthDate") << QStringLiteral("PrintStaffWithNoSkills");
        // A launcher row may have no routine name, and such a row gets no recorder. The name is
        // captured by value because the loop variable is gone when the routine runs.
        for (const QString& routine : routines)
            if (!routine.isEmpty())
                Reports::RegisterRoutine(routine, [this, routine](orvo::Graphics&, orvo::ReportParams& params,
                                                                  orvo::IssueSink* issues) {
                    // Keys are turned into text at once, since params is a reference that belongs
                    // to the running report. The fallback of -1 lets a test tell a missing
                    // DayOfCamp from day 0.
                    runs.push_back({routine, KeysOf(params), orvo::TextColumns, issues != nullptr,
                                    params.Value(QStringLiteral("DayOfCamp"), -1).toLongLong()});
                    return true;
                });
        // The selector chooses its first row and records the list; the
        // person picker chooses the counselor when listed, else its first row.
        // The picker is one window for the whole program: its kinds stay ticked as left.
        frmSelect::SetPickScript([this](frmSelect& select) {
            // The item type tells which list the button asked for. It is compared with the Chooser
            // column of the table.
            listsAsked << select.ItemType;
            // Taking a slice instead of the first element lets an empty list through: the
            // selection is then empty and the script still presses OK.
            select.SelectIDs(select.ListedIDs().mid(0, 1));
            select.cmdOK_Action();
        });
        frmStaffSelect::SetPickScript([this](frmStaffSelect& picker) {
            // Zero is the mark for the person picker, the same value as People in the table test.
            listsAsked << 0;
            // A staff pick after a camper pick starts with no staff kind ticked.
            if (picker.RowCount() == 0 && picker.cmdStaff->isEnabled()) picker.cmdStaff->click();
            // Row 0 is the fallback when the counselor is not listed, as in a list of campers.
            int row = 0;
            for (int r = 0; r < picker.RowCount(); ++r)
                if (picker.RowStaffID(r) == counselor) row = r;
            // With no rows at all nothing is selected, and OK is pressed all the same.
            if (picker.RowCount() > 0) picker.SetRowSelected(row, true);
            picker.cmdOK->click();
        });
        // Openers are registered program-wide, so those of an earlier test are removed before this
        // fixture adds its own two.
        Windows::ClearOpeners();
        frmReports::RegisterOpener();
        // Counts the requests for the Slack window and returns true as an opener that did its
        // work, without creating a window.
        Windows::SetOpener(WindowId::SlackMessages, [this](QWidget*, qint64) {
            ++slackShown;
            return true;
        });
        w = frmReports::Instance();
        w->show();
        // Lets the show and activation events arrive before a test touches the controls.
        QApplication::processEvents();
    }
    // The window goes first, while the scripts and dialogs it may still call exist. The base class
    // comes last because it takes down what the rest was built on.
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this also holds when no window is open any
        // more.
        delete frmReports::OpenInstance();
        // Runs deletions that Qt has only queued. Without this they would wait for a later event
        // loop and could fall into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The scripts, routines and openers capture this fixture and are kept outside it. If they
        // stayed, the next call would reach a destroyed object.
        frmSelect::SetPickScript(nullptr);
        frmStaffSelect::SetPickScript(nullptr);
        Reports::ResetRoutines();
        Windows::ClearOpeners();
        orvo::InstallOutputDialogs(previousOutput);
        Data::PrintTo = keptKind;
        orvo::Orientation = keptOrientation;
        DatabaseTest::TearDown();
    }

    // Finds a control by its object name and presses it in the way its class understands. A failed
    // ASSERT leaves this helper but not the calling test, so callers check the number of runs
    // before they read runs[0].
    void Press(const QString& button)
    {
        QWidget* control = w->findChild<QWidget*>(button);
        ASSERT_NE(control, nullptr) << button.toStdString();
        // A FaceButton answers to mouse events, so it gets a press and a release at the same
        // point. A control that is neither a FaceButton nor a QPushButton is found but not
        // pressed, and shows up as a missing run.
        if (auto* face = qobject_cast<FaceButton*>(control)) {
            face->MouseDown(5, 5);
            face->MouseUp(5, 5);
        } else if (auto* push = qobject_cast<QPushButton*>(control)) {
            push->click();
        }
    }

    Camp camp;
    // Row IDs of the data made in SetUp, zero until then.
    qint64 unit = 0, camper = 0, counselor = 0;
    qint64 keptKind = 0, keptOrientation = 0;
    std::shared_ptr<CountedSaves> output;
    std::shared_ptr<orvo::OutputDialogs> previousOutput;
    // Grows with each routine run. Tests clear it before a press so that its size means the runs
    // of that press.
    std::vector<Ran> runs;
    QList<qint64> listsAsked;  // the selector's item types, 0 for the person picker
    int slackShown = 0;
    // The program's single reports window. TearDown deletes it through OpenInstance and not
    // through this pointer.
    frmReports* w = nullptr;
};

// Drives the whole table through one window, so the rows share the field settings made before the
// loop. A row is pressed twice, with two settings of the orientation option, except for the issue
// rows, which are pressed once.
TEST_F(ReportButtons, EveryButtonStartsItsReportWithItsTitleOrientationAndKeys)
{
    constexpr qint64 P = orvo::kOrientationPortrait, L = orvo::kOrientationLandscape;
    // None is a value no script records. People equals the zero written by the person picker's
    // script.
    constexpr qint64 None = -1, People = 0;
    // One expected launch. Title is compared in two places: as the default file name with ".txt"
    // added, or as the title of the issue list when Issue is set. Titles contain the words set in
    // SetUp, so a bunk report reads "Cabin" and a unit report "Village".
    struct Row {
        const char* Button;
        const char* Routine;
        const char* Title;
        qint64 Orientation;
        // True when the report keeps its own orientation against the user's option.
        bool Force;
        qint64 Chooser;  // the selector's item type, People for the person picker, None
        // Written in the form KeysOf returns: sorted, with a type letter after each key.
        const char* Keys;
        bool Issue = false;
    };
    // The most frequent key list: reports that need nothing but the active day range.
    const char* days = "DayBegin:i DayEnd:i";
    const Row rows[] = {
        {"cmdBunkSchedules", "PrintBunkSchedules", "Cabin Schedules", L, false, ItemType::Bunk,
         "BunkList:s DayBegin:i DayEnd:i ShowStaff:b"},
        {"cmdCounselorBunking", "PrintUnitRosters", "Counselors & Cabins", P, false, ItemType::Unit,
         "TimeOffNotes:b UnitList:s"},
        {"cmdBunkActSum", "PrintBunkActivitySummary", "Cabin Activity Summary", L, true, None, "ActID:i DayBegin:i DayEnd:i"},
        {"cmdETypeActSum", "PrintETypeActivitySummary", "Signup Event Type Activity Summary", L, true, None, days},
        {"cmdUnitActSum", "PrintUnitActivitySummary", "Village Activity Summary", P, false, None, days},
        {"cmdBunkList", "PrintCamperBunkLists", "Cabin List", P, false, ItemType::Bunk,
         "BunkList:s DayBegin:i DayEnd:i"},
        {"cmdBunkCounselorCoverage", "PrintCounselorCoverage", "Cabin Counselor Coverage Summary", P, true, None, days},
        {"cmdStaffSchedules", "PrintStaffSchedules", "Staff Schedules", L, false, People,
         "DayBegin:i DayEnd:i StaffList:s"},
        {"cmdStaffDeptMix", "PrintStaffDeptMix", "Staff Department Mix", P, true, None, days},
        {"cmdStaffList", "PrintActiveStaffList", "Active Staff List", P, false, None, "sql:s sqlvalues:l"},
        {"cmdSkills", "PrintSkills", "Skills", P, false, ItemType::Act, "DeptID:i SkillList:s"},
        {"cmdSkillLevel", "PrintSkillLevel", "Skills Level at least 3", P, false, None, "MinLevel:i"},
        {"cmdNo", "PrintStaffWithNoSkills", "No Skills", L, false, None, ""},
        {"cmdTimeOff", "PrintDaysNightsOff", "Time Off", P, false, None, "AdjustPartTime:b"},
        {"cmdTimeOffByPlan", "PrintTimeOffPlans", "Time Off Plans", P, false, None, "AdjustPartTime:b"},
        {"cmdTimeOffConflicts", "PrintTimeOffConflicts", "Time Off Conflicts", P, false, None, ""},
        {"cmdTimeOffStaffList", "PrintTimeOffStaffList", "Staff List", P, false, None, ""},
        {"cmdActSchedule", "PrintActivitySchedules", "Activity Schedules", L, false, ItemType::ActActLoc,
         "DayBegin:i DayEnd:i List:s ShowStaff:b"},
        {"cmdDeptSchedulesTime", "PrintDeptTimeSchedules", "Department Schedules", L, false, ItemType::Dept,
         "DayBegin:i DayEnd:i DeptList:s ShowStaff:b"},
        {"cmdDeptSchedulesStaff", "PrintDeptStaffSchedules", "Department Schedules", L, false, ItemType::Dept,
         "DayBegin:i DayEnd:i DeptList:s"},
        {"cmdDeptStaffList", "PrintDeptStaffList", "Department Staff List", P, false, ItemType::Dept, "DeptList:s"},
        {"cmdDeptActivitySummary", "PrintDeptActivitySummary", "Department Activity Summary", P, false, ItemType::Dept,
         "DayBegin:i DayEnd:i DeptList:s"},
        {"cmdDeptActivityList", "PrintDeptEvents", "Department Events", P, false, ItemType::Dept,
         "Chains:b DayOfCamp:i DeptList:s EType:i IncludeCampers:b PageBreaks:b ShowStaff:b"},
        {"cmdCamperBunkSchedule", "PrintCamperBunkSchedules", "Camper Schedules", L, false, ItemType::Bunk,
         "BunkList:s DayBegin:i DayEnd:i"},
        {"cmdCamperSchedByBunk", "PrintCamperScheduleFromSQL", "Camper Schedules", L, false, ItemType::Bunk,
         "DayBegin:i DayEnd:i sql:s sqlvalues:l"},
        {"cmdPermissionsByBunk", "PrintCamperQualifications", "Parents' Permissions", P, false, ItemType::Bunk,
         "ActList:s BunkList:s DayBegin:i DayEnd:i"},
        {"cmdLabels", "PrintCamperLabels", "Camper Labels", P, true, ItemType::Bunk, "BunkList:s DayBegin:i DayEnd:i"},
        {"cmdActivityListParents", "PrintCamperActivities", "Camper Activity List", P, true, ItemType::Bunk,
         "BunkList:s DayBegin:i DayEnd:i DepartDate:d"},
        {"cmdSociogram", "PrintSociograms", "Sociograms", L, false, ItemType::Bunk,
         "BunkList:s Counselors:b DayBegin:i DayEnd:i"},
        {"cmdCamperSchedules", "PrintCamperSchedules", "Camper Schedules", L, false, People,
         "DayBegin:i DayEnd:i StaffList:s"},
        {"cmdSignupSheets", "PrintSignupSheets", "Signup Sheets", L, false, People, "DayBegin:i DayEnd:i StaffList:s"},
        {"cmdPlacard", "PrintPlacards", "Placards", L, false, People, "StaffList:s"},
        {"cmdAlphaList", "PrintCamperList", "Camper List", P, false, None, "DaysInfo:s sql:s sqlvalues:l"},
        {"cmdIncompleteSignup", "PrintCamperList", "Campers with Incomplete Signup", P, false, None,
         "DaysInfo:s sql:s sqlvalues:l"},
        {"cmdDisappointed", "PrintCampersWithoutFirstChoice", "Campers Didn't Get First Choice", P, false, None,
         "SQL:s SQLvalues:l"},
        {"cmdBirthdays", "PrintBirthdays", "Birthdays in Camp", P, false, None, days},
        {"cmdDuplicateNames", "PrintDuplicateCamperNames", "Duplicate Camper Names", P, false, None, ""},
        {"cmdRequestsScores", "PrintRequestScores", "Camper Requests Scores", P, false, None, ""},
        {"cmdNoBunkCounselor", "PrintEventsWithoutBunkCounselors", "Events without Cabin Counselors", P, false, None,
         days},
        {"cmdEventList", "PrintEventList", "Event List", P, false, None,
         "HotDay:b IncludeCampers:b RainyDay:b ShowStaff:b sql:s sqlvalues:l"},
        {"cmdMissingPeople", "PrintMissingPeople", "Missing People", P, false, None, "DayOfCamp:i PeriodList:s"},
        {"cmdAvailableFacilities", "PrintAvailableFacilities", "Available Facilities", P, false, None,
         "Heading:s sql:s sqlvalues:l"},
        {"cmdEventStaffIssues", "PrintEventStaffIssues", "Events With Staff issues", P, false, None,
         "RatedDayBegin:i RatedDayEnd:i sql:s sqlvalues:l", true},
        {"cmdOverloadedLoc", "PrintOverloadedLocations", "Overloaded Locations", P, false, None,
         "DayBegin:i DayEnd:i NoStaff:b", true},
        {"cmdOverloadedLocNoStaff", "PrintOverloadedLocations", "Overloaded Locations", P, false, None,
         "DayBegin:i DayEnd:i NoStaff:b", true},
        {"cmdBunkQuality", "PrintBunkSchedulingIssues", "Cabin Scheduling Issues", P, false, None, days, true},
        {"cmdBunkGender", "PrintBunkGenderIssues", "Cabin Gender Issues", P, false, None, days, true},
        {"cmdStaffQuality", "PrintStaffSchedulingIssues", "Staff Schedule Issues", P, false, None, days, true},
        {"cmdCamperIssues", "PrintCamperScheduleIssues", "Camper Schedule Issues", P, false, None,
         "sql_different_campers:s sql_different_campersvalues:l sql_gender:s sql_gendervalues:l sql_multi:s "
         "sql_multivalues:l sql_overmaxcampers:s sql_overmaxcampersvalues:l sql_toomuch:s sql_toomuchvalues:l "
         "sql_unscheduled:s sql_unscheduledvalues:l",
         true},
        {"cmdCustomRules", "PrintCustomRules", "Custom Rules", P, false, None, days, true},
        {"cmdMedListCounselor", "PrintMedicationTimes", "Medication Times", P, false, ItemType::Bunk,
         "BeginDate:d BunkList:s EndDate:d"},
        {"cmdAllMeds", "PrintMedicationList", "Medication List", P, false, None, "BeginDate:d EndDate:d"},
        {"cmdAllMeds1", "PrintMedicationListByDate", "Medication List", P, false, None, "BeginDate:d EndDate:d"},
        {"cmdMedsByTime", "PrintCampersWithMedications", "Medicatio Campers", P, false, None, "BeginDate:d EndDate:d"},
        {"cmdEventsWithMeds", "PrintMedicalEvents", "Medical Events", P, false, None, "DayOfCamp:i ShowStaff:b"},
    };
    // Both counts must move together when a button is added, so a new launcher without a row here
    // is noticed. The counts do not compare names; the loop does that.
    ASSERT_EQ(std::size(rows), 55u);
    ASSERT_EQ(Reports::Launchers().size(), 55u);

    // This number appears again in the expected title "Skills Level at least 3" and is what
    // cmdSkillLevel needs to start at all.
    w->txtSkillLevel->setText(QStringLiteral("3"));
    // Chosen by its text and not by position. It decides both the routine and the title "No
    // Skills" expected for cmdNo.
    w->cbxNo->setCurrentIndex(w->cbxNo->findText(QStringLiteral("Skills")));
    // Choosing the first period also fills the empty last period, which makes a range of one.
    // cmdAvailableFacilities gives one output per period, and the loop expects exactly one run.
    w->cbxEventPeriod->setCurrentIndex(0);
    // With this switch on, the issue buttons fill a list on screen instead of a file. The end of
    // the test turns it off.
    w->swItemList->SetValue(true);
    // No message is expected during the loop; the check after it confirms that none was seen.
    ScopedPrompter prompter;
    for (const Row& row : rows) {
        const QString button = QString::fromLatin1(row.Button);
        SCOPED_TRACE(button.toStdString());
        // With the option "as the report asks", then with the other
        // orientation: a forced report keeps its own.
        const qint64 other = row.Orientation == P ? L : P;
        // The first pass takes the report's own orientation, the second offers the opposite one.
        for (qint64 option : {qint64(orvo::kOrientationAsReportAsks), other}) {
            orvo::Orientation = option;
            runs.clear();
            listsAsked.clear();
            output->Asked.clear();
            // Issue lists are not cleared between rows, so the test remembers the count and
            // expects one more.
            const size_t issueLists = output->IssueLists.size();
            Press(button);
            // An ASSERT, because the lines below read runs[0].
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].Routine, QString::fromLatin1(row.Routine));
            EXPECT_EQ(runs[0].Keys, QString::fromLatin1(row.Keys));
            EXPECT_EQ(runs[0].Issues, row.Issue);
            // An issue row ends in a list on screen, so there is no file name and no width to
            // check, and the second orientation is skipped.
            if (row.Issue) {
                ASSERT_EQ(output->IssueLists.size(), issueLists + 1);
                EXPECT_EQ(output->IssueLists.back()->Title, QString::fromLatin1(row.Title));
                break;
            }
            EXPECT_EQ(output->Asked, QStringList{QString::fromLatin1(row.Title) + QStringLiteral(".txt")});
            // cmdBunkSchedules is landscape and not forced: it gives 132 columns as the report
            // asks and 80 when portrait is chosen. cmdBunkActSum is landscape and forced: it stays
            // at 132 in both passes.
            const qint64 expected = option == orvo::kOrientationAsReportAsks || row.Force ? row.Orientation : other;
            EXPECT_EQ(runs[0].Columns, expected == L ? 132 : 80) << "option " << option;
            if (row.Chooser == None) {
                EXPECT_TRUE(listsAsked.isEmpty());
            } else {
                ASSERT_FALSE(listsAsked.isEmpty());
                // Only the first chooser is compared, since a button may need more than one
                // choice. cmdPermissionsByBunk, for example, passes both a BunkList and an
                // ActList.
                EXPECT_EQ(listsAsked[0], row.Chooser);
            }
        }
    }
    EXPECT_TRUE(prompter->Seen().empty());

    // The printed title of the staff issues differs from its list's.
    w->swItemList->SetValue(false);
    output->Asked.clear();
    // The same button now goes through the save dialog. The two titles differ in one letter:
    // "With" in the list, "with" in the file name.
    Press(QStringLiteral("cmdEventStaffIssues"));
    EXPECT_EQ(output->Asked, QStringList{QStringLiteral("Events with Staff issues.txt")});
}

// A refused entry must stop the press early: neither the routine nor the save dialog may be
// reached.
TEST_F(ReportButtons, TheSkillLevelAndTheStaffWithNoItemAreCheckedBeforeAnything)
{
    // The typed text and the level expected from it, where 0 means refused. "1." counts as 1,
    // while ".5" has no whole part above zero and is refused like "0" and "-1".
    const std::pair<const char*, qint64> levels[] = {{"", 0},   {"0", 0},  {"-1", 0}, {"ab", 0},
                                                     {"1.", 1}, {"7", 7},  {".5", 0}};
    for (const auto& [text, level] : levels) {
        SCOPED_TRACE(text);
        // A new prompter for each text, so an expected message cannot be carried over to the next
        // one.
        ScopedPrompter prompter;
        if (level == 0) prompter->Expect(QStringLiteral("Enter a number for the minimum skill level"), 1, kIconStop);
        runs.clear();
        output->Asked.clear();
        w->txtSkillLevel->setText(QString::fromLatin1(text));
        Press(QStringLiteral("cmdSkillLevel"));
        if (level == 0) {
            EXPECT_TRUE(runs.empty());
            EXPECT_TRUE(output->Asked.isEmpty());
        } else {
            ASSERT_EQ(runs.size(), 1u);
            // The accepted level goes into the title, so "7" offers "Skills Level at least 7.txt".
            EXPECT_EQ(output->Asked, QStringList{QStringLiteral("Skills Level at least %1.txt").arg(level)});
        }
    }

    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Select an item from the list"), 1, kIconStop);
    // Index -1 is a combo box with nothing chosen, which cmdNo must refuse with a message.
    w->cbxNo->setCurrentIndex(-1);
    runs.clear();
    Press(QStringLiteral("cmdNo"));
    EXPECT_TRUE(runs.empty());
}

TEST_F(ReportButtons, AvailableFacilitiesIsOneOutputPerPeriodAndACancelEndsTheRest)
{
    // The test selects index 2 below, and a combo box with fewer entries could not hold that
    // range.
    ASSERT_GE(w->cbxEventPeriod->count(), 3);
    w->cbxEventPeriod->setCurrentIndex(0);
    w->cbxEventPeriod2->setCurrentIndex(2);
    // Three periods and three answers: a name, a cancel, a name. The first period runs, the second
    // is asked for and cancelled, and the third answer is never taken. That leaves one run and two
    // questions.
    output->Answers = {output->FilePath(QStringLiteral("one.txt")), QString(), output->FilePath(QStringLiteral("three.txt"))};
    Press(QStringLiteral("cmdAvailableFacilities"));
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(output->Asked.size(), 2) << "the third period is not asked for";
    // The recorder draws nothing, so this shows that the output creates its file even for an empty
    // report.
    EXPECT_TRUE(QFileInfo::exists(output->FilePath(QStringLiteral("one.txt"))));

    // Without a first period nothing starts.
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Date and Period are required"), 1, kIconStop);
    w->cbxEventPeriod->setCurrentIndex(-1);
    runs.clear();
    Press(QStringLiteral("cmdAvailableFacilities"));
    EXPECT_TRUE(runs.empty());
}

// A date typed and, with no focus change, a report button at once: the
// report is for the typed day; an unreadable date is refused with its message
// and starts nothing.
TEST_F(ReportButtons, TheEventDateTypedJustBeforeAButtonIsTheDayReported)
{
    // The event date and its period are on this page.
    w->tabReports->setCurrentIndex(5);
    w->cbxEventPeriod->setCurrentIndex(0);
    // Day 4 of the camp in the program's own date format, so the text must lead back to 4.
    const QString date = DateText(Data::DateOfDayOfCamp(0, 4));
    for (const char* button : {"cmdMissingPeople", "cmdEventList"}) {
        SCOPED_TRACE(button);
        // A different date goes in first, which makes the next setText a real change even if the
        // field already held the expected date.
        w->txtEventDate->setText(QStringLiteral("7/1/2024"));
        w->txtEventDate->setText(date);
        runs.clear();
        output->Answers = {output->FilePath(QStringLiteral("events.txt"))};
        {
            // Kept in its own block so that it is gone before the next prompter, which expects a
            // message, takes over.
            ScopedPrompter quiet;
            Press(QLatin1String(button));
            EXPECT_TRUE(quiet->Seen().empty());
        }
        EXPECT_EQ(w->EventDayOfCamp, 4);
        // cmdEventList passes no DayOfCamp key, only its SQL and switches, so the day inside the
        // parameters can be checked for cmdMissingPeople alone.
        if (QLatin1String(button) == QLatin1String("cmdMissingPeople")) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].DayOfCamp, 4);
        }

        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Invalid date format for Event Date"), 1, kIconStop);
        w->txtEventDate->setText(QStringLiteral("31/31/2024"));
        runs.clear();
        // A name is queued although no dialog should appear. If the press went on by mistake, the
        // save would succeed and the run would be recorded, and the check below would fail.
        output->Answers = {output->FilePath(QStringLiteral("refused.txt"))};
        Press(QLatin1String(button));
        EXPECT_EQ(prompter->Seen().size(), 1u);
        EXPECT_TRUE(runs.empty());
        // -1 marks an event date that could not be read, which keeps the day of the former date
        // from being used again.
        EXPECT_EQ(w->EventDayOfCamp, -1);
    }
}

// A notice is sent once: after a finished output the switch goes off by itself, so printing the
// same schedule again does not repeat it.
TEST_F(ReportButtons, NoticesTurnTheirSwitchOffAndShowTheSlackMessages)
{
    struct Case {
        const char* Button;
        SwitchButton* Switch;
    };
    // Each button is tied to its own switch; the two bunk schedules do not share one.
    for (const Case& c : {Case{"cmdBunkSchedules", w->swNotifyBunk}, Case{"cmdCamperBunkSchedule", w->swNotifyBunk1},
                          Case{"cmdStaffSchedules", w->swNotifyStaff}}) {
        SCOPED_TRACE(c.Button);
        slackShown = 0;
        // A cancelled output keeps the switch on and shows nothing.
        c.Switch->SetValue(true);
        // One empty name cancels this press only. The list is then empty, and the presses below
        // are answered by ScriptedOutput.
        output->Answers = {QString()};
        Press(QString::fromLatin1(c.Button));
        EXPECT_TRUE(c.Switch->Value());
        EXPECT_EQ(slackShown, 0);

        Press(QString::fromLatin1(c.Button));
        // The output went through, so the switch is off and the Slack window was asked for once.
        EXPECT_FALSE(c.Switch->Value());
        EXPECT_EQ(slackShown, 1);
        Press(QString::fromLatin1(c.Button));
        EXPECT_EQ(slackShown, 1) << "off, the next run sends nothing";
    }
}

TEST_F(ReportButtons, NoticesThatCouldNotBeQueuedAreToldAndKeepTheirSwitchOn)
{
    // Makes any insert into slackmsg fail in the database, with the SQLSTATE meant for errors
    // raised by user code. The report itself is not affected, only the queueing of its notices.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_button_slackmsg BEFORE INSERT ON slackmsg FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='queue refused'"));
    for (SwitchButton* notify : {w->swNotifyBunk, w->swNotifyBunk1, w->swNotifyStaff}) {
        notify->SetValue(true);
    }
    for (const char* button : {"cmdBunkSchedules", "cmdCamperBunkSchedule", "cmdStaffSchedules"}) {
        SCOPED_TRACE(button);
        ScopedPrompter prompter;
        // Two messages are expected for each button. The first is matched by its beginning because
        // the rest comes from the database; the second tells the user what it means for the
        // notices.
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        prompter->Expect(QStringLiteral("The Slack notices could not be queued"), 1, kIconCaution);
        Press(QString::fromLatin1(button));
    }
    // Dropped before the checks, as a trigger left behind would refuse notices in later tests too.
    // A failed ASSERT inside Press does not leave this test, so this line is still reached.
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_button_slackmsg"));
    // With the switch still on, pressing the button again tries the notices once more.
    EXPECT_TRUE(w->swNotifyBunk->Value());
    EXPECT_TRUE(w->swNotifyBunk1->Value());
    EXPECT_TRUE(w->swNotifyStaff->Value());
    EXPECT_EQ(slackShown, 0);
}

}  // namespace
