// Find Time on the test database: which times and activity-locations are left
// for a bunk after its own events, its unit's and the camp's events and the
// events that take a location, in which order; the two buttons and their
// remembered activity; and the messages when nothing is found or no bunk is
// shown.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "grid/FindTime.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/frmSelect.h"

#include <tuple>

struct LoginTestAccess {
    static void Show(frmMain* w, qint64 itemType, qint64 recordId)
    {
        w->GridItemType = itemType;
        w->GridRecordID = recordId;
    }
    static qint64 FindTimeActID(const frmMain* w) { return w->FindTimeActID; }
};

namespace {

using namespace EventsFixture;

// (day of camp, PeriodID, ActLocID) of a listed free time.
using Free = std::tuple<qint64, qint64, qint64>;

class FindTimeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        camp = MakeCamp();
        // Two activity periods and a meal period; the search looks at days 2 and 3.
        p1 = camp.Periods[0];
        p2 = camp.Periods[1];
        meal = camp.Periods[2];
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, meal, {{QStringLiteral("PeriodType"), 2}}));
        Data::DayBegin = 2;
        Data::DayEnd = 3;

        // Canoeing: two activity-locations sharing a dock that takes one
        // event at a time, one on a lake that takes many, one not findable.
        act = Act(QStringLiteral("Canoeing"), camp.Dept, {{QStringLiteral("Abbrev"), QStringLiteral("Canoe")}});
        dock = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Dock")}});
        lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")},
                                    {QStringLiteral("MultipleEvents"), 1}});
        dockA = ActLoc(act, QStringLiteral("Dock A"), {{QStringLiteral("LocID"), dock}});
        dockB = ActLoc(act, QStringLiteral("Dock B"), {{QStringLiteral("LocID"), dock}});
        lakeSide = ActLoc(act, QStringLiteral("Lakeside"), {{QStringLiteral("LocID"), lake}});
        ActLoc(act, QStringLiteral("Closed"),
               {{QStringLiteral("LocID"), dock}, {QStringLiteral("Findable"), 0}});
        // Another activity using the dock, and event types with and without staff.
        otherAtDock = ActLoc(camp.Act, QStringLiteral("Dock Archery"), {{QStringLiteral("LocID"), dock}});
        noStaff = EType(QStringLiteral("Free"), {{QStringLiteral("NoStaffRequired"), 1}});
        bunk = camp.Bunks[0];

        LogIn();
        window = frmMain::NewWindow();
        window->show();
        QApplication::processEvents();
        FindTime::SetResultsOpener([this](const FindTime::Results& r) { results.push_back(r); });
    }
    void TearDown() override
    {
        FindTime::SetResultsOpener({});
        frmSelect::SetPickScript({});
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // Runs the search for the activity on the bunk, as the second button does.
    void Search(qint64 actId, qint64 bunkId)
    {
        LoginTestAccess::Show(window, ItemType::Bunk, bunkId);
        frmSelect::SetPickScript([actId](frmSelect& select) {
            select.SelectIDs({actId});
            select.cmdOK->click();
        });
        window->cmdFindTime->click();
    }
    static std::vector<Free> Listed(const FindTime::Results& r)
    {
        std::vector<Free> listed;
        for (const FindTime::Row& row : r.Rows) listed.emplace_back(row.DayOfCamp, row.PeriodID, row.ActLocID);
        return listed;
    }
    // Every candidate of days 2 and 3 but those named.
    std::vector<Free> AllBut(const std::vector<Free>& taken) const
    {
        std::vector<Free> all;
        for (qint64 day : {2, 3})
            for (qint64 period : {p1, p2})
                for (qint64 actLoc : {dockA, dockB, lakeSide})  // name order
                    if (std::find(taken.begin(), taken.end(), Free{day, period, actLoc}) == taken.end())
                        all.emplace_back(day, period, actLoc);
        return all;
    }

    Camp camp;
    qint64 p1 = 0, p2 = 0, meal = 0, act = 0, dock = 0, lake = 0, dockA = 0, dockB = 0, lakeSide = 0;
    qint64 otherAtDock = 0, noStaff = 0, bunk = 0;
    QPointer<frmMain> window;
    std::vector<FindTime::Results> results;
};

TEST_F(FindTimeTest, ListsEveryFreeActivityLocationByDayPeriodAndNameWithItsTexts)
{
    // An activity-location whose location row is missing is counted but never a candidate.
    ActLoc(act, QStringLiteral("Ghost"), {{QStringLiteral("LocID"), 99999}});
    Search(act, bunk);
    ASSERT_EQ(results.size(), 1u);
    const FindTime::Results& r = results.front();
    // The meal period, days outside 2..3 and the unfindable "Closed" never appear.
    EXPECT_EQ(Listed(r), AllBut({}));
    EXPECT_EQ(r.BunkID, bunk);
    EXPECT_EQ(r.Prompt, QStringLiteral("Select time(s) and location(s) for Cabin Cabin 1 Canoeing"));
    EXPECT_EQ(r.Headings, (QStringList{QStringLiteral("Time"), QStringLiteral("Location")}));
    const FindTime::Row& first = r.Rows.front();
    EXPECT_EQ(first.TimeText, Data::DayPeriodText(2, 0, QStringLiteral("1")));
    EXPECT_EQ(first.ActLocName, QStringLiteral("Dock A"));
    EXPECT_EQ(first.Tag, QStringLiteral("2,") + QString::number(p1));
    // The table holds exactly what was listed, in the same order.
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM findtime")), qint64(r.Rows.size()));
}

TEST_F(FindTimeTest, BusyTimesAndTakenLocationsAreLeftOut)
{
    const qint64 otherBunk = camp.Bunks[1];
    // The bunk's own visible event takes its day and period everywhere; a hidden one does not.
    BunkTicket(Event(camp.ActLoc, camp.EType, 2, p1), bunk);
    BunkTicket(Event(camp.ActLoc, camp.EType, 2, p2, {{QStringLiteral("HiddenEvent"), 1}}), bunk);
    // Another bunk's event at the lake (many events) takes nothing.
    BunkTicket(Event(lakeSide, camp.EType, 3, p1), otherBunk);
    // An event of another activity at the dock, hidden but needing staff,
    // takes both dock activity-locations.
    Event(otherAtDock, camp.EType, 3, p1, {{QStringLiteral("HiddenEvent"), 1}});
    // An event without a type takes the dock; one whose type needs no staff does not.
    Event(dockB, 0, 3, p2);
    Event(dockA, noStaff, 2, p2);

    Search(act, bunk);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Listed(results.front()), AllBut({{2, p1, dockA}, {2, p1, dockB}, {2, p1, lakeSide},
                                               {3, p1, dockA}, {3, p1, dockB},
                                               {3, p2, dockA}, {3, p2, dockB}}));
}

TEST_F(FindTimeTest, EventsOfTheUnitAndOfTheWholeCampTakeTheirTimes)
{
    const qint64 unitStaff = Staff(QStringLiteral("Una"), QStringLiteral("Unit"));
    const qint64 campStaff = Staff(QStringLiteral("Cam"), QStringLiteral("Camp"));
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Hill")},
                                              {QStringLiteral("DefaultStaffID"), unitStaff}});
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, bunk, {{QStringLiteral("UnitID"), unit}}));
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName='DefaultStaff'"),
                                 {QString::number(campStaff)}));
    ASSERT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM db WHERE ParamName='DefaultStaff'")), 1);

    StaffTicket(Event(camp.ActLoc, camp.EType, 2, p1), unitStaff);
    StaffTicket(Event(camp.ActLoc, camp.EType, 2, p2, {{QStringLiteral("HiddenEvent"), 1}}), unitStaff);
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, p2), campStaff);
    // The bunk of another unit is not held by this unit's staff member.
    Search(act, bunk);
    Search(act, camp.Bunks[1]);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(Listed(results[0]), AllBut({{2, p1, dockA}, {2, p1, dockB}, {2, p1, lakeSide},
                                          {3, p2, dockA}, {3, p2, dockB}, {3, p2, lakeSide}}));
    EXPECT_EQ(Listed(results[1]), AllBut({{3, p2, dockA}, {3, p2, dockB}, {3, p2, lakeSide}}));
    // The second search emptied the rows of the first; the first results keep theirs.
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM findtime")), qint64(results[1].Rows.size()));
}

TEST_F(FindTimeTest, NothingFoundIsSaidWithTheActivitysName)
{
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
    };
    const std::vector<Case> cases{
        {"no findable activity-location",
         [&] {
             EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE actloc SET Findable=0, Seq=Seq+1 WHERE ActID=?"), {act}));
         }},
        {"every time taken",
         [&] {
             for (qint64 day : {2, 3})
                 for (qint64 period : {p1, p2}) BunkTicket(Event(camp.ActLoc, camp.EType, day, period), bunk);
         }},
        {"an empty day range", [] { Data::DayEnd = Data::DayBegin - 1; }},
        {"no activity period",
         [&] { EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE period SET PeriodType=2, Seq=Seq+1"))); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        if (i > 0) {
            // Each case starts from the fixture's camp again.
            TearDown();
            SetUp();
        }
        // The activity is chosen while it still has free times (the chooser
        // lists only activities with a findable location); the second
        // button then searches again.
        Search(act, bunk);
        ASSERT_EQ(results.size(), 1u);
        results.clear();
        cases[i].Prepare();
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("No times found for Canoeing"), 1, kIconNote);
        window->cmdFindTimeAct->click();
        EXPECT_TRUE(results.empty());
    }
}

TEST_F(FindTimeTest, NamesGoInAsTheyAreAndWholeWhenTheyFitTheirColumns)
{
    // Quotes and backslashes reach the table as values; a name of 20
    // characters (21 bytes in UTF-8) fills its column and comes back whole.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, dockA, {{QStringLiteral("Name"), QStringLiteral("A 'Dock' \\ \"x\"")}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, dockB, {{QStringLiteral("Name"), QStringLiteral("Anlegestelle Nordosü")}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, act, {{QStringLiteral("Name"), QStringLiteral("Can'oe")}}));
    Search(act, bunk);
    ASSERT_EQ(results.size(), 1u);
    const auto& rows = results.front().Rows;
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].ActLocName, QStringLiteral("A 'Dock' \\ \"x\""));
    EXPECT_EQ(rows[1].ActLocName, QStringLiteral("Anlegestelle Nordosü"));
    EXPECT_EQ(results.front().Prompt, QStringLiteral("Select time(s) and location(s) for Cabin Cabin 1 Can'oe"));
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM findtime WHERE ActName=?"), {QStringLiteral("Can'oe")}),
              12);
}

TEST_F(FindTimeTest, ALongRangeIsWrittenWholeAndInOrder)
{
    // More candidates than one statement carries.
    Data::DayBegin = 0;
    Data::DayEnd = kCampDays - 1;
    for (int i = 0; i < 16; ++i)
        ActLoc(act, QStringLiteral("Lake %1").arg(i, 2, 10, QLatin1Char('0')), {{QStringLiteral("LocID"), lake}});
    const qint64 expected = kCampDays * 2 * 19;
    ASSERT_GT(expected, FindTime::kRowsPerInsert);
    Search(act, bunk);
    ASSERT_EQ(results.size(), 1u);
    const auto& rows = results.front().Rows;
    ASSERT_EQ(qint64(rows.size()), expected);
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& a = rows[i - 1];
        const auto& b = rows[i];
        const bool ordered = a.DayOfCamp < b.DayOfCamp ||
                             (a.DayOfCamp == b.DayOfCamp && (a.PeriodID == p1 && b.PeriodID == p2)) ||
                             (a.DayOfCamp == b.DayOfCamp && a.PeriodID == b.PeriodID && a.ActLocName < b.ActLocName);
        ASSERT_TRUE(ordered) << "row " << i;
    }
}

TEST_F(FindTimeTest, TheButtonsNeedABunkOnTheGrid)
{
    bool asked = false;
    frmSelect::SetPickScript([&](frmSelect&) { asked = true; });
    const std::vector<std::pair<qint64, qint64>> shown{
        {ItemType::Staff, 5}, {ItemType::ActActLoc, dockA}, {ItemType::Bunk, 0}, {0, 0}};
    for (const auto& [type, id] : shown) {
        for (QPushButton* button : {window->cmdFindTime, window->cmdFindTimeAct}) {
            SCOPED_TRACE(button->objectName().toStdString() + " " + std::to_string(type));
            LoginTestAccess::Show(window, type, id);
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Select a Cabin"), 1, kIconStop);
            button->click();
        }
    }
    EXPECT_FALSE(asked);
    EXPECT_TRUE(results.empty());
}

TEST_F(FindTimeTest, TheChoiceIsRememberedForTheSecondButton)
{
    const int height = window->cmdFindTime->height();
    // A cancelled choice changes nothing and searches nothing.
    LoginTestAccess::Show(window, ItemType::Bunk, bunk);
    frmSelect::SetPickScript([](frmSelect& select) { select.cmdCancel->click(); });
    window->cmdFindTime->click();
    EXPECT_EQ(LoginTestAccess::FindTimeActID(window), 0);
    EXPECT_EQ(window->cmdFindTime->width(), 125);
    EXPECT_TRUE(window->cmdFindTimeAct->isHidden());
    EXPECT_TRUE(results.empty());

    Search(act, bunk);
    EXPECT_EQ(LoginTestAccess::FindTimeActID(window), act);
    EXPECT_EQ(window->cmdFindTime->size(), QSize(90, height));
    EXPECT_FALSE(window->cmdFindTimeAct->isHidden());
    // Placing the page again (another page shown and back) keeps it narrow.
    window->tabSelector->setCurrentIndex(1);
    QApplication::processEvents();
    window->tabSelector->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(window->cmdFindTime->size(), QSize(90, height));
    EXPECT_EQ(window->cmdFindTimeAct->text(), QStringLiteral("Canoe"));

    // The second button searches again for the bunk shown now, without asking.
    bool asked = false;
    frmSelect::SetPickScript([&](frmSelect&) { asked = true; });
    LoginTestAccess::Show(window, ItemType::Bunk, camp.Bunks[1]);
    window->cmdFindTimeAct->click();
    EXPECT_FALSE(asked);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].BunkID, camp.Bunks[1]);
    EXPECT_EQ(window->cmdFindTimeAct->text(), QStringLiteral("Canoe"));
}

TEST_F(FindTimeTest, WithoutAResultsWindowTheUserIsToldItIsNotAvailable)
{
    FindTime::SetResultsOpener({});
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("This is not available yet."));
    Search(act, bunk);
}

}  // namespace
