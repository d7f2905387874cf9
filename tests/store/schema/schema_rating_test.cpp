// The event rating: the eighteen checks in their order, each tripped by a small
// change of one event that passes them all; the cache in evq; the camp's bunk
// words in the reasons; and two sessions rating the same events at once. The
// report's set-based rating of a day (Reports::EventQualityRating, with the
// tickets and bunk campers counted by Events::CamperCountsOfDays) writes the row the
// function writes in every case.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/CamperCount.h"
#include "reports/launchers/Statements.h"
#include "schema/BackupRestore.h"
#include "schema/schema_camp.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>

using namespace SchemaCamp;

namespace {

using SchemaRating = DatabaseTest;

// An event that passes every check: one boys' bunk with two present campers,
// one male staff member, an activity that needs one staff member for up to ten
// campers and takes up to two bunks.
struct Camp {
    qint64 Period = 0, EType = 0, Act = 0, Event = 0, Bunk = 0, Boy1 = 0, Boy2 = 0, Lead = 0;
};

Camp PassingEvent()
{
    OpenCamp();
    Camp c;
    c.Period = Make(ItemType::Period);
    c.EType = Make(ItemType::EType);
    c.Act = Make(ItemType::Act, {{QStringLiteral("MinStaff"), 1},
                                 {QStringLiteral("StaffRatio"), 10},
                                 {QStringLiteral("MaxBunks"), 2}});
    c.Event = Event(c.Act, 3, c.Period, {{QStringLiteral("ETypeID"), c.EType}, {QStringLiteral("MaxCampers"), 10}});
    c.Bunk = Bunk(QStringLiteral("Pine"), 1);
    Btkt(c.Event, c.Bunk);
    c.Boy1 = Camper(1, c.Bunk);
    c.Boy2 = Camper(1, c.Bunk);
    c.Lead = StaffMember(1);
    Stkt(c.Event, c.Lead);
    return c;
}

void SetAct(const Camp& c, const char* column, const QVariant& value)
{
    Set(ItemType::Act, c.Act, {{QLatin1String(column), value}});
}
void SetEvent(const Camp& c, const char* column, const QVariant& value)
{
    Set(ItemType::Event, c.Event, {{QLatin1String(column), value}});
}
void SetEType(const Camp& c, const char* column, const QVariant& value)
{
    Set(ItemType::EType, c.EType, {{QLatin1String(column), value}});
}
void NoBunks(const Camp& c) { ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM btkt WHERE EventID=?"), {c.Event})); }
// Visible tickets for the bunk's two boys plus extra boys and girls without a bunk.
void Tickets(const Camp& c, int extraBoys, int girls)
{
    Ctkt(c.Event, c.Boy1);
    Ctkt(c.Event, c.Boy2);
    for (int i = 0; i < extraBoys; ++i) Ctkt(c.Event, Camper(1));
    for (int i = 0; i < girls; ++i) Ctkt(c.Event, Camper(2));
}

struct RatingCase {
    const char* Name;
    std::function<void(Camp&)> Change;
    int Level;
    const char* Info;  // nullptr: no reason
};

// Level, reason and the cached row of the event, as "level|reason|level|reason".
std::string Rating(qint64 event)
{
    const std::string rated = Value(QStringLiteral("SELECT GetEventQuality(?), GetEventQualityInfo(?)"), {event, event});
    return rated + "|" +
           Value(QStringLiteral("SELECT CONCAT(EvQuality, '|', COALESCE(Info, 'NULL')) FROM evq WHERE EventID=?"),
                 {event});
}

// The set-based rating of a day range, as the report runs it.
Reports::BoundStatement RangeRating(qint64 dayBegin, qint64 dayEnd)
{
    const auto counts = Events::CamperCountsOfDays(dayBegin, dayEnd);
    EXPECT_TRUE(counts);
    return Reports::EventQualityRating(dayBegin, dayEnd, counts ? *counts : Events::RangeCamperCounts());
}

// The row the set-based rating of the event's day writes for the event into
// an empty cache, as "level|reason"; "<no row>" when it writes none. The
// cache is left empty.
std::string SetBasedRating(qint64 event)
{
    const auto clear = [] { EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM evq"))); };
    clear();
    const qint64 day = QString::fromStdString(Value(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {event}))
                           .toLongLong();
    const Reports::BoundStatement rating = RangeRating(day, day);
    EXPECT_TRUE(Data::SQLExecute(rating.Sql, rating.Values));
    const std::string row =
        Value(QStringLiteral("SELECT CONCAT(EvQuality, '|', COALESCE(Info, 'NULL')) FROM evq WHERE EventID=?"), {event});
    clear();
    return row;
}

std::string Expected(int level, const char* info)
{
    const std::string text = std::to_string(level) + "|" + (info ? info : "NULL");
    return text + "|" + text;
}

void RunCases(const std::vector<RatingCase>& cases)
{
    for (const RatingCase& rc : cases) {
        SCOPED_TRACE(rc.Name);
        Camp camp = PassingEvent();
        rc.Change(camp);
        // The report rates the events whose type needs staff and leaves those
        // without an activity to the function.
        const bool rated = Value(QStringLiteral("SELECT COUNT(*) FROM event INNER JOIN act ON act.ActID=event.ActID "
                                                "INNER JOIN etype ON etype.ETypeID=event.ETypeID "
                                                "WHERE event.EventID=? AND etype.NoStaffRequired=0"),
                                 {camp.Event}) == "1";
        EXPECT_EQ(SetBasedRating(camp.Event),
                  rated ? std::to_string(rc.Level) + "|" + (rc.Info ? rc.Info : "NULL") : std::string("<no row>"));
        EXPECT_EQ(Rating(camp.Event), Expected(rc.Level, rc.Info));
    }
}

// Each check, tripped with every check before it passing.
TEST_F(SchemaRating, EachCheckInItsOrder)
{
    RunCases({
        {"1 more bunks than the activity takes", [](Camp& c) { SetAct(c, "MaxBunks", 0); }, 0,
         "Too many Bunks for Activity"},
        {"2 event type needs no staff", [](Camp& c) { SetEType(c, "NoStaffRequired", 1); }, 2,
         "No staff required for Event Type"},
        {"3 activity needs no staff", [](Camp& c) { SetAct(c, "MinStaff", 0); }, 2, "No staff required for Activity"},
        {"4 no bunk and not a sign-up", [](Camp& c) { NoBunks(c); }, 2, "No Bunks and not a signup"},
        {"5 too few staff", [](Camp& c) { SetAct(c, "MinStaff", 2); }, 0, "Requires 2 staff, found 1"},
        {"6 a hidden girl's ticket on a boys' event",
         [](Camp& c) {
             SetEvent(c, "GenderCamper", 1);
             Ctkt(c.Event, Camper(2), true);
         },
         0, "Camper(s) incorrect gender for event"},
        {"7 a bunk without gender on a boys' event",
         [](Camp& c) {
             SetEvent(c, "GenderCamper", 1);
             Btkt(c.Event, Bunk(QStringLiteral("Oak"), 0));
         },
         0, "Camper(s) incorrect gender for event"},
        {"8 same-gender staff and a camper without gender",
         [](Camp& c) {
             SetAct(c, "SameGenderStaff", 1);
             Ctkt(c.Event, Camper(0));
         },
         0, "Camper(s) gender not specified"},
        {"9 boys without a male staff member",
         [](Camp& c) {
             SetAct(c, "SameGenderStaff", 1);
             Set(ItemType::Staff, c.Lead, {{QStringLiteral("Gender"), 2}});
         },
         0, "At least 1 male staff required"},
        {"10 girls without a female staff member",
         [](Camp& c) {
             SetAct(c, "SameGenderStaff", 1);
             Set(ItemType::Bunk, c.Bunk, {{QStringLiteral("Gender"), 2}});
         },
         0, "At least 1 female staff required"},
        {"11 more campers than the hard limit",
         [](Camp& c) {
             SetAct(c, "MaxCampersHardLimit", 1);
             SetEvent(c, "MaxCampers", 1);
         },
         0, "Too many campers 2/1"},
        {"12 too few boys for the activity",
         [](Camp& c) {
             SetAct(c, "MinGenderMixedCampers", 3);
             Tickets(c, 0, 3);
         },
         1, "Not enough boys"},
        {"13 too few girls for the activity",
         [](Camp& c) {
             SetAct(c, "MinGenderMixedCampers", 2);
             Tickets(c, 1, 1);
         },
         1, "Not enough girls"},
        {"14 too few boys for the event type",
         [](Camp& c) {
             SetEType(c, "MinGenderMixedCampers", 3);
             Tickets(c, 0, 3);
         },
         1, "Not enough boys"},
        {"15 too few girls for the event type",
         [](Camp& c) {
             SetEType(c, "MinGenderMixedCampers", 2);
             Tickets(c, 1, 1);
         },
         1, "Not enough girls"},
        {"16 too few skilled staff",
         [](Camp& c) {
             SetAct(c, "SkillReq", 3);
             SetAct(c, "MinSkilledStaff", 1);
         },
         0, "1 skilled staff required, found 0 and 0 alternate skill"},
        {"17 too many campers for the staff",
         [](Camp& c) { SetAct(c, "StaffRatio", 0); }, 1, "Staff/camper ratio is 1/0, found 1 staff for 2 campers"},
        {"18 nothing to say", [](Camp&) {}, 2, nullptr},
    });
}

// Which check wins when several could, and what does not trip one.
TEST_F(SchemaRating, ChecksDecidedByTheirOrderAndTheirDetails)
{
    const auto skill = [](qint64 staff, qint64 act, int level) {
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), staff},
                               {QStringLiteral("ActID"), act},
                               {QStringLiteral("Level"), level}});
    };
    const auto needSkill = [](Camp& c, int skilled) {
        SetAct(c, "SkillReq", 3);
        SetAct(c, "MinSkilledStaff", skilled);
    };
    RunCases({
        {"too many bunks wins over needing no staff",
         [](Camp& c) {
             SetAct(c, "MinStaff", 0);
             SetAct(c, "MaxBunks", 0);
         },
         0, "Too many Bunks for Activity"},
        {"without bunks the campers with tickets do not matter",
         [](Camp& c) {
             Tickets(c, 5, 5);
             NoBunks(c);
             SetAct(c, "StaffRatio", 0);
         },
         2, "No Bunks and not a signup"},
        {"an empty sign-up event counts as mixed and needs a woman too",
         [](Camp& c) {
             SetEType(c, "CamperSignup", 1);
             NoBunks(c);
             SetAct(c, "SameGenderStaff", 1);
         },
         0, "At least 1 female staff required"},
        {"the same with a man and a woman on staff",
         [](Camp& c) {
             SetEType(c, "CamperSignup", 1);
             NoBunks(c);
             SetAct(c, "SameGenderStaff", 1);
             Stkt(c.Event, StaffMember(2));
         },
         2, nullptr},
        {"an inactive man counts as staff but not as the male staff member",
         [](Camp& c) {
             SetAct(c, "SameGenderStaff", 1);
             Set(ItemType::Staff, c.Lead, {{QStringLiteral("Active"), 0}});
         },
         0, "At least 1 male staff required"},
        {"boys only are never short of girls",
         [](Camp& c) {
             SetAct(c, "MinGenderMixedCampers", 2);
             Tickets(c, 2, 0);
         },
         2, nullptr},
        {"a girls' event is not checked for mixed numbers",
         [](Camp& c) {
             Set(ItemType::Bunk, c.Bunk, {{QStringLiteral("Gender"), 2}});
             SetEvent(c, "GenderCamper", 2);
             SetAct(c, "MinGenderMixedCampers", 5);
             Ctkt(c.Event, Camper(2));
             Ctkt(c.Event, Camper(2));
             Set(ItemType::Staff, c.Lead, {{QStringLiteral("Gender"), 2}});
         },
         2, nullptr},
        {"bunk members count against the hard limit",
         [](Camp& c) {
             SetAct(c, "MaxCampersHardLimit", 1);
             SetEvent(c, "MaxCampers", 2);
             Ctkt(c.Event, Camper(1));
         },
         0, "Too many campers 3/2"},
        {"a skill below the required level does not count",
         [&](Camp& c) {
             needSkill(c, 1);
             skill(c.Lead, c.Act, 2);
         },
         0, "1 skilled staff required, found 0 and 0 alternate skill"},
        {"a skilled and an alternately skilled staff member",
         [&](Camp& c) {
             needSkill(c, 2);
             const qint64 other = Make(ItemType::Act);
             SetAct(c, "AltSkillActID", other);
             skill(c.Lead, c.Act, 3);
             const qint64 second = StaffMember(1);
             Stkt(c.Event, second);
             skill(second, other, 4);
         },
         2, nullptr},
        {"one person with both skills counts twice",
         [&](Camp& c) {
             needSkill(c, 2);
             const qint64 other = Make(ItemType::Act);
             SetAct(c, "AltSkillActID", other);
             skill(c.Lead, c.Act, 3);
             skill(c.Lead, other, 3);
         },
         2, nullptr},
        {"the alternate skill alone",
         [&](Camp& c) {
             needSkill(c, 2);
             const qint64 other = Make(ItemType::Act);
             SetAct(c, "AltSkillActID", other);
             skill(c.Lead, other, 5);
         },
         0, "2 skilled staff required, found 0 and 1 alternate skill"},
        {"an event whose activity is not there is fine",
         [](Camp& c) { SetEvent(c, "ActID", 999999); }, 2, nullptr},
    });
}

TEST_F(SchemaRating, CampersAreCountedByGender)
{
    const Camp c = PassingEvent();
    const qint64 girls = Bunk(QStringLiteral("Oak"), 2);
    Ctkt(c.Event, c.Boy1);
    Ctkt(c.Event, Camper(1, 0, {{QStringLiteral("Active"), 0}}));  // inactive
    Ctkt(c.Event, Camper(2), true);                                // hidden
    Ctkt(c.Event, Person(1, 2, 0));                                // staff member on a camper ticket
    Ctkt(c.Event, Camper(2));
    Ctkt(c.Event, Camper(2));
    const std::string counts = "SELECT GetEventMaleCamperCount(?), GetEventFemaleCamperCount(?), GetEventCamperGender(?)";
    EXPECT_EQ(Value(QString::fromStdString(counts), {c.Event, c.Event, c.Event}), "1|2|3");

    // Which genders are on an event, from tickets and from bunks.
    const struct {
        const char* Name;
        int Boys, Girls, Unknown;  // campers with visible tickets
        std::vector<qint64> Bunks;
        int Expected;
    } cases[] = {
        {"nobody", 0, 0, 0, {}, 3},
        {"a boys' bunk", 0, 0, 0, {c.Bunk}, 1},
        {"a girls' bunk", 0, 0, 0, {girls}, 2},
        {"a girl with a boys' bunk", 0, 1, 0, {c.Bunk}, 3},
        {"boys", 2, 0, 0, {}, 1},
        {"a camper without gender", 1, 1, 1, {}, -1},
        {"a bunk without gender", 1, 0, 0, {Bunk(QStringLiteral("Elm"), 0)}, -1},
    };
    for (const auto& k : cases) {
        const qint64 event = Event(c.Act, 4, c.Period);
        for (const qint64 bunk : k.Bunks) Btkt(event, bunk);
        for (int i = 0; i < k.Boys; ++i) Ctkt(event, Camper(1));
        for (int i = 0; i < k.Girls; ++i) Ctkt(event, Camper(2));
        for (int i = 0; i < k.Unknown; ++i) Ctkt(event, Camper(0));
        EXPECT_EQ(Value(QStringLiteral("SELECT GetEventCamperGender(?)"), {event}), std::to_string(k.Expected))
            << k.Name;
    }
}

// ------------------------------------------------------------ the cache

TEST_F(SchemaRating, ARatingIsKeptUntilItsRowIsDeleted)
{
    const Camp c = PassingEvent();
    EXPECT_EQ(Rating(c.Event), Expected(2, nullptr));

    SetAct(c, "MinStaff", 2);  // the event has changed without telling the cache
    EXPECT_EQ(Rating(c.Event), Expected(2, nullptr));

    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID=?"), {c.Event}));
    EXPECT_EQ(Rating(c.Event), Expected(0, "Requires 2 staff, found 1"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM evq")), "1");
}

// The set-based rating of a range where the cache holds some of its events:
// each event it holds no level for gets the row a rating of the whole range
// into an empty cache gives it, counting the campers of its bunks from every
// ticket of its day (cached events' too), and the cached rows stay as they are.
TEST_F(SchemaRating, TheRatingOfTheUnratedEventsOfARangeWritesWhatARatingOfAllWrites)
{
    const Camp c = PassingEvent();  // day 3
    // Counted campers show in the reasons of a hard camper limit of none.
    const qint64 counted = Make(ItemType::Act, {{QStringLiteral("MinStaff"), 1},
                                                {QStringLiteral("StaffRatio"), 10},
                                                {QStringLiteral("MaxBunks"), 2},
                                                {QStringLiteral("MaxCampersHardLimit"), 1}});
    const qint64 later = Make(ItemType::Period);
    const qint64 girls = Bunk(QStringLiteral("Oak"), 2);
    const qint64 girl = Camper(2, girls), away = Camper(2, girls, {{QStringLiteral("EndDate"), QStringLiteral("2025-07-01")}});
    Camper(2, girls);
    // The bunks' own events, at the time of the passing event and later, and
    // events elsewhere that hold two of the boys and a girl at those times.
    const qint64 boysThen = Event(counted, 3, c.Period, {{QStringLiteral("ETypeID"), c.EType}});
    Btkt(boysThen, c.Bunk);
    const qint64 girlsLater = Event(counted, 3, later, {{QStringLiteral("ETypeID"), c.EType}});
    Btkt(girlsLater, girls);
    const qint64 both = Event(counted, 4, c.Period, {{QStringLiteral("ETypeID"), c.EType}});
    Btkt(both, girls);
    Btkt(both, c.Bunk);
    const qint64 elsewhere = Event(counted, 3, c.Period, {{QStringLiteral("ETypeID"), c.EType}});
    Ctkt(elsewhere, c.Boy1);
    Ctkt(elsewhere, c.Boy2, true);  // hidden: the boy stays with his bunk
    const qint64 laterElsewhere = Event(counted, 3, later, {{QStringLiteral("ETypeID"), c.EType}});
    Ctkt(laterElsewhere, girl);
    Ctkt(laterElsewhere, away);
    for (const qint64 event : {boysThen, girlsLater, both, elsewhere, laterElsewhere}) Stkt(event, c.Lead);
    const std::vector<qint64> events{c.Event, boysThen, girlsLater, both, elsewhere, laterElsewhere};

    const auto rate = [] {
        const Reports::BoundStatement rating = RangeRating(3, 4);
        EXPECT_TRUE(Data::SQLExecute(rating.Sql, rating.Values));
        return Rows(QStringLiteral("SELECT EventID, EvQuality, COALESCE(Info, 'NULL') FROM evq ORDER BY EventID"));
    };
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM evq")));
    const std::vector<std::string> whole = rate();
    ASSERT_EQ(whole.size(), events.size());
    // Every count is in a reason: the bunk's boy on a hidden ticket elsewhere
    // counts, the one placed elsewhere does not, nor the girl who left.
    EXPECT_EQ(Value(QStringLiteral("SELECT Info FROM evq WHERE EventID=?"), {boysThen}), "Too many campers 1/0");
    EXPECT_EQ(Value(QStringLiteral("SELECT Info FROM evq WHERE EventID=?"), {girlsLater}), "Too many campers 1/0");
    EXPECT_EQ(Value(QStringLiteral("SELECT Info FROM evq WHERE EventID=?"), {both}), "Too many campers 4/0");

    for (size_t unrated = 0; unrated < events.size(); ++unrated) {
        SCOPED_TRACE(unrated);
        // The others cached with a level of their own, which the rating keeps.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM evq")));
        std::vector<std::string> expected;
        for (size_t i = 0; i < events.size(); ++i) {
            if (i == unrated) {
                expected.push_back(whole[i]);
                continue;
            }
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (?, 1, 'kept')"),
                                         {events[i]}));
            expected.push_back(std::to_string(events[i]) + "|1|kept");
        }
        EXPECT_EQ(rate(), expected);
    }
}

TEST_F(SchemaRating, TheReasonIsReadFromTheCacheAndRatesAnUnratedEventFirst)
{
    const Camp c = PassingEvent();
    SetAct(c, "MinStaff", 3);
    // Unrated: asking for the reason rates the event.
    EXPECT_EQ(Value(QStringLiteral("SELECT GetEventQualityInfo(?)"), {c.Event}), "Requires 3 staff, found 1");
    EXPECT_EQ(Value(QStringLiteral("SELECT EvQuality FROM evq WHERE EventID=?"), {c.Event}), "0");

    // A stored row answers as it stands, whatever the event says.
    const qint64 other = Event(c.Act, 5, c.Period);
    const qint64 fine = Event(c.Act, 6, c.Period);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (?, 1, 'kept'), "
                                                "(?, 2, NULL)"),
                                 {other, fine}));
    EXPECT_EQ(Value(QStringLiteral("SELECT GetEventQuality(?), GetEventQualityInfo(?)"), {other, other}), "1|kept");
    EXPECT_EQ(Value(QStringLiteral("SELECT GetEventQuality(?), GetEventQualityInfo(?)"), {fine, fine}), "2|NULL");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM evq")), "3");
}

// The reasons name the camp's bunk words as they stand when the event is
// rated, whatever characters they hold; the singular word is made plural.
TEST_F(SchemaRating, ReasonsNameTheCampsBunkWords)
{
    const QString longWord(100, QLatin1Char('x'));
    const struct {
        QString Word, Plural;
        QString TooMany, NoBunks;
    } cases[] = {
        {QStringLiteral("Cabin"), QStringLiteral("Cabins"), QStringLiteral("Too many Cabins for Activity"),
         QStringLiteral("No Cabins and not a signup")},
        {QStringLiteral("Gully"), QStringLiteral("Gullies"), QStringLiteral("Too many Gullies for Activity"),
         QStringLiteral("No Gullies and not a signup")},
        {QStringLiteral("Box"), QStringLiteral("Boxen"), QStringLiteral("Too many Boxen for Activity"),
         QStringLiteral("No Boxes and not a signup")},
        {QStringLiteral("Bench"), QString(), QStringLiteral("Too many  for Activity"),
         QStringLiteral("No Benches and not a signup")},
        {QStringLiteral("Bush"), QStringLiteral("Bushes"), QStringLiteral("Too many Bushes for Activity"),
         QStringLiteral("No Bushes and not a signup")},
        {QStringLiteral("Bus"), QStringLiteral("Buses"), QStringLiteral("Too many Buses for Activity"),
         QStringLiteral("No Buses and not a signup")},
        {QStringLiteral("Quiz"), QStringLiteral("Quizzes"), QStringLiteral("Too many Quizzes for Activity"),
         QStringLiteral("No Quizes and not a signup")},
        {QStringLiteral("Day"), QStringLiteral("Days"), QStringLiteral("Too many Days for Activity"),
         QStringLiteral("No Daies and not a signup")},
        // "ü" sorts as "y" in Swedish collations, the default of latin1.
        {QStringLiteral("Menü"), QStringLiteral("Menüs"), QStringLiteral("Too many Menüs for Activity"),
         QStringLiteral("No Menüs and not a signup")},
        {QStringLiteral("Kid's hut\\"), QStringLiteral("O'Neil's \\' \"huts\";"),
         QStringLiteral("Too many O'Neil's \\' \"huts\"; for Activity"),
         QStringLiteral("No Kid's hut\\s and not a signup")},
        {QStringLiteral("x"), longWord, (QStringLiteral("Too many ") + longWord).left(100), QStringLiteral("No xes and not a signup")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Word.toStdString());
        SetParam(QStringLiteral("BunkWord"), k.Word);
        SetParam(QStringLiteral("BunkWordPlural"), k.Plural);
        Camp crowded = PassingEvent();
        SetAct(crowded, "MaxBunks", 0);
        Camp empty = PassingEvent();
        NoBunks(empty);
        EXPECT_EQ(SetBasedRating(crowded.Event), "0|" + k.TooMany.toStdString());
        EXPECT_EQ(SetBasedRating(empty.Event), "2|" + k.NoBunks.toStdString());
        EXPECT_EQ(Value(QStringLiteral("SELECT GetEventQualityInfo(?)"), {crowded.Event}), k.TooMany.toStdString());
        EXPECT_EQ(Value(QStringLiteral("SELECT GetEventQualityInfo(?)"), {empty.Event}), k.NoBunks.toStdString());
        // The same plural as the program's own.
        EXPECT_EQ(k.NoBunks, QStringLiteral("No ") + Plural(k.Word, 2) + QStringLiteral(" and not a signup"));
    }
}

// Two sessions rate the same unrated events at the same time: neither fails,
// each gets the level, and every event keeps one row. With the cache in its
// MEMORY table the statements that rate take turns on the whole table; in a
// row-locking engine the two sessions really meet at the insert, so the test
// runs with the cache moved there.
TEST_F(SchemaRating, TwoSessionsRatingTheSameEventsAtOnce)
{
    struct MemoryAgain {
        ~MemoryAgain() { TestDB::AdminExecute(QStringLiteral("ALTER TABLE evq ENGINE=MEMORY")); }
    } memoryAgain;
    TestDB::AdminExecute(QStringLiteral("ALTER TABLE evq ENGINE=InnoDB"));
    const Camp c = PassingEvent();
    SetAct(c, "SameGenderStaff", 1);
    SetAct(c, "SkillReq", 1);
    SetAct(c, "MinGenderMixedCampers", 2);
    Make(ItemType::Skill, {{QStringLiteral("StaffID"), c.Lead}, {QStringLiteral("ActID"), c.Act}, {QStringLiteral("Level"), 1}});
    // 400 copies of the event, each with the bunk and the staff member.
    QStringList columns;
    for (const std::string& column : Rows(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                                         "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'event' AND "
                                                         "COLUMN_NAME <> 'EventID' ORDER BY ORDINAL_POSITION"))) {
        columns << QString::fromStdString(column);
    }
    const QString digits = QStringLiteral("(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                                          "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                                          "SELECT 8 UNION ALL SELECT 9)");
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO event (%1) SELECT %1 FROM event, %2 a, %2 b, %2 c "
                                                "WHERE EventID = ? AND a.d * 100 + b.d * 10 + c.d < 399")
                                     .arg(columns.join(QStringLiteral(", ")), digits),
                                 {c.Event}));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO btkt (EventID, BunkID, UpdateBy, UpdateDate, Seq) "
                                                "SELECT EventID, ?, 0, NOW(), 0 FROM event WHERE EventID <> ?"),
                                 {c.Bunk, c.Event}));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO stkt (EventID, StaffID, Level, Flagged, UpdateBy, "
                                                "UpdateDate, Seq) SELECT EventID, ?, 0, 0, 0, NOW(), 0 FROM event "
                                                "WHERE EventID <> ?"),
                                 {c.Lead, c.Event}));
    std::vector<qint64> events;
    for (const std::string& id : Rows(QStringLiteral("SELECT EventID FROM event ORDER BY EventID"))) {
        events.push_back(std::stoll(id));
    }
    ASSERT_EQ(events.size(), 400u);

    constexpr int kSessions = 2;
    std::vector<std::unique_ptr<Data::Connection>> sessions;
    for (int i = 0; i < kSessions; ++i) sessions.push_back(TestDB::OpenSecondConnection());
    std::vector<std::vector<std::string>> failures(kSessions);
    std::vector<std::vector<qint64>> levels(kSessions);
    std::latch start(kSessions);
    std::vector<std::thread> threads;
    for (int i = 0; i < kSessions; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            for (const qint64 event : events) {
                try {
                    Data::RowSet rows = sessions[i]->Select(QStringLiteral("SELECT GetEventQuality(?) AS q"), {event});
                    levels[i].push_back(rows.Column(QStringLiteral("q")).IntegerValue());
                } catch (const std::exception& error) {
                    failures[i].push_back(error.what());
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int i = 0; i < kSessions; ++i) {
        EXPECT_TRUE(failures[i].empty()) << failures[i].size() << " failures, the first: "
                                         << (failures[i].empty() ? "" : failures[i].front());
        EXPECT_EQ(levels[i], std::vector<qint64>(events.size(), 2)) << "session " << i;
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*), MIN(EvQuality), MAX(EvQuality) FROM evq")), "400|2|2");
}

}  // namespace
