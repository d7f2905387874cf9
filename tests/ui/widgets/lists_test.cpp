// Popups and combo boxes filled from the pick lists, and weekday popups. The
// list queries themselves and the activity-location rows are tested on the
// store (tests/store/model/lists_test.cpp).

#include "model/Lists.h"
#include "model/people_fixture.h"
#include "ui/widgets/ListControls.h"

#include <QComboBox>

namespace {

using namespace PeopleFixture;

// Fills a combo box through Lists::FillPopup and FillWeekdayPopup and reads back its texts, its
// tags and the selected row. The pick lists come from records made in the test database, each
// row's tag being the record's id; weekday rows carry the day's number. A selection is asked for
// by tag, not by row position. Most tests fill one box several times, so their exact comparisons
// also show that a fill replaces the earlier rows.
QStringList Texts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

// A row without item data would read as 0 too, the same as the tag of "(None)".
QList<qint64> Tags(const QComboBox& box)
{
    QList<qint64> tags;
    for (int i = 0; i < box.count(); ++i) tags << box.itemData(i).toLongLong();
    return tags;
}

class PickLists : public DatabaseTest {};

TEST_F(PickLists, RowsTagsOrderAndTheNoneRow)
{
    // Water is made first but sorts last by name, and first again by description ("Aquatics &
    // Boats" before "Crafts"), so neither order can pass for the other.
    const qint64 water = Make(ItemType::Dept, {{"Name", "Water"}, {"Description", "Aquatics & Boats"}});
    const qint64 arts = Make(ItemType::Dept, {{"Name", "Arts"}, {"Description", "Crafts"}});
    QComboBox box;

    struct Case {
        bool none;
        QString column;
        QStringList texts;
        QList<qint64> tags;
    } cases[] = {
        {false, "", {"Arts", "Water"}, {arts, water}},
        // "(None)" sorts among the names by its text; "&" stays as stored.
        {true, "", {"(None)", "Arts", "Water"}, {0, arts, water}},
        {true, "Description", {"(None)", "Aquatics & Boats", "Crafts"}, {0, water, arts}},
        {false, "Name", {"Arts", "Water"}, {arts, water}},
    };
    for (const Case& c : cases) {
        Lists::FillPopup(&box, ItemType::Dept, c.none, 0, c.column);
        EXPECT_EQ(Texts(box), c.texts) << c.column.toStdString();
        EXPECT_EQ(Tags(box), c.tags);
        EXPECT_EQ(box.currentIndex(), -1);  // a selected id of 0 selects nothing, "(None)" included
    }

    // The chosen record is selected, and again after a refill; gone, nothing is.
    Lists::FillPopup(&box, ItemType::Dept, true, water, "Description");
    EXPECT_EQ(box.currentText(), "Aquatics & Boats");
    // The argument is read before the call refills the box, which is how the current row's tag
    // carries the selection over.
    Lists::FillPopup(&box, ItemType::Dept, true, box.currentData().toLongLong(), "Description");
    EXPECT_EQ(box.currentData().toLongLong(), water);
    ASSERT_TRUE(Data::SQLExecute("DELETE FROM dept WHERE DeptID=?", {water}));
    Lists::FillPopup(&box, ItemType::Dept, true, water, "Description");
    EXPECT_EQ(box.currentIndex(), -1);
    // "(None)" and "Crafts" remain; the missing id does not fall back to "(None)".
    EXPECT_EQ(box.count(), 2);
}

TEST_F(PickLists, ListColumnsOfEachKind)
{
    const qint64 act = Make(ItemType::Act, {{"Name", "Archery"}, {"Abbrev", "ARC"}});
    const qint64 actLoc = Make(ItemType::ActLoc, {{"ActID", act}, {"Name", "Range"}});
    Make(ItemType::Unit, {{"Name", "Seniors"}, {"DisplayOrder", 2}});
    Make(ItemType::Unit, {{"Name", "Juniors"}, {"DisplayOrder", 1}});
    QComboBox box;

    Lists::FillPopup(&box, ItemType::Act, false, act, "");
    EXPECT_EQ(Texts(box), QStringList{"ARC (Archery)"});
    EXPECT_EQ(box.currentIndex(), 0);
    // The text joins the activity's name to the location's, but the tag is the location's id, not
    // the activity's.
    Lists::FillPopup(&box, ItemType::ActActLoc, false, actLoc, "");
    EXPECT_EQ(Texts(box), QStringList{"Archery Range"});
    EXPECT_EQ(box.currentData().toLongLong(), actLoc);
    // Asked for the description, this list still shows "Range", the value stored as Name.
    Lists::FillPopup(&box, ItemType::ActLoc, false, 0, "Description");
    EXPECT_EQ(Texts(box), QStringList{"Range"});
    // Display order, with "(None)" among the rows of order 0.
    Lists::FillPopup(&box, ItemType::Unit, true, 0, "");
    EXPECT_EQ(Texts(box), (QStringList{"(None)", "Juniors", "Seniors"}));
}

TEST_F(PickLists, BunksOfTheActiveDaysOnly)
{
    const qint64 early = Make(ItemType::Session, {{"Name", "First"}, {"DayBegin", 0}, {"DayEnd", 13}});
    const qint64 late = Make(ItemType::Session, {{"Name", "Second"}, {"DayBegin", 7}, {"DayEnd", 27}});
    // The display order Oaks, Pines, Elms differs from both the alphabet and the order of making.
    const qint64 pines = Make(ItemType::Bunk, {{"Name", "Pines"}, {"DisplayOrder", 2}});
    const qint64 oaks = Make(ItemType::Bunk, {{"Name", "Oaks"}, {"DisplayOrder", 1}});
    const qint64 elms = Make(ItemType::Bunk, {{"Name", "Elms"}, {"DisplayOrder", 3}});
    Make(ItemType::BunkSession, {{"BunkID", pines}, {"SessionID", early}});
    Make(ItemType::BunkSession, {{"BunkID", pines}, {"SessionID", late}});
    Make(ItemType::BunkSession, {{"BunkID", oaks}, {"SessionID", late}});
    Make(ItemType::BunkSession, {{"BunkID", elms}, {"SessionID", early}});
    QComboBox box;

    // Days 8 to 10 touch both sessions (0 to 13 and 7 to 27). Day 14 is past the first, so Elms
    // drops out while Pines stays through the second. Days 30 to 40 touch neither, and "(None)" is
    // still there.
    const struct {
        qint64 begin, end;
        QStringList texts;
    } cases[] = {
        {8, 10, {"(None)", "Oaks", "Pines", "Elms"}},  // a bunk in two overlapping sessions once
        {14, 20, {"(None)", "Oaks", "Pines"}},
        {30, 40, {"(None)"}},
    };
    for (const auto& c : cases) {
        // The bunk list takes its days from these globals and not from an argument, so they must
        // be set before each fill.
        Data::DayBegin = c.begin;
        Data::DayEnd = c.end;
        Lists::FillPopup(&box, ItemType::Bunk, true, 0, "");
        EXPECT_EQ(Texts(box), c.texts) << c.begin;
    }
    // The list of all bunks ignores sessions.
    Lists::FillPopup(&box, ItemType::BunkList, false, elms, "");
    EXPECT_EQ(Texts(box), (QStringList{"Oaks", "Pines", "Elms"}));
    EXPECT_EQ(box.currentText(), "Elms");
}

TEST_F(PickLists, AFailedQueryLeavesTheListAlone)
{
    QComboBox box;
    box.addItems({"kept", "rows"});
    box.setCurrentIndex(1);
    ScopedPrompter prompter;
    // The message comes up during the fill, so it has to be announced beforehand.
    prompter->ExpectPrefix("Database error");
    Lists::FillPopup(&box, ItemType::Staff, true, 1, "");  // no list for people
    EXPECT_EQ(Texts(box), (QStringList{"kept", "rows"}));
    // Index 1 is the row chosen above, not the id 1 passed to the call; neither the rows nor the
    // selection may change before the query has succeeded.
    EXPECT_EQ(box.currentIndex(), 1);
}

TEST(WeekdayPopups, DaysWithTheirNumbers)
{
    QComboBox box;
    Lists::FillWeekdayPopup(&box, true, 0);
    EXPECT_EQ(Texts(box), (QStringList{"(None)", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                       "Saturday"}));
    EXPECT_EQ(Tags(box), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(box.currentIndex(), -1);
    // Without "(None)" Saturday is at index 6, so 7 is matched against the tags.
    Lists::FillWeekdayPopup(&box, false, 7);
    EXPECT_EQ(box.count(), 7);
    EXPECT_EQ(box.currentText(), "Saturday");
    // No day has the number 9, and the earlier choice of Saturday does not survive the refill.
    Lists::FillWeekdayPopup(&box, false, 9);
    EXPECT_EQ(box.currentIndex(), -1);
}

}  // namespace
