// A staff ticket decided on what was read (and asked about) is written only
// when the person's place still holds inside the write's transaction: another
// user who scheduled the person at that time, or deleted the event, in between
// leaves no second ticket, and the user is told after the rollback.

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

}  // namespace
