// The database check on a camp with one broken row of every kind it finds:
// the report as text in check mode, a repair's count and the database after
// it, a second check that finds nothing, a repair undone whole by a failed
// statement or a Cancel, and the refusal of a user who may not repair.

#include "maintenance/database_check_fixture.h"

#include "data/ChangeFeed.h"
#include "data/JobLock.h"
#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "support/ScriptedPrompter.h"

#include <map>

namespace {

using namespace EventsFixture;
using DatabaseCheckFixture::ScopedRecordedProgress;
using PeopleFixture::Count;
using PeopleFixture::TableImages;

// Every table a repair may write, with its key (the quality cache left out:
// a memory table outside transactions).
const std::pair<const char*, const char*> kRepairedTables[] = {
    {"egroup", "GroupID"}, {"event", "EventID"}, {"timeoffentry", "TimeOffEntryID"}, {"travel", "TravelID"},
    {"loc", "LocID"},      {"actloc", "ActLocID"}, {"skill", "SkillID"},            {"medprep", "EventID"},
    {"livecheck", "EventID"}, {"btkt", "BtktID"}, {"stkt", "StktID"},              {"ctkt", "CtktID"},
    {"etypeset", "ETypeSetID"}, {"log", "LogID"},
};

std::map<QString, QStringList> Snapshot()
{
    std::map<QString, QStringList> tables;
    for (const auto& [table, key] : kRepairedTables) tables[table] = TableImages(table, key);
    return tables;
}

class FailingTrigger {
public:
    explicit FailingTrigger(const QString& timingAndTable)
    {
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER bw_check_failure %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                            "SET MESSAGE_TEXT='injected failure'")
                                 .arg(timingAndTable));
    }
    ~FailingTrigger() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_check_failure")); }
};

class DatabaseCheckTest : public DatabaseCheckTestBase {
protected:
    void SetUp() override
    {
        DatabaseCheckTestBase::SetUp();
        const qint64 range = camp.ActLoc, reg = camp.EType;
        const qint64 p1 = camp.Periods[0], p2 = camp.Periods[1], p3 = camp.Periods[2];
        north = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("North")}});
        Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("South")}});

        // Two unused event groups.
        for (int i = 0; i < 2; ++i) Make(ItemType::EGroup, {});
        // Two events continuing into one; one continuing into an event two
        // periods on; one continuing properly.
        shared[0] = Event(range, reg, 1, p1);
        shared[1] = Event(range, reg, 1, p1);
        sharedInto = Event(range, reg, 1, p2);
        Chain(shared[0], sharedInto);
        Chain(shared[1], sharedInto);
        improper = Event(range, reg, 2, p1);
        Chain(improper, Event(range, reg, 2, p3));
        proper = Event(range, reg, 3, p1);
        Chain(proper, Event(range, reg, 3, p2));
        CacheQuality(proper, 5);

        // Periods: a time-off entry, an event and a travel rule without their period.
        const qint64 plan = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Plan A")}});
        Make(ItemType::TimeOffEntry, {{QStringLiteral("TimeOffPlanID"), plan}, {QStringLiteral("PeriodID"), 999}});
        noPeriod = Event(range, reg, 4, 998);
        Travel("Lunch walk", QString::number(p1) + QStringLiteral(",*,997"), QString::number(north));
        Travel("Blank", QString(), QString::number(north));
        Travel("Any", QStringLiteral("*"), QString::number(north));
        Travel("Hill", QStringLiteral("*"), QString::number(north) + QStringLiteral(",995"));

        // Activities: a location, a skill and three events without their activity.
        lake = ActLoc(994, QStringLiteral("Lake"));
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), Staff(QStringLiteral("Ada"), QStringLiteral("Ames"))},
                               {QStringLiteral("ActID"), 993}});
        mendable = WithActivity(Event(range, reg, 5, p1), 992);
        lakeEvent = WithActivity(Event(lake, reg, 5, p2), 991);
        dead = Event(0, reg, 5, p3);
        Make(ItemType::MedPrep, {{QStringLiteral("EventID"), 990}});
        Make(ItemType::LiveCheck, {{QStringLiteral("EventID"), 989}});

        // Tickets: of a missing bunk, of a missing event, of both, the same
        // bunk three times, staff and a camper who are gone, and a bunk's
        // ticket outside its session.
        tickets = Event(range, reg, 4, p2);
        BunkTicket(tickets, 988);
        BunkTicket(987, camp.Bunks[0]);
        BunkTicket(986, 985);
        for (int i = 0; i < 3; ++i) duplicates[i] = BunkTicket(tickets, camp.Bunks[1]);
        StaffTicket(tickets, 984);
        CamperTicket(tickets, 983);
        const qint64 session = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("One")},
                                                        {QStringLiteral("DayBegin"), 0},
                                                        {QStringLiteral("DayEnd"), 6}});
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("SessionID"), session}});
        outside = Event(range, reg, 10, p1);
        outsideTicket = BunkTicket(outside, camp.Bunks[0]);

        // A location without its area; event type sets without their location.
        field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}, {QStringLiteral("AreaID"), 996}});
        Make(ItemType::ETypeSet, {{QStringLiteral("ETypeID"), reg}, {QStringLiteral("ActLocID"), 982}});
        Make(ItemType::ETypeSet, {{QStringLiteral("ETypeID"), 981}, {QStringLiteral("ActLocID"), 980}});
    }

    static void Travel(const char* name, const QString& periods, const QString& areas)
    {
        Make(ItemType::Travel, {{QStringLiteral("Name"), QString::fromLatin1(name)},
                                {QStringLiteral("PeriodIDs"), periods},
                                {QStringLiteral("AreaIDs"), areas}});
    }

    // The event with an activity of its own, Seq kept at 0.
    static qint64 WithActivity(qint64 eventId, qint64 actId)
    {
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, eventId,
                                       {{QStringLiteral("ActID"), actId}, {QStringLiteral("Seq"), 0}}));
        return eventId;
    }

    static QString D(qint64 eventId) { return Events::EventDescription(eventId, 1, true, true); }

    // The report of the fixture: repair mode finds the ticket of a missing
    // bunk and event once (the first step deletes it) and no dead event (the
    // activity step deletes it).
    QString Expected(bool repair) const
    {
        const QString n = End();
        QString text = QStringLiteral("Checking Orphan Event Groups") + n + QStringLiteral("2 unused Event Group(s) found") + n;
        text += n + QStringLiteral("Checking Event Chains: Duplicate Chains") + n;
        // A finding wider than the text file's 80 characters is broken at
        // the last blank within them.
        for (const qint64 event : shared)
            text += QStringLiteral("Multiple events chained to same event: ") + D(event) + n + QStringLiteral("-->") +
                    D(sharedInto) + n;
        text += n + QStringLiteral("Checking Event Chains: Valid Chains") + n;
        text += QStringLiteral("Improper Event continuation: ") + D(improper) + n;
        text += n + QStringLiteral("Checking Periods") + n;
        text += QStringLiteral("Inavlid Period ID 999 in Time Off Entry Plan A") + n;
        text += QStringLiteral("Inavlid Period ID 998 in Event ") + D(noPeriod) + n;
        text += QStringLiteral("Inavlid Period ID(s) in Travel Rule Lunch walk") + n;
        text += QStringLiteral("Inavlid Period ID(s) in Travel Rule Blank") + n;
        text += n + QStringLiteral("Checking Activities") + n;
        text += QStringLiteral("Inavlid Activity ID 994 in Location Name Lake") + n;
        text += QStringLiteral("Inavlid Activity ID 993 in Skill for Ada Ames") + n;
        text += QStringLiteral("Inavlid Activity ID 992 in Event ") + D(mendable) + n;
        // A repair has deleted the event's location by then.
        const QString lakeText = repair ? D(lakeEvent).replace(QStringLiteral(" Lake "), QStringLiteral("  ")) : D(lakeEvent);
        text += QStringLiteral("Inavlid Activity ID 991 in Event ") + lakeText + n;
        text += QStringLiteral("Inavlid Activity ID 0 in Event ") + D(dead) + n;
        text += n + QStringLiteral("Checking Medication Preparation") + n + QStringLiteral("Orphan memprep record: 990") + n;
        text += n + QStringLiteral("Checking Event Attendance") + n + QStringLiteral("Orphan livecheck record: 989") + n;
        text += n + QStringLiteral("Checking Event Cabins") + n;
        text += QStringLiteral("Invalid Cabin in Event ") + D(tickets) + n;
        text += QStringLiteral("Invalid Cabin in Event ") + n;  // neither bunk nor event
        text += QStringLiteral("Invalid Event in Cabin Cabin 1") + n;
        if (!repair) text += QStringLiteral("Invalid Event in Cabin 985") + n;  // the bunk's key
        for (int i = 0; i < 3; ++i) text += QStringLiteral("Duplicate Cabin Cabin 2 in Event ") + D(tickets) + n;
        text += n + QStringLiteral("Checking Event Staff") + n + QStringLiteral("Invalid Staff in Event: ") + D(tickets) + n;
        text += n + QStringLiteral("Checking Event Campers") + n + QStringLiteral("Invalid Camper in Event: ") + D(tickets) + n;
        text += n + QStringLiteral("Checking Cabin Events in Sessions") + n;
        // Past 80 characters too: the event's day and period go to the next line.
        text += QStringLiteral("Cabin Cabin 1 Cabin 1 scheduled outside its sessions: ") +
                D(outside).replace(QStringLiteral(" Wed "), n + QStringLiteral("Wed ")) + n;
        text += n + QStringLiteral("Checking Areas") + n + QStringLiteral("Inavlid Area ID 996 in Location Field") + n;
        text += QStringLiteral("Inavlid Area ID(s) in Travel Rule Hill") + n;
        text += n + QStringLiteral("Checking Event Type Sets") + n;
        text += QStringLiteral("Invalid Activty/Location in Event Type Set Regular") + n;
        text += QStringLiteral("Invalid Activty/Location in Event Type Set 981") + n;
        text += QStringLiteral("Checking Dead Events") + n;
        if (!repair) text += QStringLiteral("1 Events without Activity found") + n;
        return text;
    }

    qint64 north = 0, field = 0, lake = 0;
    qint64 shared[2] = {0, 0}, sharedInto = 0, improper = 0, proper = 0, noPeriod = 0;
    qint64 mendable = 0, lakeEvent = 0, dead = 0, tickets = 0, outside = 0, outsideTicket = 0;
    qint64 duplicates[3] = {0, 0, 0};
};

TEST_F(DatabaseCheckTest, CheckListsEveryFindingAndCountsEachAndChangesNothing)
{
    const auto before = Snapshot();
    const QString expected = Expected(false) + End() + QStringLiteral("Database check complete, 31 errors found");
    ScopedRecordedProgress progress;
    EXPECT_EQ(Check(false).toStdString(), expected.toStdString());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 1);

    // Each group's status, then the result, which the status line keeps.
    const QStringList statuses = progress->Statuses();
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("Checking Orphan Event Groups"));
    EXPECT_EQ(statuses.count(QStringLiteral("Checking Cabins")), 3);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Checking Cabin Events in Sessions")));
    EXPECT_EQ(statuses.last(), QStringLiteral("Database check complete, 31 errors found"));
    EXPECT_EQ(progress->Reports.back().Done, 0);
}

TEST_F(DatabaseCheckTest, RepairMendsEveryFindingInOneGoAndASecondCheckFindsNothing)
{
    const qint64 fieldSeq = Count(QStringLiteral("SELECT Seq FROM loc WHERE LocID=?"), {field});
    std::vector<Data::RecordChange> heard;
    const Data::ChangeSubscription listening([&heard](const Data::RecordChange& change) { heard.push_back(change); });
    const QString expected = Expected(true) + End() + QStringLiteral("Database repair complete, repaired 28 records");
    EXPECT_EQ(Check(true).toStdString(), expected.toStdString());

    // What is left, and how.
    const struct {
        const char* what;
        QString sql;
        QVariantList params;
        qint64 expected;
    } kStates[] = {
        {"unused groups", QStringLiteral("SELECT COUNT(*) FROM egroup"), {}, 0},
        {"continuations", QStringLiteral("SELECT COUNT(*) FROM event WHERE ChainEventID<>0"), {}, 1},
        {"kept chain", QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID=? AND ChainEventID<>0"), {proper}, 1},
        {"time-off entries", QStringLiteral("SELECT COUNT(*) FROM timeoffentry"), {}, 0},
        {"events deleted", QStringLiteral("SELECT COUNT(*) FROM event WHERE EventID IN (?,?,?)"), {noPeriod, lakeEvent, dead}, 0},
        {"travel rules", QStringLiteral("SELECT COUNT(*) FROM travel WHERE `Name` IN ('Any')"), {}, 1},
        {"travel rules left", QStringLiteral("SELECT COUNT(*) FROM travel"), {}, 1},
        {"activity mended", QStringLiteral("SELECT ActID FROM event WHERE EventID=?"), {mendable}, camp.Act},
        {"mended Seq moved", QStringLiteral("SELECT Seq FROM event WHERE EventID=?"), {mendable}, 1},
        {"location of gone activity", QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActLocID=?"), {lake}, 0},
        {"skills", QStringLiteral("SELECT COUNT(*) FROM skill"), {}, 0},
        {"marks", QStringLiteral("SELECT (SELECT COUNT(*) FROM medprep) + (SELECT COUNT(*) FROM livecheck)"), {}, 0},
        {"bunk tickets left", QStringLiteral("SELECT COUNT(*) FROM btkt"), {}, 1},
        {"oldest duplicate kept", QStringLiteral("SELECT COUNT(*) FROM btkt WHERE BtktID=?"), {duplicates[0]}, 1},
        {"staff and camper tickets", QStringLiteral("SELECT (SELECT COUNT(*) FROM stkt) + (SELECT COUNT(*) FROM ctkt)"), {}, 0},
        {"location moved to the first area", QStringLiteral("SELECT AreaID FROM loc WHERE LocID=?"), {field}, north},
        {"location Seq moved", QStringLiteral("SELECT Seq FROM loc WHERE LocID=?"), {field}, fieldSeq + 1},
        {"type sets", QStringLiteral("SELECT COUNT(*) FROM etypeset"), {}, 0},
        {"quality cache emptied", QStringLiteral("SELECT COUNT(*) FROM evq"), {}, 0},
        {"journalled: three events deleted, one ticket taken off",
         QStringLiteral("SELECT COUNT(*) FROM log WHERE FN=? AND ItemType IN (?,?)"),
         {kLogDelete, ItemType::Event, ItemType::Btkt}, 4},
    };
    for (const auto& state : kStates) EXPECT_EQ(Count(state.sql, state.params), state.expected) << state.what;
    // Open windows hear of what was written, after the commit.
    auto heardOf = [&heard](qint64 itemType, qint64 id) {
        for (const Data::RecordChange& change : heard)
            if (change.ItemType == itemType && change.Contains(id)) return true;
        return false;
    };
    EXPECT_TRUE(heardOf(ItemType::Loc, field));
    EXPECT_TRUE(heardOf(ItemType::Event, shared[0]));
    EXPECT_TRUE(heardOf(ItemType::Event, mendable));

    const QString n = End();
    EXPECT_EQ(Check(false).toStdString(),
              (QStringLiteral("Checking Orphan Event Groups") + n + n + "Checking Event Chains: Duplicate Chains" + n + n +
                  "Checking Event Chains: Valid Chains" + n + n + "Checking Periods" + n + n + "Checking Activities" +
                  n + n + "Checking Medication Preparation" + n + n + "Checking Event Attendance" + n + n +
                  "Checking Event Cabins" + n + n + "Checking Event Staff" + n + n + "Checking Event Campers" + n +
                  n + "Checking Cabin Events in Sessions" + n + n + "Checking Areas" + n + n +
                  "Checking Event Type Sets" + n + "Checking Dead Events" + n + n +
                  "Database check complete, 0 errors found")
                  .toStdString());
}

// The events a repair deletes as by hand (missing period, missing activity)
// leave no meal-preparation mark behind; an event that stays keeps its mark.
TEST_F(DatabaseCheckTest, RepairLeavesNoMealPreparationOfTheEventsItDeletes)
{
    for (const qint64 event : {noPeriod, lakeEvent, dead, proper})
        Make(ItemType::MealPrep, {{QStringLiteral("EventID"), event}});
    EXPECT_TRUE(Check(true).endsWith(QStringLiteral("Database repair complete, repaired 28 records")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM mealprep WHERE EventID NOT IN (SELECT EventID FROM event)")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM mealprep WHERE EventID=?"), {proper}), 1);
}

// Rows another user mends while a repair runs (after its first read, before
// its group reads them) are not deleted or moved on the strength of the
// earlier read.
TEST_F(DatabaseCheckTest, RepairLeavesRowsMendedMeanwhile)
{
    const qint64 south = Count(QStringLiteral("SELECT AreaID FROM area WHERE `Name`='South'"));
    const auto other = TestDB::OpenSecondConnection();
    ScopedRecordedProgress progress;
    bool areaGiven = false;
    progress->OnReport = [&](qint64 done) {
        if (done == 5)
            other->Execute(QStringLiteral("UPDATE timeoffentry SET PeriodID=?, Seq=Seq+1 WHERE PeriodID=999"),
                           {Data::Id(camp.Periods[0])});
        if (done == 8) {
            other->Execute(QStringLiteral("UPDATE actloc SET ActID=?, Seq=Seq+1 WHERE ActLocID=?"),
                           {Data::Id(camp.Act), Data::Id(lake)});
            other->Execute(QStringLiteral("UPDATE skill SET ActID=?, Seq=Seq+1 WHERE ActID=993"), {Data::Id(camp.Act)});
        }
        if (done == 19 && !areaGiven) {  // the group reports its point twice
            areaGiven = true;
            other->Execute(QStringLiteral("UPDATE loc SET AreaID=?, Seq=Seq+1 WHERE LocID=?"),
                           {Data::Id(south), Data::Id(field)});
        }
    };
    EXPECT_TRUE(Check(true).contains(QStringLiteral("Database repair complete")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM timeoffentry")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), {lake}), camp.Act);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM skill")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT AreaID FROM loc WHERE LocID=?"), {field}), south);
}

// A repair that cannot finish keeps nothing it did: a statement that fails
// late in the run (the move of a location into an area) or a Cancel.
TEST_F(DatabaseCheckTest, RepairThatStopsKeepsNothing)
{
    const auto before = Snapshot();
    std::vector<Data::RecordChange> heard;
    const Data::ChangeSubscription listening([&heard](const Data::RecordChange& change) { heard.push_back(change); });
    {
        const FailingTrigger failing(QStringLiteral("BEFORE UPDATE ON loc"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        const QString text = Check(true);
        EXPECT_TRUE(text.contains(QStringLiteral("Inavlid Area ID 996 in Location Field")));
        EXPECT_TRUE(text.endsWith(End() + QStringLiteral("Database repair failed, nothing was repaired")));
    }
    EXPECT_EQ(Snapshot(), before);

    {
        ScopedRecordedProgress progress;
        progress->CancelAt = 17;  // after the ticket repairs
        const QString text = Check(true);
        EXPECT_TRUE(text.endsWith(QStringLiteral("Invalid Staff in Event: ") + D(tickets) + End() + End() +
                                  QStringLiteral("Database repair cancelled, nothing was repaired")));
        EXPECT_EQ(progress->Statuses().last(), QStringLiteral("Database repair cancelled, nothing was repaired"));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(heard.empty()) << "nobody hears of a repair rolled back";

    // A cancelled check says so too.
    ScopedRecordedProgress progress;
    progress->CancelAt = 4;
    EXPECT_TRUE(Check(false).endsWith(End() + QStringLiteral("Database check cancelled")));
}

TEST_F(DatabaseCheckTest, RepairIsRefusedToAUserWhoMayNot)
{
    const auto before = Snapshot();
    const struct {
        bool admin, update;
        qint64 dept;
    } kUsers[] = {{false, true, 0}, {true, false, 0}, {true, true, camp.Dept}};
    for (const auto& user : kUsers) {
        Data::AdminPriv = user.admin;
        Data::UpdatePriv = user.update;
        Data::UserDeptID = user.dept;
        ScopedPrompter prompter;
        prompter->Expect(Maintenance::RepairRefusedText(), 1, kIconStop);
        bool ran = true;
        EXPECT_EQ(Check(true, &ran), QString());
        EXPECT_FALSE(ran);
        EXPECT_EQ(Snapshot(), before);
    }
    // One repair at a time, here or on another workstation.
    Data::AdminPriv = Data::UpdatePriv = true;
    Data::UserDeptID = 0;
    {
        const Data::JobLock running(Maintenance::kDatabaseRepairJob);
        ASSERT_TRUE(running.Held());
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Database Repair is already running."), 1, kIconStop);
        bool ran = true;
        EXPECT_EQ(Check(true, &ran), QString());
        EXPECT_FALSE(ran);
    }
    EXPECT_EQ(Snapshot(), before);
    // Anyone may check.
    Data::AdminPriv = Data::UpdatePriv = false;
    EXPECT_TRUE(Check(false).endsWith(QStringLiteral("31 errors found")));
}

// The check reads its findings and their texts with a fixed number of
// queries, however many events and findings there are.
TEST_F(DatabaseCheckTest, RoundTripsDoNotGrowWithEventsOrFindings)
{
    // The second of two runs, so that both measures find their statements prepared.
    auto trips = [this](const char* result) {
        Check(false);
        const quint64 start = PeopleFixture::RoundTrips();
        EXPECT_TRUE(Check(false).endsWith(QString::fromLatin1(result)));
        return PeopleFixture::RoundTrips() - start;
    };
    const quint64 first = trips(", 31 errors found");
    for (qint64 day = 20; day < 40; ++day) {
        const qint64 event = Event(camp.ActLoc, camp.EType, day, camp.Periods[0]);
        Chain(event, Event(camp.ActLoc, camp.EType, day, camp.Periods[2]));
        BunkTicket(event, camp.Bunks[0]);
        StaffTicket(event, 900 + day);
    }
    EXPECT_EQ(trips(", 91 errors found"), first);
}

}  // namespace
