// A staff ticket decided on what was read (and asked about) is written only
// when the person's place still holds inside the write's transaction: another
// user who scheduled the person at that time, or deleted the event, in between
// leaves no second ticket, and the user is told after the rollback. Every
// ticket write finds its person, bunk and event inside its transaction: one
// deleted meanwhile gets no ticket, and the user is told.

#include "model/tickets_fixture.h"

#include "data/DateTexts.h"
#include "data/JobLock.h"
#include "model/People.h"

#include <functional>

namespace {

using namespace TicketsFixture;
using Events::Outcome;

class StaffTicketMeanwhile : public TicketTest {
protected:
    void TearDown() override
    {
        Data::SetBeforeDecidedWriteHook({});
        TicketTest::TearDown();
    }

    // Another user's ticket for the person, on its own connection.
    static void TicketElsewhere(qint64 eventId, qint64 staffId)
    {
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("INSERT INTO stkt (EventID, StaffID, Level, Flagged, UpdateBy, UpdateDate, Seq) VALUES "
                           "(?, ?, 1, 0, 1, NOW(), 0)"),
            {Data::Id(eventId), Data::Id(staffId)});
    }
};

// The write's seam runs after the question (when there is one) and before the
// transaction: what another user does there decides what is written.
TEST_F(StaffTicketMeanwhile, APlaceTakenMeanwhileIsNotTakenTwice)
{
    const qint64 event = EventOn(2, 1);
    const qint64 sameTime = EventOn(2, 1);
    const qint64 hiddenSameTime = EventOn(2, 1, 0, {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 otherTime = EventOn(2, 2);
    const qint64 nextEvent = EventOn(3, 1);
    // Day 2 lies outside Lou's stay: Lou is asked first.
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const qint64 lou = Staff(QStringLiteral("Lou"), QStringLiteral("Late"),
                             {{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}});
    const struct Case {
        const char* what;
        qint64 person;
        std::function<void(qint64 person)> meanwhile;
        bool written;
        std::function<Outcome(qint64 person)> add = {};  // AddStaffTicket on event when empty
    } cases[] = {
        {"nothing happens meanwhile", ann, [](qint64) {}, true},
        {"the person is put on the event itself", ann, [&](qint64 p) { TicketElsewhere(event, p); }, false},
        {"the person is put on another event at that time", ann, [&](qint64 p) { TicketElsewhere(sameTime, p); },
         false},
        {"asked first, then put on another event at that time", lou,
         [&](qint64 p) { TicketElsewhere(sameTime, p); }, false},
        {"a hidden event at that time does not count", ann, [&](qint64 p) { TicketElsewhere(hiddenSameTime, p); },
         true},
        {"another period does not count", ann, [&](qint64 p) { TicketElsewhere(otherTime, p); }, true},
        // Several events: all or none.
        {"one of several events is taken", ann, [&](qint64 p) { TicketElsewhere(sameTime, p); }, false,
         [&](qint64 p) { return Events::AddStaffTicketToEvents({nextEvent, event}, p, 1, false, false); }},
        {"an event still to be made at a time taken meanwhile", ann, [&](qint64 p) { TicketElsewhere(sameTime, p); },
         false,
         [&](qint64 p) {
             return Events::NewEventWithStaffTicket(camp_.ActLoc, 2, camp_.Periods[0], p, 1, false, false);
         }},
        {"an event still to be made, nothing meanwhile", ann, [](qint64) {}, true,
         [&](qint64 p) {
             return Events::NewEventWithStaffTicket(camp_.ActLoc, 2, camp_.Periods[0], p, 1, false, false);
         }},
        // Last: the event is gone for good.
        {"the event is deleted", ann,
         [&](qint64) {
             TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM event WHERE EventID=?"),
                                                     {Data::Id(event)});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM stkt")));
        const qint64 events = Count(QStringLiteral("SELECT COUNT(*) FROM event"));
        std::vector<QString> hooked;
        Data::SetBeforeDecidedWriteHook([&](const QString& job) {
            hooked.push_back(job);
            c.meanwhile(c.person);
        });
        Outcome outcome;
        {
            ScopedPrompter prompter;
            if (c.person == lou)
                prompter->ExpectPrefix(Events::EventDescription(event, 1, true, true) + QStringLiteral("   Lou Late: "),
                                       1, kIconQuestion);
            if (!c.written)
                prompter->ExpectPrefix(People::PersonName(c.person, false, false) + QStringLiteral(" was not added"), 1,
                                       kIconStop);
            outcome = c.add ? c.add(c.person) : Events::AddStaffTicket(event, c.person, 1, false, false);
        }
        Data::SetBeforeDecidedWriteHook({});
        EXPECT_EQ(hooked, std::vector<QString>{QStringLiteral("Add Staff Ticket")});
        const qint64 mine = Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND UpdateBy<>1"),
                                  {c.person});
        if (c.written) {
            EXPECT_EQ(outcome, Outcome::Done);
            EXPECT_EQ(mine, 1);
        } else {
            EXPECT_EQ(outcome, Outcome::ChangedMeanwhile);
            EXPECT_EQ(mine, 0) << "only the other user's ticket is there";
            EXPECT_LE(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events) << "no event was made";
        }
    }
}

// Another user deletes the person, bunk or event the ticket is for between
// the caller's choice (and question) and the write: nothing is written, no
// event is left made, the outcome is Gone and the user is told after the
// transaction. Inside a caller's transaction the others are still written.
TEST_F(StaffTicketMeanwhile, ATicketForAPersonBunkOrEventDeletedMeanwhileIsSkippedAndTold)
{
    const qint64 event = EventOn(2, 1);
    const qint64 nextEvent = EventOn(3, 1);
    const qint64 bunk = camp_.Bunks[0];
    const auto gone = [](const char* table, const char* key, qint64 id) {
        return [=] { TestDB::AdminExecute(QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(table, key).arg(id)); };
    };
    const QString staffGone = QStringLiteral("The staff member was not added: another user has deleted this person");
    const struct Case {
        const char* what;
        QString told;
        // the call, given the person (staff or camper) it is for; the deletion
        // is made at the write's seam when asked (meanwhile), else just before
        std::function<Outcome(qint64 person)> add;
        bool camper = false;
        bool atSeam = true;
        bool deleteEvent = false;
        bool deleteBunk = false;
    } cases[] = {
        {"a staff ticket", staffGone, [&](qint64 p) { return Events::AddStaffTicket(event, p, 1, false, false); }},
        {"staff tickets on several events", staffGone,
         [&](qint64 p) { return Events::AddStaffTicketToEvents({nextEvent, event}, p, 1, false, false); }},
        {"a new event with a staff ticket", staffGone,
         [&](qint64 p) { return Events::NewEventWithStaffTicket(camp_.ActLoc, 4, camp_.Periods[0], p, 1, false, false); }},
        {"a staff ticket without the check", staffGone,
         [&](qint64 p) { return Events::InsertStaffTicket(event, p, 1, false); }, false, false},
        {"a staff ticket on a deleted event", QStringLiteral("The staff member was not added: another user has deleted the event"),
         [&](qint64 p) { return Events::InsertStaffTicket(event, p, 1, false); }, false, false, true},
        {"a camper ticket", QStringLiteral("The camper was not added: another user has deleted the camper or the event"),
         [&](qint64 p) { return Events::AddCamperTicket(event, p, false, 1, Events::kAutoSchedByHand); }, true, false},
        {"a camper on a group's events", QStringLiteral("The camper was not added: another user has deleted the camper or the event"),
         [&](qint64 p) { return Events::AddCamperToGroupEvents(event, p, false, 1, Events::kAutoSchedByHand); }, true,
         false},
        {"a bunk ticket", QStringLiteral("The Cabin was not added: another user has deleted it or the event"),
         [&](qint64) { return Events::AddBunkTicket(event, bunk); }, false, false, false, true},
    };
    Data::BunkWord = QStringLiteral("Cabin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 person = c.camper ? Camper(QStringLiteral("Cy"), QStringLiteral("Gone"), bunk)
                                       : Staff(QStringLiteral("Ann"), QStringLiteral("Gone"));
        const auto remove = c.deleteEvent  ? gone("event", "EventID", event)
                            : c.deleteBunk ? gone("bunk", "BunkID", bunk)
                                           : gone("staff", "StaffID", person);
        const auto before = Snapshot();
        const qint64 events = Count(QStringLiteral("SELECT COUNT(*) FROM event"));
        if (c.atSeam) Data::SetBeforeDecidedWriteHook([&](const QString&) { remove(); });
        else remove();
        Outcome outcome;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(c.told, 1, kIconStop);
            outcome = c.add(person);
        }
        Data::SetBeforeDecidedWriteHook({});
        EXPECT_EQ(outcome, Outcome::Gone);
        EXPECT_EQ(Snapshot(), before) << "no ticket and no journal row";
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), events - (c.deleteEvent ? 1 : 0))
            << "no event was made";
        if (c.deleteEvent || c.deleteBunk) break;  // the last cases: the camp is gone
    }
}

}  // namespace
