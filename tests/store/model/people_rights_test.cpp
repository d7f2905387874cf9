// The writers of the People module check the user's rights themselves: without
// them nothing is written, whichever window or button called.

#include "data/DBParams.h"
#include "model/People.h"
#include "model/people_fixture.h"

#include <functional>
#include <map>

namespace {

using namespace PeopleFixture;

// Every table these writers touch, as row images.
std::map<QString, QStringList> Tables()
{
    std::map<QString, QStringList> tables;
    for (const auto& [table, key] : {std::pair{"skill", "SkillID"}, {"gowith", "GoWithID"}, {"request", "RequestID"},
                                     {"stkt", "StktID"}, {"event", "EventID"}, {"log", "LogID"}})
        tables[table] = TableImages(table, key);
    return tables;
}

class PeopleRights : public DatabaseTest {
public:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        People::ResetState();
        Data::CurrentUserID = 3;
        act_ = Make(ItemType::Act, {{"Name", "Archery"}});
        const qint64 offAct = Make(ItemType::Act, {{"Name", "Off"}, {"Off", 1}});
        const qint64 actLoc = Make(ItemType::ActLoc, {{"ActID", act_}, {"Name", "Range"}});
        const qint64 offLoc = Make(ItemType::ActLoc, {{"ActID", offAct}, {"Name", "Day Off"}});
        event_ = Make(ItemType::Event, {{"ActID", act_}, {"ActLocID", actLoc}, {"DayOfCamp", 3}});
        offEvent_ = Make(ItemType::Event, {{"ActID", offAct}, {"ActLocID", offLoc}, {"DayOfCamp", 2}});
        ann_ = Make(ItemType::Staff, {{"Firstname", "Ann"}, {"Lastname", "Lee"}, {"StaffType", 14}});
        bo_ = Make(ItemType::Staff, {{"Firstname", "Bo"}, {"Lastname", "Ray"}, {"StaffType", 14}});
        kim_ = Make(ItemType::Staff, {{"Firstname", "Kim"}, {"Lastname", "Oh"}, {"StaffType", 1}, {"Active", 1}});
    }

    qint64 act_ = 0, event_ = 0, offEvent_ = 0, ann_ = 0, bo_ = 0, kim_ = 0;
};

struct Rights {
    const char* What;
    bool Update, Admin, Permission;
};

// Each writer makes the rows it works on, then gives the call; the call says
// whether it wrote.
struct Writer {
    const char* Name;
    bool NeedsPermission;
    std::function<std::function<bool()>(PeopleRights&)> Prepare;
};

TEST_F(PeopleRights, WritersWithoutTheirRightWriteNothing)
{
    const Writer writers[] = {
        {"UpdateTimeOff", false,
         [](PeopleRights& t) {
             // A time-off ticket in the range; the rebuild would remove it.
             Make(ItemType::Stkt, {{"EventID", t.offEvent_}, {"StaffID", t.kim_}, {"Level", 1}});
             return [&t] { return People::UpdateTimeOff(t.kim_, 0, 13); };
         }},
        {"DeleteSkill", false,
         [](PeopleRights& t) {
             const qint64 skill = Make(ItemType::Skill, {{"StaffID", t.ann_}, {"ActID", t.act_}, {"Level", 2}});
             return [skill] { return People::DeleteSkill(skill); };
         }},
        {"DeleteGoWith", false,
         [](PeopleRights& t) {
             const qint64 request = Make(ItemType::Request, {{"EventID", t.event_}, {"CamperStaffID", t.ann_}});
             const qint64 goWith = Make(ItemType::GoWith, {{"RequestID", request}, {"CamperStaffID", t.bo_}});
             return [goWith] { return People::DeleteGoWith(goWith); };
         }},
        {"DeleteRequest", false,
         [](PeopleRights& t) {
             const qint64 request = Make(ItemType::Request, {{"EventID", t.event_}, {"CamperStaffID", t.ann_}});
             return [request] { return People::DeleteRequest(request); };
         }},
        {"AddPermission", true, [](PeopleRights& t) { return [&t] { return People::AddPermission(t.ann_, t.act_); }; }},
        {"AddGoWith", false,
         [](PeopleRights& t) {
             const qint64 request = Make(ItemType::Request, {{"EventID", t.event_}, {"CamperStaffID", t.ann_}});
             return [request, &t] { return People::AddGoWith(request, t.bo_) != 0; };
         }},
    };
    const Rights rights[] = {
        {"no right", false, false, false},
        {"only the qualification right", false, false, true},
        {"the update right", true, false, false},
        {"the administrator's right alone", false, true, false},
        {"the update and the qualification right", true, false, true},
    };
    for (const Rights& r : rights) {
        for (const Writer& w : writers) {
            SCOPED_TRACE(std::string(w.Name) + " with " + r.What);
            const std::function<bool()> call = w.Prepare(*this);
            const auto before = Tables();
            Data::UpdatePriv = r.Update;
            Data::AdminPriv = r.Admin;
            Data::PermissionPriv = r.Permission;
            // The administrator right alone changes no person's data.
            const bool allowed = r.Update && (r.Permission || !w.NeedsPermission);
            // A refusal shows nothing: the global prompter fails the test on any message.
            EXPECT_EQ(call(), allowed);
            if (allowed)
                EXPECT_NE(Tables(), before);
            else
                EXPECT_EQ(Tables(), before);
            Data::UpdatePriv = Data::AdminPriv = Data::PermissionPriv = false;
        }
    }
}

// The right is checked first: a refused rebuild does not even read its
// settings, so an unreadable date brings no message either.
TEST_F(PeopleRights, ARefusedRebuildAsksAndTellsNothing)
{
    Data::SetDBParam("TimeOffBegins", "not a date");
    Make(ItemType::Stkt, {{"EventID", offEvent_}, {"StaffID", kim_}, {"Level", 1}});
    const auto before = Tables();
    const quint64 trips = RoundTrips();
    EXPECT_FALSE(People::UpdateTimeOff(QList<qint64>{kim_, ann_}, 0, 13));
    EXPECT_EQ(RoundTrips(), trips);
    EXPECT_EQ(Tables(), before);
}

}  // namespace
