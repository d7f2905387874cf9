// The report buttons' frame without a window: the confidentiality rule before
// any chooser, the medical gate, what a cancel stops, the issue list's output
// kind, a failing or throwing routine, and the Slack notices after schedules.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "orvo/OutputKind.h"
#include "reports/launchers/Launch.h"
#include "reports/launchers/Routines.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;
using Reports::LaunchOutcome;

// One run of a recorded routine.
struct Ran {
    // Name the recorder was registered under, which tells which routine a button led to.
    QString Routine;
    // A copy taken during the run, so a test can still read the parameters after the launch has
    // ended.
    orvo::ReportParams Params;
    // Data::PrintTo as it stood inside the routine, which can differ from its value before and
    // after the launch.
    qint64 PrintTo = 0;
    // True when the routine was handed an issue list, false when that pointer was null.
    bool Issues = false;
};

// Runs the launcher table without a window. SetUp puts a recorder in place of each routine the
// table names and answers both choosers from chosen, so a test sets chosen, the rights and the
// output, calls Launch, and then reads runs, chooserAsked and the prompter. Routines, choosers,
// rights and output kind are global state, so a test that changes them relies on SetUp and
// TearDown around it.
class ReportLaunch : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        // The starting point is a user without the staff right but with the medical and print
        // rights. Tests switch these globals as they need.
        Data::StaffPriv = false;
        Data::MedicalPriv = true;
        Data::PrintPriv = true;
        // This word turns up in PDF titles ("Cabin List") and in the notices ("has a new Cabin
        // schedule").
        Data::BunkWord = QStringLiteral("Cabin");
        // The medication lists take their dates from this range: days 2 and 4 are expected as
        // kOpenDate plus 2 and plus 4 days.
        Data::DayBegin = 2;
        Data::DayEnd = 4;
        // Read before the next line overwrites it, since TearDown restores the kind from here.
        keptKind = Data::PrintTo;
        Data::PrintTo = orvo::kTextFile;
        output->FileName = output->FilePath(QStringLiteral("report.txt"));
        for (const Reports::Launcher& row : Reports::Launchers()) Record(row.Routine);
        // Registered by name on top of the table's own routines, so a launch that reaches one of
        // these is recorded as well.
        for (const char* routine : {"PrintStaffWithNoBirthDate", "PrintStaffWithNoSkills"}) Record(routine);
        // The lambda reads chosen when it is called, so a test can change the answer between
        // launches without setting a new chooser. The number of messages seen so far is stored
        // with the list code, which lets a test prove that a message came before the chooser.
        Reports::SetRecordChooser([this](qint64 listCode) -> std::optional<QList<qint64>> {
            chooserAsked.push_back({listCode, prompter->Seen().size()});
            return chosen;
        });
        Reports::SetPeopleChooser([this](int kind) -> std::optional<QList<qint64>> {
            // The kind is negated so that people choosers and record choosers can share one vector
            // and still be told apart.
            chooserAsked.push_back({-kind, prompter->Seen().size()});
            return chosen;
        });
    }
    void TearDown() override
    {
        // The recorders and both choosers hold a pointer to this fixture, so they have to go
        // before it is destroyed.
        Reports::ResetRoutines();
        Reports::SetRecordChooser(nullptr);
        Reports::SetPeopleChooser(nullptr);
        Data::PrintTo = keptKind;
        Data::StaffPriv = true;
        DatabaseTest::TearDown();
    }

    void Record(const QString& routine)
    {
        // A launcher row may have no routine name, and there is nothing to register for it.
        if (routine.isEmpty()) return;
        // The name is captured by value because the argument can be a temporary: the calls with a
        // C string build a QString that is gone once Record returns.
        Reports::RegisterRoutine(routine, [this, routine](orvo::Graphics&, orvo::ReportParams& params,
                                                          orvo::IssueSink* issues) {
            // Data::PrintTo is read here, inside the run. Returning true reports success; a
            // routine that returns false makes the launch end as NotOpened.
            runs.push_back({routine, params, Data::PrintTo, issues != nullptr});
            return true;
        });
    }
    static void SetConfidential(const std::optional<QString>& value)
    {
        // The row is deleted first so that nullopt really means a missing parameter, which is a
        // different case from a stored "0".
        Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='StaffConfidential'"));
        if (value) {
            // A failed assertion here returns from this helper only; the calling test goes on with
            // its next line.
            ASSERT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), *value));
        }
    }
    static qint64 SlackRows()
    {
        return Data::SQLSelectValue(QStringLiteral("n"), QStringLiteral("SELECT COUNT(*) AS n FROM slackmsg")).toLongLong();
    }

    Camp camp;
    ScopedPrompter prompter;
    ScopedOutput output;
    qint64 keptKind = 0;
    // Three answers are possible: nullopt is a cancelled chooser, an empty list is OK with nothing
    // chosen, and anything else is the chosen ids.
    std::optional<QList<qint64>> chosen = QList<qint64>{};
    std::vector<std::pair<qint64, size_t>> chooserAsked;  // list code (-kind for people), messages shown before
    std::vector<Ran> runs;
};

TEST_F(ReportLaunch, ConfidentialityIsTheParametersLeadingNumberAndComesBeforeAnyChooser)
{
    // Text after the number is ignored and text without a number counts as 0: "2x" reads as 2 and
    // is confidential, "abc" reads as 0 and is not.
    const std::vector<std::pair<std::optional<QString>, bool>> parameters{
        {QStringLiteral("1"), true},  {QStringLiteral("0"), false},  {std::nullopt, false},
        {QStringLiteral("abc"), false}, {QStringLiteral("2x"), true},
    };
    for (const auto& [value, confidential] : parameters)
        for (bool staffRight : {false, true}) {
            SetConfidential(value);
            Data::StaffPriv = staffRight;
            // Of the ten combinations of parameter and right, the rule holds in two: "1" and "2x",
            // each without the staff right.
            const bool rule = confidential && !staffRight;
            for (const Reports::Launcher& row : Reports::Launchers()) {
                if (row.Rule == Reports::StaffRule::None) continue;
                SCOPED_TRACE(row.Button.toStdString() + " with " + value.value_or(QStringLiteral("none")).toStdString() +
                             (staffRight ? " and the staff right" : ""));
                (*prompter).Reset();
                // The message is expected only when the rule holds. The count of seen messages
                // below catches one that appears when it does not.
                if (rule) (*prompter).Expect(row.RuleMessage, 1, row.RuleIcon);
                runs.clear();
                chooserAsked.clear();
                // One bunk id answers whatever list a row asks for. The recorders do not look the
                // id up, so it need not fit the list.
                chosen = QList<qint64>{camp.Bunks[0]};
                Reports::LaunchOptions options;
                options.EventDayOfCamp = 2;
                options.FirstPeriodID = camp.Periods[0];
                options.ActListDateText = options.MedDateText = QStringLiteral("7/3/2024");
                const Reports::LaunchResult result = Reports::Launch(row.Button, options);
                EXPECT_TRUE((*prompter).Pending().empty());
                EXPECT_EQ((*prompter).Seen().size(), rule ? 1u : 0u);
                // A refusing row stops at its message: no chooser opens and no routine runs. The
                // loop moves on here because the checks below require a launch that ran.
                if (rule && row.Rule == Reports::StaffRule::Refuse) {
                    EXPECT_EQ(result.Outcome, LaunchOutcome::Refused);
                    EXPECT_TRUE(chooserAsked.empty());
                    EXPECT_TRUE(runs.empty());
                    continue;
                }
                // With the rule in force, each chooser must have opened after exactly one message;
                // otherwise after none.
                for (const auto& [list, shownBefore] : chooserAsked) EXPECT_EQ(shownBefore, rule ? 1u : 0u);
                ASSERT_EQ(result.Outcome, LaunchOutcome::Ran);
                ASSERT_EQ(runs.size(), 1u);
                // A notice row still runs its report, but with ShowStaff off. For "1" without the
                // right, rule is true and ShowStaff must be false.
                if (row.Rule == Reports::StaffRule::Notice) {
                    EXPECT_EQ(runs[0].Params.Value(QStringLiteral("ShowStaff")).toBool(), !rule);
                }
            }
        }
}

TEST_F(ReportLaunch, TheMedicationListsEndSilentlyWithoutTheMedicalRight)
{
    for (const char* button : {"cmdAllMeds", "cmdAllMeds1", "cmdMedsByTime"}) {
        SCOPED_TRACE(button);
        // The buttons share one output path, so a file left by the previous button's permitted run
        // would spoil the check that none exists.
        QFile::remove(output->FileName);
        Data::MedicalPriv = false;
        runs.clear();
        // The outcome is Refused as with the confidentiality rule, but here no message may be
        // shown.
        EXPECT_EQ(Reports::Launch(QString::fromLatin1(button), {}).Outcome, LaunchOutcome::Refused);
        EXPECT_TRUE(runs.empty());
        EXPECT_TRUE((*prompter).Seen().empty());
        EXPECT_FALSE(output->FileExists());

        Data::MedicalPriv = true;
        EXPECT_EQ(Reports::Launch(QString::fromLatin1(button), {}).Outcome, LaunchOutcome::Ran);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Params.Value(QStringLiteral("BeginDate")).toDate(), kOpenDate().addDays(2));
        EXPECT_EQ(runs[0].Params.Value(QStringLiteral("EndDate")).toDate(), kOpenDate().addDays(4));
    }
    // The counselors' list and the medical events serve everyone.
    Data::MedicalPriv = false;
    // This list needs a chosen bunk, because an empty choice would end the launch as cancelled and
    // hide whether the right matters.
    chosen = QList<qint64>{camp.Bunks[0]};
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdMedListCounselor"), {}).Outcome, LaunchOutcome::Ran);
}

// The rosters' time-off notes are the staff right's: a switch set while it was
// disabled (or by anything but a click) gives no notes to a user without it.
TEST_F(ReportLaunch, TheRostersCarryTimeOffNotesOnlyForAUserWithTheStaffRight)
{
    chosen = QList<qint64>{1};  // a unit
    for (const bool staffRight : {false, true})
        for (const bool switchedOn : {false, true}) {
            SCOPED_TRACE(std::string(staffRight ? "with" : "without") + " the staff right, switch " +
                         (switchedOn ? "on" : "off"));
            Data::StaffPriv = staffRight;
            runs.clear();
            Reports::LaunchOptions options;
            options.IncludeTimeOffNotes = switchedOn;
            ASSERT_EQ(Reports::Launch(QStringLiteral("cmdCounselorBunking"), options).Outcome, LaunchOutcome::Ran);
            ASSERT_EQ(runs.size(), 1u);
            // Of the four combinations, only the staff right together with the switch gives notes.
            // The switch alone must reach the routine as false.
            EXPECT_EQ(runs[0].Params.Value(QStringLiteral("TimeOffNotes")).toBool(), staffRight && switchedOn);
        }
}

// Each report's PDF is named and titled by its own button, also right after
// another report: the bunk list is no "Cabin Schedules".
TEST_F(ReportLaunch, EachPdfCarriesItsOwnTitleAndFileName)
{
    Data::PrintTo = orvo::kPDFFile;
    chosen = QList<qint64>{camp.Bunks[0]};
    // Reads the title back from the finished file with the pdfinfo command line tool, which must
    // be installed. It looks at the current output->FileName, so it has to be called after the
    // launch that wrote that file.
    const auto pdfTitle = [this] {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {output->FileName});
        EXPECT_TRUE(info.waitForFinished(30000));
        // "Title:" is six characters long, so mid(6) leaves the title with its padding, which
        // trimmed() removes.
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Title:"))) return line.mid(6).trimmed();
        // Without a title line the result is empty and the comparison with the expected title
        // fails.
        return QString();
    };
    // The first button comes again after the second, so a title carried over from the previous
    // report would show in both directions.
    const struct {
        const char* button;
        const char* title;
    } cases[] = {{"cmdBunkSchedules", "Cabin Schedules"}, {"cmdBunkList", "Cabin List"},
                 {"cmdBunkSchedules", "Cabin Schedules"}};
    for (const auto& c : cases) {
        output->FileName = output->FilePath(QLatin1String(c.button) + QStringLiteral(".pdf"));
        ASSERT_EQ(Reports::Launch(QLatin1String(c.button), {}).Outcome, LaunchOutcome::Ran) << c.button;
        // The default name is what the launch proposes for saving, built from the title. It is
        // independent of FileName, which is the scripted answer to that proposal.
        EXPECT_EQ(output->LastDefaultName, QLatin1String(c.title) + QStringLiteral(".pdf")) << c.button;
        EXPECT_EQ(pdfTitle(), QLatin1String(c.title)) << c.button;
    }
}

TEST_F(ReportLaunch, ACancelledChooserOrOutputRunsNothingAndQueuesNoNotice)
{
    // A counselor with a Slack id in the chosen bunk makes a notice due. Without one, an empty
    // queue would prove nothing.
    const qint64 counselor = Staff(QStringLiteral("Cora"), QStringLiteral("Counselor"),
                                   {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("SlackID"), QStringLiteral("U1")}});
    ASSERT_NE(counselor, 0);
    Reports::LaunchOptions options;
    options.NotifyBunk = true;

    chosen.reset();  // the chooser cancelled
    Reports::LaunchResult result = Reports::Launch(QStringLiteral("cmdBunkSchedules"), options);
    EXPECT_EQ(result.Outcome, LaunchOutcome::Cancelled);
    // An empty choice ends the launch just as a cancel does; it does not mean all bunks.
    chosen = QList<qint64>{};  // OK with nothing chosen
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdBunkSchedules"), options).Outcome, LaunchOutcome::Cancelled);

    chosen = QList<qint64>{camp.Bunks[0]};
    output->FileName.clear();  // the save dialog cancelled
    result = Reports::Launch(QStringLiteral("cmdBunkSchedules"), options);
    // A cancel at the output stage has its own outcome, apart from a cancel in a chooser.
    EXPECT_EQ(result.Outcome, LaunchOutcome::NotOpened);
    EXPECT_FALSE(result.NoticesQueued);
    // Covers all three launches above, as runs is not cleared between them.
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(SlackRows(), 0);
    EXPECT_EQ(Data::PrintTo, orvo::kTextFile);

    // Permissions ask for activities after the bunks; a cancel there ends it too.
    int asked = 0;
    // This chooser replaces the fixture's and captures locals by reference, so it must not be
    // called after the test body ends. TearDown removes it.
    Reports::SetRecordChooser([&](qint64 listCode) -> std::optional<QList<qint64>> {
        // The first question gets a bunk. The second has to be for activities and is cancelled.
        if (++asked == 1) return QList<qint64>{camp.Bunks[0]};
        EXPECT_EQ(listCode, ItemType::Act);
        return std::nullopt;
    });
    // The name was cleared above. It is filled again so that the chooser's cancel, not a missing
    // file name, is what ends this launch.
    output->FileName = output->FilePath(QStringLiteral("report.txt"));
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdPermissionsByBunk"), {}).Outcome, LaunchOutcome::Cancelled);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(runs.empty());
}

TEST_F(ReportLaunch, AFailingOrThrowingRoutineLeavesNoFileAndTheOutputKindAsItWas)
{
    Reports::RegisterRoutine(QStringLiteral("PrintTimeOffConflicts"),
                             [](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
                                 // Something is printed before the failure so that a partly
                                 // written report exists and has to be discarded.
                                 orvo::Print(g, QStringLiteral("half a report"));
                                 return false;
                             });
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdTimeOffConflicts"), {}).Outcome, LaunchOutcome::NotOpened);
    EXPECT_FALSE(output->FileExists());
    EXPECT_EQ(Data::PrintTo, orvo::kTextFile);

    Reports::RegisterRoutine(QStringLiteral("PrintTimeOffConflicts"),
                             [](orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*) {
                                 orvo::Print(g, QStringLiteral("half a report"));
                                 // Asking for a key that was never set throws MissingReportParam,
                                 // so the routine is left in the middle of its output.
                                 return params.Value(QStringLiteral("NoSuchKey")).toBool();
                             });
    // The exception reaches the caller, but the output must be closed, the partial file removed
    // and the output kind restored on the way.
    EXPECT_THROW(Reports::Launch(QStringLiteral("cmdTimeOffConflicts"), {}), orvo::MissingReportParam);
    EXPECT_FALSE(output->FileExists());
    EXPECT_FALSE(orvo::OutputOpen());
    EXPECT_EQ(Data::PrintTo, orvo::kTextFile);

    // Checks with the issue list chosen: kind 5 while the routine runs, the
    // user's kind again afterwards; without it the routine gets no list.
    Reports::LaunchOptions options;
    options.ItemList = true;
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdStaffQuality"), options).Outcome, LaunchOutcome::Ran);
    options.ItemList = false;
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdStaffQuality"), options).Outcome, LaunchOutcome::Ran);
    // The two routines registered above do not record themselves, so these are the two
    // cmdStaffQuality launches alone.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].PrintTo, orvo::kIssueList);
    EXPECT_TRUE(runs[0].Issues);
    EXPECT_EQ(runs[1].PrintTo, orvo::kTextFile);
    EXPECT_FALSE(runs[1].Issues);
    EXPECT_EQ(Data::PrintTo, orvo::kTextFile);
    // Only the first of the two launches asked for a list, so exactly one may have been handed
    // over.
    ASSERT_EQ(output->IssueLists.size(), 1u);
    EXPECT_EQ(output->IssueLists[0]->Title, QStringLiteral("Staff Schedule Issues"));
}

TEST_F(ReportLaunch, AReportWithoutItsRoutineSaysSoBeforeAskingAnything)
{
    // Registering nullptr takes the routine away while its button stays in the table.
    Reports::RegisterRoutine(QStringLiteral("PrintBunkSchedules"), nullptr);
    (*prompter).Expect(QStringLiteral("This report is not available yet."), 1, kIconNote);
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdBunkSchedules"), {}).Outcome, LaunchOutcome::NotAvailable);
    EXPECT_TRUE(chooserAsked.empty());
    // A name that is not in the launcher table is a separate outcome from a known button whose
    // routine is absent.
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdNoSuchButton"), {}).Outcome, LaunchOutcome::Unknown);
}

TEST(ReportRoutines, EveryRoutineTheProgramRegistersIsOneAButtonStarts)
{
    // Drops any recorders a fixture registered, so RoutineNames gives the program's own routines.
    Reports::ResetRoutines();
    // Routines started from somewhere other than a launcher row are listed by hand; a new one of
    // that kind has to be added here or the test fails.
    QStringList started{QStringLiteral("PrintStaffWithNoBirthDate"), QStringLiteral("PrintStaffWithNoDepartment"),
                        QStringLiteral("PrintStaffWithNoEMail"),     QStringLiteral("PrintStaffWithNoSkills"),
                        QStringLiteral("PrintStaffWithNoTimeOff"),   QStringLiteral("PrintStaffWithNoGender"),
                        QStringLiteral("PrintStaffWithNoSlackID")};
    // Started by the sign-up preparation window's own buttons.
    started << QStringLiteral("PrintSignupSheetsWithBarcodes") << QStringLiteral("PrintActivitySignupList")
            << QStringLiteral("PrintPeriodSignupSheets") << QStringLiteral("PrintBarcodeLabels")
            << QStringLiteral("PrintBarcodeLists") << QStringLiteral("PrintChoiceSheets")
            << QStringLiteral("PrintRequestSheets");
    // Started by the medication window.
    started << QStringLiteral("PrintTripMedications") << QStringLiteral("PrintMedicationsByTime");
    // Started by the special meals window.
    started << QStringLiteral("PrintSpecialMeals");
    // Started by the grid menu and the event windows.
    started << QStringLiteral("PrintEventRoster");
    for (const Reports::Launcher& row : Reports::Launchers()) started << row.Routine;
    // The check goes one way: a registered routine that nothing starts fails, while a listed name
    // that is not registered passes unnoticed.
    for (const QString& name : Reports::RoutineNames()) EXPECT_TRUE(started.contains(name)) << name.toStdString();
}

TEST_F(ReportLaunch, SchedulesNotifyEachChosenBunksStaffAndEachChosenPerson)
{
    const qint64 cora = Staff(QStringLiteral("Cora"), QStringLiteral("Counselor"),
                              {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("SlackID"), QStringLiteral("U1")}});
    const qint64 dan = Staff(QStringLiteral("Dan"), QStringLiteral("Counselor"),
                             {{QStringLiteral("BunkID"), camp.Bunks[1]}, {QStringLiteral("SlackID"), QStringLiteral("U2")}});
    const qint64 eve = Staff(QStringLiteral("Eve"), QStringLiteral("Counselor"),
                             {{QStringLiteral("BunkID"), camp.Bunks[1]}, {QStringLiteral("SlackID"), QStringLiteral("U3")}});
    // Fay has a bunk but no Slack id, so she must be left out of the queue.
    Staff(QStringLiteral("Fay"), QStringLiteral("NoSlack"), {{QStringLiteral("BunkID"), camp.Bunks[1]}});
    const QString today = DateText(QDateTime::currentDateTime());

    // Bunk schedules: one notice per chosen bunk, to each of its staff with a Slack id.
    chosen = QList<qint64>{camp.Bunks[0], camp.Bunks[1]};
    Reports::LaunchOptions options;
    Reports::LaunchResult result = Reports::Launch(QStringLiteral("cmdBunkSchedules"), options);
    EXPECT_FALSE(result.NoticesQueued);  // the switch off: nothing
    EXPECT_EQ(SlackRows(), 0);
    options.NotifyBunk = true;
    result = Reports::Launch(QStringLiteral("cmdBunkSchedules"), options);
    EXPECT_TRUE(result.NoticesQueued);
    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT SentToStaffID, Message, MsgStatus, SentByUserID FROM slackmsg "
                                                     "ORDER BY SentToStaffID")));
    // Cabin 1 gives Cora, Cabin 2 gives Dan and Eve: three rows from two chosen bunks.
    ASSERT_EQ(rows.RowCount(), 3);
    // "Cabin Cabin 1" is no slip: the first word is Data::BunkWord and the rest is the bunk's
    // name. The order follows the staff ids, which rise as the people are created.
    const std::vector<std::pair<qint64, QString>> expected{
        {cora, QStringLiteral("Cabin Cabin 1 has a new Cabin schedule dated ") + today},
        {dan, QStringLiteral("Cabin Cabin 2 has a new Cabin schedule dated ") + today},
        {eve, QStringLiteral("Cabin Cabin 2 has a new Cabin schedule dated ") + today},
    };
    for (const auto& [staffId, text] : expected) {
        // The select leaves the row set on its first row, so the loop reads first and moves on
        // afterwards.
        EXPECT_EQ(rows.Column(QStringLiteral("SentToStaffID")).IntegerValue(), staffId);
        EXPECT_EQ(rows.Column(QStringLiteral("Message")).StringValue(), text);
        EXPECT_EQ(rows.Column(QStringLiteral("MsgStatus")).IntegerValue(), 0);
        EXPECT_EQ(rows.Column(QStringLiteral("SentByUserID")).IntegerValue(), Data::CurrentUserID);
        rows.MoveNext();
    }

    // Camper schedules by bunk have their own text.
    Data::SQLExecute(QStringLiteral("DELETE FROM slackmsg"));
    chosen = QList<qint64>{camp.Bunks[0]};
    options.NotifyBunk1 = true;
    EXPECT_TRUE(Reports::Launch(QStringLiteral("cmdCamperBunkSchedule"), options).NoticesQueued);
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("Message"), QStringLiteral("SELECT Message FROM slackmsg")).toString(),
              QStringLiteral("Cabin Cabin 1 has a new camper schedule dated ") + today);

    // Staff schedules: one per chosen person; an unknown one is told about
    // before anything is written, and the others are queued.
    Data::SQLExecute(QStringLiteral("DELETE FROM slackmsg"));
    // With the staff right the confidentiality rule cannot apply, so the unknown id's message is
    // the only one expected.
    Data::StaffPriv = true;
    // The unknown id stands between two good ones, which shows that queuing goes on after it.
    chosen = QList<qint64>{dan, 999999, cora};
    options.NotifyStaff = true;
    (*prompter).Expect(QStringLiteral("Attempt to send Slack message to unknown or inactive Staff ID 999999"), 1,
                       kIconCaution);
    EXPECT_TRUE(Reports::Launch(QStringLiteral("cmdStaffSchedules"), options).NoticesQueued);
    // Ordering by MessageID shows the order of writing: Dan comes first because he was chosen
    // first, although Cora was created before him.
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT SentToStaffID, Message FROM slackmsg ORDER BY MessageID")));
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Column(QStringLiteral("SentToStaffID")).IntegerValue(), dan);
    EXPECT_EQ(rows.Column(QStringLiteral("Message")).StringValue(), QStringLiteral("You have a new schedule dated ") + today);
}

TEST_F(ReportLaunch, AFailedBunkReadQueuesNothingAndLeavesTheSwitchOn)
{
    Staff(QStringLiteral("Cora"), QStringLiteral("Counselor"),
          {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("SlackID"), QStringLiteral("U1")}});
    chosen = QList<qint64>{camp.Bunks[0]};
    Reports::LaunchOptions options;
    options.NotifyBunk = true;
    // The bunks cannot be read once the report is out.
    Reports::RegisterRoutine(QStringLiteral("PrintBunkSchedules"),
                             [](orvo::Graphics&, orvo::ReportParams&, orvo::IssueSink*) {
                                 // The table is renamed while the report runs, so the launch gets
                                 // past its choosers and output and the failure falls in the
                                 // notice step.
                                 TestDB::AdminExecute(QStringLiteral("RENAME TABLE bunk TO bunk_away"));
                                 return true;
                             });
    (*prompter).ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
    (*prompter).Expect(QStringLiteral("The Slack notices could not be queued"), 1, kIconCaution);
    const Reports::LaunchResult result = Reports::Launch(QStringLiteral("cmdBunkSchedules"), options);
    // The table gets its name back right after the launch, before any check and before other code
    // needs it.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE bunk_away TO bunk"));
    // The report itself counts as done. NoticesQueued alone tells the caller that the notices
    // failed.
    EXPECT_EQ(result.Outcome, LaunchOutcome::Ran);
    EXPECT_FALSE(result.NoticesQueued);
    EXPECT_EQ(SlackRows(), 0);
}

TEST_F(ReportLaunch, NoticesTheQueueCannotWriteAreToldAndLeaveTheSwitchOn)
{
    const qint64 cora = Staff(QStringLiteral("Cora"), QStringLiteral("Counselor"),
                              {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("SlackID"), QStringLiteral("U1")}});
    Data::StaffPriv = true;
    // The trigger raises an error on each insert, so bunks and staff can still be read and only
    // writing to the queue fails.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_notice_slackmsg BEFORE INSERT ON slackmsg FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='queue refused'"));
    Reports::LaunchOptions options;
    // All three switches are on so that one set of options serves each button in the loop.
    options.NotifyBunk = options.NotifyBunk1 = options.NotifyStaff = true;
    for (const char* button : {"cmdBunkSchedules", "cmdCamperBunkSchedule", "cmdStaffSchedules"}) {
        SCOPED_TRACE(button);
        // The staff button takes person ids and the other two take bunk ids.
        chosen = QString::fromLatin1(button) == QLatin1String("cmdStaffSchedules") ? QList<qint64>{cora}
                                                                                  : QList<qint64>{camp.Bunks[0]};
        (*prompter).ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        (*prompter).Expect(QStringLiteral("The Slack notices could not be queued"), 1, kIconCaution);
        const Reports::LaunchResult result = Reports::Launch(QString::fromLatin1(button), options);
        EXPECT_EQ(result.Outcome, LaunchOutcome::Ran);
        EXPECT_FALSE(result.NoticesQueued);
        // Both messages must have been shown for this button before the next one adds its own.
        EXPECT_TRUE((*prompter).Pending().empty());
    }
    // The trigger belongs to the database, not to this test, so it has to be dropped here or later
    // inserts into slackmsg would fail too.
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_notice_slackmsg"));
    EXPECT_EQ(SlackRows(), 0);
}

}  // namespace
