// Whole-group scheduling: a camper is placed on every visible event of a
// group in the day range, or on none of them. Granted only when free at the
// time of each of them and when the group is not at two places at once; the
// requested event carries the caller's code, the others the group's. The
// phases and the database operation give the same.

#include "model/events_fixture.h"
#include "scheduling/CamperPhases.h"
#include "support/DatabaseFixture.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "model/Events.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using PeopleFixture::Count;

class WholeGroup : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        elective_ = EType(QStringLiteral("Elective"), {{QStringLiteral("CamperSignup"), 1}});
        TestDB::SetColumns(ItemType::EType, elective_, {{QStringLiteral("ParentETypeID"), elective_}});
        const qint64 period = Period(QStringLiteral("A"), 1);
        const qint64 bunk = Bunk(QStringLiteral("Oak"), 1);
        const qint64 signup = ActLoc(Act(QStringLiteral("Signup")), QStringLiteral("Lodge"));
        const qint64 craft = ActLoc(Act(QStringLiteral("Craft")), QStringLiteral("Barn"));
        const qint64 swim = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Pool"));
        group_ = Make(ItemType::EGroup, {});
        const Data::ColumnValues inGroup{{QStringLiteral("GroupID"), group_}, {QStringLiteral("MaxCampers"), 5}};
        for (qint64 day : {1, 2, 3}) {
            BunkTicket(Event(signup, elective_, day, period), bunk);
            craft_.push_back(Event(craft, elective_, day, period, inGroup));
        }
        // Outside the day range: not part of what the camper gets.
        Event(craft, elective_, 6, period, inGroup);
        swim3_ = Event(swim, elective_, 3, period, {{QStringLiteral("MaxCampers"), 5}});
        // A second craft at day 2's time, in the group only where a case says so.
        second2_ = Event(craft, elective_, 2, period, {{QStringLiteral("MaxCampers"), 5}});
        camper_ = Camper(QStringLiteral("Ann"), QStringLiteral("Kid"), bunk,
                         {{QStringLiteral("BirthDate"), SQLDate(DateOfDay(0).addYears(-10))}});
        Make(ItemType::Request, {{QStringLiteral("EventID"), craft_[0]},
                                 {QStringLiteral("CamperStaffID"), camper_},
                                 {QStringLiteral("Choice"), 1}});
        Data::DayBegin = 1;
        Data::DayEnd = 3;
        LogIn();
    }

    // The camper's tickets as (event, code), by event.
    std::vector<std::pair<qint64, qint64>> Tickets()
    {
        std::vector<std::pair<qint64, qint64>> tickets;
        Data::RowSet rows = PeopleFixture::Select(
            QStringLiteral("SELECT EventID, AutoSched FROM ctkt WHERE CamperStaffID=? ORDER BY EventID"), {camper_});
        for (; !rows.AfterLastRow(); rows.MoveNext())
            tickets.emplace_back(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue());
        return tickets;
    }

    qint64 elective_ = 0, group_ = 0, camper_ = 0, swim3_ = 0, second2_ = 0;
    std::vector<qint64> craft_;
};

TEST_F(WholeGroup, TheCamperGetsTheWholeGroupOrNothing)
{
    const QString busy = QStringLiteral("Camper is already scheduled at this time");
    const struct {
        const char* what;
        bool granted;
        std::function<void()> arrange;
    } cases[] = {
        {"free at every group event", true, [] {}},
        {"busy at the group's third day", false, [&] { CamperTicket(swim3_, camper_); }},
        {"a group with two events at one time", false,
         [&] { TestDB::SetColumns(ItemType::Event, second2_, {{QStringLiteral("GroupID"), group_}}); }},
    };
    const struct {
        const char* what;
        qint64 code;
        std::function<QString()> place;  // the log or reasons it gives
    } paths[] = {
        {"phase 1", kAutoSchedPhase1,
         [&] { return RunCamperPhase({CamperPhase::FirstChoices, elective_, true}).Log; }},
        {"phase 3", kAutoSchedPhase3, [&] { return RunCamperPhase({CamperPhase::ByChoice, elective_, true}).Log; }},
        {"phase 4", kAutoSchedPhase4, [&] { return RunCamperPhase({CamperPhase::FillHoles, elective_, true}).Log; }},
        {"eligibility check", 102,
         [&] {
             if (!Events::CanScheduleCamper(camper_, craft_[0], false, true)) return Events::CheckMessage;
             EXPECT_EQ(Events::AddCamperToGroupEvents(craft_[0], camper_, false, 1, 102), Events::Outcome::Done);
             return QString();
         }},
        {"database operation", 102,
         [&] {
             const Events::Outcome outcome = Events::AddCamperToGroupEvents(craft_[0], camper_, false, 1, 102);
             EXPECT_TRUE(outcome == Events::Outcome::Done || outcome == Events::Outcome::Skipped);
             return outcome == Events::Outcome::Skipped ? Events::CheckMessage : QString();
         }},
    };
    for (const auto& c : cases) {
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(c.what) + " / " + p.what);
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ctkt")));
            TestDB::SetColumns(ItemType::Event, second2_, {{QStringLiteral("GroupID"), 0}});
            c.arrange();
            const auto before = Tickets();
            const QString said = p.place();
            if (c.granted) {
                // The requested event carries the caller's code, the group's other events 60.
                EXPECT_EQ(Tickets(), (std::vector<std::pair<qint64, qint64>>{
                                         {craft_[0], p.code}, {craft_[1], 60}, {craft_[2], 60}}));
                EXPECT_FALSE(said.contains(busy)) << said.toStdString();
            } else {
                EXPECT_EQ(Tickets(), before);
                EXPECT_TRUE(said.contains(busy)) << said.toStdString();
            }
        }
    }
}

}  // namespace
