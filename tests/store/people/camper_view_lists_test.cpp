// The schedule viewer's bunk and camper lists over the active day range, and
// its drawn grids: drawn on a canvas without touching the output kind, taken
// from the cache until the camper, range or size changes or a change is reported.

#include "model/events_fixture.h"
#include "people/CamperGridCache.h"
#include "people/CamperViewLists.h"
#include "support/DatabaseFixture.h"

#include "data/ChangeFeed.h"
#include "data/Journal.h"
#include "orvo/OutputKind.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

using namespace EventsFixture;

// Turns a list into its texts for comparing. A result without a value and an empty list both give
// no texts, so an emptiness check on this cannot tell them apart.
QStringList Texts(const std::optional<std::vector<People::ViewerListEntry>>& entries)
{
    QStringList texts;
    if (entries)
        for (const auto& e : *entries) texts << e.Text;
    return texts;
}

class CamperViewListsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
    }
    // Makes a session running from the first through the last day, both included, named after its
    // first day.
    qint64 Session(qint64 first, qint64 last)
    {
        return Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("S%1").arg(first)},
                                        {QStringLiteral("DayBegin"), first},
                                        {QStringLiteral("DayEnd"), last}});
    }
    // Links a bunk to a session. A bunk may have several links, which is how the test below
    // provokes a duplicate.
    void InSession(qint64 bunk, qint64 session)
    {
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), session}});
    }
    Camp camp;
};

TEST_F(CamperViewListsTest, BunksWithASessionTouchingTheRangeOnceInDisplayOrder)
{
    // Three sessions around the range 9 to 20: one ends on its first day, one begins on its last,
    // and one spans the days between. Cabin 2 is linked to two of them and must still be listed
    // once.
    const qint64 early = Session(0, 9), late = Session(20, 29), both = Session(5, 25);
    const qint64 pines = Bunk(QStringLiteral("Pines"), 0);
    InSession(camp.Bunks[1], early);
    InSession(camp.Bunks[1], both);
    InSession(camp.Bunks[0], late);
    InSession(pines, early);
    EXPECT_EQ(Texts(People::BunksOfDayRange(9, 20)), (QStringList{QStringLiteral("Pines"), QStringLiteral("Cabin 1"), QStringLiteral("Cabin 2")}))
        << "a session ending on the first day and one beginning on the last count";
    // In days 10 to 19 only the session from 5 to 25 has a day, so the bunks linked solely to 0 to
    // 9 or 20 to 29 drop out.
    EXPECT_EQ(Texts(People::BunksOfDayRange(10, 19)), (QStringList{QStringLiteral("Cabin 2")}));
    EXPECT_TRUE(Texts(People::BunksOfDayRange(40, 41)).isEmpty());
}

TEST_F(CamperViewListsTest, CampersWhoseStayOverlapsTheRangeDates)
{
    // Builds the two date columns of a stay from day numbers, so that a camper's dates can be set
    // against the day range asked for.
    const auto stay = [](qint64 first, qint64 last) {
        return Data::ColumnValues{{QStringLiteral("StartDate"), SQLDate(DateOfDay(first))},
                                  {QStringLiteral("EndDate"), SQLDate(DateOfDay(last))}};
    };
    // Everyone from here on differs from a listed camper in one respect: the stay, the Active
    // flag, the bunk or the staff type. The range asked for is days 10 to 20.
    const qint64 bunk = camp.Bunks[0];
    Camper(QStringLiteral("Zoe"), QStringLiteral("Adams"), bunk, stay(0, 10));        // departs on the first day
    Camper(QStringLiteral("Amy"), QStringLiteral("Brown"), bunk, stay(20, 30));       // arrives on the last day
    Camper(QStringLiteral("Gone"), QStringLiteral("Early"), bunk, stay(0, 9));        // departs the day before
    Camper(QStringLiteral("Not"), QStringLiteral("Active"), bunk, {{QStringLiteral("Active"), 0}});
    Camper(QStringLiteral("Elsewhere"), QStringLiteral("Kid"), camp.Bunks[1]);
    Person(QStringLiteral("Lead"), QStringLiteral("Counselor"), 0, {{QStringLiteral("BunkID"), bunk}});
    Person(QStringLiteral("Cit"), QStringLiteral("Zed"), 12, {{QStringLiteral("BunkID"), bunk}});
    Camper(QStringLiteral("Bob"), QStringLiteral("Adams"), bunk);
    // Sorted by last name, then first name: Bob Adams comes before Zoe Adams though he was stored
    // last. The person of type 12 is listed with the campers; the one of type 0 in the same bunk
    // is not.
    EXPECT_EQ(Texts(People::CampersOfBunk(bunk, 10, 20)),
              (QStringList{QStringLiteral("Bob Adams"), QStringLiteral("Zoe Adams"), QStringLiteral("Amy Brown"),
                           QStringLiteral("Cit Zed")}));
}

TEST_F(CamperViewListsTest, GridsAreDrawnOnceAndKeptPerCamperRangeAndSize)
{
    const qint64 kid = Camper(QStringLiteral("Ann"), QStringLiteral("Kid"), camp.Bunks[0]);
    const qint64 other = Camper(QStringLiteral("Ben"), QStringLiteral("Kid"), camp.Bunks[0]);
    CamperTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]), kid);
    // Set to a known kind beforehand, so the check after drawing can show that the cache left this
    // global alone.
    Data::PrintTo = orvo::kScreen;

    People::CamperGridCache grids;
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the text the same on screens of different resolution, which a size in
    // points would not.
    font.setPixelSize(12);
    grids.SetFont(font);
    const QImage first = grids.Grid(kid, 0, 6, QSize(500, 300));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(500, 300));
    // Counts the dark pixels. An image of the right size could still be blank, so more than 200 of
    // its 150000 pixels must be darker than middle gray.
    int ink = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) ink += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(ink, 200) << "the grid is drawn";
    EXPECT_EQ(Data::PrintTo, orvo::kScreen) << "the output kind is not touched";

    EXPECT_EQ(grids.Grid(kid, 0, 6, QSize(500, 300)), first);
    EXPECT_EQ(grids.Drawings(), 1) << "the same camper, range and size come from the cache";
    // Each of these three calls changes one part of what a grid is kept under: the camper, the
    // last day, the width by one pixel. That makes 1 + 3 = 4 drawings, and all four grids are kept
    // side by side.
    grids.Grid(other, 0, 6, QSize(500, 300));
    grids.Grid(kid, 0, 5, QSize(500, 300));
    grids.Grid(kid, 0, 6, QSize(501, 300));
    EXPECT_EQ(grids.Drawings(), 4);
    EXPECT_EQ(grids.Count(), 4);

    // Reports a change through this process's own feed. The grids go at once, not at the next
    // look, while the number of drawings runs on, so the next grid is the fifth.
    Data::RecordChanged(ItemType::Event, 1, ItemType::Ctkt);
    EXPECT_EQ(grids.Count(), 0) << "a reported change empties the cache";
    grids.Grid(kid, 0, 6, QSize(500, 300));
    EXPECT_EQ(grids.Drawings(), 5);

    // Asks for three more one-day grids than the cache may hold. Its count has to stop at the
    // limit, so older grids must give way to new ones.
    for (qint64 day = 0; day < People::CamperGridCache::kMaxGrids + 3; ++day) grids.Grid(kid, day, day, QSize(50, 50));
    EXPECT_EQ(grids.Count(), People::CamperGridCache::kMaxGrids);
}

// Another workstation's change reaches this one by no change feed: the kept
// image is checked against the database before it is used again.
TEST_F(CamperViewListsTest, AnotherWorkstationsChangeShowsAtTheNextLook)
{
    const qint64 kid = Camper(QStringLiteral("Ann"), QStringLiteral("Kid"), camp.Bunks[0]);
    const qint64 ticket = CamperTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]), kid);
    People::CamperGridCache grids;
    // The first look draws and keeps the grid; the second one shows that the check against the
    // database does not by itself cause a new drawing.
    const QImage before = grids.Grid(kid, 0, 6, QSize(500, 300));
    ASSERT_EQ(grids.Drawings(), 1);
    EXPECT_EQ(grids.Grid(kid, 0, 6, QSize(500, 300)), before);
    EXPECT_EQ(grids.Drawings(), 1);

    // The ticket is deleted over a separate connection, so nothing in this process reports it.
    // Deleting through the usual data calls here could empty the cache by the feed and would not
    // test the check.
    TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM ctkt WHERE CtktID=?"), {ticket});
    const QImage after = grids.Grid(kid, 0, 6, QSize(500, 300));
    EXPECT_EQ(grids.Drawings(), 2) << "drawn afresh";
    EXPECT_NE(after, before) << "the deleted ticket is gone from the grid";
    // The new image takes the place of the old one; the outdated grid does not stay behind as a
    // second entry.
    EXPECT_EQ(grids.Count(), 1);
}

// Each part of the grid another workstation changes: the camp's and the
// unit's default staff members' events, a trainee's own staff tickets, the
// bunk's events, the bunk's and the unit's names in the heading. The kept image is drawn again; a change of a
// day the grid does not show keeps it.
TEST_F(CamperViewListsTest, AnotherWorkstationsChangeOfWhatTheGridDrawsShowsAtTheNextLook)
{
    // The unit must be linked to the bunk as well as to the trainee, and the default staff members
    // set, before the first grid is drawn; otherwise the cases below would change records that the
    // grid has no tie to.
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Hilltop")}});
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[0], {{QStringLiteral("UnitID"), unit}}));
    const qint64 lead = Staff(QStringLiteral("Camp"), QStringLiteral("Default"));
    const qint64 trainee = Person(QStringLiteral("Tia"), QStringLiteral("Trainee"), 12,
                                  {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("UnitID"), unit}});
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName='DefaultStaff'"),
                                 {QString::number(lead)}));
    // The grids show days 0 to 6, so the event on day 2 is inside and the one on day 20 outside.
    const qint64 shown = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 later = Event(camp.ActLoc, camp.EType, 20, camp.Periods[1]);
    // This event and duty and unitDuty below have no ticket yet. Their own texts, such as
    // Campfire, can appear in the grid only once a case inserts one.
    const qint64 free = Event(camp.ActLoc, camp.EType, 3, camp.Periods[2], {{QStringLiteral("Custom"), QStringLiteral("Campfire")}});
    const qint64 duty = Event(camp.ActLoc, camp.EType, 4, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Kitchen")}});
    const qint64 leadTicket = StaffTicket(shown, lead);
    // The event on day 20 gets a staff ticket and a bunk ticket, so it is tied to the same people
    // as the others. Only its day keeps it from mattering in the last case.
    StaffTicket(later, lead);
    BunkTicket(later, camp.Bunks[0]);
    const qint64 bunkEvent = Event(camp.ActLoc, camp.EType, 1, camp.Periods[2]);
    BunkTicket(bunkEvent, camp.Bunks[0]);
    const qint64 unitLead = Staff(QStringLiteral("Uma"), QStringLiteral("Unit"));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Unit, unit, {{QStringLiteral("DefaultStaffID"), unitLead}}));
    const qint64 unitDuty = Event(camp.ActLoc, camp.EType, 5, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Flag")}});
    // A whole new staff ticket like the lead's, as another workstation inserts it.
    const auto newTicket = [&](qint64 eventId, qint64 staffId) {
        // Reads the lead's ticket back as JSON and copies its columns, so the new row has the same
        // set of columns as a real one. The ticket's own id is taken out, since repeating it would
        // clash with the stored row.
        QJsonObject row = QJsonDocument::fromJson(JournalRecord(ItemType::Stkt, leadTicket).toUtf8()).object();
        row.remove(QStringLiteral("StktID"));
        // JSON numbers are doubles, which hold whole ids exactly up to 2^53.
        row.insert(QStringLiteral("EventID"), double(eventId));
        row.insert(QStringLiteral("StaffID"), double(staffId));
        QStringList names;
        QVariantList values;
        // Names and values are gathered in the same pass, so the nth placeholder belongs to the
        // nth column. The backquotes keep a column name from being read as a keyword.
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << QLatin1Char('`') + it.key() + QLatin1Char('`');
            values << it.value().toVariant();
        }
        return std::pair{QStringLiteral("INSERT INTO stkt (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                             QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
                         values};
    };
    // These only prepare the statements and their values. Nothing is stored until the case runs
    // them over the second connection.
    const auto [campDefaultSql, campDefaultValues] = newTicket(free, lead);
    const auto [traineeSql, traineeValues] = newTicket(duty, trainee);
    const auto [unitLeadSql, unitLeadValues] = newTicket(unitDuty, unitLead);

    // One change made elsewhere: the statement with its values, and whether the kept grid must be
    // drawn again because of it.
    struct Case {
        const char* what;
        QString sql;
        QVariantList params;
        bool drawnAgain;
    };
    // The changes are not undone between cases: the grid before the last case already shows Cedar
    // and Lakeside. The updates raise Seq along with the value they change. Moving or adding a
    // case therefore alters what the later ones start from.
    const std::vector<Case> cases = {
        {"the camp's default staff member on another event of the days shown", campDefaultSql, campDefaultValues, true},
        {"the trainee's own staff ticket", traineeSql, traineeValues, true},
        {"the unit's default staff member on an event of the days shown", unitLeadSql, unitLeadValues, true},
        {"a bunk's event of a day shown", QStringLiteral("UPDATE event SET Custom='Swim', Seq=Seq+1 WHERE EventID=?"),
         {bunkEvent}, true},
        {"the bunk's name", QStringLiteral("UPDATE bunk SET Name='Cedar', Seq=Seq+1 WHERE BunkID=?"), {camp.Bunks[0]},
         true},
        {"the unit's name", QStringLiteral("UPDATE unit SET Name='Lakeside', Seq=Seq+1 WHERE UnitID=?"), {unit}, true},
        {"a bunk's event of a day not shown", QStringLiteral("UPDATE event SET Custom='Hike', Seq=Seq+1 WHERE EventID=?"),
         {later}, false},
    };
    People::CamperGridCache grids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty cache. The number of drawings is read after that, and the
        // checks count from it, so they do not depend on how many cases ran before.
        grids.Clear();
        const int drawn = grids.Drawings();
        const QImage before = grids.Grid(trainee, 0, 6, QSize(600, 300));
        // Looking twice before the change shows that the grid is really being kept; without this,
        // a cache that drew at every look would pass the cases that expect a new drawing.
        ASSERT_EQ(grids.Grid(trainee, 0, 6, QSize(600, 300)), before);
        ASSERT_EQ(grids.Drawings(), drawn + 1);

        auto other = TestDB::OpenSecondConnection();
        other->Execute(c.sql, c.params);
        const QImage after = grids.Grid(trainee, 0, 6, QSize(600, 300));
        // One drawing comes from the first look of the case. A change in the days shown adds a
        // second; the event on day 20 must not.
        EXPECT_EQ(grids.Drawings(), drawn + (c.drawnAgain ? 2 : 1));
        if (c.drawnAgain) {
            EXPECT_NE(after, before) << "the grid shows the change";
        }
    }
}

}  // namespace
