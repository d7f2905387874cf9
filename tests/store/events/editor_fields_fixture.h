#pragma once
// The editor's event (editor_fixture.h) with two more activity-locations of
// its activity ("Field", "Lawn"; the activity's limits 3 / 5 / 8) and another
// activity "Canoe" of the other department (limits 1 / 2 / 4) at "Lake".

#include "events/editor_fixture.h"

namespace EditorFixture {

class EditorFieldsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, ev.Camp.Act,
                                       {{QStringLiteral("MinCampers"), 3},
                                        {QStringLiteral("TargetCampers"), 5},
                                        {QStringLiteral("MaxCampers"), 8}}));
        field_ = ActLoc(ev.Camp.Act, QStringLiteral("Field"));
        lawn_ = ActLoc(ev.Camp.Act, QStringLiteral("Lawn"));
        otherAct_ = Act(QStringLiteral("Canoe"), ev.OtherDept,
                        {{QStringLiteral("MinCampers"), 1},
                         {QStringLiteral("TargetCampers"), 2},
                         {QStringLiteral("MaxCampers"), 4}});
        lake_ = ActLoc(otherAct_, QStringLiteral("Lake"));
    }

    qint64 field_ = 0, lawn_ = 0, otherAct_ = 0, lake_ = 0;
};

}  // namespace EditorFixture
