// Whether a person may be scheduled as staff, and a camper signed up, on an
// event: the answer and the reasons, in their order, in Events::CheckMessage.

#include "model/quality_fixture.h"

#include <functional>

namespace {

using namespace EventsFixture;
using QualityFixture::Lines;

// Lets the cases state stays and birth dates as days of camp, the unit events use, while the
// person columns get date text.
QString Date(qint64 dayOfCamp) { return SQLDate(DateOfDay(dayOfCamp)); }

// ---- Staff ----------------------------------------------------------------------------

class StaffEligibilityTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Events::ResetQualityState();
        camp = MakeCamp();
        event = Event(camp.ActLoc, camp.EType, kDay, camp.Periods[0]);
    }

    // Far enough into the camp that the earliest day a staff case uses, kDay - 5, is still day 5.
    static constexpr qint64 kDay = 10;
    Camp camp;
    qint64 event = 0;
};

// Both days are given relative to the event's day. Arrival may lie after departure; one case needs
// that to get both reasons at once.
struct StaffDatesCase {
    const char* Name;
    qint64 Arrival;    // day of camp of StartDate
    qint64 Departure;  // day of camp of EndDate
    QStringList Expected;
};

// The two ends differ. Arrival is strict: arriving on day 11 for an event on day 10 is refused.
// Departure has one day of grace: leaving on day 9 passes, leaving on day 8 does not. With arrival
// 13 and departure 7, day 10 fails both tests, arrival first.
TEST_F(StaffEligibilityTest, StayLimitsTheDaysAStaffMemberCanBeScheduled)
{
    const QString before = QStringLiteral("Event occurs before staff arrives");
    const QString after = QStringLiteral("Event occurs after staff departs");
    const StaffDatesCase cases[] = {
        {"event on the arrival day", kDay, kDay + 5, {}},
        {"event the day before arrival", kDay + 1, kDay + 5, {before}},
        {"event on the departure day", kDay - 5, kDay, {}},
        {"event the day after departure still passes", kDay - 5, kDay - 1, {}},
        {"event two days after departure", kDay - 5, kDay - 2, {after}},
        {"stay entirely after the event", kDay + 2, kDay + 9, {before}},
        {"arrival after departure plus one, event between", kDay + 3, kDay - 3, {before, after}},
    };
    for (const StaffDatesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Persons of earlier cases stay in the table, so the case name, cut to 40 characters,
        // serves as a last name that tells them apart.
        const qint64 staff =
            Staff(QStringLiteral("Sam"), QString::fromLatin1(c.Name).left(40),
                  {{QStringLiteral("StartDate"), Date(c.Arrival)}, {QStringLiteral("EndDate"), Date(c.Departure)}});
        Events::CheckMessage = QStringLiteral("left over");
        // The answer and the text must agree: true exactly when no reason is given.
        EXPECT_EQ(Events::CanScheduleStaff(staff, event), c.Expected.isEmpty());
        EXPECT_EQ(Lines(Events::CheckMessage), c.Expected);
    }
}

TEST_F(StaffEligibilityTest, OnlyTheCamperTypeIsRefusedAsStaff)
{
    // The stay, from day 15 to day 5, would fail both date tests for an event on day 10. The
    // single line expected below shows that the kind is tested first and ends the check.
    const qint64 camper =
        Person(QStringLiteral("Cam"), QStringLiteral("Per"), 14,
               {{QStringLiteral("StartDate"), Date(kDay + 5)}, {QStringLiteral("EndDate"), Date(kDay - 5)}});
    EXPECT_FALSE(Events::CanScheduleStaff(camper, event));
    // Compared whole rather than split into lines, so the line end after the reason is pinned as
    // well.
    EXPECT_EQ(Events::CheckMessage, QStringLiteral("Cannot schedule Camper as Staff") + Events::PlatformLineEnd());

    // Type 12 is accepted here and also passes as a camper in the cases further down, so the two
    // checks do not exclude each other.
    for (qint64 type : {0, 5, 10, 12, 13}) {
        SCOPED_TRACE(type);
        const qint64 person = Person(QStringLiteral("T"), QString::number(type), type, {});
        EXPECT_TRUE(Events::CanScheduleStaff(person, event));
        // The message still held the refusal of the camper, or that of an earlier type would stay;
        // success has to empty it.
        EXPECT_TRUE(Events::CheckMessage.isEmpty());
    }
}

TEST_F(StaffEligibilityTest, MissingPersonOrEventIsRefusedWithAReason)
{
    const qint64 staff = Staff(QStringLiteral("Sam"), QStringLiteral("Hill"));
    // An id 1000 above the one just made stands for a row that does not exist. Each lookup has its
    // own reason, so the caller can tell which one failed.
    EXPECT_FALSE(Events::CanScheduleStaff(staff + 1000, event));
    EXPECT_EQ(Lines(Events::CheckMessage), QStringList{QStringLiteral("Staff member not found")});
    EXPECT_FALSE(Events::CanScheduleStaff(staff, event + 1000));
    EXPECT_EQ(Lines(Events::CheckMessage), QStringList{QStringLiteral("Event not found")});
}

// ---- Campers -----------------------------------------------------------------------------

// An event of the camp's ordinary type in period 2 of day 10 with the camper's
// bunk on it; a boy camper of 12 in that bunk for the whole season.
struct CamperWorld {
    Camp camp;
    qint64 Day = 10;
    qint64 Period = 0;
    qint64 EventID = 0;
    qint64 BunkTicketID = 0;
    qint64 CamperID = 0;

    // Campers are rows of the staff table, told apart by StaffType, hence the item type used here.
    void SetCamper(const Data::ColumnValues& values)
    {
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, CamperID, values));
    }
    void SetEvent(const Data::ColumnValues& values)
    {
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, EventID, values));
    }
    // Changes the activity shared by all cases of the test, unlike the event and camper, which are
    // made anew; Clear() has to undo whatever is set through this.
    void SetAct(const Data::ColumnValues& values) { EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, values)); }
    // Another event at the same day and period.
    qint64 OtherEvent(qint64 eTypeId = 0) { return Event(camp.ActLoc, eTypeId ? eTypeId : camp.EType, Day, Period); }
    // Leaves the event in place and takes only the bunk off it, so the bunk has nothing at that
    // time unless the case adds another ticket.
    void RemoveBunkTicket()
    {
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM btkt WHERE BtktID=?"), {BunkTicketID}));
    }
    // A birth date that makes the camper the age on the event's day.
    QString BornYearsBefore(int years, int extraDays = 0) const
    {
        return SQLDate(DateOfDay(Day).addYears(-years).addDays(extraDays));
    }
};

class CamperEligibilityTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Events::ResetQualityState();
        // The reason texts contain this word, and the expected texts below spell out "Cabin", so
        // the two must stay the same.
        Data::BunkWord = QStringLiteral("Cabin");
        camp = MakeCamp();
    }

    // The event, its bunk ticket and the camper, made anew.
    CamperWorld Fresh(const QString& lastName = QStringLiteral("Lee"))
    {
        CamperWorld w;
        w.camp = camp;
        w.Period = camp.Periods[1];
        w.EventID = Event(camp.ActLoc, camp.EType, w.Day, w.Period);
        w.BunkTicketID = BunkTicket(w.EventID, camp.Bunks[0]);
        // With the bunk on the event, a boy of 12 passes every test as made here. Each case then
        // breaks only what it is about, and any further reason in its result is a real failure.
        w.CamperID = Person(QStringLiteral("Ann"), lastName, 14,
                            {{QStringLiteral("BunkID"), camp.Bunks[0]},
                             {QStringLiteral("Gender"), 1},
                             {QStringLiteral("BirthDate"), w.BornYearsBefore(12)}});
        return w;
    }

    // Back to the camp alone.
    void Clear()
    {
        // Tickets go before the events they point at. The camp's own rows stay, since SetUp()
        // makes them only once for the whole table of cases.
        for (const char* table : {"ctkt", "btkt", "event", "skill", "staff"})
            EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        // The camp's rows are changed in place by some cases, so they are put back by hand. A case
        // that sets another column of the activity or event type needs it restored here, or later
        // cases inherit it.
        EXPECT_TRUE(
            TestDB::SetColumns(ItemType::Act, camp.Act,
                               {{QStringLiteral("PermissionRequired"), 0}, {QStringLiteral("MinAgeCamper"), 0}}));
        // One case blanks the description; without this the later cases would read "signup event"
        // where they expect "Regular".
        EXPECT_TRUE(TestDB::SetColumns(ItemType::EType, camp.EType,
                                       {{QStringLiteral("Description"), QStringLiteral("Regular")}}));
    }

    Camp camp;
};

// The expected lines are plain texts without ids, so unlike in the schedule check they can stand
// in the table next to the arrangement.
struct CamperCase {
    const char* Name;
    std::function<void(CamperWorld&)> Arrange;
    bool SkipTimeConflict;
    QStringList Expected;
};

const QString kNoBunk = QStringLiteral("Camper is not in a Cabin");
const QString kNotCamper = QStringLiteral("Not a Camper");
const QString kConflict = QStringLiteral("Camper is already scheduled at this time");
const QString kBefore = QStringLiteral("Event occurs before camper arrives");
const QString kAfter = QStringLiteral("Event occurs after camper departs");
const QString kBoys = QStringLiteral("Event is for boys only");
const QString kGirls = QStringLiteral("Event is for girls only");
const QString kNotQualified = QStringLiteral("Camper is not qualified");
const QString kTooYoung = QStringLiteral("Camper is not old enough");
// "Regular" is the description of the camp's ordinary event type, the type of the event being
// signed up for, not of anything the bunk is doing.
const QString kNoBunkEvent = QStringLiteral("Cabin does not have a Regular at this time");

// In the order of the reasons: bunk, camper kind, time conflict, stay, gender,
// qualification, age, the bunk's event at that time.
TEST_F(CamperEligibilityTest, ReasonsFollowTheOrderOfTheChecks)
{
    const CamperCase cases[] = {
        {"eligible camper", [](CamperWorld&) {}, false, {}},
        {"staff kind in no bunk: the bunk test comes first",
         [](CamperWorld& w) {
             // Both the bunk and the kind are wrong, and only the bunk is reported.
             w.SetCamper({{QStringLiteral("StaffType"), 0}, {QStringLiteral("BunkID"), 0}});
         },
         false,
         {kNoBunk}},
        {"camper in no bunk, whatever else is wrong",
         [](CamperWorld& w) {
             w.SetCamper({{QStringLiteral("BunkID"), 0}, {QStringLiteral("Gender"), 2}});
         },
         false,
         {kNoBunk}},
        {"staff kind in a bunk gets only the kind",
         [](CamperWorld& w) {
             // The missing bunk ticket would give a reason of its own if the check went on after
             // the kind.
             w.SetCamper({{QStringLiteral("StaffType"), 1}, {QStringLiteral("Gender"), 2}});
             w.RemoveBunkTicket();
         },
         false,
         {kNotCamper}},
        {"trainee kind passes the kind test",
         [](CamperWorld& w) {
             w.SetCamper({{QStringLiteral("StaffType"), 12}});
         },
         false,
         {}},
        {"visible ticket on another event at the same time",
         [](CamperWorld& w) { CamperTicket(w.OtherEvent(), w.CamperID); },
         false,
         {kConflict}},
        {"time conflict skipped", [](CamperWorld& w) { CamperTicket(w.OtherEvent(), w.CamperID); }, true, {}},
        {"ticket on a hidden event at the same time counts",
         [](CamperWorld& w) {
             // For the time conflict only the ticket's own hidden flag matters: a visible ticket
             // on a hidden event blocks, a hidden ticket on a visible event, in the next case,
             // does not.
             const qint64 other = w.OtherEvent();
             QualityFixture::Hide(other);
             CamperTicket(other, w.CamperID);
         },
         false,
         {kConflict}},
        {"hidden ticket at the same time does not count",
         [](CamperWorld& w) { CamperTicket(w.OtherEvent(), w.CamperID, true); },
         false,
         {}},
        {"own ticket on the event itself does not count",
         [](CamperWorld& w) { CamperTicket(w.EventID, w.CamperID); },
         false,
         {}},
        {"overlay event: no time conflict and no bunk test",
         [](CamperWorld& w) {
             // The ticket elsewhere and the bunk without an event would each give a reason on an
             // ordinary event. Only the type of the event being signed up for changes, and both
             // tests fall away.
             CamperTicket(w.OtherEvent(), w.CamperID);
             w.SetEvent({{QStringLiteral("ETypeID"), w.camp.OverlayEType}});
             w.RemoveBunkTicket();
         },
         false,
         {}},
        {"arrives on the event's day",
         [](CamperWorld& w) {
             w.SetCamper({{QStringLiteral("StartDate"), Date(w.Day)}});
         },
         false,
         {}},
        {"departs on the event's day",
         [](CamperWorld& w) {
             w.SetCamper({{QStringLiteral("EndDate"), Date(w.Day)}});
         },
         false,
         {}},
        {"arrives the day after",
         [](CamperWorld& w) {
             w.SetCamper({{QStringLiteral("StartDate"), Date(w.Day + 1)}});
         },
         false,
         {kBefore}},
        {"departed the day before",
         [](CamperWorld& w) {
             // No day of grace as for staff: leaving on day 9 already rules out an event on day
             // 10.
             w.SetCamper({{QStringLiteral("EndDate"), Date(w.Day - 1)}});
         },
         false,
         {kAfter}},
        {"boys-only event, girl camper",
         [](CamperWorld& w) {
             w.SetEvent({{QStringLiteral("GenderCamper"), 1}});
             w.SetCamper({{QStringLiteral("Gender"), 2}});
         },
         false,
         {kBoys}},
        {"girls-only event, boy camper",
         [](CamperWorld& w) {
             w.SetEvent({{QStringLiteral("GenderCamper"), 2}});
         },
         false,
         {kGirls}},
        {"single-gender event, gender not specified",
         [](CamperWorld& w) {
             // An unspecified gender does not match a single-gender event, so it is refused like
             // the wrong one.
             w.SetEvent({{QStringLiteral("GenderCamper"), 1}});
             w.SetCamper({{QStringLiteral("Gender"), 0}});
         },
         false,
         {kBoys}},
        {"activity needs a qualification the camper lacks",
         [](CamperWorld& w) {
             w.SetAct({{QStringLiteral("PermissionRequired"), 1}});
         },
         false,
         {kNotQualified}},
        {"qualification held",
         [](CamperWorld& w) {
             w.SetAct({{QStringLiteral("PermissionRequired"), 1}});
             // The row has to link this camper with this activity and carry the permission;
             // Clear() deletes it, so later cases are unqualified again.
             Make(ItemType::Skill, {{QStringLiteral("StaffID"), w.CamperID},
                                    {QStringLiteral("ActID"), w.camp.Act},
                                    {QStringLiteral("Permission"), 1}});
         },
         false,
         {}},
        {"activity's minimum age applies when the event has none",
         [](CamperWorld& w) {
             w.SetAct({{QStringLiteral("MinAgeCamper"), 13}});
         },
         false,
         {kTooYoung}},
        {"old enough on the birthday that reaches the minimum",
         [](CamperWorld& w) {
             w.SetAct({{QStringLiteral("MinAgeCamper"), 13}});
             w.SetCamper({{QStringLiteral("BirthDate"), w.BornYearsBefore(13)}});
         },
         false,
         {}},
        {"one day short of the minimum age",
         [](CamperWorld& w) {
             // Born 13 years before day 11, the camper is 12 on day 10. The age counts on the
             // event's day, not on the day the check runs.
             w.SetAct({{QStringLiteral("MinAgeCamper"), 13}});
             w.SetCamper({{QStringLiteral("BirthDate"), w.BornYearsBefore(13, 1)}});
         },
         false,
         {kTooYoung}},
        {"the event's own minimum age overrides the activity's",
         [](CamperWorld& w) {
             // The camper is 12, which fails 13 and passes 10. The event's value replaces the
             // activity's even when it is lower; the stricter of the two does not win.
             w.SetAct({{QStringLiteral("MinAgeCamper"), 13}});
             w.SetEvent({{QStringLiteral("MinAgeCamper"), 10}});
         },
         false,
         {}},
        {"minimum age 0: only a birth date after the event fails",
         [](CamperWorld& w) {
             w.SetCamper({{QStringLiteral("BirthDate"), Date(w.Day + 1)}});
         },
         false,
         {kTooYoung}},
        {"bunk without an event at that time", [](CamperWorld& w) { w.RemoveBunkTicket(); }, false, {kNoBunkEvent}},
        {"bunk without an event, event type without description",
         [](CamperWorld& w) {
             // With no description to name, the reason falls back to "signup event"; the next case
             // gets the same words from an event with no type at all.
             EXPECT_TRUE(
                 TestDB::SetColumns(ItemType::EType, w.camp.EType, {{QStringLiteral("Description"), QString()}}));
             w.RemoveBunkTicket();
         },
         false,
         {QStringLiteral("Cabin does not have a signup event at this time")}},
        {"bunk without an event, event without type",
         [](CamperWorld& w) {
             w.SetEvent({{QStringLiteral("ETypeID"), 0}});
             w.RemoveBunkTicket();
         },
         false,
         {QStringLiteral("Cabin does not have a signup event at this time")}},
        {"bunk on another visible event of another type at that time",
         [](CamperWorld& w) {
             // The bunk test asks for any visible event of the bunk at that day and period, so an
             // event of another type satisfies it although the reason text names the type.
             w.RemoveBunkTicket();
             BunkTicket(w.OtherEvent(w.camp.OverlayEType), w.camp.Bunks[0]);
         },
         false,
         {}},
        {"bunk only on a hidden event at that time",
         [](CamperWorld& w) {
             // Here a hidden event does not count, the opposite of the time conflict, where a
             // visible ticket on one does.
             w.RemoveBunkTicket();
             const qint64 other = w.OtherEvent();
             QualityFixture::Hide(other);
             BunkTicket(other, w.camp.Bunks[0]);
         },
         false,
         {kNoBunkEvent}},
        {"gender, qualification and age fail together",
         [](CamperWorld& w) {
             // A boy, without the qualification, aged 12 against 15: no failure among these stops
             // the ones after it.
             w.SetEvent({{QStringLiteral("GenderCamper"), 2}});
             w.SetAct({{QStringLiteral("PermissionRequired"), 1}, {QStringLiteral("MinAgeCamper"), 15}});
         },
         false,
         {kGirls, kNotQualified, kTooYoung}},
        {"every check from the time conflict on fails",
         [](CamperWorld& w) {
             // Arrival on day 12 gives the stay reason, and the bunk's missing event comes last.
             // The departure reason is absent because the camper has not left by then.
             CamperTicket(w.OtherEvent(), w.CamperID);
             w.SetCamper({{QStringLiteral("StartDate"), Date(w.Day + 2)}});
             w.SetEvent({{QStringLiteral("GenderCamper"), 2}});
             w.SetAct({{QStringLiteral("PermissionRequired"), 1}, {QStringLiteral("MinAgeCamper"), 15}});
             w.RemoveBunkTicket();
         },
         false,
         {kConflict, kBefore, kGirls, kNotQualified, kTooYoung, kNoBunkEvent}},
    };
    for (const CamperCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CamperWorld world = Fresh(QString::fromLatin1(c.Name).left(40));
        c.Arrange(world);
        Events::CheckMessage = QStringLiteral("left over");
        EXPECT_EQ(Events::CanScheduleCamper(world.CamperID, world.EventID, c.SkipTimeConflict), c.Expected.isEmpty());
        EXPECT_EQ(Lines(Events::CheckMessage), c.Expected);
        // Runs after the comparison in each pass; as the expectations above do not abort the loop,
        // a failing case still leaves clean tables for the next.
        Clear();
    }
}

TEST_F(CamperEligibilityTest, UnknownCamperGivesFalseWithoutReason)
{
    const CamperWorld w = Fresh();
    Events::CheckMessage = QStringLiteral("left over");
    // Unlike the staff check, which answers "Staff member not found", a missing camper gives no
    // reason, so a caller sees only false and an emptied message.
    EXPECT_FALSE(Events::CanScheduleCamper(w.CamperID + 1000, w.EventID, false));
    EXPECT_TRUE(Events::CheckMessage.isEmpty());
}

TEST_F(CamperEligibilityTest, UnknownEventGivesFalseWithAReason)
{
    const CamperWorld w = Fresh();
    // The camper exists and is in a bunk, so the event is the only thing missing, and this time a
    // reason is given.
    EXPECT_FALSE(Events::CanScheduleCamper(w.CamperID, w.EventID + 1000, false));
    EXPECT_EQ(Lines(Events::CheckMessage), QStringList{QStringLiteral("Event not found")});
}

}  // namespace
