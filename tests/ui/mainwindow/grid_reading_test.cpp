// What one drawing of the grid reads: a bunk, counselor, camper and
// activity-location week in at most three statements, with the same
// information text, cells, cell texts, reasons and missing-persons turn as the
// store's separate readers give on the same camp.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "grid/GridQuery.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/Quality.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "ui/controls/MainControls.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

// Holds a reference to the window, so it must not outlive it; the tests make a temporary for each
// use. Show() only sets what is to be drawn, while Cells(), RowToPerID() and BunkLine() read what
// the last drawing left in the window, so an UpdateGrid() has to come between them.
struct GridReadingTestAccess {
    frmMain& w;
    // Chooses the record without drawing it. Index 1 of radCamper stands for a camper and index 0
    // for anyone else, and a button is checked for bunks and activity locations too, so no choice
    // from an earlier case remains.
    void Show(qint64 itemType, qint64 recordId, bool camper)
    {
        w.GridItemType = itemType;
        w.GridRecordID = recordId;
        w.radCamper[camper ? 1 : 0]->setChecked(true);
    }
    // Every shown cell as "event:text1|text2|text3" (or its count of events).
    QStringList Cells() const
    {
        QStringList cells;
        // Both ends of the day range are included. Days run outside and rows inside, the same
        // order ExpectedCells() uses, so the two lists can be compared position by position.
        for (qint64 day = w.GridCol1Day; day <= w.GridLastColDay; ++day)
            for (qint64 row = 0; row < static_cast<qint64>(w.GridRowToPerID.size()); ++row) {
                // The number is also the key of the three texts. Where no text is stored under it,
                // value() gives an empty string, so a cell holding 0 with no texts reads "0:||".
                const qint64 e = w.CEvents.At(day, row);
                cells << QString::number(e) + QLatin1Char(':') + w.EventText1.value(e) + QLatin1Char('|') +
                             w.EventText2.value(e) + QLatin1Char('|') + w.EventText3.value(e);
            }
        return cells;
    }
    const std::vector<qint64>& RowToPerID() const { return w.GridRowToPerID; }
    // Gives an empty string when the last drawing stored no third text for the event.
    QString BunkLine(qint64 eventId) const { return w.EventText3.value(eventId); }
};

namespace {

using namespace EventsFixture;

// Fixture that compares one window's drawing with the separate readers. Draw() must run before the
// comparison, because ExpectedCells() also checks the rows the drawing left in the window.
class GridReading : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since MakeCamp() writes its records to the database.
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        Data::DBConnected = true;
        // Days 0 to 6 are the same limits ExpectedCells() writes out as constants. A test that
        // changes the active days, as one does with DayEnd = 20, can no longer compare its cells
        // with that helper.
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        Data::ShowMeals = false;
        Data::ShowHiddenEvents = false;
        window = frmMain::NewWindow();
        // Works out to 720 by 194 pixels (35 + 665 + 20 and 14 + 180), a fixed size, so that what
        // is drawn does not hang on the size a new window happens to get.
        window->Grid->resize(35 + 95 * 7 + 20, 14 + 3 * 60);
    }
    void TearDown() override
    {
        // The opener set by a test captures a local counter by reference, and that counter is gone
        // once the test body has ended. It is therefore replaced before anything else is taken
        // down, and the shown flag, which is shared by the whole program, is cleared with it.
        People::SetMissingPersonsOpener({});
        People::MissingPersonsShown = false;
        delete window.data();
        // Objects given to deleteLater() wait for the event loop, which does not run here. Sending
        // the deferred deletions now destroys them while the database is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }
    // Draws twice (the first prepares the statements) and returns the
    // statements of the second drawing.
    quint64 Draw(qint64 type, qint64 id, bool camper = false)
    {
        // The record stays chosen after the return, so the window holds the state of the second
        // drawing when the caller reads its cells and texts.
        GridReadingTestAccess{*window}.Show(type, id, camper);
        window->UpdateGrid();
        // RoundTrips() is a running total of the connection, so only the difference around the
        // second drawing is meaningful. Nothing else may use the connection between the two
        // readings.
        const quint64 before = Data::DB->RoundTrips();
        window->UpdateGrid();
        return Data::DB->RoundTrips() - before;
    }
    // The cells the store's layered reader gives for the shown record on the
    // periods ShownPeriods reads.
    QStringList ExpectedCells(qint64 type, qint64 id, bool camper)
    {
        std::vector<GridQuery::PeriodRow> periods;
        // EXPECT is used throughout this helper because the ASSERT macros return without a value
        // and so cannot stand in a function that returns a list. After a failure the helper goes
        // on and still gives a list.
        EXPECT_TRUE(GridQuery::ShownPeriods(Data::ShowMeals, periods));
        QHash<qint64, qint64> periodRow;
        std::vector<qint64> ids;
        for (size_t i = 0; i < periods.size(); ++i) {
            // A period's row is its position in the list read: the first period gets row 0, the
            // second row 1. FillCells() uses this map to turn a period ID into a row.
            periodRow.insert(periods[i].PeriodID, qint64(i));
            ids.push_back(periods[i].PeriodID);
        }
        // The window must have the same periods in the same order. Otherwise equal positions in
        // the two cell lists would stand for different periods.
        EXPECT_EQ(GridReadingTestAccess{*window}.RowToPerID(), ids);
        QHash<qint64, QString> t1, t2, t3;
        QHash<qint64, bool> hidden, from, on;
        QHash<qint64, quint32> color;
        CellTable<qint64> events;
        CellTable<bool> hiddenCells, search;
        CellTable<qint64> group;
        // The tables are sized by their highest index and not by a count: with three periods
        // lastRow is 2. The loop below therefore runs up to and including lastRow.
        const qint64 lastRow = qint64(periods.size()) - 1;
        events.Resize(Data::MaxDay, lastRow);
        hiddenCells.Resize(Data::MaxDay, lastRow);
        search.Resize(Data::MaxDay, lastRow);
        // Clears days 0 to 6 before the reading, so a cell for which no event is found reads as 0.
        events.Fill(0, 6, 0);
        GridQuery::QueryInput in;
        in.ItemType = type;
        in.RecordID = id;
        in.FirstDay = 0;
        in.LastDay = 6;
        in.DayEnd = 6;
        in.Camper = camper;
        GridQuery::WalkInput walk;
        walk.ItemType = type;
        walk.RecordID = id;
        // The hashes and tables are handed over to be filled and are read right after. The result
        // must be Read; with any other value the cells below would not be a valid yardstick.
        EXPECT_EQ(GridQuery::FillCells(in, periodRow, {t1, t2, t3, hidden, color, from, on},
                                       {events, hiddenCells, group, search}, walk),
                  GridQuery::ReadResult::Read);
        QStringList cells;
        for (qint64 day = 0; day <= 6; ++day)
            for (qint64 row = 0; row <= lastRow; ++row) {
                // Builds the same "event:text1|text2|text3" form as Cells(); the two formats have
                // to be changed together.
                const qint64 e = events.At(day, row);
                cells << QString::number(e) + QLatin1Char(':') + t1.value(e) + QLatin1Char('|') + t2.value(e) +
                             QLatin1Char('|') + t3.value(e);
            }
        return cells;
    }

    Camp camp;
    // Becomes null by itself when the window is destroyed earlier, so the delete in TearDown()
    // cannot hit it twice.
    QPointer<frmMain> window;
};

// Builds one camp whose week holds a single event, a cell with two events, a meal, an overcrowded
// event and a missing person, then draws it from five points of view. Each drawing is counted
// first and then compared with the separate readers.
TEST_F(GridReading, EachWeekInAtMostThreeStatementsShowingWhatTheSeparateReadersGive)
{
    const qint64 bunk = camp.Bunks[0];
    // Belongs to the bunk and uses a nickname, which is why the information text must name this
    // person as "Robin Lake (Rob)" at the end of the test.
    const qint64 lead = Staff(QStringLiteral("Robin"), QStringLiteral("Lake"),
                              {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("UseNickname"), 1},
                               {QStringLiteral("Nickname"), QStringLiteral("Rob")}, {QStringLiteral("Dept1ID"), camp.Dept},
                               {QStringLiteral("Dept1Target"), 40}});
    Staff(QStringLiteral("Ada"), QStringLiteral("Brook"), {{QStringLiteral("BunkID"), bunk}});
    // Tied to the bunk only through its unit, as the unit's default staff, and has no BunkID. The
    // event on day 3 below carries a ticket for this person and none for the bunk.
    const qint64 unitDefault = Staff(QStringLiteral("Una"), QStringLiteral("Default"));
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("North")},
                                              {QStringLiteral("DefaultStaffID"), unitDefault}});
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Bunk, bunk, {{QStringLiteral("UnitID"), unit}}));
    const qint64 meal = Period(QStringLiteral("Lunch"), 2, {{QStringLiteral("PeriodType"), 2}});

    // This event gets tickets for the bunk, the counselor and, further down, the camper, so one
    // event appears in each of these weeks and in that of its activity location.
    const qint64 own = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    BunkTicket(own, bunk);
    StaffTicket(own, lead, 2);
    // Two events for the same bunk on day 2 in the same period, so that this cell has to show more
    // than one event.
    for (int i = 0; i < 2; ++i) BunkTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]), bunk);
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[2]), unitDefault);
    BunkTicket(Event(camp.ActLoc, camp.EType, 4, meal), bunk);
    // A line of the bunk check read with its events: an event with too many bunks.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("MaxBunks"), 1}}));
    // With MaxBunks at 1, the two bunk tickets below put this event over its limit and give the
    // "Too many" line that the bunk weeks look for.
    const qint64 crowded = Event(camp.ActLoc, camp.EType, 5, camp.Periods[0]);
    BunkTicket(crowded, bunk);
    BunkTicket(crowded, camp.Bunks[1]);

    const qint64 camper = Camper(QStringLiteral("Kit"), QStringLiteral("Fox"), bunk);
    CamperTicket(own, camper);

    int missingShown = 0;
    // Counts how often a drawing asks for the missing-persons window. The counter is captured by
    // reference, so the opener must not be used after this test; TearDown() removes it.
    People::SetMissingPersonsOpener([&] { ++missingShown; });
    // The report stays unresolved for the whole test, so each of the five weeks has a reason to
    // open the window.
    ASSERT_GT(People::ReportMissingPerson(own, lead, false), 0);

    struct Week {
        const char* Label;
        qint64 Type;
        qint64 Id;
        bool Camper;
        bool Meals;
    };
    const Week weeks[] = {{"bunk", ItemType::Bunk, bunk, false, false},
                          {"bunk with meals", ItemType::Bunk, bunk, false, true},
                          {"counselor", ItemType::Staff, lead, false, false},
                          {"camper", ItemType::Staff, camper, true, false},
                          {"activity-location", ItemType::ActActLoc, camp.ActLoc, false, true}};
    for (const Week& w : weeks) {
        SCOPED_TRACE(w.Label);
        Data::ShowMeals = w.Meals;
        // Counter and flag are both reset for each week. Draw() draws twice, so an expected count
        // of 1 also shows that the second drawing does not open the window again.
        missingShown = 0;
        People::MissingPersonsShown = false;
        // Has to come first in the loop: the cells, the information text and the reasons checked
        // below are what this call leaves in the window.
        EXPECT_LE(Draw(w.Type, w.Id, w.Camper), 3u);
        EXPECT_EQ(missingShown, 1) << "the unresolved report opens the window once";
        EXPECT_EQ(GridReadingTestAccess{*window}.Cells(), ExpectedCells(w.Type, w.Id, w.Camper));

        // Stays empty for the camper and the activity location, which makes the comparison below
        // require an empty information box for them.
        QString info;
        if (w.Type == ItemType::Bunk)
            info = Data::BunkWord + QLatin1Char(' ') + Events::GetBunkName(bunk) + QLatin1Char('\n') +
                   People::BunkStaffNames(bunk);
        else if (w.Type == ItemType::Staff && !w.Camper)
            info = *GridQuery::StaffInfo(lead);
        EXPECT_EQ(window->txtInfo->toPlainText(), info);

        // Taken from the window before the separate check runs, because that check writes its own
        // result to the shared Events::CheckMessage.
        const QString reasons = window->txtErrorInfo->toPlainText();
        if (w.Type == ItemType::Bunk) {
            Events::BunkScheduleQuality(bunk, 0, 6);
            EXPECT_EQ(reasons, Events::CheckMessage);
            // Equality alone would also hold for two empty texts. This line makes sure the crowded
            // event really produced a reason.
            EXPECT_TRUE(reasons.contains(QStringLiteral("Too many ") + Data::BunkWordPlural)) << reasons.toStdString();
        } else if (w.Camper) {
            // Camper and counselor have their own checks, each run over the same days 0 to 6. The
            // activity location has no branch, so its reasons are not compared.
            Events::CamperScheduleQuality(camper, 0, 6);
            EXPECT_EQ(reasons, Events::CheckMessage);
        } else if (w.Type == ItemType::Staff) {
            Events::StaffScheduleQuality(lead, 0, 6);
            EXPECT_EQ(reasons, Events::CheckMessage);
        }
    }
    // The last week drawn is the activity location's, so nothing of the earlier bunk and counselor
    // texts may be left over.
    EXPECT_EQ(window->txtInfo->toPlainText(), QString());
    // Each name is searched for on its own, so the test does not fix the order in which the bunk's
    // staff are listed.
    EXPECT_NE(People::BunkStaffNames(bunk).indexOf(QStringLiteral("Ada Brook")), -1);
    EXPECT_NE(People::BunkStaffNames(bunk).indexOf(QStringLiteral("Robin Lake (Rob)")), -1);
}

// Checks the lowest and highest event ID that a frame reading gives for a run of days, then that a
// drawing shows the same and finds the same reasons whether or not such bounds exist.
TEST_F(GridReading, TicketsAreReadWithinTheEventIDsOfTheActiveDaysAndShowTheSame)
{
    // Event IDs of the active days (0..6) with others' between and after them.
    const qint64 bunk = camp.Bunks[0];
    std::vector<qint64> inside, secondWeek;
    // Days inside and outside the week alternate, so IDs of other days lie between those wanted
    // and the bounds alone cannot pick the right events. The first and the last event both fall on
    // day 1 in the same period, which yields the "Multiple Events" reason below.
    for (qint64 day : {1, 9, 2, 12, 0, 30, 1}) {
        const qint64 event = Event(camp.ActLoc, camp.EType, day, camp.Periods[0]);
        BunkTicket(event, bunk);
        (day <= 6 ? inside : secondWeek).push_back(event);
    }
    // One frame serves all the readings, so each must replace the bounds of the one before. The
    // reading of days 0 to 14, for instance, has to clear the bounds left by days 3 to 16.
    GridQuery::DrawingFrame frame;
    using Days = std::pair<qint64, qint64>;
    ASSERT_TRUE(GridQuery::ReadDrawingFrame(false, GridQuery::FrameInfo::None, 0, Days(0, 6), frame));
    ASSERT_TRUE(frame.EventIds.has_value());
    EXPECT_EQ(frame.EventIds->Lowest, *std::min_element(inside.begin(), inside.end()));
    EXPECT_EQ(frame.EventIds->Highest, *std::max_element(inside.begin(), inside.end()));
    // Read again, as a prepared statement is.
    ASSERT_TRUE(GridQuery::ReadDrawingFrame(false, GridQuery::FrameInfo::None, 0, Days(0, 6), frame));
    ASSERT_TRUE(frame.EventIds.has_value());
    EXPECT_EQ(frame.EventIds->Lowest, *std::min_element(inside.begin(), inside.end()));
    EXPECT_EQ(frame.EventIds->Highest, *std::max_element(inside.begin(), inside.end()));
    // Two weeks are bounded (days without events among them), a longer run not.
    ASSERT_TRUE(GridQuery::ReadDrawingFrame(false, GridQuery::FrameInfo::None, 0, Days(3, 16), frame));
    // Days 3 to 16 are 14 days with both ends counted and still get bounds, while days 0 to 14 are
    // 15 and get none. Only the events of days 9 and 12 fall in this run; day 30 lies beyond it.
    ASSERT_TRUE(frame.EventIds.has_value());
    EXPECT_EQ(frame.EventIds->Lowest, secondWeek[0]) << "day 9";
    EXPECT_EQ(frame.EventIds->Highest, secondWeek[1]) << "day 12";
    ASSERT_TRUE(GridQuery::ReadDrawingFrame(false, GridQuery::FrameInfo::None, 0, Days(0, 14), frame));
    EXPECT_FALSE(frame.EventIds.has_value());
    ASSERT_TRUE(GridQuery::ReadDrawingFrame(false, GridQuery::FrameInfo::None, 0, Days(40, 45), frame));
    // A run without events still has a value, but with the highest below the lowest, so no ID can
    // match. That differs from an absent value, which means the reading is not bounded.
    ASSERT_TRUE(frame.EventIds.has_value());
    EXPECT_LT(frame.EventIds->Highest, frame.EventIds->Lowest) << "days without events bound nothing";
    ASSERT_TRUE(GridQuery::ReadDrawingFrame(false, GridQuery::FrameInfo::None, 0, std::nullopt, frame));
    EXPECT_FALSE(frame.EventIds.has_value()) << "no bounds asked for, none read";

    EXPECT_LE(Draw(ItemType::Bunk, bunk), 3u);
    EXPECT_EQ(GridReadingTestAccess{*window}.Cells(), ExpectedCells(ItemType::Bunk, bunk, false));
    const QString reasons = window->txtErrorInfo->toPlainText();
    Events::BunkScheduleQuality(bunk, 0, 6);
    EXPECT_EQ(reasons, Events::CheckMessage);
    EXPECT_TRUE(reasons.contains(QStringLiteral("Multiple Events"))) << "the first and the last event share a cell";

    // Active days too many to bound: the tickets are read whole, in as many
    // statements, and the check finds the same.
    Data::DayEnd = 20;
    // The longer run must fit within MaxDay. Days 0 to 20 are 21 days, more than the 14 that still
    // get bounds, and they take in the events of days 9 and 12 as well.
    ASSERT_GE(Data::MaxDay, Data::DayEnd);
    EXPECT_LE(Draw(ItemType::Bunk, bunk), 3u);
    Events::BunkScheduleQuality(bunk, 0, 20);
    EXPECT_EQ(window->txtErrorInfo->toPlainText(), Events::CheckMessage);
    EXPECT_TRUE(Events::CheckMessage.contains(QStringLiteral("Multiple Events")));
}

TEST_F(GridReading, AnEventsBunksAreNamedAsTheStoredFunctionNamesThem)
{
    // By display order, bunks of one display order by their IDs, a bunk with
    // two tickets named twice.
    const qint64 birch = Bunk(QStringLiteral("Birch"), 5);
    const qint64 aspen = Bunk(QStringLiteral("Aspen"), 5);
    const qint64 cedar = Bunk(QStringLiteral("Cedar"), 1);
    const qint64 event = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    // The tickets are added in an order that differs from the expected one, so the line cannot
    // come out right by ticket order.
    for (qint64 bunk : {aspen, cedar, birch, aspen}) BunkTicket(event, bunk);

    Draw(ItemType::ActActLoc, camp.ActLoc);
    const QString line = GridReadingTestAccess{*window}.BunkLine(event);
    EXPECT_EQ(line, QStringLiteral("Cedar,Birch,Aspen,Aspen"));
    Data::RowSet stored;
    // The stored function is asked directly, as a second source beside the literal text above.
    ASSERT_TRUE(Data::SQLSelect(stored, QStringLiteral("SELECT GetBunkList(?) AS List"), {event}));
    EXPECT_EQ(line, stored.Column(QStringLiteral("List")).StringValue());

    // With recurring showings the line is what the stored function gives,
    // nothing included (this camp's showings give it no names).
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("ShowRecurring"), 1}}));
    // Drawn again because the line of the earlier drawing is still in the window and says nothing
    // about the changed activity.
    Draw(ItemType::ActActLoc, camp.ActLoc);
    ASSERT_TRUE(Data::SQLSelect(stored, QStringLiteral("SELECT GetBunkList(?) AS List"), {event}));
    EXPECT_EQ(GridReadingTestAccess{*window}.BunkLine(event), stored.Column(QStringLiteral("List")).StringValue());
}

}  // namespace
