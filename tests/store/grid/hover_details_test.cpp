// The hover's cell details on the database alone: which events each kind of
// grid lists in a cell of one, none or several events, with hidden events by
// the option, the bunk events of a person's empty cell, and the failures.

#include "grid/HoverDetails.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "grid/GridQuery.h"
#include "model/EventTexts.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

constexpr qint64 kDay = 3;

class HoverDetailsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::BunkWord = QStringLiteral("Cabin");
        camp = MakeCamp();
        p1 = camp.Periods[0];
        bunk = camp.Bunks[0];
        camper = Camper(QStringLiteral("Cy"), QStringLiteral("Camper"), bunk);
        staff = Staff(QStringLiteral("Sue"), QStringLiteral("Staff"));
        // The range and a second place at the same location; a lake elsewhere
        // with another activity of the same department; and a workshop of
        // another department at another location.
        const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), field}}));
        sameLoc = ActLoc(Act(QStringLiteral("Darts"), Dept(QStringLiteral("Games"))), QStringLiteral("Darts Lane"),
                         {{QStringLiteral("LocID"), field}});
        sameDept = ActLoc(Act(QStringLiteral("Boating"), camp.Dept), QStringLiteral("Lake"));

        // In the cell: the bunk's visible and hidden events (the camper holds a
        // ticket to the first, a hidden ticket to the second), the staff
        // member's event at the other place of the location, an event of the
        // department at the lake.
        bunkEvent = Event(camp.ActLoc, camp.EType, kDay, p1);
        BunkTicket(bunkEvent, bunk);
        CamperTicket(bunkEvent, camper);
        hiddenEvent = Event(camp.ActLoc, camp.EType, kDay, p1, {{QStringLiteral("HiddenEvent"), 1}});
        BunkTicket(hiddenEvent, bunk);
        CamperTicket(hiddenEvent, camper, true);
        staffEvent = Event(sameLoc, camp.EType, kDay, p1);
        StaffTicket(staffEvent, staff);
        deptEvent = Event(sameDept, camp.EType, kDay, p1);
        // Another day of the same period is never listed.
        BunkTicket(Event(camp.ActLoc, camp.EType, kDay + 1, p1), bunk);
    }

    HoverDetails::CellInput Cell(qint64 itemType, qint64 recordId, qint64 cell) const
    {
        HoverDetails::CellInput in;
        in.ItemType = itemType;
        in.RecordID = recordId;
        in.StaffShown = true;
        in.DayOfCamp = kDay;
        in.PeriodID = p1;
        in.Cell = cell;
        return in;
    }
    static QString Heading() { return GridQuery::ColumnHeading(kDay) + QStringLiteral(" 1"); }
    // The heading and a line per event, at the level of a cell of several.
    static QString Several(const QList<qint64>& events)
    {
        QString text = Heading() + QLatin1Char('\n');
        for (qint64 e : events) text += Events::EventDescription(e, 2, false, true) + QLatin1Char('\n');
        return text;
    }

    Camp camp;
    qint64 p1 = 0, bunk = 0, camper = 0, staff = 0, sameLoc = 0, sameDept = 0;
    qint64 bunkEvent = 0, hiddenEvent = 0, staffEvent = 0, deptEvent = 0;
};

TEST_F(HoverDetailsTest, OneEventInFullWithItsCampers)
{
    QString text;
    ASSERT_TRUE(HoverDetails::CellDetails(Cell(GridQuery::kBunk, bunk, bunkEvent), text));
    EXPECT_EQ(text, Heading() + QLatin1Char('\n') + Events::EventDescription(bunkEvent, 4, false, true) +
                        QStringLiteral("\n1 Camper"));
}

TEST_F(HoverDetailsTest, AnEmptyCellOfAPersonListsTheBunksEventsHiddenOnesToo)
{
    struct Case {
        const char* Name;
        qint64 ItemType, RecordID;
        QString Expected;
    };
    const QString none = Heading() + QStringLiteral(": no events");
    const Case cases[] = {
        {"a camper in a bunk", GridQuery::kPerson, camper,
         none + QStringLiteral("\nCabin Cabin 1:\n") + Events::EventDescription(bunkEvent, 3, false, true) +
             QLatin1Char('\n') + Events::EventDescription(hiddenEvent, 3, false, true)},
        {"a person without a bunk", GridQuery::kPerson, staff, none},
        {"a person deleted meanwhile", GridQuery::kPerson, staff + 1000, none},
        {"a bunk", GridQuery::kBunk, camp.Bunks[1], none},
    };
    for (const Case& c : cases) {
        QString text;
        EXPECT_TRUE(HoverDetails::CellDetails(Cell(c.ItemType, c.RecordID, 0), text)) << c.Name;
        EXPECT_EQ(text, c.Expected) << c.Name;
    }
}

TEST_F(HoverDetailsTest, SeveralEventsAreTheShownRecordsByTheHiddenOption)
{
    struct Case {
        const char* Name;
        qint64 ItemType;
        bool StaffShown = true, AllEvents = false, AllDept = false;
        QList<qint64> Visible, WithHidden;
    };
    const Case cases[] = {
        {"a bunk", GridQuery::kBunk, true, false, false, {bunkEvent}, {bunkEvent, hiddenEvent}},
        {"a staff member", GridQuery::kPerson, true, false, false, {staffEvent}, {staffEvent}},
        {"a camper: visible tickets only", GridQuery::kPerson, false, false, false, {bunkEvent}, {bunkEvent}},
        {"an activity-location", GridQuery::kActLoc, true, false, false, {bunkEvent}, {bunkEvent, hiddenEvent}},
        {"every event at its location", GridQuery::kActLoc, true, true, false, {bunkEvent, staffEvent},
         {bunkEvent, hiddenEvent, staffEvent}},
        {"every event of its department", GridQuery::kActLoc, true, false, true, {bunkEvent, deptEvent},
         {bunkEvent, hiddenEvent, deptEvent}},
    };
    for (const Case& c : cases) {
        for (const bool showHidden : {false, true}) {
            const qint64 record = c.ItemType == GridQuery::kBunk     ? bunk
                                  : c.ItemType == GridQuery::kActLoc ? camp.ActLoc
                                  : c.StaffShown                     ? staff
                                                                     : camper;
            HoverDetails::CellInput in = Cell(c.ItemType, record, -2);
            in.StaffShown = c.StaffShown;
            in.AllEvents = c.AllEvents;
            in.AllDept = c.AllDept;
            in.ShowHidden = showHidden;
            QString text;
            EXPECT_TRUE(HoverDetails::CellDetails(in, text)) << c.Name;
            // The events come in the database's order: compare them as a set.
            QStringList lines = text.split(QLatin1Char('\n'));
            QStringList expected = Several(showHidden ? c.WithHidden : c.Visible).split(QLatin1Char('\n'));
            lines.sort();
            expected.sort();
            EXPECT_EQ(lines, expected) << c.Name << (showHidden ? " with hidden events" : "");
        }
    }
}

TEST_F(HoverDetailsTest, NothingForAnItemWithoutAGridOrAfterAFailure)
{
    QString text = QStringLiteral("before");
    EXPECT_FALSE(HoverDetails::CellDetails(Cell(ItemType::Act, camp.Act, -2), text));
    EXPECT_EQ(text, QStringLiteral("before"));

    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away"));
    bool several = true, empty = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        several = HoverDetails::CellDetails(Cell(GridQuery::kBunk, bunk, -2), text);
        empty = HoverDetails::CellDetails(Cell(GridQuery::kPerson, camper, 0), text);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt"));
    EXPECT_FALSE(several);
    EXPECT_FALSE(empty);
    EXPECT_EQ(text, QStringLiteral("before"));
}

}  // namespace
