// The main window's live bunk activity summary opens through the opener
// registry: the reports register it, and opening it with an activity runs
// the bunk summary of that activity over the active days to the current output.

#include "data/Data.h"
#include "model/EventTexts.h"
#include "model/events_fixture.h"
#include "orvo/Orvo.h"
#include "orvo/OutputKind.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "ui/app/Windows.h"
#include "ui/reports/frmReports.h"

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;

// Starts each test with a new camp and only the openers the reports register. Print kind and
// orientation are kept in SetUp and restored in TearDown, as they outlive the test.
class LiveSummaryOpener : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        Data::PrintPriv = true;
        Data::BunkWord = QStringLiteral("Cabin");
        keptKind = Data::PrintTo;
        keptOrientation = orvo::Orientation;
        orvo::Orientation = orvo::kOrientationAsReportAsks;
        Windows::ClearOpeners();
        frmReports::RegisterOpener();
    }
    void TearDown() override
    {
        Windows::ClearOpeners();
        Data::PrintTo = keptKind;
        orvo::Orientation = keptOrientation;
        DatabaseTest::TearDown();
    }

    EventsFixture::Camp camp;
    qint64 keptKind = 0, keptOrientation = 0;
};

TEST_F(LiveSummaryOpener, OpeningItRunsTheBunkSummaryOfTheActivityOverTheActiveDays)
{
    // Two decoys for the second bunk: a ticket for another activity on day 2, and one for the
    // right activity on day 9, outside the active days 1 to 3. Only the first bunk's ticket meets
    // both conditions.
    const qint64 other = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Lake"));
    const qint64 inRange = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    BunkTicket(inRange, camp.Bunks[0]);
    BunkTicket(Event(other, camp.EType, 2, camp.Periods[0]), camp.Bunks[1]);
    BunkTicket(Event(camp.ActLoc, camp.EType, 9, camp.Periods[0]), camp.Bunks[1]);
    // The active days are globals that the summary takes at the time it runs, so they are set
    // before Open. Day 2 lies within 1 to 3 and day 9 does not.
    Data::DayBegin = 1;
    Data::DayEnd = 3;

    ScopedOutput output;
    output->FileName = output->FilePath(QStringLiteral("summary.csv"));
    Data::PrintTo = orvo::kCSVFile;
    ASSERT_TRUE(Windows::Open(WindowId::PrintBunkActivitySummary, camp.Act));
    const QString csv = output->FileText();
    // The first line has an empty corner cell and then the bunks. The activity's row follows,
    // where the 1 under "Cabin 1" is the single ticket of the event in range.
    EXPECT_TRUE(csv.startsWith(QStringLiteral(",\"Cabin 1\",\"Cabin 2\"") + Events::PlatformLineEnd() +
                               QStringLiteral("ArcheryReg,1,")))
        << csv.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("Swim")));
}

}  // namespace
