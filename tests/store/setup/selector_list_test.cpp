// The record selector's rows on the database alone: an item type's pick-list
// rows with their "with all" flag, the bunks of the active days, departments
// by description, a statement of the opener's own with its bound values, and
// the quick chooser's rows.

#include "setup/SelectorList.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/PickQueries.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

class SelectorListTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        canoe = Act(QStringLiteral("Canoe"), 0, {{QStringLiteral("SelectWithAll"), 1}, {QStringLiteral("Abbrev"), "CN"}});
        archery = Act(QStringLiteral("Archery"), 0, {{QStringLiteral("SelectWithAll"), 0}, {QStringLiteral("Abbrev"), "ARCH"}});
        boating = Act(QStringLiteral("Boating"), 0, {{QStringLiteral("Abbrev"), "BT"}});
        const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        const qint64 lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")},
                                                 {QStringLiteral("MultipleEvents"), 1}});
        const qint64 dock = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Dock")}});
        range = ActLoc(archery, QStringLiteral("Range"), {{QStringLiteral("LocID"), field}, {QStringLiteral("Findable"), 1}});
        lakeSide = ActLoc(boating, QStringLiteral("Lake"), {{QStringLiteral("LocID"), lake}, {QStringLiteral("Findable"), 1}});
        dockSide = ActLoc(boating, QStringLiteral("Dock"), {{QStringLiteral("LocID"), dock}, {QStringLiteral("Findable"), 1}});
        shed = ActLoc(canoe, QStringLiteral("Shed"), {{QStringLiteral("LocID"), dock}, {QStringLiteral("Findable"), 0}});
        // Day 3, period 2: the field is taken, the lake takes several events,
        // and the dock's event is hidden.
        Event(range, 0, 3, 2);
        Event(lakeSide, 0, 3, 2);
        Event(dockSide, 0, 3, 2, {{QStringLiteral("HiddenEvent"), 1}});
    }
    static QList<qint64> Keys(const QList<Selector::Row>& rows)
    {
        QList<qint64> keys;
        for (const Selector::Row& row : rows) keys << row.Key;
        return keys;
    }
    static QStringList Texts(const QList<Selector::Row>& rows)
    {
        QStringList texts;
        for (const Selector::Row& row : rows) texts << row.Text;
        return texts;
    }
    // One filling, as the selector runs it.
    static QList<Selector::Row> Fill(qint64 itemType, QString sql = {}, QVariantList params = {},
                                     bool* withAll = nullptr)
    {
        QList<Selector::Row> rows;
        bool using_ = false;
        EXPECT_TRUE(Selector::ListRows(itemType, sql, params, rows, using_));
        EXPECT_TRUE(sql.isEmpty());
        if (withAll) *withAll = using_;
        return rows;
    }
    qint64 canoe = 0, archery = 0, boating = 0, range = 0, lakeSide = 0, dockSide = 0, shed = 0;
};

TEST_F(SelectorListTest, EachListGivesItsRowsInItsOrder)
{
    const qint64 crafts = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Crafts")},
                                                {QStringLiteral("Description"), QStringLiteral("Arts and Crafts")}});
    const qint64 aquatics = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Aqua")},
                                                  {QStringLiteral("Description"), QStringLiteral("Zed Aquatics")}});
    struct Case {
        const char* Name;
        qint64 ItemType;
        QString Sql;
        QVariantList Params;
        QList<qint64> Keys;
        QStringList Texts;
        bool WithAll;
    };
    const Case cases[] = {
        {"activities as Abbrev (Name), by name", ItemType::Act, {}, {}, {archery, boating, canoe},
         {"ARCH (Archery)", "BT (Boating)", "CN (Canoe)"}, true},
        {"departments by description", ItemType::Dept, {}, {}, {aquatics, crafts}, {"Zed Aquatics", "Arts and Crafts"},
         false},
        {"activity-locations by combined name", ItemType::ActActLoc, {}, {}, {range, dockSide, lakeSide, shed},
         {"Archery Range", "Boating Dock", "Boating Lake", "Canoe Shed"}, true},
        {"activity-locations by table: no flag", ItemType::ActLoc, {}, {}, {dockSide, lakeSide, range, shed},
         {"Dock", "Lake", "Range", "Shed"}, false},
        {"free at day 3, period 2", ItemType::FreeActLoc, Data::FreeActLocQuery(), {3, 2}, {dockSide, lakeSide},
         {"Boating Dock", "Boating Lake"}, false},
        {"free at day 4, period 2", ItemType::FreeActLoc, Data::FreeActLocQuery(), {4, 2}, {range, dockSide, lakeSide},
         {"Archery Range", "Boating Dock", "Boating Lake"}, false},
        {"findable activities once each", ItemType::FindableAct, Data::FindableActQuery(), {}, {archery, boating},
         {"Archery", "Boating"}, false},
    };
    for (const Case& c : cases) {
        bool withAll = !c.WithAll;
        const QList<Selector::Row> rows = Fill(c.ItemType, c.Sql, c.Params, &withAll);
        EXPECT_EQ(Keys(rows), c.Keys) << c.Name;
        EXPECT_EQ(Texts(rows), c.Texts) << c.Name;
        EXPECT_EQ(withAll, c.WithAll) << c.Name;
    }

    // The flag rides on the rows of the lists that carry it.
    const QList<Selector::Row> acts = Fill(ItemType::Act);
    EXPECT_EQ(acts[2].SelectWithAll, std::optional<qint64>(1));
    EXPECT_EQ(acts[0].SelectWithAll, std::optional<qint64>(0));
}

TEST_F(SelectorListTest, BunksOfTheSessionsInTheActiveDaysOnceEachByDisplayOrder)
{
    const qint64 early = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Early")},
                                                  {QStringLiteral("DayBegin"), 0}, {QStringLiteral("DayEnd"), 13}});
    const qint64 late = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Late")},
                                                 {QStringLiteral("DayBegin"), 14}, {QStringLiteral("DayEnd"), 27}});
    const qint64 oaks = Bunk(QStringLiteral("Oaks"), 2);
    const qint64 pines = Bunk(QStringLiteral("Pines"), 1);
    const qint64 elms = Bunk(QStringLiteral("Elms"), 3);
    for (const auto& [bunk, session] : {std::pair{oaks, early}, {pines, early}, {pines, late}, {elms, late}})
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), session}});

    struct Case {
        qint64 DayBegin, DayEnd;
        QList<qint64> Keys;
    };
    for (const Case& c : {Case{0, 27, {pines, oaks, elms}}, Case{0, 6, {pines, oaks}}, Case{20, 27, {pines, elms}},
                          Case{28, 40, {}}}) {
        Data::DayBegin = c.DayBegin;
        Data::DayEnd = c.DayEnd;
        EXPECT_EQ(Keys(Fill(ItemType::Bunk)), c.Keys) << c.DayBegin << ".." << c.DayEnd;
    }
    // The second bunk kind lists every bunk.
    EXPECT_EQ(Keys(Fill(ItemType::BunkList)), (QList<qint64>{pines, oaks, elms}));
}

TEST_F(SelectorListTest, AFailedFillingIsReportedAndStillConsumesTheStatement)
{
    QString sql = QStringLiteral("SELECT ActID, Name FROM no_such_table WHERE ActID=?");
    QVariantList params{1};
    QList<Selector::Row> rows{{1, QStringLiteral("old"), std::nullopt}};
    bool withAll = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        EXPECT_FALSE(Selector::ListRows(ItemType::Act, sql, params, rows, withAll));
    }
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(sql.isEmpty());
    EXPECT_TRUE(params.isEmpty());
    EXPECT_FALSE(withAll);
    // The next filling lists by item type again.
    EXPECT_EQ(Fill(ItemType::Act).size(), 3);
}

TEST_F(SelectorListTest, TheQuickChooserListsItsTwoRowsFirst)
{
    Data::BunkWord = QStringLiteral("Cabin");
    QList<Selector::Row> rows;
    ASSERT_TRUE(Selector::QuickRows(rows));
    EXPECT_EQ(Keys(rows), (QList<qint64>{-2, -1, range, dockSide, lakeSide, shed}));
    EXPECT_EQ(Texts(rows).mid(0, 3), (QStringList{"[Unschedule]", "[With Cabin]", "Archery Range"}));

    TestDB::AdminExecute(QStringLiteral("RENAME TABLE act TO act_away"));
    bool read = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        read = Selector::QuickRows(rows);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE act_away TO act"));
    EXPECT_FALSE(read);
    EXPECT_EQ(Keys(rows), (QList<qint64>{-2, -1}));
}

}  // namespace
