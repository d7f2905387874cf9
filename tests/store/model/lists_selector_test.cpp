// The record selector's rows on the database alone: an item type's records
// with their "with all" flag, the bunks of the active days, the
// activity-locations free at a grid cell and the findable activities.

#include "model/Lists.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

// Fills a small database with activities, locations and events, then compares what
// Lists::SelectorRows returns with exact lists of keys and texts. SetUp keeps the keys of the
// inserted rows for the tests to expect, and two static helpers flatten the returned rows for
// comparison. The list code picks the query; day and period narrow the free activity-locations,
// while the bunk list follows the shared Data::DayBegin and Data::DayEnd, which must be set before
// the call.
class SelectorRowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        // Canoe is inserted before Archery and Boating, so a list in key order would not pass for
        // one in name order.
        canoe = Act(QStringLiteral("Canoe"), 0, {{QStringLiteral("SelectWithAll"), 1}});
        archery = Act(QStringLiteral("Archery"), 0, {{QStringLiteral("SelectWithAll"), 0}});
        boating = Act(QStringLiteral("Boating"));
        const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        const qint64 lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")},
                                                 {QStringLiteral("MultipleEvents"), 1}});
        const qint64 dock = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Dock")}});
        range = ActLoc(archery, QStringLiteral("Range"), {{QStringLiteral("LocID"), field}, {QStringLiteral("Findable"), 1}});
        lakeSide = ActLoc(boating, QStringLiteral("Lake"), {{QStringLiteral("LocID"), lake}, {QStringLiteral("Findable"), 1}});
        dockSide = ActLoc(boating, QStringLiteral("Dock"), {{QStringLiteral("LocID"), dock}, {QStringLiteral("Findable"), 1}});
        // Canoe's only location is not findable, which keeps Canoe out of the findable activities
        // and the Shed out of the free locations, even on day 4 when no event is stored.
        ActLoc(canoe, QStringLiteral("Shed"), {{QStringLiteral("LocID"), dock}, {QStringLiteral("Findable"), 0}});
        // Day 3, period 2: the field is taken, the lake takes several events,
        // and the dock's event is hidden.
        Event(range, 0, 3, 2);
        Event(lakeSide, 0, 3, 2);
        Event(dockSide, 0, 3, 2, {{QStringLiteral("HiddenEvent"), 1}});
    }
    // Keeps the row order and any duplicates, so one comparison checks membership, order and
    // uniqueness together.
    static QList<qint64> Keys(const QList<Lists::SelectorRow>& rows)
    {
        QList<qint64> keys;
        for (const Lists::SelectorRow& row : rows) keys << row.Key;
        return keys;
    }
    static QStringList Texts(const QList<Lists::SelectorRow>& rows)
    {
        QStringList texts;
        for (const Lists::SelectorRow& row : rows) texts << row.Text;
        return texts;
    }
    qint64 canoe = 0, archery = 0, boating = 0, range = 0, lakeSide = 0, dockSide = 0;
};

TEST_F(SelectorRowsTest, EachListCodeGivesItsRowsInItsOrder)
{
    struct Case {
        const char* Name;
        qint64 ListCode, Day, Period;
        QList<qint64> Keys;
        QStringList Texts;
    };
    // On day 3 Range drops out because its field holds an event, and on day 4 it is back. Dock
    // sorts before Lake although it was inserted later. Boating has two findable locations and
    // still appears once.
    const Case cases[] = {
        {"activities by name, the name alone", ItemType::Act, 0, 0, {archery, boating, canoe},
         {"Archery", "Boating", "Canoe"}},
        {"free at day 3, period 2", ItemType::FreeActLoc, 3, 2, {dockSide, lakeSide}, {"Boating Dock", "Boating Lake"}},
        {"free at day 4, period 2", ItemType::FreeActLoc, 4, 2, {range, dockSide, lakeSide},
         {"Archery Range", "Boating Dock", "Boating Lake"}},
        {"findable activities once each", ItemType::FindableAct, 0, 0, {archery, boating}, {"Archery", "Boating"}},
    };
    for (const Case& c : cases) {
        QList<Lists::SelectorRow> rows;
        // A failed read ends the test here, since the comparisons below would say nothing about
        // the list.
        ASSERT_TRUE(Lists::SelectorRows(c.ListCode, c.Day, c.Period, rows)) << c.Name;
        EXPECT_EQ(Keys(rows), c.Keys) << c.Name;
        EXPECT_EQ(Texts(rows), c.Texts) << c.Name;
    }

    // Activities tell whether a row offers "with all"; the other lists do not.
    QList<Lists::SelectorRow> rows;
    ASSERT_TRUE(Lists::SelectorRows(ItemType::Act, 0, 0, rows));
    EXPECT_EQ(rows[2].SelectWithAll, std::optional<bool>(true));
    EXPECT_EQ(rows[0].SelectWithAll, std::optional<bool>(false));
    ASSERT_TRUE(Lists::SelectorRows(ItemType::FindableAct, 0, 0, rows));
    // Archery stores the flag as 0, yet here the value is absent rather than false, so callers can
    // tell "not offered by this list" from "no".
    EXPECT_FALSE(rows[0].SelectWithAll.has_value());
}

TEST_F(SelectorRowsTest, BunksOfTheSessionsInTheActiveDaysOnceEachByDisplayOrder)
{
    const qint64 early = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Early")},
                                                  {QStringLiteral("DayBegin"), 0}, {QStringLiteral("DayEnd"), 13}});
    const qint64 late = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Late")},
                                                 {QStringLiteral("DayBegin"), 14}, {QStringLiteral("DayEnd"), 27}});
    // The display orders 2, 1, 3 differ from both the insertion order and the alphabet, so only
    // sorting by display order gives Pines, Oaks, Elms.
    const qint64 oaks = Bunk(QStringLiteral("Oaks"), 2);
    const qint64 pines = Bunk(QStringLiteral("Pines"), 1);
    const qint64 elms = Bunk(QStringLiteral("Elms"), 3);
    // Pines is in both sessions and would show up twice without duplicate removal. The first
    // element spells out std::pair so that the bare braces after it have a type to convert to.
    for (const auto& [bunk, session] : {std::pair{oaks, early}, {pines, early}, {pines, late}, {elms, late}})
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), session}});

    struct Case {
        qint64 DayBegin, DayEnd;
        QList<qint64> Keys;
    };
    // A session counts when it overlaps the active days, without having to fit inside them: days 0
    // to 6 cover only part of Early (0 to 13) and still give its bunks.
    for (const Case& c : {Case{0, 27, {pines, oaks, elms}}, Case{0, 6, {pines, oaks}}, Case{20, 27, {pines, elms}}}) {
        Data::DayBegin = c.DayBegin;
        Data::DayEnd = c.DayEnd;
        QList<Lists::SelectorRow> rows;
        ASSERT_TRUE(Lists::SelectorRows(ItemType::Bunk, 0, 0, rows));
        EXPECT_EQ(Keys(rows), c.Keys) << c.DayBegin << ".." << c.DayEnd;
    }
}

TEST_F(SelectorRowsTest, NoListAndAFailureLeaveTheRows)
{
    QList<Lists::SelectorRow> rows{{1, QStringLiteral("old"), std::nullopt}};
    const quint64 before = Data::DB->RoundTrips();
    // A code without a list succeeds and clears the old row, and the unchanged round trip count
    // shows that no query was sent.
    EXPECT_TRUE(Lists::SelectorRows(ItemType::SignupSheet, 0, 0, rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(Data::DB->RoundTrips(), before);

    // The call above emptied the list, so a row is put back to show that a failed read leaves it
    // alone.
    rows = {{1, QStringLiteral("old"), std::nullopt}};
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE act TO act_away"));
    // Starts as true so that the false expected below can only come from the call.
    bool read = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        read = Lists::SelectorRows(ItemType::Act, 0, 0, rows);
    }
    // The table gets its name back before any check that could end the test early.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE act_away TO act"));
    EXPECT_FALSE(read);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Text, QStringLiteral("old"));
}

}  // namespace
