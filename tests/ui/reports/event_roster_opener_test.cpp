// The roster of one event opens through the opener registry: the grid's menu
// and the list of a cell's events open WindowId::EventReport with the event,
// and that prints the event's roster on the current output.

#include "data/Data.h"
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

// Gives each test a fresh camp and an opener registry holding just what the reports register. The
// output kind and orientation are globals shared with other tests, so SetUp keeps their values and
// TearDown puts them back.
class EventRosterOpener : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        Data::PrintPriv = true;
        keptKind = Data::PrintTo;
        keptOrientation = orvo::Orientation;
        // A fixed orientation, so a value left by another test can't change the layout of the
        // printed text.
        orvo::Orientation = orvo::kOrientationAsReportAsks;
        // Cleared before registering, so the opener under test can only come from RegisterOpener.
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

TEST_F(EventRosterOpener, OpeningItPrintsTheRosterOfThatEvent)
{
    // Two events alike except for the third argument, 2 and 3. Olga is on the second, so her name
    // in the output would mean the roster took in more than the event asked for.
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    StaffTicket(event, Staff(QStringLiteral("Hana"), QStringLiteral("Ito")));
    CamperTicket(event, Camper(QStringLiteral("Cal"), QStringLiteral("Reyes"), camp.Bunks[0]));
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]), Staff(QStringLiteral("Olga"), QStringLiteral("Other")));

    ScopedOutput output;
    // The file name and output kind must be set before Open, because the roster is printed during
    // that call and the file is read right after it.
    output->FileName = output->FilePath(QStringLiteral("roster.txt"));
    Data::PrintTo = orvo::kTextFile;
    ASSERT_TRUE(Windows::Open(WindowId::EventReport, event));
    const QString text = output->FileText();
    EXPECT_TRUE(text.contains(QStringLiteral("Hana Ito"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.   Cal Reyes   Cabin 1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Olga")));
    EXPECT_EQ(output->LastDefaultName.toStdString(), "Event Report.txt") << "the title proposed for the file";
}

}  // namespace
