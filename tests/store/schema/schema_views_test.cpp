// The views: that CreateViews makes the twenty of them with their columns, and
// which rows each gives on a small camp.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "schema/schema_camp.h"
#include "schema/BackupRestore.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <map>

using namespace SchemaCamp;

namespace {

using SchemaViews = DatabaseTest;

// information_schema.COLUMNS lists tables and views alike, so this serves for both. The result is
// in column order, which makes the order part of every comparison with it. A name that does not
// exist gives an empty list, not an error.
std::vector<std::string> ColumnsOf(const QString& table)
{
    return Rows(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                               "AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                {table});
}

// The columns are taken by value, so the caller's list stays as it was and can be extended again,
// as the staff columns are for three views.
std::vector<std::string> Plus(std::vector<std::string> columns, const std::vector<std::string>& more)
{
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

// The schema's views (the rule account's view of the parameters aside).
std::vector<std::string> ViewNames()
{
    // The order by name matters: the first test compares this list as a whole with the sorted keys
    // of its map.
    return Rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                               "TABLE_TYPE = 'VIEW' AND TABLE_NAME <> 'dbpublic' ORDER BY TABLE_NAME"));
}

// Three things are checked for each view: that it exists, that it has exactly these columns in
// this order, and that its query runs.
TEST_F(SchemaViews, TheTwentyViewsHaveTheirColumnsAndAnswer)
{
    // The columns of the two record tables are read from the database and not written out here, so
    // a column added to staff or event is expected in the views that carry the whole table. MySQL
    // fixes a view's columns when the view is made, so the views have to be made after the tables
    // have their last column.
    const std::vector<std::string> staff = ColumnsOf(QStringLiteral("staff"));
    const std::vector<std::string> event = ColumnsOf(QStringLiteral("event"));
    // Kept apart because medtimes has these same columns and adds two of its own at the end.
    const std::vector<std::string> meds = {
        "MedID",     "StaffID",     "Medication", "Dose",      "Breakfast", "Lunch",      "Dinner",
        "BedTime",   "PRN",         "PRNInfo",    "MedStartDate", "MedEndDate", "Notes",  "Active",
        "StaffType", "Firstname",   "Lastname",   "UseNickname", "Nickname", "StartDate",  "EndDate",
        "BirthDate", "UnitID",      "UnitName",   "BunkID",    "BunkName",  "BunkDisplayOrder"};
    // A map, so that going through it gives the names in the order ViewNames returns them:
    // "staffnames2", then "staffnames2first", then "staffnamesunit".
    const std::map<std::string, std::vector<std::string>> expected = {
        {"staffnames1", {"StaffID", "Pname", "StaffType", "Sort"}},
        {"staffnames2", Plus(staff, {"DisplayName", "NicknameUsed"})},
        {"staffnames2first", Plus(staff, {"DisplayName", "NicknameUsed"})},
        {"staffnamesunit", Plus(staff, {"DisplayName", "NicknameUsed", "UnitDisplayOrder", "BunkDisplayOrder"})},
        {"actactloc", {"ActLocID", "Name", "SelectWithAll"}},
        {"eventstaff", Plus(event, {"StaffID"})},
        {"firstevents", event},
        {"camperscheduledevents",
         {"CamperStaffID", "SignupEventID", "DayOfCamp", "Week", "Day", "PeriodID", "SignupActName", "SignupEventType",
          "ScheduledEventID", "ScheduledActID", "ScheduledActName", "BunkID", "UnitID", "Lastname", "Firstname",
          "CamperKey"}},
        {"camperallevents", {"CtktID", "CamperStaffID", "EventID", "DayOfCamp", "Week", "Day", "PeriodID", "CamperKey"}},
        {"areaevents", {"EventID", "DayOfCamp", "Week", "Day", "PeriodID", "LocID", "AreaID"}},
        {"locationevents", {"EventID", "LocID", "NoStaffRequired", "Week", "DayOfCamp", "LocTime"}},
        {"overloadedlocations", {"Week", "DayOfCamp", "LocID", "LocTime", "Cnt"}},
        {"overloadedlocationsnostaff", {"Week", "DayOfCamp", "LocID", "LocTime", "Cnt"}},
        {"multiplyscheduledcampers", {"CamperStaffID", "DayOfCamp", "Week", "Day", "PeriodID", "Cnt"}},
        {"meds", meds},
        {"medtimes", Plus(meds, {"MedTimeSort", "MedTimeInfo"})},
        {"medevents",
         {"EventID", "DayOfCamp", "Week", "Day", "PeriodName", "PeriodOrder", "GroupID", "MedicationTime", "StaffID",
          "Firstname", "Lastname", "UseNickname", "Nickname", "BirthDate", "StaffType", "Bunkname", "MedTimeInfo",
          "Medication", "Dose", "Breakfast", "Lunch", "Dinner", "BedTime", "PRN", "PRNInfo", "StartDate", "EndDate",
          "Notes"}},
        {"eventpeople",
         {"EventID", "GroupID", "EventGender", "StaffID", "StaffType", "StaffGender", "Firstname", "Lastname",
          "UseNickname", "Nickname", "BirthDate", "Bunkname"}},
        {"skills",
         {"ActID", "StaffID", "Level", "Interest", "Permission", "AltSkillActID", "AltSkillActAbbrev", "AltSkillActName"}},
        {"eventsbygroup", event},
    };
    // A map silently drops a second entry with the same key, so a name entered twice would show up
    // here as a count below twenty.
    ASSERT_EQ(expected.size(), 20u);

    std::vector<std::string> names;
    for (const auto& [name, columns] : expected) {
        names.push_back(name);
        EXPECT_EQ(ColumnsOf(QString::fromStdString(name)), columns) << name;
        Data::RowSet rows;
        // Reading the view runs its query, which listing its columns does not do. Whether it gives
        // rows is of no interest here. The name is put into the text in backquotes because an
        // identifier cannot be bound as a parameter.
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM `%1`").arg(QString::fromStdString(name))))
            << name;
    }
    // Comparing whole lists works both ways: a view that is absent fails, and so does one that has
    // no entry in the map.
    EXPECT_EQ(ViewNames(), names);
}

// Made again, every view is there once more; a table that took a view's name
// is dropped with its rows, and the rows of the record tables stay.
TEST_F(SchemaViews, MakingThemAgainReplacesATableOfAViewsNameAndKeepsTheData)
{
    const qint64 act = Make(ItemType::Act);
    const qint64 first = Event(act, 1, 0);
    const qint64 second = Event(act, 1, 0);
    // The second event is now the continuation of the first, so firstevents has to give the first
    // alone. That makes its answer easy to tell from the row put into the table below.
    Set(ItemType::Event, first, {{QStringLiteral("ChainEventID"), second}});
    // Tables and views share one set of names in MySQL, so the view has to go before a table can
    // take its name.
    TestDB::AdminExecute(QStringLiteral("DROP VIEW firstevents"));
    TestDB::AdminExecute(QStringLiteral("CREATE TABLE firstevents (EventID INT)"));
    // A marker: if the table were still there at the end, the query on firstevents would give 77
    // and not the first event.
    TestDB::AdminExecute(QStringLiteral("INSERT INTO firstevents VALUES (77)"));

    // The first run finds a table in the place of one view, the second finds the twenty views the
    // first run made. Both have to end the same way.
    for (int run = 0; run < 2; ++run) {
        ScopedPrompter prompter;
        // The message is announced before the call because CreateViews shows it while it runs. The
        // prompter is made anew in each run, so each run has its own expectation.
        prompter->Expect(QStringLiteral("Database Views Reset"), 1, kIconNote);
        BackupRestore::CreateViews(false);
    }
    EXPECT_EQ(ViewNames().size(), 20u);
    EXPECT_EQ(Rows(QStringLiteral("SELECT EventID FROM firstevents")), Ids({first}));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM event")), "2");
}

// The three grouping views also work where the session refuses columns outside
// GROUP BY, as MySQL does by default; new databases and the upgrade make the
// views before the connection relaxes that mode.
TEST_F(SchemaViews, GroupingViewsWorkUnderOnlyFullGroupBy)
{
    // The mode is appended to the session's list so that the other modes stay in force. It is set
    // before the views are made, so that both making them and reading them happen under it.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',ONLY_FULL_GROUP_BY')")));
    BackupRestore::CreateViews(true);  // any refusal would be shown, and fail the test

    const qint64 loc = Make(ItemType::Loc);
    const qint64 actloc = Make(ItemType::ActLoc, {{QStringLiteral("LocID"), loc}});
    const qint64 staffed = Make(ItemType::EType);
    const qint64 camper = Camper(1);
    // One pair of events serves two views: both are at the same location and time, which overloads
    // the location, and both hold the same camper, who is then scheduled twice.
    for (int i = 0; i < 2; ++i) {
        const qint64 event = Event(0, 8, 2, {{QStringLiteral("ActLocID"), actloc}, {QStringLiteral("ETypeID"), staffed}});
        Ctkt(event, camper);
    }
    // Day 8 of the camp is expected as week 2, day 2: 8 / 7 + 1 = 2 and 8 % 7 + 1 = 2. With period
    // 2 the time key of the location ends in W2D2P2, and the last field counts the two events. The
    // location's number fills both places marked %1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Week, DayOfCamp, LocID, LocTime, Cnt FROM overloadedlocations")),
              (std::vector<std::string>{QStringLiteral("2|8|%1|L%1W2D2P2|2").arg(loc).toStdString()}));
    // The event type needs staff, so nothing is expected here. The query is still run, because the
    // mode could refuse it even when it has no rows to give.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM overloadedlocationsnostaff")).empty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT CamperStaffID, DayOfCamp, Week, Day, PeriodID, Cnt FROM "
                                  "multiplyscheduledcampers")),
              (std::vector<std::string>{QStringLiteral("%1|8|2|2|2|2").arg(camper).toStdString()}));
}

// The three people cover a nickname in use, a person without a bunk, and a unit number with no
// record behind it. Each view treats these differently.
TEST_F(SchemaViews, NamesOfPeopleWithAndWithoutNicknames)
{
    // The display orders of the unit and the bunk, 4 and 6, differ so that a mix-up of the two
    // columns in staffnamesunit would show.
    const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Seniors")},
                                              {QStringLiteral("DisplayOrder"), 4}});
    const qint64 bunk = Bunk(QStringLiteral("Pine"), 1, 6);
    // An empty nickname also turns UseNickname off. Every Pname is "P", so the results show
    // whether a view took it or the nickname.
    const auto person = [](const char* first, const char* last, const char* nick, qint64 unitId, qint64 bunkId) {
        return Camper(1, bunkId, {{QStringLiteral("Firstname"), QString::fromLatin1(first)},
                                  {QStringLiteral("Lastname"), QString::fromLatin1(last)},
                                  {QStringLiteral("Pname"), QStringLiteral("P")},
                                  {QStringLiteral("Nickname"), QString::fromLatin1(nick)},
                                  {QStringLiteral("UseNickname"), *nick ? 1 : 0},
                                  {QStringLiteral("UnitID"), unitId}});
    };
    const qint64 robert = person("Robert", "Moss", "Bob", unit, bunk);
    const qint64 ann = person("Ann", "Lee", "", unit, 0);       // no bunk
    const qint64 cy = person("Cy", "Young", "", 99, bunk);      // a unit that is not there
    const auto row = [](qint64 id, const char* rest) { return std::to_string(id) + "|" + rest; };

    // The nickname in use replaces the Pname and is also the sort text. The others keep "P" and
    // sort by last and first name run together, as in "LeeAnn". The unit that is not there does
    // not matter to this view.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT StaffID, Pname, StaffType, Sort FROM staffnames1")),
              Sorted({row(robert, "Bob|10|Bob"), row(ann, "P|10|LeeAnn"), row(cy, "P|10|YoungCy")}));
    // A person with a nickname is listed twice, once under each name, and NicknameUsed tells the
    // rows apart. The others have one row, so three people give four rows.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT StaffID, DisplayName, NicknameUsed FROM staffnames2")),
              Sorted({row(robert, "Bob (Moss, Robert)|1"), row(robert, "Moss, Robert|0"),
                                        row(ann, "Lee, Ann|0"), row(cy, "Young, Cy|0")}));
    // The same four rows as from staffnames2, with the first name ahead of the last name.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT StaffID, DisplayName, NicknameUsed FROM staffnames2first")),
              Sorted({row(robert, "Bob (Robert Moss)|1"), row(robert, "Robert Moss|0"),
                                        row(ann, "Ann Lee|0"), row(cy, "Cy Young|0")}));
    // This view gives no row under the nickname, and it leaves out the person whose unit is not
    // there. A person without a bunk stays, with NULL as the bunk's order and a space left at the
    // end of the name where the bunk would stand.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT StaffID, DisplayName, NicknameUsed, UnitDisplayOrder, "
                                        "BunkDisplayOrder FROM staffnamesunit")),
              Sorted({row(robert, "Moss, Robert Seniors Pine|0|4|6"),
                                        row(ann, "Lee, Ann Seniors |0|4|NULL")}));
}

TEST_F(SchemaViews, FirstEventsOfChainsAndOneEventPerGroup)
{
    const qint64 act = Make(ItemType::Act);
    // The events differ only in their group, and all have the same day and period, so the time
    // cannot explain which of them a view picks.
    const auto event = [&](qint64 group) { return Event(act, 1, 0, {{QStringLiteral("GroupID"), group}}); };
    const qint64 alone = event(0);
    const qint64 alsoAlone = event(0);
    const qint64 groupFirst = event(5);
    event(5);
    event(5);
    const qint64 otherGroup = event(8);
    // groupFirst continues into alsoAlone, which is then no first event.
    Set(ItemType::Event, groupFirst, {{QStringLiteral("ChainEventID"), alsoAlone}});

    // Group 0 means no group: both events with it are listed. The three events of group 5 are
    // reduced to the one made first, and the single event of group 8 stands for itself.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT EventID FROM eventsbygroup")),
              Ids({alone, alsoAlone, groupFirst, otherGroup}));
    // Six events less the one that continues another make five. The group plays no part in this
    // view, so all three events of group 5 are among them.
    std::vector<std::string> firsts = SortedRows(QStringLiteral("SELECT EventID FROM firstevents"));
    EXPECT_EQ(firsts.size(), 5u);
    EXPECT_EQ(std::count(firsts.begin(), firsts.end(), std::to_string(alsoAlone)), 0);
}

// People with more than one visible ticket at one week, day and period.
TEST_F(SchemaViews, MultiplyScheduledPeople)
{
    const qint64 act = Make(ItemType::Act);
    // Every call makes a new event, so two tickets at one time are always on two different events.
    const auto at = [&](qint64 day, qint64 period, bool hidden = false) {
        return Event(act, day, period, {{QStringLiteral("HiddenEvent"), hidden ? 1 : 0}});
    };
    const qint64 twice = Camper(1);
    Ctkt(at(2, 2), twice);
    Ctkt(at(2, 2), twice);
    const qint64 staffTwice = StaffMember(1);
    Stkt(at(2, 2), staffTwice);
    Stkt(at(2, 2), staffTwice);
    // Both kinds of ticket are counted together: one and one make 2, enough for a row.
    const qint64 campAndStaff = Camper(1);  // a camper ticket and a staff ticket at one time
    Ctkt(at(2, 2), campAndStaff);
    Stkt(at(2, 2), campAndStaff);
    // This person and the next two each fall short of a row for one reason: a hidden ticket, a
    // hidden event, and tickets in two different periods. Each has just one visible ticket at a
    // time.
    const qint64 hiddenTicket = Camper(1);
    Ctkt(at(2, 2), hiddenTicket);
    Ctkt(at(2, 2), hiddenTicket, true);
    const qint64 hiddenEvent = StaffMember(1);
    Stkt(at(2, 2), hiddenEvent);
    Stkt(at(2, 2, true), hiddenEvent);
    const qint64 otherPeriod = Camper(1);
    Ctkt(at(2, 2), otherPeriod);
    Ctkt(at(2, 3), otherPeriod);

    // Day 2 of the camp is week 1, day 3, since 2 / 7 + 1 = 1 and 2 % 7 + 1 = 3. The last two
    // fields are the period and the count.
    const auto row = [](qint64 id) { return std::to_string(id) + "|2|1|3|2|2"; };
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT CamperStaffID, DayOfCamp, Week, Day, PeriodID, Cnt FROM "
                                        "multiplyscheduledcampers")),
              Sorted({row(twice), row(staffTwice), row(campAndStaff)}));
}

TEST_F(SchemaViews, LocationsTakenTwiceAtOneTime)
{
    const qint64 staffed = Make(ItemType::EType);
    const qint64 noStaff = Make(ItemType::EType, {{QStringLiteral("NoStaffRequired"), 1}});
    // Events refer to the activity location, while the views report the location behind it. Both
    // are returned, the first for the expected rows and the second for making events.
    const auto place = [](bool multiple) {
        const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("MultipleEvents"), multiple ? 1 : 0}});
        return std::pair{loc, Make(ItemType::ActLoc, {{QStringLiteral("LocID"), loc}})};
    };
    const auto event = [](qint64 actloc, qint64 etype, qint64 period, bool hidden = false) {
        return Event(0, 9, period, {{QStringLiteral("ActLocID"), actloc},
                                    {QStringLiteral("ETypeID"), etype},
                                    {QStringLiteral("HiddenEvent"), hidden ? 1 : 0}});
    };
    // The two views count their own kind of event, so one of each at the same time gives 1 in
    // both, and neither lists the location.
    const auto [mixedLoc, mixed] = place(false);  // one staffed and one no-staff event
    event(mixed, staffed, 1);
    event(mixed, noStaff, 1);
    // The hidden event must not be counted: the expected row says 2, not 3.
    const auto [busyLoc, busy] = place(false);  // two staffed events, a hidden third
    event(busy, staffed, 1);
    event(busy, staffed, 1);
    event(busy, staffed, 1, true);
    const auto [quietLoc, quiet] = place(false);  // two no-staff events
    event(quiet, noStaff, 1);
    event(quiet, noStaff, 1);
    // A location marked as taking multiple events is never overloaded, however many it has.
    const auto [sharedLoc, shared] = place(true);  // takes many events
    event(shared, staffed, 1);
    event(shared, staffed, 1);
    // Without an event type it is not known whether staff is needed, so these events count in
    // neither view, though there are two of them at one time.
    const auto [typelessLoc, typeless] = place(false);  // event types that are not there
    event(typeless, 999, 1);
    event(typeless, 999, 1);
    // Same location and day, but the time key includes the period (P1 and P2), so each time has
    // one event.
    const auto [spreadLoc, spread] = place(false);  // different periods
    event(spread, staffed, 1);
    event(spread, staffed, 2);
    (void)mixedLoc, (void)sharedLoc, (void)typelessLoc, (void)spreadLoc;

    // Day 9 of the camp is week 2, day 3. The row fits both views because the busy and the quiet
    // location each have two events that count in period 1.
    const auto row = [](qint64 loc) { return QStringLiteral("2|9|%1|L%1W2D3P1|2").arg(loc).toStdString(); };
    EXPECT_EQ(Rows(QStringLiteral("SELECT Week, DayOfCamp, LocID, LocTime, Cnt FROM overloadedlocations")),
              (std::vector<std::string>{row(busyLoc)}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Week, DayOfCamp, LocID, LocTime, Cnt FROM overloadedlocationsnostaff")),
              (std::vector<std::string>{row(quietLoc)}));
    // locationevents keeps the missing type as NULL and leaves out shared places and hidden events.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM locationevents")), "10");
    // The two are the events with type 999. The total of ten is two events each from the mixed,
    // busy, quiet, typeless and spread locations; the hidden event and the two at the shared
    // location are left out.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM locationevents WHERE NoStaffRequired IS NULL")), "2");
}

TEST_F(SchemaViews, ActivityLocationsEventStaffAndAreas)
{
    const qint64 act = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Canoe")},
                                            {QStringLiteral("SelectWithAll"), 0}});
    const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("AreaID"), 3}});
    const qint64 actloc = Make(ItemType::ActLoc, {{QStringLiteral("ActID"), act},
                                                  {QStringLiteral("LocID"), loc},
                                                  {QStringLiteral("Name"), QStringLiteral("Lake")}});
    Make(ItemType::ActLoc, {{QStringLiteral("ActID"), 999}});  // its activity is not there
    const qint64 event = Event(act, 4, 2, {{QStringLiteral("ActLocID"), actloc}});
    // A second event at the same place and time, hidden, which areaevents has to leave out.
    Event(act, 4, 2, {{QStringLiteral("ActLocID"), actloc}, {QStringLiteral("HiddenEvent"), 1}});
    const qint64 a = StaffMember(1), b = StaffMember(2);
    Stkt(event, a);
    Stkt(event, b);

    // The name is that of the activity, a space and that of the activity location. SelectWithAll
    // comes from the activity. The activity location whose activity is not there gives no row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ActLocID, Name, SelectWithAll FROM actactloc")),
              (std::vector<std::string>{std::to_string(actloc) + "|Canoe Lake|0"}));
    // The event is repeated for each staff member who holds a ticket for it.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT EventID, StaffID FROM eventstaff")),
              Sorted({std::to_string(event) + "|" + std::to_string(a),
                                        std::to_string(event) + "|" + std::to_string(b)}));
    // The area is reached in steps, from the event to its activity location, from there to the
    // location, and from the location to area 3. Day 4 of the camp is week 1, day 5.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EventID, DayOfCamp, Week, Day, PeriodID, LocID, AreaID FROM areaevents")),
              (std::vector<std::string>{QStringLiteral("%1|4|1|5|2|%2|3").arg(event).arg(loc).toStdString()}));
}

// A camper whose bunk is on a sign-up event, with the event the camper holds a
// ticket for at that time.
TEST_F(SchemaViews, CamperScheduledEventsOfSignupEvents)
{
    const qint64 signupType = Make(ItemType::EType, {{QStringLiteral("CamperSignup"), 1},
                                                     {QStringLiteral("Name"), QStringLiteral("Choice")}});
    const qint64 plainType = Make(ItemType::EType);
    const qint64 signupAct = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Signup")}});
    const qint64 swim = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    const qint64 bunk = Bunk(QStringLiteral("Pine"), 1);
    // Only the event type makes this a sign-up event. The next event has the same activity and the
    // same bunk, but a type without CamperSignup, so the bunk's campers get no row for it.
    const qint64 signup = Event(signupAct, 3, 2, {{QStringLiteral("ETypeID"), signupType}});
    const qint64 notSignup = Event(signupAct, 3, 4, {{QStringLiteral("ETypeID"), plainType}});
    Btkt(signup, bunk);
    Btkt(notSignup, bunk);
    // Nothing links this event to the sign-up event except the time they share, day 3 and period
    // 2. The next two events each break one condition: one is hidden, the other is in period 3.
    const qint64 chosen = Event(swim, 3, 2);
    const qint64 hiddenChoice = Event(swim, 3, 2, {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 otherTime = Event(swim, 3, 3);

    // The one camper who meets every condition: in the bunk of the sign-up event, with a ticket
    // for a visible event at its time. Each of the campers after this one lacks something and must
    // not appear.
    const qint64 scheduled = Camper(1, bunk, {{QStringLiteral("Lastname"), QStringLiteral("Moss")},
                                              {QStringLiteral("Firstname"), QStringLiteral("Bo")},
                                              {QStringLiteral("UnitID"), 7}});
    Ctkt(chosen, scheduled);
    Ctkt(hiddenChoice, Camper(1, bunk));
    Ctkt(otherTime, Camper(1, bunk));
    Camper(1, bunk);  // no ticket at all
    Ctkt(chosen, Camper(1, 0));  // not in the bunk

    // All columns are selected, so the row also fixes their order: the sign-up event comes first,
    // then the event the camper attends. The key at the end joins the camper with week 1, day 4
    // (day 3 of the camp) and period 2.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM camperscheduledevents")),
              (std::vector<std::string>{QStringLiteral("%1|%2|3|1|4|2|Signup|Choice|%3|%4|Swim|%5|7|Moss|Bo|C%1W1D4P2")
                                            .arg(scheduled)
                                            .arg(signup)
                                            .arg(chosen)
                                            .arg(swim)
                                            .arg(bunk)
                                            .toStdString()}));
}

TEST_F(SchemaViews, MedicationsByTimeOfDayAndByEvent)
{
    // MedicationTime ties a period to a time of day on the medication: 1 goes with its Breakfast
    // mark and 4 with its BedTime mark. The period's own name is only shown; the second one is
    // called "Taps".
    const qint64 breakfast = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Breakfast")},
                                                     {QStringLiteral("MedicationTime"), 1}});
    const qint64 bedtime = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Taps")},
                                                   {QStringLiteral("MedicationTime"), 4}});
    const qint64 bunk = Bunk(QStringLiteral("Pine"), 1);
    const qint64 camper = Camper(1, bunk, {{QStringLiteral("Lastname"), QStringLiteral("Moss")}});
    const qint64 counselor = Person(1, 1, bunk, {{QStringLiteral("Lastname"), QStringLiteral("Lead")}});
    const auto medication = [](qint64 person, const char* name, bool morning, bool night) {
        return Make(ItemType::Medication, {{QStringLiteral("StaffID"), person},
                                           {QStringLiteral("Medication"), QString::fromLatin1(name)},
                                           {QStringLiteral("Breakfast"), morning ? 1 : 0},
                                           {QStringLiteral("BedTime"), night ? 1 : 0}});
    };
    // Marked for two times of day, this medication gives two rows in medtimes, while the
    // counselor's gives one.
    medication(camper, "enc:A", true, true);
    medication(counselor, "enc:B", true, false);
    medication(999, "enc:C", true, false);  // nobody's

    // The medication of a person who is not there is dropped. The number in each row is the one
    // the periods use for that time of day.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT StaffID, Medication, BunkName, MedTimeSort, MedTimeInfo FROM medtimes")),
              Sorted({std::to_string(camper) + "|enc:A|Pine|1|After Breakfast",
                                        std::to_string(camper) + "|enc:A|Pine|4|Before Bedtime",
                                        std::to_string(counselor) + "|enc:B|Pine|1|After Breakfast"}));

    // The camper holds a ticket and comes with the bunk as well: listed twice.
    // The counselor comes with the bunk and a staff ticket.
    const qint64 morning = Event(0, 2, breakfast);
    Ctkt(morning, camper);
    Btkt(morning, bunk);
    Stkt(morning, counselor);
    // The counselor is in this bunk too, but has nothing marked for bedtime, so the event lists
    // the camper alone.
    const qint64 night = Event(0, 2, bedtime);
    Btkt(night, bunk);
    const auto row = [](qint64 event, qint64 person, const char* rest) {
        return std::to_string(event) + "|" + std::to_string(person) + "|" + rest;
    };
    // Rows reached in two ways are not merged: two for the camper and two for the counselor in the
    // morning, one for the camper at night, five in all. The text for the night is "Bedtime" here,
    // but "Before Bedtime" in medtimes.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT EventID, StaffID, Medication, PeriodName, MedTimeInfo, Bunkname FROM "
                                        "medevents")),
              Sorted({row(morning, camper, "enc:A|Breakfast|After Breakfast|Pine"),
                                        row(morning, camper, "enc:A|Breakfast|After Breakfast|Pine"),
                                        row(morning, counselor, "enc:B|Breakfast|After Breakfast|Pine"),
                                        row(morning, counselor, "enc:B|Breakfast|After Breakfast|Pine"),
                                        row(night, camper, "enc:A|Taps|Bedtime|Pine")}));
}

// People of visible events: campers by ticket and by bunk, staff only by ticket.
TEST_F(SchemaViews, PeopleOfAnEvent)
{
    const qint64 bunk = Bunk(QStringLiteral("Pine"), 1);
    const qint64 event = Event(0, 2, 1, {{QStringLiteral("GenderCamper"), 1}, {QStringLiteral("GroupID"), 4}});
    const qint64 hiddenEvent = Event(0, 2, 1, {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 member = Camper(1, bunk);
    // In the bunk but without a staff ticket, so this person must not be listed, although the
    // camper of the same bunk is.
    const qint64 counselorInBunk = Person(1, 1, bunk);
    // A camper of gender 2 on an event for gender 1: the view lists people as they are and does
    // not compare the two.
    const qint64 ticketed = Camper(2, 0);
    const qint64 hiddenTicket = Camper(2, 0);
    const qint64 lead = StaffMember(2);
    Btkt(event, bunk);
    Btkt(hiddenEvent, bunk);
    Ctkt(event, ticketed);
    Ctkt(event, hiddenTicket, true);
    Stkt(event, lead);
    // The bunk and this staff member are on the hidden event as well. If the view let it through,
    // both would appear a second time under its number.
    Stkt(hiddenEvent, lead);
    (void)counselorInBunk, (void)hiddenTicket;

    // The fixed part holds the event's group, 4, and its gender, 1, ahead of the person.
    const auto row = [&](qint64 person, const char* rest) {
        return std::to_string(event) + "|4|1|" + std::to_string(person) + "|" + rest;
    };
    // The bunk's name is NULL for people without a bunk; they are listed all the same.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT EventID, GroupID, EventGender, StaffID, StaffType, StaffGender, "
                                        "Bunkname FROM eventpeople")),
              Sorted({row(member, "10|1|Pine"), row(ticketed, "10|2|NULL"), row(lead, "1|2|NULL")}));
}

TEST_F(SchemaViews, SkillsIncludeBorrowedOnes)
{
    const qint64 sail = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Sailing")},
                                             {QStringLiteral("Abbrev"), QStringLiteral("SL")}});
    // This activity has no skill record of its own and names sailing as its alternate, so the
    // skill for sailing has to count for it as well.
    const qint64 race = Make(ItemType::Act, {{QStringLiteral("AltSkillActID"), sail}});
    const qint64 person = StaffMember(1);
    Make(ItemType::Skill, {{QStringLiteral("ActID"), sail},
                           {QStringLiteral("StaffID"), person},
                           {QStringLiteral("Level"), 3},
                           {QStringLiteral("Interest"), -1},
                           {QStringLiteral("Permission"), 1}});
    const auto row = [&](qint64 act, const char* rest) {
        return std::to_string(act) + "|" + std::to_string(person) + "|3|-1|1|" + rest;
    };
    // One skill record gives two rows with the same level, interest and permission. Under its own
    // activity the alternate columns are 0 and two empty texts; under the borrowing activity they
    // name sailing. The joined text is a temporary that lives until the whole expression ends, so
    // the pointer from c_str() stays valid while row uses it.
    EXPECT_EQ(SortedRows(QStringLiteral("SELECT * FROM skills")),
              Sorted({row(sail, "0||"), row(race, (std::to_string(sail) + "|SL|Sailing").c_str())}));
}

}  // namespace
