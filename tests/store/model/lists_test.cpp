// Pick lists: the columns and queries of the lists, and the activity-location
// rows of an activity being edited.

#include "data/ItemTypes.h"
#include "model/Lists.h"

#include <gtest/gtest.h>

namespace {

TEST(PickListQueries, ListFieldsAndQueryTexts)
{
    EXPECT_TRUE(Lists::GetListFields(ItemType::Staff).startsWith("<<GetListFields: Unknown ItemType 10002"));
    EXPECT_EQ(Lists::ListQuery(ItemType::Loc, true, "Description"),
              "SELECT LocID,`Name`,`Name` AS Description,0 AS DisplayOrder FROM loc UNION ALL SELECT * FROM none "
              "ORDER BY `Description`");
}

TEST(ActLocRecords, NameIsKeptWhole)
{
    Lists::ActLocRecord record;
    EXPECT_TRUE(record.Findable);
    record.SetName("[New]");
    EXPECT_EQ(record.GetName(), "[New]");
    // Longer than actloc.Name: the activity's save fits it, the row keeps it.
    record.SetName("Waterfront North Dock Area");
    EXPECT_EQ(record.GetName(), "Waterfront North Dock Area");
    record.SetName(QString(19, 'x') + QString::fromUtf8("\xc3\xa9"));
    EXPECT_EQ(record.GetName(), QString(19, 'x') + QString::fromUtf8("\xc3\xa9"));
}

}  // namespace
