// The working grid of the bunk and staff checks: the period index and the rule
// by which the rows of a layered query fill the day-and-period cells.

#include "model/quality_fixture.h"

#include <vector>

namespace {

using Events::EventQualityRecord;
using Events::QualityGrid;

struct LayerRow {
    qint64 Layer;
    qint64 EventID;
    qint64 Day;
    qint64 PeriodID;
    QVariant ActID = 0;
    QVariant LocID = 0;
    QVariant AreaID = 0;
    QVariant Gender = 0;
    QVariant MaxPerDay = 0;
    QVariant Flag = 0;  // ConsecutiveBunk or CountAsSched
};

// A row set as the layered query of the kind returns it.
Data::RowSet Rows(QualityGrid::Kind kind, const std::vector<LayerRow>& rows)
{
    const bool bunk = kind == QualityGrid::Kind::Bunk;
    std::vector<Data::ColumnInfo> columns;
    const auto column = [&](const QString& name) {
        Data::ColumnInfo info;
        info.Name = name;
        columns.push_back(info);
    };
    for (const char* name : {"Layer", "EventID", "DayOfCamp", "PeriodID", "ActID", "LocID", "AreaID"})
        column(QString::fromLatin1(name));
    column(bunk ? QStringLiteral("GenderCamper") : QStringLiteral("GenderStaff"));
    column(bunk ? QStringLiteral("MaxPerDayBunk") : QStringLiteral("MaxPerDayStaff"));
    column(bunk ? QStringLiteral("ConsecutiveBunk") : QStringLiteral("CountAsSched"));
    std::vector<std::vector<QVariant>> values;
    for (const LayerRow& r : rows)
        values.push_back(
            {r.Layer, r.EventID, r.Day, r.PeriodID, r.ActID, r.LocID, r.AreaID, r.Gender, r.MaxPerDay, r.Flag});
    Data::RowSet set;
    set.SetData(std::move(columns), std::move(values));
    return set;
}

class QualityGridTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EventsFixture::UseOpenDate();
        // Made out of display order: positions follow DisplayOrder, not the keys.
        second = EventsFixture::Period(QStringLiteral("Second"), 20);
        first = EventsFixture::Period(QStringLiteral("First"), 10);
        third = EventsFixture::Period(QStringLiteral("Third"), 30);
        ASSERT_TRUE(grid.LoadPeriods());
        grid.Reset(5, 6);
    }

    void Fill(QualityGrid::Kind kind, const std::vector<LayerRow>& rows)
    {
        Data::RowSet set = Rows(kind, rows);
        grid.Fill(set, kind);
    }

    qint64 first = 0, second = 0, third = 0;
    QualityGrid grid;
};

TEST_F(QualityGridTest, PeriodIndexFollowsDisplayOrder)
{
    EXPECT_EQ(grid.PeriodCount(), 3);
    EXPECT_EQ(grid.PeriodAt(1), first);
    EXPECT_EQ(grid.PeriodAt(2), second);
    EXPECT_EQ(grid.PeriodAt(3), third);
    EXPECT_EQ(grid.PositionOf(third), 3);
    EXPECT_EQ(grid.PositionOf(third + 100), -1);
}

TEST_F(QualityGridTest, OwnEventsMakeSeveralAndDefaultStaffOnlyFillsEmptyCells)
{
    Fill(QualityGrid::Kind::Bunk, {
                                      // day 5, first period: two own events, then a third
                                      {1, 101, 5, first, 7, 3, 2, 1, 2, 1},
                                      {1, 102, 5, first, 8, 4, 2, 2, 1, 1},
                                      {1, 103, 5, first, 9},
                                      // day 5, second period: own event, then the unit's default staff member's
                                      {1, 104, 5, second, 7, 3, 2, 2, 2, 1},
                                      {2, 105, 5, second, 8},
                                      // day 5, third period: two default staff events
                                      {2, 106, 5, third, 8, 5, 6, 1, 3, 0},
                                      {3, 107, 5, third, 9},
                                      // day 6, first period: the same own event twice (a repeated ticket row)
                                      {1, 108, 6, first, 7},
                                      {1, 108, 6, first, 7},
                                      // an unknown period and a day outside the grid are not placed
                                      {1, 109, 6, third + 100, 7},
                                      {1, 110, 9, first, 7},
                                  });

    const EventQualityRecord& several = grid.Cell(5, 1);
    EXPECT_EQ(several.EventID, -1);
    EXPECT_EQ(several.ActID, 0);
    EXPECT_EQ(several.LocID, 0);
    EXPECT_EQ(several.AreaID, 0);
    EXPECT_EQ(several.Gender, 0);
    EXPECT_EQ(several.MaxPerDay, 0);
    EXPECT_FALSE(several.Consecutive);

    const EventQualityRecord& own = grid.Cell(5, 2);
    EXPECT_EQ(own.EventID, 104);
    EXPECT_EQ(own.ActID, 7);
    EXPECT_EQ(own.LocID, 3);
    EXPECT_EQ(own.AreaID, 2);
    EXPECT_EQ(own.Gender, 2);
    EXPECT_EQ(own.MaxPerDay, 2);
    EXPECT_TRUE(own.Consecutive);

    const EventQualityRecord& defaults = grid.Cell(5, 3);
    EXPECT_EQ(defaults.EventID, 106);
    EXPECT_EQ(defaults.LocID, 5);
    EXPECT_EQ(defaults.MaxPerDay, 3);
    EXPECT_FALSE(defaults.Consecutive);

    EXPECT_EQ(grid.Cell(6, 1).EventID, 108);
    EXPECT_EQ(grid.Cell(6, 2).EventID, 0);
    EXPECT_EQ(grid.Cell(6, 3).EventID, 0);
    EXPECT_FALSE(grid.HasCell(9, 1));
    EXPECT_FALSE(grid.HasCell(5, 0));
}

TEST_F(QualityGridTest, MissingJoinsReadAsZeroAndAnEventWithoutActivityCountsAsScheduled)
{
    const QVariant null;
    Fill(QualityGrid::Kind::Staff,
         {
             {1, 201, 5, first, 0, null, null, 0, null, null},  // no activity, no location
             {1, 202, 5, second, 7, 3, null, 1, 1, 0},          // activity that is not a scheduled period
             {1, 203, 5, third, 7, 3, 4, 1, 1, 1},
         });
    const EventQualityRecord& bare = grid.Cell(5, 1);
    EXPECT_EQ(bare.EventID, 201);
    EXPECT_EQ(bare.LocID, 0);
    EXPECT_EQ(bare.AreaID, 0);
    EXPECT_EQ(bare.MaxPerDay, 0);
    EXPECT_TRUE(bare.CountAsSched);
    EXPECT_FALSE(grid.Cell(5, 2).CountAsSched);
    EXPECT_EQ(grid.Cell(5, 2).AreaID, 0);
    EXPECT_TRUE(grid.Cell(5, 3).CountAsSched);
    EXPECT_FALSE(grid.Cell(5, 3).Consecutive);
}

TEST_F(QualityGridTest, GenderAndLimitKeepTheirLowEightBits)
{
    Fill(QualityGrid::Kind::Bunk, {{1, 301, 6, second, 7, 0, 0, 258, 300, 0}});
    EXPECT_EQ(grid.Cell(6, 2).Gender, 2);
    EXPECT_EQ(grid.Cell(6, 2).MaxPerDay, 44);
}

TEST_F(QualityGridTest, AnEmptyRangeHasNoCells)
{
    grid.Reset(6, 5);
    Fill(QualityGrid::Kind::Bunk, {{1, 401, 5, first}, {1, 402, 6, first}});
    EXPECT_FALSE(grid.HasCell(5, 1));
    EXPECT_FALSE(grid.HasCell(6, 1));
}

}  // namespace
