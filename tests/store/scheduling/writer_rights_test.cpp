// The writers of the scheduling windows and the event operations under them
// change the schedule with the update right only: a user holding the
// administrator right alone is refused as one holding no right, and nothing
// is written.

#include "model/events_fixture.h"
#include "signup_camp.h"
#include "model/EventTickets.h"
#include "grid/CellEventList.h"
#include "grid/GroupMembers.h"
#include "grid/StaffFinder.h"
#include "requests/CamperMoves.h"
#include "requests/RequestEntry.h"
#include "scheduling/CamperPhases.h"
#include "scheduling/SignupLists.h"
#include "scheduling/StaffCandidates.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using namespace SignupFixture;
using PeopleFixture::Count;

// Each test starts on a fresh signup camp with a user logged in. The rights are then switched
// directly in the Data globals, so the writers run under different rights without a new login.
class WriterRights : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
    }

    // What the writers below could change: tickets, the events' hidden marks
    // and counters, and the journal.
    QList<qint64> Tables()
    {
        // A snapshot to compare before and after a writer. Row counts show added or removed
        // tickets, log lines and requests; the sums show changes inside event rows, such as a
        // cleared GroupID, a set HiddenEvent or a raised Seq. COALESCE is needed because SUM over
        // no rows is NULL.
        return {Count(QStringLiteral("SELECT COUNT(*) FROM ctkt")), Count(QStringLiteral("SELECT COUNT(*) FROM stkt")),
                Count(QStringLiteral("SELECT COUNT(*) FROM log")), Count(QStringLiteral("SELECT COUNT(*) FROM request")),
                Count(QStringLiteral("SELECT COALESCE(SUM(GroupID), 0) FROM event")),
                Count(QStringLiteral("SELECT COALESCE(SUM(HiddenEvent), 0) FROM event")),
                Count(QStringLiteral("SELECT COALESCE(SUM(Seq), 0) FROM event"))};
    }

    SignupCamp camp;
};

TEST_F(WriterRights, TheAdministratorRightAloneChangesNothing)
{
    const qint64 staff = Staff(QStringLiteral("Una"), QStringLiteral("Usher"));
    const qint64 craft = camp.Electives[2];
    const qint64 cid = camp.Campers[2];
    // Reduces a phase run to the question the table asks, whether it was refused.
    const auto phase = [this](CamperPhase which) {
        return RunCamperPhase({which, camp.Elective, false}).Outcome == PhaseOutcome::Refused;
    };
    // Each gives true when refused.
    const std::pair<const char*, std::function<bool()>> writers[] = {
        {"Phase 1", [&] { return phase(CamperPhase::FirstChoices); }},
        {"Phase 3", [&] { return phase(CamperPhase::ByChoice); }},
        {"Phase 4", [&] { return phase(CamperPhase::FillHoles); }},
        {"granting requests", [&] { return ScheduleRequests({{cid, craft, 3}}, false).Outcome == Events::Outcome::Refused; }},
        {"hiding events", [&] { return HideEvents({craft}) == Events::Outcome::Refused; }},
        {"placing staff", [&] { return ScheduleStaff(craft, {staff}) == Events::Outcome::Refused; }},
        {"a camper ticket", [&] { return Events::AddCamperTicket(craft, cid, false, 1, 0) == Events::Outcome::Refused; }},
        {"a whole group", [&] {
             // The same event serves the ungrouping writer further down. Ungrouping comes later in
             // the table, so in the round that is allowed to write, the group call runs first.
             return Events::AddCamperToGroupEvents(camp.Electives[8], cid, false, 1, 0) == Events::Outcome::Refused;
         }},
        {"moving a camper", [&] { return Requests::MoveCamper(cid, craft, 1, 0).Outcome == Events::Outcome::Refused; }},
        {"entering a request", [&] {
             Requests::RequestToSave request;
             request.SingleChoice = true;
             request.CamperStaffID = cid;
             request.EventID = craft;
             return Requests::SaveRequest(request).Outcome == Events::Outcome::Refused;
         }},
        {"ungrouping", [&] {
             return GroupMembers::UngroupEvents({camp.Electives[8]}).Result == Events::Outcome::Refused;
         }},
        {"the grid's staff finder", [&] {
             return StaffFinder::Schedule(craft, {staff}, 1).Result == Events::Outcome::Refused;
         }},
        {"changing an event from its cell", [&] {
             // This one only answers whether a change is allowed and has its own result type, so
             // NoUpdateRight stands for the refusal here.
             return CellEventList::MayChangeEvent(craft) == CellEventList::Permission::NoUpdateRight;
         }},
    };
    // The user with the update right comes last because that round really writes; the two refused
    // rounds before it run on the untouched camp.
    const struct {
        const char* who;
        bool update, admin;
    } users[] = {{"no right", false, false}, {"the administrator right only", false, true}, {"the update right", true, false}};
    for (const auto& user : users) {
        SCOPED_TRACE(user.who);
        for (const auto& [name, refused] : writers) {
            SCOPED_TRACE(name);
            // Taken anew for every writer, so a write that slips through is reported under the
            // name of the writer that made it and not under the next one.
            const QList<qint64> before = Tables();
            Data::UpdatePriv = user.update;
            Data::AdminPriv = user.admin;
            {
                ScopedPrompter prompter;  // a refusal asks and tells nothing here
                // With the update right the answer only has to be something other than a refusal.
                // The writers share events and campers, so one may find its work already done or
                // no longer possible after an earlier one.
                EXPECT_EQ(refused(), !user.update);
            }
            // Compared for refused users only, since a permitted writer is free to change these
            // tables.
            if (!user.update) { EXPECT_EQ(Tables(), before); }
        }
    }
}

}  // namespace
