#pragma once
// The event the editor tests work on: a small camp (EventsFixture::MakeCamp)
// with one event of "Archery" at "Range" (type "Reg") on day 2 of camp in
// period "2", holding
//   - 2 bunks ("Cabin 1", "Cabin 2"),
//   - 3 staff: "Ann Able" (level 1) and "Ben Baker" (level 2, flagged) of the
//     event's department "Sports", and "Cal Cole" (level 3) of the other
//     department "Waterfront",
//   - 4 campers, each living in a bunk: "Dan Dale", "Eve East", "Fay Frost"
//     (choices 1, 2, 3) and the hidden "Gus Gray" (choice 1),
//   - 2 sign-up units ("Unit A", "Unit B"),
//   - the sign-up description "Archery Club",
//   - limits 2 / 4 / 6 campers (min / target / max) and the notes "Bring arrows",
// in an (unlocked) group with two other events of the same activity-location
// and type: day 9 and day 16, period "2", without tickets.
// A user (UserID 3) is logged in with the update right; by default without a
// department restriction (see MakeEditorEvent).
//
// Used by several test files: change it only by adding to it. The editor
// window's fixture is in tests/ui/events/editor_window_fixture.h.

#include "model/tickets_fixture.h"

#include "data/GuardedUpdate.h"

#include <memory>

namespace EditorFixture {

using namespace TicketsFixture;

struct EditorEvent {
    EventsFixture::Camp Camp;  // the camp around the event (departments, periods, bunks ...)
    qint64 OtherDept = 0;      // "Waterfront"
    qint64 SignupDesc = 0;     // "Archery Club"
    qint64 EventID = 0;
    qint64 DayOfCamp = 2;
    qint64 PeriodID = 0;       // Camp.Periods[1]

    qint64 Bunks[2] = {};      // = Camp.Bunks
    qint64 Btkts[2] = {};      // their btkt keys

    qint64 Staff[3] = {};      // Staff[2] is of the other department
    qint64 OtherDeptStaff = 0; // = Staff[2]
    qint64 Stkts[3] = {};

    qint64 Campers[4] = {};    // Campers[3] holds a hidden ticket
    qint64 HiddenCamper = 0;   // = Campers[3]
    qint64 Ctkts[4] = {};

    qint64 Units[2] = {};       // unit keys
    qint64 SignupUnits[2] = {}; // their signupunit keys

    qint64 GroupID = 0;
    qint64 GroupEvents[2] = {};  // the two other events of the group
};

// Builds the event on the (emptied) test database and logs the user in.
// userDept: the logged-in user's department restriction (0: none; pass
// event.Camp.Dept after the fact with EventsFixture::LogIn to restrict).
inline EditorEvent MakeEditorEvent(qint64 userDept = 0)
{
    EditorEvent ev;
    ev.Camp = MakeCamp();
    LogIn(3, true, userDept);
    ev.OtherDept = Dept(QStringLiteral("Waterfront"));
    ev.SignupDesc = Make(ItemType::SignupDesc, {{QStringLiteral("Name"), QStringLiteral("Archery Club")},
                                                 {QStringLiteral("Description"), QStringLiteral("Archery Club")}});
    ev.PeriodID = ev.Camp.Periods[1];
    ev.GroupID = Make(ItemType::EGroup, {});

    ev.EventID = Event(ev.Camp.ActLoc, ev.Camp.EType, ev.DayOfCamp, ev.PeriodID,
                       {{QStringLiteral("GroupID"), ev.GroupID},
                        {QStringLiteral("MinCampers"), 2},
                        {QStringLiteral("TargetCampers"), 4},
                        {QStringLiteral("MaxCampers"), 6},
                        {QStringLiteral("SignupDescID"), ev.SignupDesc},
                        {QStringLiteral("Notes"), QStringLiteral("Bring arrows")}});
    for (int i = 0; i < 2; ++i)
        ev.GroupEvents[i] = Event(ev.Camp.ActLoc, ev.Camp.EType, ev.DayOfCamp + 7 * (i + 1), ev.PeriodID,
                                  {{QStringLiteral("GroupID"), ev.GroupID}});

    for (int i = 0; i < 2; ++i) {
        ev.Bunks[i] = ev.Camp.Bunks[i];
        ev.Btkts[i] = BunkTicket(ev.EventID, ev.Bunks[i]);
    }

    ev.Staff[0] = EventsFixture::Staff(QStringLiteral("Ann"), QStringLiteral("Able"), {{QStringLiteral("Dept1ID"), ev.Camp.Dept}});
    ev.Staff[1] = EventsFixture::Staff(QStringLiteral("Ben"), QStringLiteral("Baker"), {{QStringLiteral("Dept1ID"), ev.Camp.Dept}});
    ev.Staff[2] = EventsFixture::Staff(QStringLiteral("Cal"), QStringLiteral("Cole"), {{QStringLiteral("Dept1ID"), ev.OtherDept}});
    ev.OtherDeptStaff = ev.Staff[2];
    ev.Stkts[0] = StaffTicket(ev.EventID, ev.Staff[0], 1, false);
    ev.Stkts[1] = StaffTicket(ev.EventID, ev.Staff[1], 2, true);
    ev.Stkts[2] = StaffTicket(ev.EventID, ev.Staff[2], 3, false);

    const QString firsts[4] = {QStringLiteral("Dan"), QStringLiteral("Eve"), QStringLiteral("Fay"), QStringLiteral("Gus")};
    const QString lasts[4] = {QStringLiteral("Dale"), QStringLiteral("East"), QStringLiteral("Frost"), QStringLiteral("Gray")};
    const qint64 choices[4] = {1, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        ev.Campers[i] = Camper(firsts[i], lasts[i], ev.Bunks[i % 2]);
        ev.Ctkts[i] = CamperTicket(ev.EventID, ev.Campers[i], i == 3, {{QStringLiteral("Choice"), choices[i]}});
    }
    ev.HiddenCamper = ev.Campers[3];

    for (int i = 0; i < 2; ++i) {
        ev.Units[i] = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Unit ") + QChar(u'A' + i)},
                                            {QStringLiteral("DisplayOrder"), i + 1}});
        ev.SignupUnits[i] = Make(ItemType::SignupUnit, {{QStringLiteral("EventID"), ev.EventID},
                                                        {QStringLiteral("UnitID"), ev.Units[i]}});
    }
    return ev;
}

// Another user of the program ("Second User"), for the messages about another
// user's change. Its UserID.
inline qint64 MakeSecondUser()
{
    return Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("second")},
                                 {QStringLiteral("Fullname"), QStringLiteral("Second User")}});
}

// Another user's statement, run on a second connection right before the
// program's guarded write into the row of table with that key (through
// Data::SetBeforeGuardedWriteHook), so the row changes between the program's
// read and its write. It runs once; the hook goes with the object.
class OtherUserBeforeWrite {
public:
    OtherUserBeforeWrite(const QString& table, qint64 key, const QString& sql, const QVariantList& params)
        : runs_(std::make_shared<int>(0))
    {
        std::shared_ptr<Data::Connection> other = TestDB::OpenSecondConnection();
        // A lock held by the program would show as a failure, not as a long wait.
        other->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout=3"), {});
        Data::SetBeforeGuardedWriteHook([=, runs = runs_](const QString& written, qint64 writtenKey) {
            if (*runs > 0 || written != table || writtenKey != key) return;
            ++*runs;
            try {
                other->Execute(sql, params);
            } catch (const Data::DatabaseError& error) {
                ADD_FAILURE() << "the other user's change failed: " << error.Message().toStdString();
            }
        });
    }
    ~OtherUserBeforeWrite() { Data::SetBeforeGuardedWriteHook({}); }
    OtherUserBeforeWrite(const OtherUserBeforeWrite&) = delete;
    OtherUserBeforeWrite& operator=(const OtherUserBeforeWrite&) = delete;

    // How often the statement ran (0 when the program never came to the write).
    int Runs() const { return *runs_; }

private:
    std::shared_ptr<int> runs_;
};

// A test on the editor's event: the database emptied, the event built.
class EditorTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ev = MakeEditorEvent();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
    }

    EditorEvent ev;
};

}  // namespace EditorFixture
