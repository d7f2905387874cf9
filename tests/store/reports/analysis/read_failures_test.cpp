// The checking reports, lists and sign-up sheets whose rows are found first
// and named after:
// when the reading of the names or descriptions fails on the server, the run
// ends as a failure with the one database message and keeps no file, never
// printing on with blank names.

#include "../reports_fixture.h"

#include "support/ScriptedPrompter.h"
#include "support/TableAway.h"

#include "data/ItemTypes.h"
#include "reports/analysis/CamperIssues.h"
#include "reports/analysis/EventChecks.h"
#include "reports/analysis/SchedulingIssues.h"
#include "reports/analysis/StaffDataLists.h"
#include "reports/launchers/Statements.h"
#include "reports/signup/ChoiceSheets.h"
#include "reports/signup/SignupSheets.h"

#include <optional>

namespace {

using namespace EventsFixture;

class ReadFailuresTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        const qint64 area = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Meadow")},
                                                {QStringLiteral("AreaID"), area},
                                                {QStringLiteral("MultipleEvents"), 0}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), loc}}));
        const qint64 other = ActLoc(camp.Act, QStringLiteral("Far End"), {{QStringLiteral("LocID"), loc}});
        staff = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), camp.Bunks[0]}});
        camper = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
        // Two events at one location and time: an overloaded location.
        event = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
        Event(other, camp.EType, 1, camp.Periods[0]);
        BunkTicket(event, camp.Bunks[0]);
        CamperTicket(event, camper);
    }

    // Runs the routine into a text file with the table away: false, one
    // database message, no file.
    void ExpectFailedRun(const char* name, orvo::ReportCallback routine, orvo::ReportParams params,
                         const QString& tableAway)
    {
        SCOPED_TRACE(std::string(name) + ", " + tableAway.toStdString() + " away");
        std::optional<bool> returned;
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = routine(g, p, issues);
            return *returned;
        });
        QFile::remove(output->FileName);
        {
            TestDB::TableAway away(tableAway);
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            EXPECT_FALSE(orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationPortrait, true, params, true,
                                         orvo::kTextFile));
            EXPECT_EQ(prompter->Seen().size(), 1u);
        }
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(output->FileExists());
    }

    orvo::ReportParams Days() const
    {
        orvo::ReportParams params;
        params.Insert(orvo::kDayBeginKey, 1);
        params.Insert(orvo::kDayEndKey, 2);
        params.Insert(QStringLiteral("DayBegin"), 1);
        params.Insert(QStringLiteral("DayEnd"), 2);
        params.Insert(QStringLiteral("NoStaff"), false);
        return params;
    }

    qint64 staff = 0, camper = 0, event = 0;
};

TEST_F(ReadFailuresTest, AFailedReadOfNamesOrDescriptionsFailsTheRunAndKeepsNoFile)
{
    // The camper issues' first section finds the camper at the event without
    // the bunk or period tables: its names, then its descriptions fail.
    orvo::ReportParams camperIssues = Days();
    Reports::StoreStatement(camperIssues,
                            {QStringLiteral("SELECT ? AS StaffID, ? AS EventID"), {Data::Id(camper), Data::Id(event)}},
                            QStringLiteral("sql_unscheduled"));
    ExpectFailedRun("camper issues", Reports::PrintCamperScheduleIssues, camperIssues, QStringLiteral("bunk"));
    ExpectFailedRun("camper issues", Reports::PrintCamperScheduleIssues, camperIssues, QStringLiteral("period"));

    // The staff scheduling issues read the staff, then name them.
    ExpectFailedRun("staff scheduling issues", Reports::PrintStaffSchedulingIssues, Days(), QStringLiteral("bunk"));

    orvo::ReportParams staffIssues = Days();
    Reports::StoreStatement(staffIssues, {QStringLiteral("SELECT ? AS EventID, 'No staff' AS EventQualityInfo"),
                                          {Data::Id(event)}});
    ExpectFailedRun("events with staff issues", Reports::PrintEventStaffIssues, staffIssues, QStringLiteral("period"));
    ExpectFailedRun("overloaded locations", Reports::PrintOverloadedLocations, Days(), QStringLiteral("period"));

    ExpectFailedRun("staff with no email", Reports::PrintStaffWithNoEMail, Days(), QStringLiteral("dept"));
}

TEST_F(ReadFailuresTest, ASignupSheetWhoseEventTextsCannotBeReadFailsTheRun)
{
    const QVariantList values{Data::Id(event), Data::Id(camp.Periods[0])};
    const struct {
        const char* Name;
        orvo::ReportCallback Routine;
        const char* Sql;
    } sheets[] = {
        {"sign-up sheets with barcodes", Reports::PrintSignupSheetsWithBarcodes,
         "SELECT ? AS EventID, 0 AS GroupID, 0 AS MinCampers, 10 AS MaxCampers, 'Archery' AS Description, ? AS P"},
        {"period sign-up sheets", Reports::PrintPeriodSignupSheets,
         "SELECT ? AS EventID, 1 AS DayOfCamp, ? AS PeriodID, 'Morning' AS PeriodName"},
        {"choice sheets", Reports::PrintChoiceSheets, "SELECT ? AS EventID, ? AS PeriodID"},
    };
    for (const auto& sheet : sheets) {
        orvo::ReportParams params = Days();
        params.Insert(QStringLiteral("ETypeID"), camp.EType);
        params.Insert(QStringLiteral("ETypeDesc"), QStringLiteral("Regular"));
        params.Insert(QStringLiteral("DaysInfo"), QStringLiteral("Week 1"));
        Reports::StoreStatement(params, {QLatin1String(sheet.Sql), values});
        ExpectFailedRun(sheet.Name, sheet.Routine, params, QStringLiteral("etype"));
    }
}

}  // namespace
