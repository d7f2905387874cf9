// The bunk and staff schedule checks: tables of schedules with the level and
// the reason lines, in order, that each gives.

#include "model/quality_fixture.h"

#include "data/DateTexts.h"

#include <functional>

namespace {

using namespace EventsFixture;
using QualityFixture::MakePlace;
using QualityFixture::Outcome;
using QualityFixture::Place;
using QualityFixture::When;

// Five periods "1" to "5" of day 3 (Wed 7/3); a boys' bunk of a unit whose
// default staff member is UnitDefault; a male staff member of that unit without
// AllowHoles; CampDefault is named by the DefaultStaff parameter. Each period has
// a filler activity at a location of its own; Shared is an activity at a
// location that takes one event at a time, in area 5.
struct ScheduleWorld {
    // The day of camp that NewEvent uses unless a caller gives another one. The checks in the case
    // tables run over this day alone, with the same value as first and last day.
    qint64 Day = 3;
    // Indexed 0 to 4 while the periods are named "1" to "5", so P[1] is the period whose name, and
    // whose text in a reason line, is "2".
    qint64 P[5] = {};
    qint64 EType = 0;
    // An event type with NoStaffRequired set. The shared-location cases give it to an event in
    // place of EType to take that event out of the count.
    qint64 NoStaffEType = 0;
    // Fillers[p] is meant for period index p. Their locations are made with area key 0, so they
    // take no part in the travel rule on areas 5 and 8.
    Place Fillers[5];
    Place Shared;
    // The counterpart of Shared for the travel cases: a schedule that goes from Shared (area 5) to
    // this place (area 8) breaks the rule "5,8".
    Place InArea8;
    qint64 Bunk = 0;
    // Same gender and unit as Bunk. It holds the tickets of competing events and adds a second
    // bunk to crowded ones, and it is the other bunk of the batch check.
    qint64 OtherBunk = 0;
    qint64 Unit = 0;
    qint64 UnitDefault = 0;
    qint64 CampDefault = 0;
    qint64 StaffID = 0;

    // Makes an event that nobody holds yet. Period is an index from 0 to 4, not a key, and a
    // negative day stands for Day. Cases call it directly when an event must occupy a location
    // without being on the checked schedule.
    qint64 NewEvent(int period, const Place& place, const Data::ColumnValues& more = {}, qint64 day = -1)
    {
        return Event(place.ActLoc, EType, day < 0 ? Day : day, P[period], more);
    }
    // Makes a new event on each call, so calling it for a period that is already filled gives the
    // bunk two events there. The returned key lets a case add further tickets or build the event's
    // description.
    qint64 BunkEvent(int period, const Place& place, const Data::ColumnValues& more = {}, qint64 day = -1)
    {
        const qint64 id = NewEvent(period, place, more, day);
        BunkTicket(id, Bunk);
        return id;
    }
    // A person of 0 means the staff member under check. The default staff cases pass UnitDefault
    // or CampDefault here, which puts the event on that person's schedule instead.
    qint64 StaffEvent(int period, const Place& place, const Data::ColumnValues& more = {}, qint64 person = 0)
    {
        const qint64 id = NewEvent(period, place, more);
        StaffTicket(id, person ? person : StaffID);
        return id;
    }
    // One filler event in every period but the ones skipped (periods 0 .. 4).
    void FillBunk(std::initializer_list<int> skip = {})
    {
        // The skip list holds indexes, not period names: FillBunk({1}) leaves the period named "2"
        // empty and fills "1", "3", "4" and "5".
        for (int p = 0; p < 5; ++p)
            if (std::find(skip.begin(), skip.end(), p) == skip.end()) BunkEvent(p, Fillers[p]);
    }
    void FillStaff(std::initializer_list<int> skip = {})
    {
        for (int p = 0; p < 5; ++p)
            if (std::find(skip.begin(), skip.end(), p) == skip.end()) StaffEvent(p, Fillers[p]);
    }
    void SetStaff(const Data::ColumnValues& values)
    {
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, StaffID, values));
    }
    // The day's text without a period, for reason lines that concern a whole day, such as too many
    // of one activity or a travel violation.
    QString Label() const { return Data::DayLabel(Day); }
};

// Builds a fresh world for each case, offers two further ways to run the same check (sent ahead,
// or read from a batch), and empties the tables between cases. The three ways must agree in level
// and in lines.
class ScheduleQualityTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Events::ResetQualityState();
        UseOpenDate();
        // The crowding lines are built with the configured word for bunks, so the expected texts
        // "Too many Cabins: " depend on the plural set here.
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
    }

    // Rows are made before the rows that carry their keys: areas before locations, the unit's
    // default staff member before the unit, the unit before its bunks and Sam. Keep that order
    // when adding to the world.
    ScheduleWorld MakeWorld()
    {
        ScheduleWorld w;
        // Name and display order are both i + 1, so the index order of P is also the order in
        // which the checks walk the day.
        for (int i = 0; i < 5; ++i) w.P[i] = Period(QString::number(i + 1), i + 1);
        w.EType = EType(QStringLiteral("Reg"));
        w.NoStaffEType = EType(QStringLiteral("Free"), {{QStringLiteral("NoStaffRequired"), 1}});
        // These two areas need fixed keys because the travel rules of the cases name them in the
        // text "5,8".
        QualityFixture::Area(5, QStringLiteral("Lake"));
        QualityFixture::Area(8, QStringLiteral("Hill"));
        for (int i = 0; i < 5; ++i)
            w.Fillers[i] = MakePlace(QStringLiteral("Filler%1").arg(i + 1),
                                     QualityFixture::Loc(QStringLiteral("Spot%1").arg(i + 1), 0));
        w.Shared = MakePlace(QStringLiteral("Canoe"), QualityFixture::Loc(QStringLiteral("Dock"), 5));
        w.InArea8 = MakePlace(QStringLiteral("Climb"), QualityFixture::Loc(QStringLiteral("Wall"), 8));
        w.UnitDefault = Staff(QStringLiteral("Unit"), QStringLiteral("Default"));
        // Shares the last name "Default" with the unit's default staff member, which is why
        // PersonOf has to pick one of two rows.
        w.CampDefault = Staff(QStringLiteral("Camp"), QStringLiteral("Default"));
        // Parameters are stored as text, so the key is written as a number string. Clear does not
        // empty the parameter table, but each new world overwrites this value with its own key.
        QualityFixture::SetParam(QStringLiteral("DefaultStaff"), QString::number(w.CampDefault));
        w.Unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Juniors")},
                                       {QStringLiteral("DefaultStaffID"), w.UnitDefault}});
        // Gender 1 marks a boys' bunk, 2 would be girls and 0 mixed. The UnitID is what links the
        // bunk to UnitDefault, whose events can fill its empty periods.
        w.Bunk =
            Bunk(QStringLiteral("Cabin 1"), 1, {{QStringLiteral("Gender"), 1}, {QStringLiteral("UnitID"), w.Unit}});
        w.OtherBunk =
            Bunk(QStringLiteral("Cabin 2"), 2, {{QStringLiteral("Gender"), 1}, {QStringLiteral("UnitID"), w.Unit}});
        // Gender 1 is male. AllowHoles is not given, so an empty period lowers the level to 0
        // until a case sets it through SetStaff.
        w.StaffID = Staff(QStringLiteral("Sam"), QStringLiteral("Hill"),
                          {{QStringLiteral("Gender"), 1}, {QStringLiteral("UnitID"), w.Unit}});
        return w;
    }

    // Every period, in the order the checks take them from a caller.
    static std::vector<qint64> PeriodIds()
    {
        Data::RowSet rows;
        // Sorted by DisplayOrder with the key as tie-break, because the caller of the check hands
        // over the periods and their sequence decides which ones are neighbours and how the lines
        // are ordered.
        EXPECT_TRUE(
            Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID FROM period ORDER BY DisplayOrder, PeriodID")));
        std::vector<qint64> ids;
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids.push_back(rows.Column(0).IntegerValue());
        return ids;
    }
    // The check sent ahead, on periods given, with another statement run
    // between its sending and its reading.
    static qint64 CheckedAhead(Events::ScheduleCheckAhead::Subject subject, qint64 id, qint64 day)
    {
        // The same day is passed as first and last, which makes a range of one day.
        Events::ScheduleCheckAhead ahead(subject, id, day, day, PeriodIds(), std::nullopt);
        Data::RowSet between;
        // Runs on the ordinary session while the check is still pending, to show that a statement
        // in between neither disturbs the check nor is disturbed by it.
        EXPECT_TRUE(Data::SQLSelect(between, QStringLiteral("SELECT COUNT(*) FROM event")));
        return ahead.Result();
    }

    // The check read by a batch of the subject and another one of its kind.
    static qint64 CheckedInBatch(Events::ScheduleBatch::Subject subject, qint64 id, qint64 day)
    {
        const bool bunk = subject == Events::ScheduleBatch::Subject::Bunk;
        // A second real bunk or staff member, so the batch holds rows of more than one subject and
        // the check has to pick out its own.
        const qint64 other = bunk ? BunkOf(QStringLiteral("Cabin 2")) : PersonOf(QStringLiteral("Default"));
        Events::ScheduleBatch batch;
        // The other key is listed first, so a check that simply took the batch's first subject
        // would give the wrong result.
        EXPECT_TRUE(batch.Load(subject, {other, id}, day, day));
        return bunk ? Events::BunkScheduleQuality(id, batch) : Events::StaffScheduleQuality(id, batch);
    }
    static qint64 BunkOf(const QString& name)
    {
        // Count serves here as a reader of a single number: the value it returns is the key of the
        // bunk, not a number of rows.
        return PeopleFixture::Count(QStringLiteral("SELECT BunkID FROM bunk WHERE `Name`=?"), {name});
    }
    static qint64 PersonOf(const QString& lastname)
    {
        // Two staff members of a world have the last name "Default". MIN reduces them to one row,
        // and either would do as the other member of a batch.
        return PeopleFixture::Count(QStringLiteral("SELECT MIN(StaffID) FROM staff WHERE Lastname=?"), {lastname});
    }

    // Empties every table the worlds write to, so the next case starts afresh.
    void Clear()
    {
        // Tickets come first, then events, then the rows that events, activities and bunks refer
        // to. A table that a new case writes to must be added here, or its rows leak into the next
        // case.
        for (const char* table : {"btkt", "stkt", "ctkt", "event", "skill", "travel", "staff", "unit", "bunk", "actloc",
                                  "act", "loc", "area", "etype", "period"})
            EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        // The parameter table is not emptied, and cases set FreePeriods to 1 or 2 or delete it.
        // Putting it back to 0 keeps the next case from asking for free periods.
        QualityFixture::SetParam(QStringLiteral("FreePeriods"), QStringLiteral("0"));
        // The rows behind the checks have just been replaced, so state kept by them from the
        // previous case must not carry over.
        Events::ResetQualityState();
    }
};

// Arrange returns the expected outcome instead of the table holding it, because the lines contain
// period texts and event descriptions that exist only once the rows have been made.
struct ScheduleCase {
    const char* Name;
    std::function<Outcome(ScheduleWorld&)> Arrange;  // builds the schedule, returns what the check must give
};

// Ends in a blank because the day-and-period text from When is appended directly.
const QString kNoEvent = QStringLiteral("No Event ");
const QString kSeveral = QStringLiteral("Multiple Events ");

// ---- Bunk ------------------------------------------------------------------------------

TEST_F(ScheduleQualityTest, BunkSchedulesAndTheirReasonLines)
{
    // Level 1 means nothing to report, 0 that empty periods are the sole complaint, and -1 that a
    // rule is broken. A violation outweighs an empty period: a case with both expects -1 and still
    // lists both lines.
    const ScheduleCase cases[] = {
        {"one event in every period",
         [](ScheduleWorld& w) {
             w.FillBunk();
             return Outcome{1, {}};
         }},
        {"one empty period",
         [](ScheduleWorld& w) {
             w.FillBunk({1});
             return Outcome{0, {kNoEvent + When(w.Day, w.P[1])}};
         }},
        {"two own events in one period",
         [](ScheduleWorld& w) {
             w.FillBunk();
             // The period already has its filler from FillBunk, so this is the second event held
             // by the bunk itself.
             w.BunkEvent(1, w.Shared);
             return Outcome{-1, {kSeveral + When(w.Day, w.P[1])}};
         }},
        {"the same event held by two bunk tickets is one event",
         [](ScheduleWorld& w) {
             w.FillBunk({1});
             // BunkEvent has already given the bunk one ticket and this adds another for the same
             // event. Counting ticket rows instead of distinct events would report "Multiple
             // Events" here.
             BunkTicket(w.BunkEvent(1, w.Fillers[1]), w.Bunk);
             return Outcome{1, {}};
         }},
        {"empty periods filled by the unit's and the camp's default staff",
         [](ScheduleWorld& w) {
             w.FillBunk({1, 3});
             // Period 2 is filled through the unit's default staff member and period 4 through the
             // one named by the DefaultStaff parameter. Neither event has a bunk ticket.
             w.StaffEvent(1, w.Fillers[1], {}, w.UnitDefault);
             w.StaffEvent(3, w.Fillers[3], {}, w.CampDefault);
             return Outcome{1, {}};
         }},
        {"an own event and a default staff event in one period",
         [](ScheduleWorld& w) {
             w.FillBunk();
             // The bunk's own filler already holds period 3. A default staff event may fill an
             // empty period but does not compete with an own event, so no line appears.
             w.StaffEvent(2, w.Shared, {}, w.UnitDefault);
             return Outcome{1, {}};
         }},
        {"a default staff event goes through the same rules",
         [](ScheduleWorld& w) {
             w.FillBunk({4});
             // GenderCamper 2 means girls only. The event reaches the boys' bunk through the
             // camp's default staff member and is still judged like an event of its own.
             w.StaffEvent(4, w.Fillers[4], {{QStringLiteral("GenderCamper"), 2}}, w.CampDefault);
             return Outcome{-1, {QStringLiteral("Event for girls only ") + When(w.Day, w.P[4])}};
         }},
        {"a girls' event in a boys' bunk, a mixed event anywhere",
         [](ScheduleWorld& w) {
             w.FillBunk({0, 1});
             w.BunkEvent(0, w.Fillers[0], {{QStringLiteral("GenderCamper"), 2}});
             w.BunkEvent(1, w.Fillers[1], {{QStringLiteral("GenderCamper"), 0}});
             return Outcome{-1, {QStringLiteral("Event for girls only ") + When(w.Day, w.P[0])}};
         }},
        {"a boys' event in a mixed bunk",
         [](ScheduleWorld& w) {
             // Gender 0 makes the bunk mixed. An event for one gender does not suit it, while the
             // case above shows that a mixed event suits a boys' bunk.
             EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, w.Bunk, {{QStringLiteral("Gender"), 0}}));
             w.FillBunk({2});
             w.BunkEvent(2, w.Fillers[2], {{QStringLiteral("GenderCamper"), 1}});
             return Outcome{-1, {QStringLiteral("Event for boys only ") + When(w.Day, w.P[2])}};
         }},
        {"activity once a day, not adjacent, in periods 2, 3 and 5",
         [](ScheduleWorld& w) {
             const Place swim = MakePlace(QStringLiteral("Swim"), 0, {{QStringLiteral("MaxPerDayBunk"), 1}});
             w.FillBunk({1, 2, 4});
             for (int p : {1, 2, 4}) w.BunkEvent(p, swim);
             // Periods 2 and 3 are neighbours, hence the first line. The counts match counting
             // from each occurrence to the end of the day: 3 from period 2, 2 from period 3, and 1
             // from period 5. With a limit of 1, the first two give a line and the last does not.
             return Outcome{-1,
                            {QStringLiteral("Consecutive Swim not allowed ") + w.Label(),
                             QStringLiteral("Too many Swim (3) ") + w.Label(),
                             QStringLiteral("Too many Swim (2) ") + w.Label()}};
         }},
        {"activity twice a day, adjacent allowed, in periods 2, 3 and 5",
         [](ScheduleWorld& w) {
             const Place swim =
                 MakePlace(QStringLiteral("Swim"), 0,
                           {{QStringLiteral("MaxPerDayBunk"), 2}, {QStringLiteral("ConsecutiveBunk"), 1}});
             w.FillBunk({1, 2, 4});
             for (int p : {1, 2, 4}) w.BunkEvent(p, swim);
             // Same three periods with a limit of 2: the count of 3 from period 2 is over it, the
             // 2 from period 3 is not. ConsecutiveBunk 1 removes the line about neighbours.
             return Outcome{-1, {QStringLiteral("Too many Swim (3) ") + w.Label()}};
         }},
        {"activity without a limit in every period",
         [](ScheduleWorld& w) {
             const Place swim = MakePlace(QStringLiteral("Swim"), 0);
             // Neither a limit nor ConsecutiveBunk is given. Five neighbouring periods of one
             // activity give no line, so the rule about neighbours does not apply to an activity
             // without a limit.
             for (int p = 0; p < 5; ++p) w.BunkEvent(p, swim);
             return Outcome{1, {}};
         }},
        {"a location shared by two events that need staff",
         [](ScheduleWorld& w) {
             w.FillBunk({0});
             const qint64 own = w.BunkEvent(0, w.Shared);
             // The competing event belongs to the other bunk, so this bunk's period holds one
             // event and the conflict lies in the location alone. The expected line names the
             // checked bunk's own event, not the other one.
             BunkTicket(w.NewEvent(0, w.Shared), w.OtherBunk);
             return Outcome{-1,
                            {QStringLiteral("Multiple Events on the same location: ") +
                             Events::EventDescription(own, 1, true, true)}};
         }},
        {"a shared location whose other event needs no staff",
         [](ScheduleWorld& w) {
             w.FillBunk({0});
             w.BunkEvent(0, w.Shared);
             // Of the two events at the location just one needs staff, and a single such event is
             // no conflict.
             const qint64 other = w.NewEvent(0, w.Shared, {{QStringLiteral("ETypeID"), w.NoStaffEType}});
             BunkTicket(other, w.OtherBunk);
             return Outcome{1, {}};
         }},
        {"the bunk's event needs no staff, but two others at its location do",
         [](ScheduleWorld& w) {
             w.FillBunk({0});
             // The bunk's own event does not count towards the conflict, but the two added below
             // do. Two is over the one event the location takes, and the line still names the
             // event on the checked schedule.
             const qint64 own = w.BunkEvent(0, w.Shared, {{QStringLiteral("ETypeID"), w.NoStaffEType}});
             w.NewEvent(0, w.Shared);
             w.NewEvent(0, w.Shared);
             return Outcome{-1,
                            {QStringLiteral("Multiple Events on the same location: ") +
                             Events::EventDescription(own, 1, true, true)}};
         }},
        {"a hidden event or one on another day does not hold the location",
         [](ScheduleWorld& w) {
             w.FillBunk({0});
             w.BunkEvent(0, w.Shared);
             // Both extra events use the same location and period index. The first is left out
             // because it is hidden, the second because it falls on the next day, so one event
             // remains.
             w.NewEvent(0, w.Shared, {{QStringLiteral("HiddenEvent"), 1}});
             w.NewEvent(0, w.Shared, {}, w.Day + 1);
             return Outcome{1, {}};
         }},
        {"a location that takes several events",
         [](ScheduleWorld& w) {
             const Place pool =
                 MakePlace(QStringLiteral("Pool"),
                           QualityFixture::Loc(QStringLiteral("Pool"), 5, {{QStringLiteral("MultipleEvents"), 1}}));
             w.FillBunk({0});
             w.BunkEvent(0, pool);
             BunkTicket(w.NewEvent(0, pool), w.OtherBunk);
             return Outcome{1, {}};
         }},
        {"more bunks than the activity allows, on a visible and on a hidden event",
         [](ScheduleWorld& w) {
             const Place hike = MakePlace(QStringLiteral("Hike"), 0, {{QStringLiteral("MaxBunks"), 1}});
             w.FillBunk({0});
             // One ticket comes from BunkEvent and the second goes to the other bunk: two bunks
             // against MaxBunks 1.
             const qint64 visible = w.BunkEvent(0, hike);
             BunkTicket(visible, w.OtherBunk);
             // Period 2 also has its filler. The hidden event does not count as a second event of
             // that period, so no "Multiple Events" line is expected, yet its bunks are still
             // counted against the limit.
             const qint64 hidden = w.BunkEvent(1, hike, {{QStringLiteral("HiddenEvent"), 1}});
             BunkTicket(hidden, w.OtherBunk);
             return Outcome{-1,
                            {QStringLiteral("Too many Cabins: ") + Events::EventDescription(visible, 1, true, true),
                             QStringLiteral("Too many Cabins: ") + Events::EventDescription(hidden, 1, true, true)}};
         }},
        {"a crowded event with a text of its own is named by it, as its description names it",
         [](ScheduleWorld& w) {
             const Place hike = MakePlace(QStringLiteral("Hike"), 0, {{QStringLiteral("MaxBunks"), 1}});
             w.FillBunk({0});
             const qint64 custom =
                 w.BunkEvent(0, hike, {{QStringLiteral("Custom"), QStringLiteral("Overnight \u00dcber Stars")}});
             BunkTicket(custom, w.OtherBunk);
             const QString described = Events::EventDescription(custom, 1, true, true);
             // The expected line is built from this same description, so without this test a
             // description that dropped the custom text would go unnoticed.
             EXPECT_TRUE(described.startsWith(QStringLiteral("Overnight \u00dcber Stars "))) << described.toStdString();
             return Outcome{-1, {QStringLiteral("Too many Cabins: ") + described}};
         }},
        {"two tickets on an event at a shared location give one line; a hidden event fills no period",
         [](ScheduleWorld& w) {
             w.FillBunk({0, 1});
             const qint64 own = w.BunkEvent(0, w.Shared);
             // The second ticket of the same bunk would double the row of this event. The conflict
             // must nevertheless be reported once.
             BunkTicket(own, w.Bunk);
             BunkTicket(w.NewEvent(0, w.Shared), w.OtherBunk);
             w.BunkEvent(1, MakePlace(QStringLiteral("Hike"), 0), {{QStringLiteral("HiddenEvent"), 1}});
             return Outcome{-1,
                            {kNoEvent + When(w.Day, w.P[1]), QStringLiteral("Multiple Events on the same location: ") +
                                                                  Events::EventDescription(own, 1, true, true)}};
         }},
        {"a bunk with two tickets on an event is one bunk",
         [](ScheduleWorld& w) {
             const Place hike = MakePlace(QStringLiteral("Hike"), 0, {{QStringLiteral("MaxBunks"), 1}});
             w.FillBunk({0});
             // Two tickets but one distinct bunk, which is within MaxBunks 1.
             BunkTicket(w.BunkEvent(0, hike), w.Bunk);
             return Outcome{1, {}};
         }},
        {"an empty period, a travel rule and a shared location: lines in the order of the steps",
         [](ScheduleWorld& w) {
             // The rule covers any period ("*") and the move between areas 5 and 8. The schedule
             // below has area 5 in period 1 and area 8 in period 2, and leaves period 5 empty.
             QualityFixture::Travel(QStringLiteral("Lake to hill"), QStringLiteral("*"), QStringLiteral("5,8"));
             w.FillBunk({0, 1, 4});
             const qint64 lake = w.BunkEvent(0, w.Shared);
             BunkTicket(w.NewEvent(0, w.Shared), w.OtherBunk);
             w.BunkEvent(1, w.InArea8);
             // The sequence is part of the contract: lines from the walk through the periods
             // first, then travel, then shared locations, although the location conflict is in the
             // earliest period of the day.
             return Outcome{-1,
                            {kNoEvent + When(w.Day, w.P[4]), QStringLiteral("Travel rule violation: ") + w.Label(),
                             QStringLiteral("Multiple Events on the same location: ") +
                                 Events::EventDescription(lake, 1, true, true)}};
         }},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ScheduleWorld w = MakeWorld();
        // Must run before the check, since it creates the schedule, and before Clear, since the
        // descriptions in the expected lines are read from the rows.
        const Outcome expected = c.Arrange(w);
        // A check has to replace the old message, even when it has nothing to report. The text is
        // planted again before each of the three runs, so that one run cannot clear it for the
        // next.
        Events::CheckMessage = QStringLiteral("left over");
        EXPECT_EQ(QualityFixture::Result(Events::BunkScheduleQuality(w.Bunk, w.Day, w.Day)), expected);
        Events::CheckMessage = QStringLiteral("left over");
        EXPECT_EQ(QualityFixture::Result(CheckedAhead(Events::ScheduleCheckAhead::Subject::Bunk, w.Bunk, w.Day)),
                  expected)
            << "sent ahead";
        Events::CheckMessage = QStringLiteral("left over");
        EXPECT_EQ(QualityFixture::Result(CheckedInBatch(Events::ScheduleBatch::Subject::Bunk, w.Bunk, w.Day)), expected)
            << "read with others";
        // Needed at the end of each round because MakeWorld creates the areas with the fixed keys
        // 5 and 8 again.
        Clear();
    }
}

TEST_F(ScheduleQualityTest, BunkLinesNameTheWeekDayDateAndPeriod)
{
    ScheduleWorld w = MakeWorld();
    w.FillBunk({2});
    EXPECT_EQ(Events::BunkScheduleQuality(w.Bunk, w.Day, w.Day), 0);
    // Compares the full literal text, line end included. The other cases build their expected
    // lines with the same helpers as the model code and would not notice a change of wording
    // there. The last "3" is the name of period index 2.
    EXPECT_EQ(Events::CheckMessage, QStringLiteral("No Event Week 1 Wed 7/3 3") + Events::PlatformLineEnd());
}

TEST_F(ScheduleQualityTest, BunkWithoutEventsGetsALineForEveryPeriodOfEveryDay)
{
    ScheduleWorld w = MakeWorld();
    QStringList expected;
    // Two days of five periods give ten lines, ordered by day first and by period within the day.
    for (qint64 day : {5, 6})
        for (qint64 period : w.P) expected << kNoEvent + When(day, period);
    // The parentheses around Outcome are needed because the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(QualityFixture::Result(Events::BunkScheduleQuality(w.Bunk, 5, 6)), (Outcome{0, expected}));
}

TEST_F(ScheduleQualityTest, BunkRangeBackwardsChecksNoDay)
{
    ScheduleWorld w = MakeWorld();
    const Place hike = MakePlace(QStringLiteral("Hike"), 0, {{QStringLiteral("MaxBunks"), 1}});
    BunkTicket(w.BunkEvent(0, hike), w.OtherBunk);
    // The first day lies after the last, so the range holds no day: level 1, with no lines for the
    // empty periods either.
    EXPECT_EQ(QualityFixture::Result(Events::BunkScheduleQuality(w.Bunk, w.Day + 1, w.Day)), (Outcome{1, {}}));
}

TEST_F(ScheduleQualityTest, BunkCheckGoesOnAfterATravelFailureAndStopsAtALaterOne)
{
    ScheduleWorld w = MakeWorld();
    QualityFixture::Travel(QStringLiteral("Lake to hill"), QStringLiteral("*"), QStringLiteral("5,8"));
    w.FillBunk({0, 1});
    // MaxBunks 0 allows no bunk at all, so the single ticket already makes the event crowded. This
    // gives the steps after the travel check something to report.
    const qint64 crowded = w.BunkEvent(0, MakePlace(QStringLiteral("Hike"), 0, {{QStringLiteral("MaxBunks"), 0}}));
    // Built while the tables still have their names, because the blocks below take some of them
    // away.
    const QString tooMany = QStringLiteral("Too many Cabins: ") + Events::EventDescription(crowded, 1, true, true);
    {
        // The travel check fails: its text counts as a violation, on a line of
        // its own, and the later steps still run.
        QualityFixture::RenamedTable away(QStringLiteral("area"));
        // The failing statement prompts the user, and the prompter expects that message. Both
        // objects end with the block, so the area table is back in place before the next failure
        // is staged.
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_EQ(
            QualityFixture::Result(Events::BunkScheduleQuality(w.Bunk, w.Day, w.Day)),
            (Outcome{-1, {kNoEvent + When(w.Day, w.P[1]), QStringLiteral("Database Error in CheckTravel"), tooMany}}));
    }
    {
        // The check's statement fails (the shared-location part needs the table):
        // an error without lines.
        QualityFixture::RenamedTable away(QStringLiteral("etype"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        // The empty period and the crowded event are still there, but when the check's own
        // statement fails none of their lines are given, unlike after the travel failure above.
        EXPECT_EQ(QualityFixture::Result(Events::BunkScheduleQuality(w.Bunk, w.Day, w.Day)), (Outcome{-1, {}}));
    }
}

TEST_F(ScheduleQualityTest, UnknownBunkGivesErrorWithoutLines)
{
    ScheduleWorld w = MakeWorld();
    Events::CheckMessage = QStringLiteral("left over");
    // The key lies far above those the test has made, so no bunk has it. The level is -1 as for a
    // violation, and the empty message, with the old text removed, tells the two apart.
    EXPECT_EQ(QualityFixture::Result(Events::BunkScheduleQuality(w.Bunk + 1000, w.Day, w.Day)), (Outcome{-1, {}}));
}

// ---- Staff ---------------------------------------------------------------------------------

TEST_F(ScheduleQualityTest, StaffSchedulesAndTheirReasonLines)
{
    const ScheduleCase cases[] = {
        {"one event in every period, enough of them free",
         [](ScheduleWorld& w) {
             QualityFixture::SetParam(QStringLiteral("FreePeriods"), QStringLiteral("1"));
             // Filler 4 no longer counts as scheduled, which gives the day one free period, just
             // as many as FreePeriods asks for.
             EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, w.Fillers[3].Act, {{QStringLiteral("CountAsSched"), 0}}));
             w.FillStaff();
             return Outcome{1, {}};
         }},
        {"one empty period",
         [](ScheduleWorld& w) {
             w.FillStaff({3});
             return Outcome{0, {kNoEvent + When(w.Day, w.P[3])}};
         }},
        {"one empty period, empty periods allowed",
         [](ScheduleWorld& w) {
             // With AllowHoles an empty period neither lowers the level nor gives a line. Compare
             // the case above, where the same schedule gives level 0.
             w.SetStaff({{QStringLiteral("AllowHoles"), 1}});
             w.FillStaff({3});
             return Outcome{1, {}};
         }},
        {"two own events in one period",
         [](ScheduleWorld& w) {
             w.FillStaff();
             w.StaffEvent(0, w.Shared);
             return Outcome{-1, {kSeveral + When(w.Day, w.P[0])}};
         }},
        {"an own event and an event of the unit's default staff member in one period",
         [](ScheduleWorld& w) {
             w.FillStaff();
             // As for bunks, a default staff member's event is ignored where the person has an own
             // event, so the period does not count as double.
             w.StaffEvent(0, w.Shared, {}, w.UnitDefault);
             return Outcome{1, {}};
         }},
        {"a repeated ticket and repeated skill rows are one event",
         [](ScheduleWorld& w) {
             w.FillStaff({0});
             StaffTicket(w.StaffEvent(0, w.Fillers[0]), w.StaffID);
             // Repeated skill rows for the same person and activity, like the repeated ticket
             // above, can multiply the rows read for one event. They must not turn it into
             // several.
             for (int i = 0; i < 2; ++i)
                 Make(ItemType::Skill,
                      {{QStringLiteral("StaffID"), w.StaffID}, {QStringLiteral("ActID"), w.Fillers[0].Act}});
             return Outcome{1, {}};
         }},
        {"default staff events before arrival; empty periods before arrival are only empty",
         [](ScheduleWorld& w) {
             // The person arrives on day 4 and the check is for day 3. Events of both default
             // staff members then count as too early, while the periods without any event are
             // reported as merely empty.
             w.SetStaff({{QStringLiteral("StartDate"), SQLDate(DateOfDay(w.Day + 1))}});
             w.StaffEvent(1, w.Fillers[1], {}, w.UnitDefault);
             w.StaffEvent(2, w.Fillers[2], {}, w.CampDefault);
             return Outcome{-1,
                            {kNoEvent + When(w.Day, w.P[0]),
                             QStringLiteral("Event occurs before staff arrives ") + When(w.Day, w.P[1]),
                             QStringLiteral("Event occurs before staff arrives ") + When(w.Day, w.P[2]),
                             kNoEvent + When(w.Day, w.P[3]), kNoEvent + When(w.Day, w.P[4])}};
         }},
        {"arrival and departure on the day itself",
         [](ScheduleWorld& w) {
             // Both dates are inclusive: a person may have events on the day of arrival and on the
             // day of departure.
             w.SetStaff({{QStringLiteral("StartDate"), SQLDate(DateOfDay(w.Day))},
                         {QStringLiteral("EndDate"), SQLDate(DateOfDay(w.Day))}});
             w.FillStaff();
             return Outcome{1, {}};
         }},
        {"two own events after departure, one for the other gender",
         [](ScheduleWorld& w) {
             // The person left on day 2. AllowHoles keeps the other four periods out of the
             // message, so the lines for period 2 stand alone.
             w.SetStaff(
                 {{QStringLiteral("EndDate"), SQLDate(DateOfDay(w.Day - 1))}, {QStringLiteral("AllowHoles"), 1}});
             w.StaffEvent(1, w.Fillers[1], {{QStringLiteral("GenderStaff"), 2}});
             w.StaffEvent(1, w.Fillers[2]);
             // The departure line comes before the one about several events. The event for female
             // staff gives no line of its own, because a period with several own events carries no
             // single event's gender.
             return Outcome{-1,
                            {QStringLiteral("Event occurs after staff departs ") + When(w.Day, w.P[1]),
                             kSeveral + When(w.Day, w.P[1])}};
         }},
        {"events for male and for female staff",
         [](ScheduleWorld& w) {
             // With Gender 0 the person matches neither male nor female, so both kinds of event
             // give a line and the one open to anyone does not.
             w.SetStaff({{QStringLiteral("Gender"), 0}});
             w.FillStaff({0, 1, 2});
             w.StaffEvent(0, w.Fillers[0], {{QStringLiteral("GenderStaff"), 1}});
             w.StaffEvent(1, w.Fillers[1], {{QStringLiteral("GenderStaff"), 2}});
             w.StaffEvent(2, w.Fillers[2], {{QStringLiteral("GenderStaff"), 0}});
             return Outcome{-1,
                            {QStringLiteral("Male staff required ") + When(w.Day, w.P[0]),
                             QStringLiteral("Female staff required ") + When(w.Day, w.P[1])}};
         }},
        {"a full day with fewer free periods than asked",
         [](ScheduleWorld& w) {
             QualityFixture::SetParam(QStringLiteral("FreePeriods"), QStringLiteral("2"));
             // One activity that does not count as scheduled makes one free period, short of the
             // two asked for.
             EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, w.Fillers[3].Act, {{QStringLiteral("CountAsSched"), 0}}));
             w.FillStaff();
             return Outcome{-1, {QStringLiteral("Not enough unscheduled periods: ") + w.Label()}};
         }},
        {"a day with an empty period is never short of free periods",
         [](ScheduleWorld& w) {
             QualityFixture::SetParam(QStringLiteral("FreePeriods"), QStringLiteral("2"));
             w.SetStaff({{QStringLiteral("AllowHoles"), 1}});
             // Period 5 stays empty and the four fillers leave no free period by activity, yet no
             // line is expected although two are asked for. The shortage is judged for full days
             // alone.
             w.FillStaff({4});
             return Outcome{1, {}};
         }},
        {"events without activity count as scheduled",
         [](ScheduleWorld& w) {
             QualityFixture::SetParam(QStringLiteral("FreePeriods"), QStringLiteral("1"));
             for (int p = 0; p < 5; ++p) {
                 const qint64 id = w.StaffEvent(p, w.Fillers[p]);
                 // The key is cleared after the event is made, which leaves an event with no
                 // activity to look up. All five count as scheduled, so there are 0 free periods
                 // against the 1 asked for.
                 EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, id, {{QStringLiteral("ActID"), 0}}));
             }
             return Outcome{-1, {QStringLiteral("Not enough unscheduled periods: ") + w.Label()}};
         }},
        {"no FreePeriods parameter asks for no free period",
         [](ScheduleWorld& w) {
             // Deletes the row instead of setting 0, to cover the missing parameter. Clear writes
             // the parameter again for the next case.
             QualityFixture::RemoveParam(QStringLiteral("FreePeriods"));
             w.FillStaff();
             return Outcome{1, {}};
         }},
        {"activity once a day in periods 2, 3 and 5",
         [](ScheduleWorld& w) {
             const Place swim = MakePlace(QStringLiteral("Swim"), 0, {{QStringLiteral("MaxPerDayStaff"), 1}});
             w.FillStaff({1, 2, 4});
             for (int p : {1, 2, 4}) w.StaffEvent(p, swim);
             // The counts follow the bunk rule, 3 from period 2 and 2 from period 3, each over the
             // limit of 1. Unlike for bunks, the neighbouring periods 2 and 3 give no
             // "Consecutive" line.
             return Outcome{-1,
                            {QStringLiteral("Too many Swim (3) ") + w.Label(),
                             QStringLiteral("Too many Swim (2) ") + w.Label()}};
         }},
        {"a travel violation comes after every other line",
         [](ScheduleWorld& w) {
             QualityFixture::Travel(QStringLiteral("Lake to hill"), QStringLiteral("*"), QStringLiteral("5,8"));
             w.FillStaff({0, 1, 4});
             w.StaffEvent(0, w.Shared);
             w.StaffEvent(1, w.InArea8);
             // The violation is between periods 1 and 2 and the empty period is the fifth, yet the
             // travel line comes last.
             return Outcome{-1,
                            {kNoEvent + When(w.Day, w.P[4]), QStringLiteral("Travel rule violation: ") + w.Label()}};
         }},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ScheduleWorld w = MakeWorld();
        const Outcome expected = c.Arrange(w);
        Events::CheckMessage = QStringLiteral("left over");
        // The argument runs the check before Result reads the shared message, so level and lines
        // come from the same run.
        EXPECT_EQ(QualityFixture::Result(Events::StaffScheduleQuality(w.StaffID, w.Day, w.Day)), expected);
        Events::CheckMessage = QStringLiteral("left over");
        EXPECT_EQ(QualityFixture::Result(CheckedAhead(Events::ScheduleCheckAhead::Subject::Staff, w.StaffID, w.Day)),
                  expected)
            << "sent ahead";
        Events::CheckMessage = QStringLiteral("left over");
        EXPECT_EQ(QualityFixture::Result(CheckedInBatch(Events::ScheduleBatch::Subject::Staff, w.StaffID, w.Day)), expected)
            << "read with others";
        Clear();
    }
}

TEST_F(ScheduleQualityTest, StaffRangeBackwardsChecksNoDay)
{
    ScheduleWorld w = MakeWorld();
    // The event is for female staff and the person is male, so checking the day would give level
    // -1. Level 1 shows that the backward range skipped it.
    w.StaffEvent(0, w.Fillers[0], {{QStringLiteral("GenderStaff"), 2}});
    EXPECT_EQ(QualityFixture::Result(Events::StaffScheduleQuality(w.StaffID, w.Day + 1, w.Day)), (Outcome{1, {}}));
}

TEST_F(ScheduleQualityTest, UnknownStaffMemberGivesErrorWithoutLines)
{
    ScheduleWorld w = MakeWorld();
    Events::CheckMessage = QStringLiteral("left over");
    // As with an unknown bunk, the result is -1 with an empty message, and the text planted
    // beforehand must be gone.
    EXPECT_EQ(QualityFixture::Result(Events::StaffScheduleQuality(w.StaffID + 1000, w.Day, w.Day)), (Outcome{-1, {}}));
}

}  // namespace
