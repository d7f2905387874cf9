// The travel-rule check: rules with listed periods and rules with any periods,
// for bunks, staff members and campers, with free periods and events without
// an area between the listed areas.

#include "model/quality_fixture.h"

#include "data/DateTexts.h"

#include <functional>
#include <map>

namespace {

using namespace EventsFixture;
using QualityFixture::MakePlace;
using QualityFixture::Place;
using QualityFixture::Travel;

// Periods A, B, C, D in that display order (made in another order, so that the
// keys do not follow it); areas 3, 5, 6, 8 and 15 with those keys, an activity
// at a location in each and one at no location (area 0). A bunk of a unit whose
// default staff member is UnitDefault; CampDefault is the DefaultStaff person; a
// camper in the bunk and a staff member who also has the bunk as BunkID.
struct TravelWorld {
    // Used by the event helpers when no day is passed; the cases for several days count on from
    // it.
    qint64 Day = 3;
    std::map<char, qint64> P;
    std::map<qint64, Place> In;  // by area, 0 for no location
    qint64 EType = 0;
    qint64 Bunk = 0;
    qint64 UnitDefault = 0;
    qint64 CampDefault = 0;
    qint64 CamperID = 0;
    qint64 StaffID = 0;
    // First and Last are the range handed to CheckTravel. They are set apart from Day, so a case
    // that adds events on later days must also raise Last, or those days fall outside the range.
    qint64 First = 3;
    qint64 Last = 3;

    // A negative day stands for Day. The event has no ticket yet, so it belongs to nobody until
    // one of the For helpers adds one. The lookups use at(), so an unknown letter or area throws
    // instead of quietly adding an empty entry.
    qint64 NewEvent(char period, qint64 area, qint64 day = -1, const Data::ColumnValues& more = {})
    {
        return Event(In.at(area).ActLoc, EType, day < 0 ? Day : day, P.at(period), more);
    }
    qint64 ForBunk(char period, qint64 area, qint64 day = -1)
    {
        // The event id is returned so that a case can hide the event afterwards.
        const qint64 id = NewEvent(period, area, day);
        BunkTicket(id, Bunk);
        return id;
    }
    // The person may be StaffID or one of the two default staff members; the same kind of ticket
    // serves for both, and only the id decides which role the event plays.
    qint64 ForStaff(qint64 person, char period, qint64 area)
    {
        const qint64 id = NewEvent(period, area);
        StaffTicket(id, person);
        return id;
    }
    // hiddenTicket hides the camper's ticket and leaves the event itself shown, unlike
    // QualityFixture::Hide, which is applied to the event.
    qint64 ForCamper(char period, qint64 area, bool hiddenTicket = false)
    {
        const qint64 id = NewEvent(period, area);
        CamperTicket(id, CamperID, hiddenTicket);
        return id;
    }
    // The ids of the periods named by letters, joined by commas.
    QString Periods(const QString& letters) const
    {
        // The ids keep the order of the letters: "CB" gives C's id before B's. The case about the
        // order of the listed periods depends on this, so the list must not be sorted here.
        QStringList ids;
        for (QChar c : letters) ids << QString::number(P.at(c.toLatin1()));
        return ids.join(QLatin1Char(','));
    }
};

class TravelTest : public DatabaseTest {
protected:
    // The check remembers which broken rules it has already reported, so that state is reset for
    // each test; otherwise a message expected in one test could have been used up by another.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Events::ResetQualityState();
        UseOpenDate();
    }

    TravelWorld MakeWorld()
    {
        TravelWorld w;
        // The second argument is the display order. B is made after C, so a check that ordered by
        // key would read B=5, C=8 as 8,5 and miss the rule 5,8.
        w.P['C'] = Period(QStringLiteral("C"), 3);
        w.P['A'] = Period(QStringLiteral("A"), 1);
        w.P['D'] = Period(QStringLiteral("D"), 4);
        w.P['B'] = Period(QStringLiteral("B"), 2);
        w.EType = EType(QStringLiteral("Reg"));
        for (qint64 area : {3, 5, 6, 8, 15}) {
            QualityFixture::Area(area, QStringLiteral("Area %1").arg(area));
            w.In[area] = MakePlace(QStringLiteral("Act%1").arg(area),
                                   QualityFixture::Loc(QStringLiteral("Loc%1").arg(area), area));
        }
        // Location 0 gives an event that occupies its period but leads to no area.
        w.In[0] = MakePlace(QStringLiteral("Nowhere"), 0);
        w.UnitDefault = Staff(QStringLiteral("Unit"), QStringLiteral("Default"));
        w.CampDefault = Staff(QStringLiteral("Camp"), QStringLiteral("Default"));
        // The parameter is stored as text, and it is set again for each world because the default
        // person gets a new record each time.
        QualityFixture::SetParam(QStringLiteral("DefaultStaff"), QString::number(w.CampDefault));
        // The unit comes after its default staff member and before the bunk and people, since each
        // of them stores the id of a record made earlier.
        const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Juniors")},
                                                  {QStringLiteral("DefaultStaffID"), w.UnitDefault}});
        w.Bunk = Bunk(QStringLiteral("Cabin 1"), 1, {{QStringLiteral("UnitID"), unit}});
        w.CamperID = Person(QStringLiteral("Cam"), QStringLiteral("Per"), 14,
                            {{QStringLiteral("BunkID"), w.Bunk}, {QStringLiteral("UnitID"), unit}});
        // Bunk and unit are the same as the camper's, so a difference between the two results
        // comes from how the check treats staff members and campers, not from the data.
        w.StaffID = Staff(QStringLiteral("Sam"), QStringLiteral("Hill"),
                          {{QStringLiteral("BunkID"), w.Bunk}, {QStringLiteral("UnitID"), unit}});
        return w;
    }

    // Needed because the table of cases runs inside a single test, where SetUp is not repeated:
    // rules and events left by one case would change the result of the next. The remembered
    // reports of broken rules are not reset here.
    void Clear()
    {
        // Tickets go before events, and events before the activities, locations and periods they
        // point to.
        for (const char* table : {"btkt", "stkt", "ctkt", "event", "travel", "staff", "unit", "bunk", "actloc", "act",
                                  "loc", "area", "etype", "period"})
            EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
    }
};

// Builds one expected line without its line end. A rule with listed periods is named in it; for
// rules with any periods the callers pass an empty name, which also drops the space after it.
QString Violation(const QString& rule, qint64 day)
{
    return QStringLiteral("Travel rule violation: ") + (rule.isEmpty() ? QString() : rule + QLatin1Char(' ')) +
           Data::DayLabel(day);
}

struct TravelCase {
    const char* Name;
    qint64 ItemType;  // whose schedule: the bunk, the staff member (Staff) or the camper (Camper)
    // Runs on a fresh world and takes it by reference, because besides adding rules and events it
    // may move First and Last.
    std::function<QStringList(TravelWorld&)> Arrange;  // returns the expected lines
};

TEST_F(TravelTest, RulesAgainstSchedules)
{
    // The world is needed to turn period letters into the ids of this case, which differ from
    // world to world.
    const auto listed = [](TravelWorld& w, const QString& letters, const QString& areas,
                           const QString& name = QStringLiteral("Listed")) { Travel(name, w.Periods(letters), areas); };
    // The star means any periods. The name "Any" never shows up in an expected line.
    const auto any = [](const QString& areas) { Travel(QStringLiteral("Any"), QStringLiteral("*"), areas); };
    const QString kListed = QStringLiteral("Listed");

    const TravelCase cases[] = {
        // Rules with listed periods: exactly the listed areas, in the periods' display order.
        {"listed: areas in order", ItemType::Bunk,
         [&](TravelWorld& w) {
             listed(w, QStringLiteral("BC"), QStringLiteral("5,8"));
             w.ForBunk('B', 5);
             w.ForBunk('C', 8);
             return QStringList{Violation(kListed, w.Day)};
         }},
        {"listed: areas the other way round", ItemType::Bunk,
         [&](TravelWorld& w) {
             // The list reads 8,5, which is not the rule's 5,8: the direction of travel counts.
             listed(w, QStringLiteral("BC"), QStringLiteral("5,8"));
             w.ForBunk('B', 8);
             w.ForBunk('C', 5);
             return QStringList{};
         }},
        {"listed: the order of the listed periods plays no part", ItemType::Bunk,
         [&](TravelWorld& w) {
             listed(w, QStringLiteral("CB"), QStringLiteral("5,8"));
             w.ForBunk('B', 5);
             w.ForBunk('C', 8);
             return QStringList{Violation(kListed, w.Day)};
         }},
        {"listed: only the first area", ItemType::Bunk,
         [&](TravelWorld& w) {
             // The list is just 5. A listed rule needs the whole sequence, so a matching start is
             // not enough.
             listed(w, QStringLiteral("BC"), QStringLiteral("5,8"));
             w.ForBunk('B', 5);
             return QStringList{};
         }},
        {"listed: two events in the first period", ItemType::Bunk,
         [&](TravelWorld& w) {
             // Period B adds two areas, so the list has three entries, 5 and 6 in some order and
             // then 8, and cannot equal 5,8.
             listed(w, QStringLiteral("BC"), QStringLiteral("5,8"));
             w.ForBunk('B', 5);
             w.ForBunk('B', 6);
             w.ForBunk('C', 8);
             return QStringList{};
         }},
        {"listed: an event without area is left out of the list", ItemType::Bunk,
         [&](TravelWorld& w) {
             // B gives 5, C gives nothing and D gives 8, so the list is 5,8. With any periods the
             // same kind of event does break the sequence.
             listed(w, QStringLiteral("BCD"), QStringLiteral("5,8"));
             w.ForBunk('B', 5);
             w.ForBunk('C', 0);
             w.ForBunk('D', 8);
             return QStringList{Violation(kListed, w.Day)};
         }},
        {"listed: events outside the listed periods do not matter", ItemType::Bunk,
         [&](TravelWorld& w) {
             listed(w, QStringLiteral("BC"), QStringLiteral("5,8"));
             w.ForBunk('A', 3);
             w.ForBunk('B', 5);
             w.ForBunk('C', 8);
             w.ForBunk('D', 3);
             return QStringList{Violation(kListed, w.Day)};
         }},
        {"listed: default staff events do not count", ItemType::Bunk,
         [&](TravelWorld& w) {
             // Only the bunk's own 8 in C is counted. If the unit default's 5 in B were filled in,
             // the list would be 5,8 and the rule would be broken.
             listed(w, QStringLiteral("BC"), QStringLiteral("5,8"));
             w.ForStaff(w.UnitDefault, 'B', 5);
             w.ForBunk('C', 8);
             return QStringList{};
         }},
        {"listed: broken on three days gives three lines in day order", ItemType::Bunk,
         [&](TravelWorld& w) {
             listed(w, QStringLiteral("BC"), QStringLiteral("5,8"));
             // The days are made out of order, so the expected order 3, 4, 5 cannot come from the
             // order in which events were added.
             for (qint64 day : {5, 3, 4}) {
                 w.ForBunk('B', 5, day);
                 w.ForBunk('C', 8, day);
             }
             w.Last = 5;
             return QStringList{Violation(kListed, 3), Violation(kListed, 4), Violation(kListed, 5)};
         }},
        // Rules with any periods: the areas in a row among the scheduled periods.
        {"any: adjacent periods", ItemType::Bunk,
         [&](TravelWorld& w) {
             any(QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             w.ForBunk('B', 8);
             return QStringList{Violation(QString(), w.Day)};
         }},
        {"any: a free period between does not break the sequence", ItemType::Bunk,
         [&](TravelWorld& w) {
             // B has no event and adds no entry, so A and C stand next to each other as 5,8.
             any(QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             w.ForBunk('C', 8);
             return QStringList{Violation(QString(), w.Day)};
         }},
        {"any: an event without area between breaks it", ItemType::Bunk,
         [&](TravelWorld& w) {
             any(QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             w.ForBunk('B', 0);
             w.ForBunk('C', 8);
             return QStringList{};
         }},
        {"any: ,3,5,8, and ,5,8,3, contain the rule", ItemType::Bunk,
         [&](TravelWorld& w) {
             // Both days hold 5 directly followed by 8, once at the end of the list and once at
             // its start; the remaining area may stand on either side.
             any(QStringLiteral("5,8"));
             w.ForBunk('A', 3);
             w.ForBunk('B', 5);
             w.ForBunk('C', 8);
             w.ForBunk('A', 5, w.Day + 1);
             w.ForBunk('B', 8, w.Day + 1);
             w.ForBunk('C', 3, w.Day + 1);
             w.Last = w.Day + 1;
             return QStringList{Violation(QString(), w.Day), Violation(QString(), w.Day + 1)};
         }},
        {"any: ,5,3,8, ,8,5, and ,15,8, do not", ItemType::Bunk,
         [&](TravelWorld& w) {
             any(QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             w.ForBunk('B', 3);
             w.ForBunk('C', 8);
             w.ForBunk('A', 8, w.Day + 1);
             w.ForBunk('B', 5, w.Day + 1);
             // The text 15,8 contains 5,8, but area 15 is not area 5. Areas have to be compared as
             // whole entries, for which the commas at both ends serve.
             w.ForBunk('A', 15, w.Day + 2);
             w.ForBunk('B', 8, w.Day + 2);
             w.Last = w.Day + 2;
             return QStringList{};
         }},
        {"any: an own event hides the unit default's event in its period", ItemType::Bunk,
         [&](TravelWorld& w) {
             // The bunk's own 5 wins in A, so the list is 5,8. If the default's 8 counted there as
             // well, two 8s could stand in a row and break the rule.
             any(QStringLiteral("8,8"));
             w.ForBunk('A', 5);
             w.ForStaff(w.UnitDefault, 'A', 8);
             w.ForBunk('B', 8);
             return QStringList{};
         }},
        {"any: default staff events fill the bunk's empty periods", ItemType::Bunk,
         [&](TravelWorld& w) {
             // A comes from the unit's default, B from the bunk and C from the camp's default,
             // giving 5,8,3. The rule names all three areas, so it is met only if both defaults
             // are used.
             any(QStringLiteral("5,8,3"));
             w.ForStaff(w.UnitDefault, 'A', 5);
             w.ForBunk('B', 8);
             w.ForStaff(w.CampDefault, 'C', 3);
             return QStringList{Violation(QString(), w.Day)};
         }},
        {"any: hidden events never count", ItemType::Bunk,
         [&](TravelWorld& w) {
             // Tests both directions. On the first day the hidden 3 must not separate 5 from 8; on
             // the second the hidden 5 must not complete the sequence before the shown 8.
             any(QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             QualityFixture::Hide(w.ForBunk('B', 3));
             w.ForBunk('C', 8);
             const qint64 hidden = w.ForBunk('D', 5, w.Day + 1);
             QualityFixture::Hide(hidden);
             w.ForBunk('D', 8, w.Day + 1);
             w.Last = w.Day + 1;
             return QStringList{Violation(QString(), w.Day)};
         }},
        {"two rules with any periods on one day give one line; a listed rule adds its own", ItemType::Bunk,
         [&](TravelWorld& w) {
             // Both rules with any periods match 5,8, yet they share one unnamed line. The line of
             // the listed rule comes first, although that rule was added last.
             any(QStringLiteral("5,8"));
             any(QStringLiteral("8"));
             listed(w, QStringLiteral("AB"), QStringLiteral("5,8"), QStringLiteral("Morning"));
             w.ForBunk('A', 5);
             w.ForBunk('B', 8);
             return QStringList{Violation(QStringLiteral("Morning"), w.Day), Violation(QString(), w.Day)};
         }},
        {"a disabled rule is never tested", ItemType::Bunk,
         [&](TravelWorld& w) {
             Travel(QStringLiteral("Off"), QStringLiteral("*"), QStringLiteral("5,8"), false);
             Travel(QStringLiteral("Off too"), w.Periods(QStringLiteral("AB")), QStringLiteral("5,8"), false);
             w.ForBunk('A', 5);
             w.ForBunk('B', 8);
             return QStringList{};
         }},
        {"a range that runs backwards finds nothing", ItemType::Bunk,
         [&](TravelWorld& w) {
             any(QStringLiteral("5,8"));
             listed(w, QStringLiteral("AB"), QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             w.ForBunk('B', 8);
             // First is now 4 while Last stays 3, so no day is tested, although both rules are
             // broken on day 3.
             w.First = w.Day + 1;
             return QStringList{};
         }},
        // People.
        {"staff member: own tickets count", ItemType::Staff,
         [&](TravelWorld& w) {
             any(QStringLiteral("5,8"));
             listed(w, QStringLiteral("AB"), QStringLiteral("5,8"));
             w.ForStaff(w.StaffID, 'A', 5);
             w.ForStaff(w.StaffID, 'B', 8);
             return QStringList{Violation(kListed, w.Day), Violation(QString(), w.Day)};
         }},
        {"staff member with a BunkID does not take over the bunk's events", ItemType::Staff,
         [&](TravelWorld& w) {
             // The camper case below has the same rules and events and expects two lines; here the
             // bunk's events must not reach the staff member at all.
             any(QStringLiteral("5,8"));
             listed(w, QStringLiteral("AB"), QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             w.ForBunk('B', 8);
             return QStringList{};
         }},
        {"camper: the bunk's events count", ItemType::Camper,
         [&](TravelWorld& w) {
             any(QStringLiteral("5,8"));
             listed(w, QStringLiteral("AB"), QStringLiteral("5,8"));
             w.ForBunk('A', 5);
             w.ForBunk('B', 8);
             return QStringList{Violation(kListed, w.Day), Violation(QString(), w.Day)};
         }},
        {"camper: an own ticket hides the bunk's event in its period", ItemType::Camper,
         [&](TravelWorld& w) {
             // The own 5 in A replaces the bunk's 3, so the list is 5,8. If the bunk's event still
             // counted, 3 would come before 8 and break the rule.
             any(QStringLiteral("3,8"));
             w.ForCamper('A', 5);
             w.ForBunk('A', 3);
             w.ForBunk('B', 8);
             return QStringList{};
         }},
        {"camper: hidden tickets never count", ItemType::Camper,
         [&](TravelWorld& w) {
             // Without the hidden ticket in A only 8 in B remains, so neither kind of rule is met.
             any(QStringLiteral("5,8"));
             listed(w, QStringLiteral("AB"), QStringLiteral("5,8"));
             w.ForCamper('A', 5, true);
             w.ForCamper('B', 8);
             return QStringList{};
         }},
        {"camper: the unit's default staff member fills empty periods", ItemType::Camper,
         [&](TravelWorld& w) {
             any(QStringLiteral("5,8"));
             w.ForCamper('A', 5);
             w.ForStaff(w.UnitDefault, 'B', 8);
             return QStringList{Violation(QString(), w.Day)};
         }},
    };
    for (const TravelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TravelWorld w = MakeWorld();
        // Has to run before the id and the range are read, since it fills the world and may change
        // the range.
        const QStringList expected = c.Arrange(w);
        const qint64 id = c.ItemType == ItemType::Bunk    ? w.Bunk
                          : c.ItemType == ItemType::Staff ? w.StaffID
                                                          : w.CamperID;
        // An EXPECT, not an ASSERT, so that after a failure Clear still runs and the remaining
        // cases start from empty tables.
        EXPECT_EQ(QualityFixture::Lines(Events::CheckTravel(c.ItemType, id, w.First, w.Last)), expected);
        Clear();
    }
}

TEST_F(TravelTest, BothPersonCodesCheckTheSameSchedule)
{
    TravelWorld w = MakeWorld();
    Travel(QStringLiteral("Any"), QStringLiteral("*"), QStringLiteral("5,8"));
    w.ForStaff(w.StaffID, 'A', 5);
    w.ForStaff(w.StaffID, 'B', 8);
    const QString staff = Events::CheckTravel(ItemType::Staff, w.StaffID, w.Day, w.Day);
    // Compares the raw text, so it also fixes that a line ends with the platform's line end, which
    // the comparison by lines in the table does not show.
    EXPECT_EQ(staff, Violation(QString(), w.Day) + Events::PlatformLineEnd());
    // The id decides whose schedule is read: a staff member's id passed with the Camper code gives
    // the very same text.
    EXPECT_EQ(Events::CheckTravel(ItemType::Camper, w.StaffID, w.Day, w.Day), staff);
}

TEST_F(TravelTest, TheItemTypeIsOnlyCheckedWhenThereIsARule)
{
    TravelWorld w = MakeWorld();
    // With no rule at all the result is empty, even for an item type that CheckTravel does not
    // accept.
    EXPECT_EQ(Events::CheckTravel(ItemType::Event, w.Bunk, w.Day, w.Day), QString());
    // A disabled rule counts as no rule, so the result is still empty.
    Travel(QStringLiteral("Off"), QStringLiteral("*"), QStringLiteral("5,8"), false);
    EXPECT_EQ(Events::CheckTravel(ItemType::Event, w.Bunk, w.Day, w.Day), QString());
    // The first enabled rule brings the error text. No event exists in this world, so the text
    // does not depend on a schedule.
    Travel(QStringLiteral("On"), w.Periods(QStringLiteral("AB")), QStringLiteral("5,8"));
    EXPECT_EQ(Events::CheckTravel(ItemType::Event, w.Bunk, w.Day, w.Day),
              QStringLiteral("Invalid call to CheckTravel"));
}

TEST_F(TravelTest, BrokenRuleIsReportedOnceAndLeftOut)
{
    TravelWorld w = MakeWorld();
    // The bunk goes from 5 to 8, so the one well-formed rule is broken and each check below must
    // still return its line, whatever happens to the other rules.
    w.ForBunk('A', 5);
    w.ForBunk('B', 8);
    Travel(QStringLiteral("No periods"), QString(), QStringLiteral("5,8"));
    // The id is kept because this rule is changed further down.
    const qint64 noAreas = Travel(QStringLiteral("No areas"), QStringLiteral("*"), QString());
    Travel(QStringLiteral("Not numbers"), w.Periods(QStringLiteral("AB")), QStringLiteral("5,x"));
    Travel(QStringLiteral("Hole"), QStringLiteral("*"), QStringLiteral("5,,8"));
    // Spaces around the numbers are accepted: this reads as 5,8.
    Travel(QStringLiteral("Good"), QStringLiteral("*"), QStringLiteral(" 5, 8 "));
    const QString good = Violation(QString(), w.Day) + Events::PlatformLineEnd();
    {
        ScopedPrompter prompter;
        for (const char* name : {"No periods", "No areas", "Not numbers", "Hole"})
            prompter->ExpectPrefix(QStringLiteral("The travel rule \"") + QLatin1String(name) + QStringLiteral("\""), 1,
                                   kIconCaution);
        EXPECT_EQ(Events::CheckTravel(ItemType::Bunk, w.Bunk, w.Day, w.Day), good);
    }
    {
        ScopedPrompter prompter;  // already told: no message at the next drawings
        EXPECT_EQ(Events::CheckTravel(ItemType::Bunk, w.Bunk, w.Day, w.Day), good);
        EXPECT_EQ(Events::CheckTravel(ItemType::Bunk, w.Bunk, w.Day, w.Day), good);
    }
    {
        ScopedPrompter prompter;  // a rule changed into another broken form is reported again
        // The empty list becomes a negative number, which is broken in another way. Only this rule
        // is expected to be reported; the three unchanged ones stay silent.
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Travel, noAreas, {{QStringLiteral("AreaIDs"), QStringLiteral("-5")}}));
        prompter->ExpectPrefix(QStringLiteral("The travel rule \"No areas\""));
        EXPECT_EQ(Events::CheckTravel(ItemType::Bunk, w.Bunk, w.Day, w.Day), good);
    }
}

TEST_F(TravelTest, DatabaseFailureGivesTheFailureTextAndDropsEarlierLines)
{
    TravelWorld w = MakeWorld();
    Travel(QStringLiteral("Listed"), w.Periods(QStringLiteral("AB")), QStringLiteral("5,8"));
    Travel(QStringLiteral("Any"), QStringLiteral("*"), QStringLiteral("5,8"));
    w.ForBunk('A', 5);
    w.ForBunk('B', 8);
    // Shows that both rules give a line while the database works. Without this, the missing lines
    // after the failure would prove nothing.
    EXPECT_EQ(QualityFixture::Lines(Events::CheckTravel(ItemType::Bunk, w.Bunk, w.Day, w.Day)).size(), 2);

    // The listed rule's query still runs; the filling of the schedule fails.
    QualityFixture::RenamedTable away(QStringLiteral("unit"));
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    // The failure text stands alone, without a line end: the line already found for the listed
    // rule is not put in front of it.
    EXPECT_EQ(Events::CheckTravel(ItemType::Bunk, w.Bunk, w.Day, w.Day),
              QStringLiteral("Database Error in CheckTravel"));
}

}  // namespace
