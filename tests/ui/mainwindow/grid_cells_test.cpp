// The grid's cells: which event each cell of a bunk, staff, camper and
// activity-location week shows (counts of several events, hidden events,
// groups, the colours of the layers), the search marks, the heading and
// period rows, the layout when the window is widened while scrolled or has
// no periods, the mapping of a position to a cell and the redraw held back
// while the data layer is busy.

#include "mainwindow/GridEditFixture.h"
#include "mainwindow/MainWindowTestSupport.h"

#include "data/Calendar.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/Theme.h"
#include "grid/GridQuery.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "model/events_fixture.h"
#include "schema/BackupRestore.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/MainControls.h"
#include "ui/events/frmEvent.h"

#include <QFontMetrics>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include <optional>

// The rows of the walk tests name only the columns that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct GridQueryTestAccess {
    // The window being looked into. The struct has no state of its own, so a copy kept in a test
    // sees each later drawing too, but it must not be used after the window is deleted.
    frmMain& w;
    // Taken from the geometry of the drawn grid, because long period names can make the margin
    // wider than the 35 pixels of the option.
    qint64 Margin() const { return w.ShownGridGeometry().MarginWidth; }
    // Chooses what the grid shows without drawing it; UpdateGrid has to follow. Staff and campers
    // share one item type and are told apart by the radio button. setChecked() does not send
    // clicked(), so a handler of the click is not run.
    void Show(qint64 itemType, qint64 recordId, bool camper = false)
    {
        w.GridItemType = itemType;
        w.GridRecordID = recordId;
        w.radCamper[camper ? 1 : 0]->setChecked(true);
    }
    // 0 is an empty cell, a positive value the ID of the shown event and a negative one the count
    // of several events, so -3 stands for three.
    qint64 Cell(qint64 day, qint64 row) const { return w.CEvents.At(day, row); }
    bool Hidden(qint64 day, qint64 row) const { return w.CEventsHidden.At(day, row); }
    bool Search(qint64 day, qint64 row) const { return w.CEventsSearch.At(day, row); }
    qint64 Group(qint64 day, qint64 row) const { return w.CEventsGroupStatus.At(day, row); }
    QString Text1(qint64 e) const { return w.EventText1.value(e); }
    QString Text2(qint64 e) const { return w.EventText2.value(e); }
    QString Text3(qint64 e) const { return w.EventText3.value(e); }
    // The colour code the event's text is drawn in (200 without an entry).
    qint64 ColorCode(qint64 e) const
    {
        // Works backwards from the stored RGB value to the code of the theme. An event without an
        // entry is read as normal, an RGB value that matches none of the four gives -1, and if two
        // codes had the same colour the first in the list would win.
        const quint32 rgb = w.EventColor.value(e, Data::ThemeColor(Data::kColorNormal));
        for (qint64 code : {Data::kColorNormal, Data::kColorWarning, Data::kColorDefault, Data::kColorError})
            if (Data::ThemeColor(code) == rgb) return code;
        return -1;
    }
    qint64 Col1Day() const { return w.GridCol1Day; }
    qint64 LastColDay() const { return w.GridLastColDay; }
    // Indexed by the grid's row and holding the ID of the period shown there, so its size is the
    // number of rows drawn.
    const std::vector<qint64>& RowToPerID() const { return w.GridRowToPerID; }
    // Returned as a reference that can be written to, so that a test can put search terms in place
    // before it draws.
    std::vector<std::pair<qint64, qint64>>& Terms() { return w.SearchCriteria; }
    bool DP(qint64 x, qint64 y) { return w.GridDP(x, y); }
    bool Valid() const { return w.GridPositionValid; }
    qint64 Row() const { return w.GridRow; }
    static QString Level(qint64 level) { return frmMain::GetLevel(level); }
};

namespace {

using namespace MainWindowTest;
using namespace EventsFixture;

// ---------------------------------------------------------------- the walk on given rows

struct Row {
    // The defaults describe an ordinary own event: layer 1, visible, quality 2 for the normal
    // colour, and no chain or group. A test then names just the columns it is about.
    qint64 Layer = 1, EventID = 0, Day = 0, PeriodID = 1;
    // EType starts as a null string, which RowsOf turns into a missing value. An empty but
    // non-null string would be passed on as text.
    QString Act = QStringLiteral("Archery"), EType, ActLoc = QStringLiteral("Range"), Bunks = QStringLiteral("Cabin 1");
    QString Custom;
    bool Hidden = false;
    qint64 Quality = 2, Level = 0, ChainCount = 0, ChainEventID = 0, GroupID = 0;
    // A QVariant and not a number, because the invalid default has to stand for the NULL of a
    // group row that does not exist, as distinct from 0 for an unlocked group.
    QVariant Locked;
    QString BunkIDs, StaffIDs, CamperIDs;
    qint64 ActLocID = 0;
};

// Builds in memory the row set a query would deliver. Names and values are two separate lists
// matched by position, so a column added to one has to be added at the same place in the other.
Data::RowSet RowsOf(const std::vector<Row>& rows, bool search)
{
    QStringList names{"Layer", "EventID", "HiddenEvent", "Custom", "ChainEventID", "GroupID", "DayOfCamp", "PeriodID",
                      "BunkList"};
    // The four search columns go between BunkList and ActName, here and in the values below. If
    // just one of the two places were changed, every later column would be read under a wrong
    // name.
    if (search) names << "BunkIDList" << "StaffIDList" << "CamperIDList" << "ActLocID";
    names << "ActName" << "ActLocName" << "ETypeName" << "ChainCount" << "EventQuality" << "Level" << "GroupLocked";
    std::vector<Data::ColumnInfo> columns;
    for (const QString& name : names) columns.push_back(Data::ColumnInfo{name, name, QString()});
    std::vector<std::vector<QVariant>> values;
    for (const Row& r : rows) {
        std::vector<QVariant> v{r.Layer, r.EventID, r.Hidden ? 1 : 0, r.Custom, r.ChainEventID, r.GroupID, r.Day,
                                r.PeriodID, r.Bunks};
        if (search) v.insert(v.end(), {r.BunkIDs, r.StaffIDs, r.CamperIDs, r.ActLocID});
        v.insert(v.end(), {r.Act.isNull() ? QVariant() : QVariant(r.Act), r.ActLoc, r.EType.isNull() ? QVariant() : QVariant(r.EType),
                           r.ChainCount, r.Quality, r.Level, r.Locked});
        values.push_back(v);
    }
    Data::RowSet set;
    set.SetData(columns, values);
    return set;
}

// The cell tables and maps of one walk over days 0..9 and periods 1..3
// (rows 0..2); period 9 has no row.
struct Walk {
    CellTable<qint64> Events, Group;
    CellTable<bool> Hidden, Search;
    QHash<qint64, QString> T1, T2, T3;
    QHash<qint64, bool> H, From, On;
    QHash<qint64, quint32> Color;
    // The options of the walk. A test fills in the terms and the shown record before it calls Run,
    // which reads them.
    GridQuery::WalkInput In;

    Walk() : Walk(false) {}
    explicit Walk(bool groups)
    {
        // The walk runs as if bunk 5's grid were shown, which matters for the search terms: a term
        // for the shown record itself marks nothing.
        In.ShowGroup = groups;
        In.ItemType = GridQuery::kBunk;
        In.RecordID = 5;
        // Resize takes the last index and not the count, so 9 and 2 give days 0 to 9 and rows 0 to
        // 2. There are two loops because the tables hold different types and one initializer list
        // cannot mix them.
        for (auto* t : {&Events, &Group}) t->Resize(9, 2);
        for (auto* t : {&Hidden, &Search}) t->Resize(9, 2);
    }
    // Run empties none of the tables and maps beforehand, so a test that needs a second,
    // independent walk makes a new Walk.
    void Run(const std::vector<Row>& rows)
    {
        // The search columns exist exactly when there are terms, so the terms must be set before
        // this call.
        Data::RowSet set = RowsOf(rows, !In.Terms.empty());
        // Turns period IDs into rows. Period 9 is left out on purpose, so that rows of a period
        // not shown can be tested.
        const QHash<qint64, qint64> periodRow{{1, 0}, {2, 1}, {3, 2}};
        GridQuery::WalkRows(set, periodRow, {T1, T2, T3, H, Color, From, On}, {Events, Hidden, Group, Search}, In);
        EXPECT_FALSE(set.IsOpen()) << "the walk closes the row set";
    }
};

TEST(GridWalk, ACellShowsItsFirstEventOrTheCountOfItsOwnEvents)
{
    Walk w;
    // The statement leaves the order of its rows to the server: the layers
    // decide, not the order the rows come in.
    w.Run({
        {.Layer = 3, .EventID = 42, .Day = 4, .PeriodID = 1},
        {.Layer = 1, .EventID = 11, .Day = 1, .PeriodID = 1, .Hidden = true},
        {.Layer = 1, .EventID = 12, .Day = 1, .PeriodID = 1},
        {.Layer = 2, .EventID = 32, .Day = 3, .PeriodID = 2},
        {.Layer = 1, .EventID = 13, .Day = 1, .PeriodID = 1},
        {.Layer = 1, .EventID = 21, .Day = 2, .PeriodID = 1, .Hidden = true},
        {.Layer = 1, .EventID = 31, .Day = 3, .PeriodID = 2},
        {.Layer = 2, .EventID = 41, .Day = 4, .PeriodID = 1},
        {.Layer = 3, .EventID = 33, .Day = 3, .PeriodID = 2},
        {.Layer = 3, .EventID = 51, .Day = 5, .PeriodID = 3},
        {.Layer = 4, .EventID = 61, .Day = 6, .PeriodID = 3},
        {.Layer = 1, .EventID = 71, .Day = 7, .PeriodID = 9},  // a period without a row
        {.Layer = 1, .EventID = 81, .Day = 12, .PeriodID = 1}, // a day the tables do not hold
    });
    // Events 11, 12 and 13 are all of layer 1 on day 1, which makes -3. That the hidden 11 comes
    // first among them must leave no trace in the hidden flag.
    EXPECT_EQ(w.Events.At(1, 0), -3) << "three own events";
    EXPECT_FALSE(w.Hidden.At(1, 0)) << "a count is never hidden, even when the first event was";
    EXPECT_EQ(w.Events.At(2, 0), 21);
    EXPECT_TRUE(w.Hidden.At(2, 0));
    // The rows arrive as 32, 31, 33 with the layers 2, 1, 3. The own event 31 has to displace 32,
    // which was already there, and 33 must neither replace it nor turn the cell into a count.
    EXPECT_EQ(w.Events.At(3, 1), 31) << "default-staff events do not count against an own event";
    EXPECT_EQ(w.Events.At(4, 0), 41) << "the unit's default staff before the camp's";
    EXPECT_EQ(w.Color.value(41), Data::ThemeColor(Data::kColorNormal)) << "layer 2 keeps its quality colour";
    // Events 51 and 61 have the same quality 2 as event 41. Their colours come from layers 3 and
    // 4, which override the quality.
    EXPECT_EQ(w.Color.value(51), Data::ThemeColor(Data::kColorDefault));
    EXPECT_EQ(w.Color.value(61), Data::ThemeColor(Data::kColorError));
    // Nothing may be written for a row without a place: period 9 has no row, and day 12 lies
    // beyond the last day of the tables.
    EXPECT_EQ(w.Events.At(7, 0), 0);
    EXPECT_FALSE(w.T1.contains(12)) << "a counted event gets no entries";
    EXPECT_FALSE(w.T1.contains(71));
    EXPECT_FALSE(w.T1.contains(81));
}

TEST(GridWalk, ListedBunksAreNamedByDisplayOrderThenID)
{
    // Each bunk ID leads to its display order and name. Oak and Elm tie at 0 so that the second
    // sort key is tested; going by name would put Elm first.
    const QHash<qint64, GridQuery::BunkName> bunks{{1, {0, QStringLiteral("Oak")}},
                                                   {2, {0, QStringLiteral("Elm")}},
                                                   {3, {-1, QStringLiteral("Ash")}},
                                                   {4, {7, QStringLiteral("Fir")}}};
    // For "4,2,1,3" the orders are 7, 0, 0 and -1: Ash comes first, then bunk 1 before bunk 2,
    // then Fir. A repeated ID repeats its name and an unknown ID is left out without a gap or a
    // spare comma.
    const std::pair<const char*, const char*> cases[] = {
        {"4,2,1,3", "Ash,Oak,Elm,Fir"},  // ties by ID, not by name
        {"2,2", "Elm,Elm"},              // two tickets of one bunk
        {"9,1", "Oak"},                  // a ticket of a bunk that is gone
        {"", ""},
    };
    for (const auto& [ids, names] : cases)
        EXPECT_EQ(GridQuery::ListedBunkNames(QLatin1String(ids), bunks), QLatin1String(names)) << ids;
}

TEST(GridWalk, TextsLevelMarksChainsQualityAndGroups)
{
    // The mark is a global the walk reads while it builds the texts. It is cleared right after the
    // run so that it does not show up in the texts of later tests.
    Data::StktLevel1Indicator = QStringLiteral("+");
    Walk w(true);
    w.Run({
        {.EventID = 1, .Day = 0, .PeriodID = 1, .EType = QStringLiteral("Reg"), .Level = 1},
        {.EventID = 2, .Day = 0, .PeriodID = 2, .Act = QString(), .EType = QStringLiteral("Free")},
        {.EventID = 3, .Day = 0, .PeriodID = 3, .Custom = QStringLiteral("Campfire"), .ChainCount = 1,
         .ChainEventID = 9},
        {.EventID = 4, .Day = 1, .PeriodID = 1, .Quality = 0, .ChainCount = 1, .ChainEventID = 5, .GroupID = 7,
         .Locked = 1},
        {.EventID = 5, .Day = 1, .PeriodID = 2, .Quality = 1, .ChainCount = 2, .GroupID = 8, .Locked = 0},
        {.EventID = 6, .Day = 1, .PeriodID = 3, .Quality = 7, .GroupID = 9},  // group row missing
    });
    Data::StktLevel1Indicator.clear();
    // Three parts without separators: "Archery", the event type "Reg" and the mark "+" for level
    // 1.
    EXPECT_EQ(w.T1.value(1), QStringLiteral("ArcheryReg+")) << "names run together, then the level mark";
    EXPECT_EQ(w.T2.value(1), QStringLiteral("Range"));
    EXPECT_EQ(w.T3.value(1), QStringLiteral("Cabin 1"));
    // The activity name is missing here, so the event type stands alone.
    EXPECT_EQ(w.T1.value(2), QStringLiteral("Free"));
    EXPECT_EQ(w.T1.value(3), QStringLiteral("Campfire"));
    // The row does have the default location and bunk. A custom name replaces the whole text of
    // the cell, so neither of them may appear.
    EXPECT_EQ(w.T2.value(3), QString());
    EXPECT_EQ(w.T3.value(3), QString());
    EXPECT_FALSE(w.From.contains(3) || w.On.contains(3)) << "a custom-named event gets no chain marks";
    // Event 4 has a ChainCount of 1 and a ChainEventID and gets both marks. A ChainCount of 2, as
    // for event 5, gives no From mark.
    EXPECT_TRUE(w.From.value(4));
    EXPECT_TRUE(w.On.value(4));
    EXPECT_FALSE(w.From.value(5)) << "two events continue into it";
    // Quality 0 is drawn in the error colour and 1 in the warning colour. Quality 7 is neither,
    // nor the normal 2, and so leaves the map without an entry.
    EXPECT_EQ(w.Color.value(4), Data::ThemeColor(Data::kColorError));
    EXPECT_EQ(w.Color.value(5), Data::ThemeColor(Data::kColorWarning));
    EXPECT_FALSE(w.Color.contains(6)) << "an unknown quality gives no colour entry";
    // 0 means no group, 1 a group that is not locked and 2 a locked one. Event 6 has a group ID
    // but no group row, which counts as not locked.
    EXPECT_EQ(w.Group.At(0, 0), 0);
    EXPECT_EQ(w.Group.At(1, 0), 2);
    EXPECT_EQ(w.Group.At(1, 1), 1);
    EXPECT_EQ(w.Group.At(1, 2), 1);

    Walk off(false);
    off.Group.At(1, 0) = 5;  // whatever it held
    off.Run({{.EventID = 4, .Day = 1, .PeriodID = 1, .GroupID = 7, .Locked = 1}});
    EXPECT_EQ(off.Group.At(1, 0), 5) << "groups hidden: the group table is not touched";
}

TEST(GridWalk, SearchTermsMarkCellsThroughAnyRowPlacedThere)
{
    Walk w;
    w.In.RecordID = 5;  // bunk 5's grid
    // Each term is a kind and an ID. The kind is needed because IDs of different kinds may be
    // equal: bunk 5 and person 5 are different terms.
    w.In.Terms = {{GridQuery::kBunk, 5}, {GridQuery::kBunk, 7}, {GridQuery::kPerson, 40}, {GridQuery::kActLoc, 3}};
    w.Run({
        {.EventID = 1, .Day = 0, .PeriodID = 1, .BunkIDs = QStringLiteral("5,7")},
        {.EventID = 2, .Day = 0, .PeriodID = 2, .BunkIDs = QStringLiteral("5")},
        {.EventID = 3, .Day = 0, .PeriodID = 3, .BunkIDs = QStringLiteral("15,57")},
        {.EventID = 4, .Day = 1, .PeriodID = 1, .CamperIDs = QStringLiteral("12,40")},
        {.EventID = 5, .Day = 1, .PeriodID = 2, .BunkIDs = QStringLiteral("5")},
        {.Layer = 3, .EventID = 6, .Day = 1, .PeriodID = 2, .ActLocID = 3},  // behind the shown event
        {.EventID = 7, .Day = 1, .PeriodID = 9, .BunkIDs = QStringLiteral("7")},
    });
    EXPECT_TRUE(w.Search.At(0, 0)) << "bunk 7 is in the list";
    // The row lists just bunk 5, whose term is skipped on bunk 5's own grid. Otherwise its tab
    // would mark each of the bunk's own events.
    EXPECT_FALSE(w.Search.At(0, 1)) << "the shown bunk's own tab marks nothing";
    // "15,57" contains both a 5 and a 7 as digits but neither as an entry, so a plain text search
    // would wrongly mark this cell.
    EXPECT_FALSE(w.Search.At(0, 2)) << "IDs are compared whole";
    EXPECT_TRUE(w.Search.At(1, 0)) << "a person through the camper list";
    // The cell shows event 5. Event 6 of layer 3 loses its place to it, but its location 3 matches
    // the last term and still marks the cell.
    EXPECT_TRUE(w.Search.At(1, 1)) << "through an event the cell does not show";

    // On bunk 7's grid the event with both bunks is marked through bunk 5.
    Walk seven;
    seven.In.RecordID = 7;
    seven.In.Terms = {{GridQuery::kBunk, 5}, {GridQuery::kBunk, 7}};
    // The same row as on bunk 5's grid with the roles exchanged: now term 7 is the skipped one and
    // term 5 makes the mark.
    seven.Run({{.EventID = 1, .Day = 0, .PeriodID = 1, .BunkIDs = QStringLiteral("5,7")}});
    EXPECT_TRUE(seven.Search.At(0, 0));
}

TEST(GridWalk, TermMatchingByKind)
{
    struct Case {
        GridQuery::SearchTerm Term;
        const char *Bunks, *Staff, *Campers;
        qint64 ActLoc;
        bool Match;
    };
    // Each kind looks in its own columns: a bunk in the bunk list, a person in the staff or camper
    // list, a location in the single location ID. Type 10001 matches nothing, even where the
    // number 4 stands in each column.
    const Case cases[] = {
        {{GridQuery::kBunk, 5}, "15,25", "", "", 0, false},
        {{GridQuery::kBunk, 5}, "25,5", "", "", 0, true},
        {{GridQuery::kPerson, 5}, "5", "", "", 0, false},
        {{GridQuery::kPerson, 8}, "", "8", "", 0, true},
        {{GridQuery::kPerson, 8}, "", "18", "80", 0, false},
        {{GridQuery::kActLoc, 3}, "3", "3", "3", 4, false},
        {{GridQuery::kActLoc, 4}, "", "", "", 4, true},
        {{10001, 4}, "4", "4", "4", 4, false},
    };
    // On bunk 99's grid.
    for (const Case& c : cases)
        EXPECT_EQ(GridQuery::TermMatches(c.Term, QLatin1String(c.Bunks), QLatin1String(c.Staff),
                                         QLatin1String(c.Campers), c.ActLoc, GridQuery::kBunk, 99),
                  c.Match)
            << c.Term.first << " " << c.Term.second;
    // The exception needs both the type and the ID to be those of the shown record. Comparing the
    // ID alone would also drop person 5 on bunk 5's grid, which the check below rules out.
    EXPECT_FALSE(GridQuery::TermMatches({GridQuery::kBunk, 5}, "5", "", "", 0, GridQuery::kBunk, 5))
        << "the shown record's own tab";
    EXPECT_TRUE(GridQuery::TermMatches({GridQuery::kPerson, 5}, "", "5", "", 0, GridQuery::kBunk, 5))
        << "a person whose ID equals the shown bunk's still counts";
}

// ---------------------------------------------------------------- the statement

TEST(GridStatement, EveryValueIsBoundAndTheLayersFollowTheGrid)
{
    // Selects of the union: the two default staff members' layers are one.
    struct Case {
        // Selects is the number of parts expected in the union. A camper's grid needs one more
        // than the others, for the sign-up events of the camper's bunk.
        qint64 Type;
        bool Camper, Search;
        int Selects;
    };
    for (const Case& c : {Case{GridQuery::kBunk, false, false, 2}, Case{GridQuery::kPerson, false, true, 2},
                          Case{GridQuery::kPerson, true, false, 3}, Case{GridQuery::kActLoc, false, true, 2}}) {
        GridQuery::QueryInput in;
        in.ItemType = c.Type;
        // The numbers are chosen to be found by text search. The first and last day both start
        // with 432, so one search covers both, and no ordinary part of the statement is likely to
        // contain 987654.
        in.RecordID = 987654;
        in.FirstDay = 4321;
        in.LastDay = 4327;
        in.DayEnd = 4399;
        in.Camper = c.Camper;
        in.Search = c.Search;
        const auto st = GridQuery::LayeredQuery(in);
        ASSERT_TRUE(st.has_value());
        EXPECT_FALSE(st->Sql.contains(QStringLiteral("987654")) || st->Sql.contains(QStringLiteral("432")))
            << "no value is pasted into the text";
        // Parameters are matched to question marks by position, so a difference in number would
        // shift or lose values.
        EXPECT_EQ(st->Sql.count(QLatin1Char('?')), st->Params.size());
        EXPECT_EQ(st->Sql.count(QStringLiteral(" AS Layer")), c.Selects);
        // The lists of IDs are fetched just when there are terms to compare them with, and the
        // quality function just for the location grid. The check below covers the second of these.
        EXPECT_EQ(st->Sql.contains(QStringLiteral("GetStaffIDList")), c.Search);
        EXPECT_EQ(st->Sql.contains(QStringLiteral("GetEventQuality")), c.Type == GridQuery::kActLoc);
        EXPECT_TRUE(st->Params.contains(QVariant(qint64(987654))));
        EXPECT_EQ(st->Params.contains(QVariant(qint64(4399))), c.Camper) << "only the sign-up layer reaches DayEnd";
    }
    GridQuery::QueryInput none;
    // There is no grid for this item type. The missing result lets the caller tell this from a
    // statement that finds no rows.
    none.ItemType = 10001;
    EXPECT_FALSE(GridQuery::LayeredQuery(none).has_value());
}

// ---------------------------------------------------------------- layout arithmetic

TEST(GridLayout, ColumnsAndFirstDayStayWithinTheRangeAndTheCamp)
{
    struct Case {
        qint64 CanvasWidth, RangeDays, Scroll, DayBegin, MaxDay;
        qint64 Columns, First;
    };
    // Widths are written as margin 35 plus 95 for each column. In the third row 12 columns of 20
    // days let the first day be at most 8, so a scroll of 12 falls back to 8. In the fourth, 14 +
    // 12 = 26 would show days up to 33; with a last day of 30 the first becomes 30 - 8 + 1 = 23.
    const Case cases[] = {
        {35 + 95 * 8 + 10, 5, 0, 0, 55, 5, 0},    // a short range: its days only
        {35 + 95 * 8 + 10, 20, 12, 0, 55, 8, 12},  // scrolled to the end
        {35 + 95 * 12, 20, 12, 0, 55, 12, 8},     // widened while scrolled: no day past the range
        {35 + 95 * 8, 20, 12, 14, 30, 8, 23},     // the range runs past the camp: stop at its last day
        {20, 20, 3, 0, 55, 0, 3},                 // narrower than the margin: no columns
        {35 + 95 * 8, 0, 5, 0, 55, 0, 0},         // an empty range
    };
    for (const Case& c : cases) {
        const qint64 n = GridQuery::FittingColumns(c.CanvasWidth, 35, 95, c.RangeDays);
        EXPECT_EQ(n, c.Columns) << c.CanvasWidth;
        // The first day depends on the number of columns, so the columns have to be worked out
        // first. Using a count from before the window was resized could run past the range.
        const qint64 first = GridQuery::FirstShownDay(c.Scroll, c.DayBegin, c.RangeDays, n, c.MaxDay);
        EXPECT_EQ(first, c.First) << c.CanvasWidth << " " << c.RangeDays;
        EXPECT_LE(first + n - 1, c.MaxDay);
    }
    EXPECT_EQ(GridQuery::FittingColumns(500, 35, 0, 9), 9) << "a zero column width divides nothing";
}

TEST(GridLayout, PositionsMapToCellsOfTheLastDrawing)
{
    // In this order: margin, column width, heading height, row height, first shown day, number of
    // rows and number of days. With 56 days the last valid day is 55.
    GridQuery::GridGeometry g{35, 95, 14, 40, 7, 3, 56};
    struct Case {
        qint64 X, Y;
        bool Valid, DayIn, RowIn;
        qint64 Day, Row;
    };
    // For (130, 54) the distances from the margin and the heading are 95 and 40, one full column
    // and row, which gives day 7 + 1 and row 1. At y = 134 the row would be 120 / 40 = 3, one past
    // the last. 49 columns to the right lies day 56, also one too many.
    const Case cases[] = {
        {35, 30, false, false, false, 0, 0},       // on the margin's edge
        {100, 14, false, false, false, 0, 0},      // on the heading's lower edge
        {36, 15, true, true, true, 7, 0},
        {35 + 95, 14 + 40, true, true, true, 8, 1}, // borders belong right and below
        {100, 14 + 3 * 40, false, true, false, 7, 3}, // below the last row
        {35 + 95 * 49, 20, false, false, true, 56, 0}, // past the camp
    };
    for (const Case& c : cases) {
        const auto at = GridQuery::MapPosition(g, c.X, c.Y);
        EXPECT_EQ(at.Valid, c.Valid) << c.X << "," << c.Y;
        EXPECT_EQ(at.DayInRange, c.DayIn) << c.X << "," << c.Y;
        EXPECT_EQ(at.RowInRange, c.RowIn) << c.X << "," << c.Y;
        // A day or row out of range is not compared, since the result need not hold a meaningful
        // number there. The flags for the two directions are independent of each other.
        if (c.DayIn) {
            EXPECT_EQ(at.Day, c.Day);
        }
        if (c.RowIn) {
            EXPECT_EQ(at.Row, c.Row);
        }
    }
    // And back: just inside a cell's top-left corner (its border lines) lies that cell.
    for (const auto& [day, row] : {std::pair<qint64, qint64>{7, 0}, {8, 2}, {55, 1}}) {
        const QPoint corner = GridQuery::CellTopLeft(g, day, row);
        const auto at = GridQuery::MapPosition(g, corner.x() + 1, corner.y() + 1);
        EXPECT_TRUE(at.Valid) << day << "," << row;
        EXPECT_EQ(at.Day, day);
        EXPECT_EQ(at.Row, row);
    }
    // A row height of 0 must be caught before the division by it. The position is then simply no
    // cell.
    g.RowHeight = 0;  // never drawn yet
    EXPECT_FALSE(GridQuery::MapPosition(g, 100, 100).Valid);
    g.RowHeight = 40;
    g.Col1Day = -2;  // no negative day is a cell
    EXPECT_FALSE(GridQuery::MapPosition(g, 36, 15).DayInRange);
}

// ---------------------------------------------------------------- grids of a small known week

class GridCells : public DatabaseTest {
protected:
    // The base class prepares the database first, because MakeCamp writes to it. The window comes
    // last, when the camp, the login and the globals it reads are in place.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        Data::DBConnected = true;
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        // These are globals that outlive a test, so they are set here and not assumed to be off.
        Data::ShowMeals = false;
        Data::ShowHiddenEvents = false;
        window = frmMain::NewWindow();
        // Room for seven columns of 95 pixels, with 20 spare that are too few for an eighth, and
        // three rows of about 60. The tests count on the week 0 to 6 being shown at once.
        window->Grid->resize(35 + 95 * 7 + 20, 14 + 3 * 60);
    }
    void TearDown() override
    {
        // Through the QPointer this deletes nothing if the window is already gone. Widgets waiting
        // for a deferred deletion are removed next, so that none is left when the database is
        // taken down.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }
    GridQueryTestAccess A() { return GridQueryTestAccess{*window}; }
    // The period is an index into the camp's three periods and not an ID, and it equals the grid's
    // row as long as no other period is shown. Further columns such as the group or the hidden
    // flag go into more.
    qint64 Ev(qint64 day, int period, const Data::ColumnValues& more = {})
    {
        return Event(camp.ActLoc, camp.EType, day, camp.Periods[period], more);
    }
    // The choice has to come before the drawing, because UpdateGrid queries the record chosen at
    // that moment.
    void Draw(qint64 type, qint64 id, bool camper = false)
    {
        A().Show(type, id, camper);
        window->UpdateGrid();
    }

    Camp camp;
    // Becomes null by itself when the window is destroyed, so the clean-up cannot delete it twice.
    QPointer<frmMain> window;
};

TEST_F(GridCells, BunkWeekWithOwnAndDefaultStaffEvents)
{
    const qint64 bunk = camp.Bunks[0];
    const qint64 unitDefault = Staff(QStringLiteral("Una"), QStringLiteral("Default"));
    const qint64 campDefault = Staff(QStringLiteral("Cam"), QStringLiteral("Default"));
    // The two default staff members are found by different ways: the unit's through the unit the
    // bunk belongs to, the camp's through the DefaultStaff parameter.
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("North")},
                                              {QStringLiteral("DefaultStaffID"), unitDefault}});
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Bunk, bunk, {{QStringLiteral("UnitID"), unit}}));
    Data::SetDBParam(QStringLiteral("DefaultStaff"), QString::number(campDefault));
    const qint64 locked = Make(ItemType::EGroup, {{QStringLiteral("Locked"), 1}});

    const qint64 own = Ev(1, 0, {{QStringLiteral("GroupID"), locked}});
    BunkTicket(own, bunk);
    qint64 several[3];
    // Creates an event, keeps its ID and puts the bunk on it in one step, three times for the same
    // cell, which must then show -3.
    for (qint64& e : several) BunkTicket(e = Ev(2, 1), bunk);
    // The camp's event of day 3 is the older one: the unit's still comes first.
    const qint64 viaCampBehind = Ev(3, 0);
    StaffTicket(viaCampBehind, campDefault);
    const qint64 viaUnit = Ev(3, 0);
    StaffTicket(viaUnit, unitDefault);
    const qint64 viaCamp = Ev(4, 2);
    StaffTicket(viaCamp, campDefault);
    const qint64 hidden = Ev(5, 0, {{QStringLiteral("HiddenEvent"), 1}});
    BunkTicket(hidden, bunk);
    const qint64 otherBunk = Ev(6, 0);
    BunkTicket(otherBunk, camp.Bunks[1]);
    // Day 8 is past the shown days 0 to 6. The event belongs to the right bunk, so just the day
    // can keep it out.
    const qint64 nextWeek = Ev(8, 0);
    BunkTicket(nextWeek, bunk);

    Data::ShowGroup = true;
    Draw(ItemType::Bunk, bunk);
    GridQueryTestAccess a = A();
    EXPECT_EQ(a.Col1Day(), 0);
    EXPECT_EQ(a.LastColDay(), 6);
    EXPECT_EQ(a.Cell(1, 0), own);
    EXPECT_EQ(a.Text1(own), QStringLiteral("ArcheryReg"));
    EXPECT_EQ(a.Text2(own), QStringLiteral("Range"));
    EXPECT_EQ(a.Text3(own), QStringLiteral("Cabin 1"));
    EXPECT_EQ(a.Group(1, 0), 2);
    EXPECT_EQ(a.Cell(2, 1), -3);
    EXPECT_EQ(a.Cell(3, 0), viaUnit) << "the unit's default staff comes before the camp's";
    // Quality and layer are told apart here: an event through the unit's default keeps the normal
    // colour, while one through the camp's default is drawn in the default colour.
    EXPECT_EQ(a.ColorCode(viaUnit), Data::kColorNormal);
    EXPECT_EQ(a.Cell(4, 2), viaCamp);
    EXPECT_EQ(a.ColorCode(viaCamp), Data::kColorDefault);
    EXPECT_EQ(a.Cell(5, 0), 0) << "hidden events stay away";
    EXPECT_EQ(a.Cell(6, 0), 0) << "another bunk's event";
    EXPECT_EQ(a.Cell(8, 0), 0) << "a day after the shown week";
    EXPECT_EQ(window->txtInfo->toPlainText(), Data::BunkWord + QStringLiteral(" Cabin 1\n") + People::BunkStaffNames(bunk));

    Data::ShowHiddenEvents = true;
    window->UpdateGrid();
    EXPECT_EQ(a.Cell(5, 0), hidden);
    EXPECT_TRUE(a.Hidden(5, 0));

    // One person the default of both: their events show as the unit's.
    Data::SetDBParam(QStringLiteral("DefaultStaff"), QString::number(unitDefault));
    // The parameter now names the unit's member, so the person of day 4 is nobody's default any
    // more and that event leaves the grid. Day 3 must keep the colour of the unit's layer and not
    // change to the camp's.
    window->UpdateGrid();
    EXPECT_EQ(a.Cell(3, 0), viaUnit);
    EXPECT_EQ(a.ColorCode(viaUnit), Data::kColorNormal);
    EXPECT_EQ(a.Cell(4, 2), 0) << "no longer a default staff member's";
}

TEST_F(GridCells, StaffCamperAndActivityLocationWeeks)
{
    Data::StktLevel2Indicator = QStringLiteral("*");
    const qint64 bunk = camp.Bunks[0];
    const qint64 counselor = Staff(QStringLiteral("Robin"), QStringLiteral("Lake"));
    const qint64 camper = Camper(QStringLiteral("Kit"), QStringLiteral("Fox"), bunk);
    // The CamperSignup flag is what brings a bunk's event onto the grid of a camper in that bunk
    // without a ticket of the camper's own.
    const qint64 signupType = EType(QStringLiteral("Sign"), {{QStringLiteral("CamperSignup"), 1}});

    const qint64 taught = Ev(0, 0);
    StaffTicket(taught, counselor, 2);
    BunkTicket(taught, bunk);
    const qint64 attended = Ev(1, 1);
    CamperTicket(attended, camper);
    const qint64 hiddenTicket = Ev(2, 1);
    CamperTicket(hiddenTicket, camper, true);
    const qint64 signup = Event(camp.ActLoc, signupType, 3, camp.Periods[2]);
    BunkTicket(signup, bunk);
    // One event for each of the qualities 0, 1 and 2, so that the location grid at the end of the
    // test has to show the error, the warning and the normal colour.
    CacheQuality(taught, 0);
    CacheQuality(attended, 1);
    CacheQuality(hiddenTicket, 2);
    CacheQuality(signup, 2);
    // An activity of the master calendar at another location. Its event is not held at the
    // location shown later, so just the flag can bring it into that grid.
    const qint64 elsewhereAct = Act(QStringLiteral("Flag"), camp.Dept, {{QStringLiteral("MasterCalendar"), 1}});
    const qint64 master = Event(ActLoc(elsewhereAct, QStringLiteral("Pole")), camp.EType, 4, camp.Periods[0]);
    CacheQuality(master, 2);

    Draw(ItemType::Staff, counselor);
    // Holds a reference to the window, so the same object reads the tables of each drawing that
    // follows.
    GridQueryTestAccess a = A();
    EXPECT_EQ(a.Cell(0, 0), taught);
    EXPECT_EQ(a.Text1(taught), QStringLiteral("ArcheryReg*")) << "the staff member's level mark";
    EXPECT_EQ(a.Cell(1, 1), 0);
    EXPECT_TRUE(window->txtInfo->toPlainText().startsWith(QStringLiteral("Robin Lake\n")));

    Draw(ItemType::Staff, camper, true);
    // The camper's bunk has a ticket for this event too, but its event type is not a sign-up type,
    // so it does not reach the camper's grid.
    EXPECT_EQ(a.Cell(0, 0), 0);
    EXPECT_EQ(a.Cell(1, 1), attended);
    EXPECT_EQ(a.Cell(2, 1), 0) << "a hidden camper ticket";
    EXPECT_EQ(a.Cell(3, 2), signup) << "the bunk's sign-up event";
    EXPECT_EQ(a.ColorCode(signup), Data::kColorError);
    EXPECT_EQ(window->txtInfo->toPlainText(), QString());

    Draw(ItemType::Bunk, bunk);
    EXPECT_EQ(a.Text1(taught), QStringLiteral("ArcheryReg")) << "no level mark on a bunk's grid";

    Draw(ItemType::ActActLoc, camp.ActLoc);
    EXPECT_EQ(a.Cell(0, 0), taught);
    EXPECT_EQ(a.ColorCode(taught), Data::kColorError);
    EXPECT_EQ(a.ColorCode(attended), Data::kColorWarning);
    EXPECT_EQ(a.ColorCode(signup), Data::kColorNormal);
    EXPECT_EQ(a.Cell(4, 0), master) << "master-calendar events show on every activity-location";
    EXPECT_EQ(window->txtInfo->toPlainText(), QString());
    Data::StktLevel2Indicator.clear();
}

TEST_F(GridCells, SearchTabsMarkCellsOfTheQueriedWeek)
{
    const qint64 both = Ev(0, 0);
    BunkTicket(both, camp.Bunks[0]);
    BunkTicket(both, camp.Bunks[1]);
    const qint64 alone = Ev(1, 0);
    BunkTicket(alone, camp.Bunks[0]);
    GridQueryTestAccess a = A();
    // The terms are in place before the drawing, which looks them up for each row. The first names
    // the shown bunk and marks nothing, so the event that has this bunk alone stays unmarked.
    a.Terms() = {{ItemType::Bunk, camp.Bunks[0]}, {ItemType::Bunk, camp.Bunks[1]}};
    Draw(ItemType::Bunk, camp.Bunks[0]);
    EXPECT_TRUE(a.Search(0, 0));
    EXPECT_FALSE(a.Search(1, 0));
}

TEST_F(GridCells, HeadingMarksTodayAndPeriodRowsFollowTheMealsSwitch)
{
    // With the opening two days ago today is day 2, whatever the date of the run, and so the third
    // column.
    UseOpenDate(QDate::currentDate().addDays(-2));
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    // Lunch gets the place between the first two periods, so the other two are moved to 3 and 4.
    // Its period type keeps it out of the rows until meals are switched on.
    const qint64 lunch = Period(QStringLiteral("Lunch"), 2, {{QStringLiteral("PeriodType"), 2}});
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[1], {{QStringLiteral("DisplayOrder"), 3}}));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[2], {{QStringLiteral("DisplayOrder"), 4}}));

    // GridTop is a static left over from earlier drawings. Setting it makes the first row height
    // predictable: (194 - 12 - 1) / 3 = 60.
    frmMain::GridTop = 12;
    Draw(ItemType::Bunk, camp.Bunks[0]);
    GridQueryTestAccess a = A();
    EXPECT_EQ(a.RowToPerID(), (std::vector<qint64>{camp.Periods[0], camp.Periods[1], camp.Periods[2]}));
    EXPECT_EQ(frmMain::GridRowHeight, (window->Grid->height() - 12 - 1) / 3) << "the first drawing uses 12";
    // A drawing may change GridTop for the next one. It is read here, before the second drawing,
    // because the row height expected below is worked out from the value that drawing starts with.
    const qint64 top = frmMain::GridTop;
    Data::ShowMeals = true;
    window->UpdateGrid();
    EXPECT_EQ(a.RowToPerID(), (std::vector<qint64>{camp.Periods[0], lunch, camp.Periods[1], camp.Periods[2]}));
    EXPECT_EQ(frmMain::GridRowHeight, (window->Grid->height() - top - 1) / 4);

    const QImage picture = window->Grid->Backdrop().toImage();
    // The left margin holds the period names whole, the option's 35 pixels or more.
    const int margin = static_cast<int>(a.Margin());
    EXPECT_GE(margin, 35);
    EXPECT_GE(margin, QFontMetrics(window->Grid->font()).horizontalAdvance(QStringLiteral("Lunch")) + 8);
    // Samples a point 4 pixels into the column and 1 pixel down, in the heading's background near
    // its upper left corner. The mask removes the alpha byte so that the plain RGB value can be
    // compared.
    auto headingColor = [&](int column) { return picture.pixel(margin + 95 * column + 4, 1) & 0xFFFFFF; };
    EXPECT_EQ(headingColor(2), 0xFFFF48u) << "today";
    EXPECT_NE(headingColor(1), 0xFFFF48u);
    EXPECT_NE(headingColor(3), 0xFFFF48u);

    UseOpenDate(QDate(2024, 6, 23));
    // A heading is the week number, the weekday and the date. Day 7 starts week 2, one week after
    // 6/23, and day 10 is three days later, past the end of the month.
    EXPECT_EQ(GridQuery::ColumnHeading(0), QStringLiteral("1 Sun 6/23"));
    EXPECT_EQ(GridQuery::ColumnHeading(7), QStringLiteral("2 Sun 6/30"));
    EXPECT_EQ(GridQuery::ColumnHeading(10), QStringLiteral("2 Wed 7/3"));
}

TEST_F(GridCells, WideningWhileScrolledAndNoPeriodsStayInsideTheTables)
{
    // An event on the very last day shows whether the end of the range is still reached after
    // scrolling and after widening.
    const qint64 last = Ev(13, 0);
    BunkTicket(last, camp.Bunks[0]);
    Data::DayEnd = 13;
    Data::MaxDay = 13;
    Draw(ItemType::Bunk, camp.Bunks[0]);
    GridQueryTestAccess a = A();
    // 14 days in 7 columns leave the positions 0 to 7, so this is the end of the range and shows
    // days 7 to 13.
    window->scrGrid->setValue(7);  // redraws
    EXPECT_EQ(a.Col1Day(), 7);
    EXPECT_EQ(a.Cell(13, 0), last);

    // Ten columns now fit. Keeping the first day at 7 would lead to day 16, so it has to fall back
    // to 14 - 10 = 4, and the scroll bar's maximum and value follow.
    window->Grid->resize(35 + 95 * 10 + 5, window->Grid->height());
    window->UpdateGrid();
    EXPECT_EQ(a.Col1Day(), 4);
    EXPECT_EQ(a.LastColDay(), 13);
    EXPECT_EQ(window->scrGrid->maximum(), 4);
    EXPECT_EQ(window->scrGrid->value(), 4);
    EXPECT_EQ(a.Cell(13, 0), last);

    // Without periods there is nothing to divide the height by. The row height has to become 0 and
    // the list of rows empty, and a position must then find no cell.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM period")));
    window->UpdateGrid();
    EXPECT_EQ(frmMain::GridRowHeight, 0);
    EXPECT_TRUE(a.RowToPerID().empty());
    a.DP(100, 100);
    EXPECT_FALSE(a.Valid()) << "no rows, no cell";
}

// A camp whose sessions have given it no last day yet (just configured)
// shows the days of its weeks, with their events, and maps them to cells.
TEST_F(GridCells, BeforeAnySessionGivesALastDayTheGridShowsTheCampsWeeks)
{
    const qint64 event = Ev(5, 0);
    BunkTicket(event, camp.Bunks[0]);
    Data::MaxDay = 0;
    Data::MaxWeek = 2;
    Draw(ItemType::Bunk, camp.Bunks[0]);
    GridQueryTestAccess a = A();
    EXPECT_EQ(a.Col1Day(), 0);
    EXPECT_EQ(a.LastColDay(), 6);
    EXPECT_EQ(a.Cell(5, 0), event);
    // Measured from the margin as drawn, since period names may have widened it. Ten pixels into
    // the sixth column lies day 5.
    EXPECT_TRUE(a.DP(a.Margin() + 95 * 5 + 10, frmMain::GridTop + 5));
    EXPECT_TRUE(a.Valid()) << "day 5 is a cell";
    EXPECT_EQ(window->GridDayOfCamp, 5);
}

TEST_F(GridCells, APositionShowsItsDayAndPeriod)
{
    Draw(ItemType::Bunk, camp.Bunks[0]);
    GridQueryTestAccess a = A();
    // A point inside the third column and the second row, clear of the lines: day 2 and row 1.
    const qint64 x = 35 + 95 * 2 + 10, y = frmMain::GridTop + frmMain::GridRowHeight + 5;
    EXPECT_TRUE(a.DP(x, y));
    EXPECT_TRUE(a.Valid());
    EXPECT_EQ(window->GridDayOfCamp, 2);
    EXPECT_EQ(a.Row(), 1);
    EXPECT_EQ(window->GridPeriodID, camp.Periods[1]);
    // Day 2 is Tuesday 7/2/2024, so the opening date of this camp is Sunday 6/30/2024.
    EXPECT_EQ(window->lblWDP->text(), QStringLiteral("Tue 7/2/2024 Period 2"));
    // The result tells whether another cell was reached and not whether the position is valid. A
    // repeated position is valid but returns false.
    EXPECT_FALSE(a.DP(x, y)) << "the same cell again is no change";
    // x = 10 lies in the margin. The position becomes invalid and the label empty, yet the day
    // keeps its last value, so a caller has to look at GridPositionValid before it uses the day.
    EXPECT_FALSE(a.DP(10, y));
    EXPECT_FALSE(a.Valid());
    EXPECT_EQ(window->lblWDP->text(), QString());
    EXPECT_EQ(window->GridDayOfCamp, 2) << "outside the cells nothing moves";

    // A period named with the word itself shows it once.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE period SET `Name`='Period 2', Seq=Seq+1 WHERE PeriodID=?"),
                                 {Data::Id(camp.Periods[1])}));
    // The name was changed by a plain statement, so the cache of names is refreshed by hand before
    // the label is built from it.
    Events::UpdatePeriodNameCache();
    a.DP(x, y);
    EXPECT_TRUE(a.Valid());
    EXPECT_EQ(window->lblWDP->text(), QStringLiteral("Tue 7/2/2024 Period 2"));
}

TEST_F(GridCells, ARedrawAskedForWhileBusyIsDrawnLater)
{
    const qint64 e = Ev(0, 0);
    BunkTicket(e, camp.Bunks[0]);
    // Shown but not drawn, so that the first drawing of this bunk is the one that has to wait.
    A().Show(ItemType::Bunk, camp.Bunks[0]);
    const qint64 before = window->GridDrawings();
    Data::Busy = true;
    // Two requests while busy must end in a single drawing, so the later one may not add to the
    // first.
    window->UpdateGrid();
    window->UpdateGrid();
    Spin(120);
    EXPECT_EQ(window->GridDrawings(), before) << "nothing while busy";
    Data::Busy = false;
    ASSERT_TRUE(SpinUntil([&] { return window->GridDrawings() == before + 1; }));
    EXPECT_EQ(A().Cell(0, 0), e);
    // Leaves time for a second delayed drawing to appear. Without this wait the last check would
    // pass before such a drawing could come.
    Spin(150);
    EXPECT_EQ(window->GridDrawings(), before + 1) << "drawn once";
}

TEST_F(GridCells, SavesMadeElsewhereRedrawTheGridOncePerTurn)
{
    const qint64 e = Ev(0, 0);
    const qint64 other = Ev(1, 1);
    // Drawn while the events have no tickets, so the cells start empty and can be filled by a
    // later drawing alone.
    Draw(ItemType::Bunk, camp.Bunks[0]);
    ASSERT_EQ(A().Cell(0, 0), 0);
    qint64 before = window->GridDrawings();

    // Two tickets put on by another window, in two transactions: one redraw,
    // once control is back in the event loop.
    ASSERT_EQ(Events::AddBunkTicket(e, camp.Bunks[0]), Events::Outcome::Done);
    ASSERT_EQ(Events::AddBunkTicket(other, camp.Bunks[0]), Events::Outcome::Done);
    // Still unchanged, because a save just notes that a drawing is needed. This is what lets both
    // transactions share one.
    EXPECT_EQ(window->GridDrawings(), before);
    Spin(50);
    EXPECT_EQ(window->GridDrawings(), before + 1);
    EXPECT_EQ(A().Cell(0, 0), e);
    EXPECT_EQ(A().Cell(1, 1), other);

    // Drawn meanwhile (as the grid's own edits draw it): nothing more. Records
    // other than events, and changes rolled back, draw nothing.
    before = window->GridDrawings();
    Data::RecordChanged(ItemType::Event, e);
    window->UpdateGrid();
    Data::RecordChanged(ItemType::Bunk, camp.Bunks[0]);
    {
        // Never committed, so it is rolled back at the closing brace and the change noted inside
        // it must be dropped. The block has to end before the event loop runs.
        Data::Transaction transaction;
        Data::RecordChanged(ItemType::Event, e);
    }
    Spin(50);
    EXPECT_EQ(window->GridDrawings(), before + 1);
}

// A table out of reach for a while (renamed on a second session), so that a
// query of the drawing fails; put back however the test ends.
class TableAway {
public:
    // The renaming goes through the administrator's session, so the session the grid uses just
    // finds its table missing and is otherwise untouched.
    explicit TableAway(const char* table) : table_(QLatin1String(table))
    {
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table_));
    }
    // Put back in the destructor, so that a failed assertion which leaves the test early does not
    // leave the table renamed for those that follow.
    ~TableAway() { TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table_)); }
    // A copy would rename the table back a second time, when the renamed one no longer exists.
    TableAway(const TableAway&) = delete;
    TableAway& operator=(const TableAway&) = delete;

private:
    QString table_;
};

// A stored function dropped, which the data layer's retry cannot make again
// (its failure is then reported as it stands); made again however the test ends.
class FunctionAway {
public:
    explicit FunctionAway(const char* function)
    {
        TestDB::AdminExecute(QStringLiteral("DROP FUNCTION `%1`").arg(QLatin1String(function)));
        // The data layer answers a missing function by calling this hook and trying again. An
        // empty hook makes the second attempt fail too, so the error reaches the user.
        Data::SetRecreateFunctionsHook([](bool) {});
    }
    ~FunctionAway()
    {
        // The hook is reset first, then the functions are created again directly, so the next test
        // finds both as before.
        Data::SetRecreateFunctionsHook(nullptr);
        BackupRestore::CreateFunctions(true);
    }
    FunctionAway(const FunctionAway&) = delete;
    FunctionAway& operator=(const FunctionAway&) = delete;
};

TEST_F(GridCells, ADrawingStoppedByAFailedQueryLeavesTheNormalPointer)
{
    const qint64 counselor = Staff(QStringLiteral("Robin"), QStringLiteral("Lake"));
    BunkTicket(Ev(0, 0), camp.Bunks[0]);
    // Either Table or Function is set and the other is null, which decides what is taken away for
    // the drawing.
    struct Case {
        const char* What;
        const char* Table;     // out of reach while the grid is drawn, or
        const char* Function;  // missing while the grid is drawn
        qint64 ItemType;
        qint64 RecordID;
    };
    const Case cases[] = {
        {"the shown person", "staff", nullptr, ItemType::Staff, counselor},
        {"the periods", "period", nullptr, ItemType::Bunk, camp.Bunks[0]},
        {"the week's events", "event", nullptr, ItemType::Bunk, camp.Bunks[0]},
        // Reported after the retry, by the data layer as it stands.
        {"the week's events, a function missing", nullptr, "GetBunkList", ItemType::Bunk, camp.Bunks[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        A().Show(c.ItemType, c.RecordID);
        {
            // The optionals let the loop take away just what the case names. Both end with the
            // block, so the table or function is back before the next case starts.
            std::optional<TableAway> tableAway;
            std::optional<FunctionAway> functionAway;
            if (c.Table) tableAway.emplace(c.Table);
            if (c.Function) functionAway.emplace(c.Function);
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
            window->UpdateGrid();
        }
        // The drawing sets a wait cursor over the application's own. A path that left early
        // without restoring it would leave the user with the wait pointer, so each failing query
        // gets its own case.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
    }
    // With every table back the same grid draws in full, and ends as normally.
    window->UpdateGrid();
    // The last case chose the first bunk, so its event of day 0 has to appear again.
    EXPECT_NE(A().Cell(0, 0), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(GridLevel, LevelWords)
{
    Data::StktLevel1Word = QStringLiteral("Lead");
    Data::StktLevel2Word = QStringLiteral("Assist");
    Data::StktLevel3Word = QStringLiteral("Train");
    using Probe = GridQueryTestAccess;
    // Level 0 shares the word of level 1, and a level outside 0 to 3 gives an empty text.
    EXPECT_EQ(Probe::Level(0), QStringLiteral("Lead"));
    EXPECT_EQ(Probe::Level(1), QStringLiteral("Lead"));
    EXPECT_EQ(Probe::Level(2), QStringLiteral("Assist"));
    EXPECT_EQ(Probe::Level(3), QStringLiteral("Train"));
    EXPECT_EQ(Probe::Level(4), QString());
    EXPECT_EQ(Probe::Level(-1), QString());
    // The words are globals, so they are emptied again for the tests that follow.
    Data::StktLevel1Word.clear();
    Data::StktLevel2Word.clear();
    Data::StktLevel3Word.clear();
}

// ---------------------------------------------------------------- into the event editor and back

std::vector<frmEvent*> OpenEditors()
{
    std::vector<frmEvent*> editors;
    // Visibility is checked because a closed editor can still be among the top-level widgets until
    // its deferred deletion has run.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmEvent*>(w); e && e->isVisible()) editors.push_back(e);
    return editors;
}

// A click on a drawn event opens its editor; a change saved there shows in
// the grid once the main window is active again and redraws.
TEST_F(GridCells, AClickOpensTheEditorAndASavedChangeShowsAfterTheRedraw)
{
    // Makes a click in the grid open the real editor. The previous opener is kept and put back
    // further down, since the setting is shared by the whole program.
    const Events::EventEditorOpener previous =
        Events::SetEventEditorOpener([](qint64 id) { frmEvent::OpenEditor(id); });
    const qint64 bunk = camp.Bunks[0];
    const qint64 event = Ev(2, 1);
    BunkTicket(event, bunk);
    Draw(ItemType::Bunk, bunk);
    ASSERT_EQ(A().Cell(2, 1), event);

    // The middle of day 2's cell in the second row. Half a column of distance to each side keeps
    // the click inside the cell even if period names have made the margin somewhat wider than the
    // option says.
    const QPoint cell(int(Data::GridMarginWidth + 2 * Data::GridColumnWidth + Data::GridColumnWidth / 2),
                      int(frmMain::GridTop + frmMain::GridRowHeight + frmMain::GridRowHeight / 2));
    GridEditTest::MouseClick(window->Grid, Qt::LeftButton, cell);
    const std::vector<frmEvent*> editors = OpenEditors();
    ASSERT_EQ(editors.size(), 1u);
    frmEvent* editor = editors.front();
    EXPECT_EQ(editor->EventID, event);
    EXPECT_TRUE(editor->cmdOK()->isEnabled());
    EXPECT_FALSE(editor->chHidden()->isChecked());

    // click() and not setChecked(), because the handler of a user's click also has to tick the box
    // that marks the field as changed.
    editor->chHidden()->click();  // as the user ticks it
    EXPECT_TRUE(editor->chModHidden()->isChecked());
    editor->cmdOK()->click();
    EXPECT_TRUE(OpenEditors().empty()) << "OK closes the editor after the save";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Events::SetEventEditorOpener(previous);

    // Reads the stored row directly, so that an empty cell below can be put down to the saved flag
    // and not to a failed drawing.
    Data::RowSet row;
    ASSERT_TRUE(Data::SQLSelect(row, QStringLiteral("SELECT HiddenEvent FROM event WHERE EventID=?"),
                                {QVariant::fromValue<qlonglong>(event)}));
    EXPECT_EQ(row.Column(QStringLiteral("HiddenEvent")).IntegerValue(), 1);

    // ShowHiddenEvents is off from the set-up, so the event just saved as hidden has to disappear
    // with this drawing.
    window->Event_Activate();  // the main window becomes active again and redraws
    EXPECT_EQ(A().Cell(2, 1), 0) << "a hidden event leaves the grid";
}

}  // namespace
