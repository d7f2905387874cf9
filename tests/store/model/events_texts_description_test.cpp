// The event description at its detail levels, and the event quality cache.

#include "model/events_fixture.h"

#include "model/Events.h"

using namespace EventsFixture;

namespace {

// Checks the text built for an event at each detail level, for one event and for many ids at once,
// and which rows of the evq table are cleared for an item type. The description tests share one
// event that SetUp inserts; each test then gives that row names, tickets or chain links and reads
// the text again. The tests for many ids take the single-event function as their reference, so
// both ways must agree to the last blank. The cache tests fill evq themselves, clear it and
// compare the event ids that are left.
const QString kEnd = Events::PlatformLineEnd();

class EventDescriptionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        // Day 0 is Sunday 6/30 of week 1; period "2".
        event = Event(camp.ActLoc, camp.EType, 0, camp.Periods[1]);
    }
    Camp camp;
    qint64 event = 0;
    // Day 0 with Periods[1]: the week, the weekday, month/day, and last the period name "2".
    const QString dayText = QStringLiteral("Week 1 Sun 6/30 2");
};

TEST_F(EventDescriptionTest, LevelOneJoinsActivityAndTypeAndPutsOneBlankBeforeTheLocation)
{
    EXPECT_EQ(Events::EventDescription(event, 1, false, false), QStringLiteral("ArcheryReg Range"));
    EXPECT_EQ(Events::EventDescription(event, 1, true, true), QStringLiteral("ArcheryReg Range ") + dayText)
        << "the chain flag means nothing at level 1";
}

TEST_F(EventDescriptionTest, LevelZeroIsTheDayAndPeriodWhateverTheFlags)
{
    // The custom name is set to show that level 0 leaves it out as well, unlike the higher levels.
    TestDB::SetColumns(ItemType::Event, event, {{QStringLiteral("Custom"), QStringLiteral("Special")}});
    for (const bool withDate : {false, true})
        for (const bool withChain : {false, true})
            EXPECT_EQ(Events::EventDescription(event, 0, withDate, withChain), dayText);
}

TEST_F(EventDescriptionTest, LevelTwoUsesDescriptionsArrowsAndBunks)
{
    // Without bunks the text ends in two blanks.
    EXPECT_EQ(Events::EventDescription(event, 2, false, true), QStringLiteral("Archery Lessons Range Regular  "));

    // The bunks are added in reverse, yet the text lists Cabin 1 before Cabin 2, so its order does
    // not come from the order of the tickets.
    BunkTicket(event, camp.Bunks[1]);
    BunkTicket(event, camp.Bunks[0]);
    const qint64 before = Event(camp.ActLoc, camp.EType, 0, camp.Periods[0]);
    const qint64 after = Event(camp.ActLoc, camp.EType, 0, camp.Periods[2]);
    Chain(before, event);
    Chain(event, after);
    // One event leads in and one follows, so both arrows show. The trailing arrow stands between
    // the two closing blanks and the bunks, followed by two blanks of its own.
    EXPECT_EQ(Events::EventDescription(event, 2, true, true),
              QStringLiteral("--> Archery Lessons Range Regular ") + dayText + QStringLiteral("  -->  Cabin 1,Cabin 2"));
    EXPECT_EQ(Events::EventDescription(event, 2, true, false),
              QStringLiteral("Archery Lessons Range Regular ") + dayText + QStringLiteral("  Cabin 1,Cabin 2"))
        << "the chain flag off drops both arrows";

    // Two events that continue into this one: no leading arrow.
    const qint64 second = Event(camp.ActLoc, camp.EType, 0, camp.Periods[0]);
    Chain(second, event);
    EXPECT_EQ(Events::EventDescription(event, 2, false, true),
              QStringLiteral("Archery Lessons Range Regular  -->  Cabin 1,Cabin 2"));
    // An event that continues into nothing shows no trailing arrow.
    EXPECT_EQ(Events::EventDescription(after, 2, false, true), QStringLiteral("--> Archery Lessons Range Regular  "));
}

TEST_F(EventDescriptionTest, ACustomNameStandsForActivityLocationAndTypeAtEveryLevel)
{
    TestDB::SetColumns(ItemType::Event, event, {{QStringLiteral("Custom"), QStringLiteral("Overnight")}});
    EXPECT_EQ(Events::EventDescription(event, 1, false, false), QStringLiteral("Overnight"));
    EXPECT_EQ(Events::EventDescription(event, 2, false, false), QStringLiteral("Overnight  "));
    // Without staff tickets the count is 0 and the blank before the names stays, so the line ends
    // in a blank.
    EXPECT_EQ(Events::EventDescription(event, 3, false, false), QStringLiteral("Overnight  ") + kEnd +
                                                                     QStringLiteral("0 Staff "));
}

TEST_F(EventDescriptionTest, LevelsThreeAndFourAddStaffQualityRemarkAndNotes)
{
    // Set here so that the expected "Ann*" does not depend on the value left in this shared
    // setting; the ticket below is written with level 1.
    Data::StktLevel1Indicator = QStringLiteral("*");
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"));
    StaffTicket(event, ann, 1);
    const QString head = QStringLiteral("Archery Lessons Range Regular  ");
    const QString staff = QStringLiteral("1 Staff Ann*");

    EXPECT_EQ(Events::EventDescription(event, 3, false, false), head + kEnd + staff) << "nothing cached: two lines";
    // Cached only after the first check, so the same event is read without and with a row in evq.
    // Only the remark reaches the text; the number 2 does not.
    CacheQuality(event, 2, QStringLiteral("Too few campers"));
    EXPECT_EQ(Events::EventDescription(event, 3, false, false),
              head + kEnd + staff + kEnd + QStringLiteral("Too few campers"));

    EXPECT_EQ(Events::EventDescription(event, 4, false, false), Events::EventDescription(event, 3, false, false))
        << "empty notes add nothing";
    // Written after levels 3 and 4 were compared, because the two texts are equal only while the
    // notes are empty.
    TestDB::SetColumns(ItemType::Event, event, {{QStringLiteral("Notes"), QStringLiteral("Bring water")}});
    const QString four = head + kEnd + staff + kEnd + QStringLiteral("Too few campers") + kEnd +
                         QStringLiteral("Bring water");
    EXPECT_EQ(Events::EventDescription(event, 4, false, false), four);
    EXPECT_EQ(Events::EventDescription(event, 5, false, false), four) << "levels above 4 read as 4";
}

TEST_F(EventDescriptionTest, MissingPiecesReadAsEmptyAndAMissingEventGivesEmptyText)
{
    const qint64 bare = Event(0, 0, 3, 0);
    // Activity and type join to nothing, and the one blank before the empty location is all that
    // is left.
    EXPECT_EQ(Events::EventDescription(bare, 1, false, false), QStringLiteral(" "));
    // Two blanks part the three empty names and a third precedes the date. After 7/3 come the
    // blank before the empty period name and the two closing blanks. Without links or tickets the
    // chain flag adds nothing.
    EXPECT_EQ(Events::EventDescription(bare, 2, true, true), QStringLiteral("   Week 1 Wed 7/3   "));

    // A missing event gives no separators either, unlike the bare event above, whose blanks
    // remain.
    for (qint64 level = 0; level <= 4; ++level)
        EXPECT_EQ(Events::EventDescription(event + 1000, level, true, true), QString()) << "level " << level;
}

TEST_F(EventDescriptionTest, ManyAtOnceGiveEachEventsLevelOneTextAndLeaveOutMissingEvents)
{
    const qint64 custom = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Overnight")}});
    const qint64 bare = Event(0, 0, 3, 0);
    // 500 missing events first, so that the events are read by a second query.
    QList<qint64> ids;
    for (qint64 i = 1; i <= 500; ++i) ids << event + 1000 + i;
    // The event is listed twice, at both ends, to show that a repeated id gives one entry.
    ids << event << custom << bare << event;
    for (const bool withDate : {false, true}) {
        SCOPED_TRACE(withDate);
        const QHash<qint64, QString> texts = Events::EventDescriptions(ids, withDate);
        // Of the 504 ids, 500 are missing and one is a repeat, which leaves three texts.
        EXPECT_EQ(texts.size(), 3);
        // The fallback text keeps an absent entry from passing as an empty description.
        for (const qint64 id : {event, custom, bare})
            EXPECT_EQ(texts.value(id, QStringLiteral("(missing)")), Events::EventDescription(id, 1, withDate, false));
    }
    // A literal text, so that the result is not checked only against the single-event function.
    EXPECT_EQ(Events::EventDescriptions({custom}, true).value(custom),
              QStringLiteral("Overnight Week 1 Tue 7/2 1"));
    EXPECT_TRUE(Events::EventDescriptions({}, true).isEmpty());
}

TEST_F(EventDescriptionTest, ManyAtOnceAtLevelTwoGiveEachEventsTextWithItsChainArrowsAndBunks)
{
    BunkTicket(event, camp.Bunks[1]);
    BunkTicket(event, camp.Bunks[0]);
    const qint64 before = Event(camp.ActLoc, camp.EType, 0, camp.Periods[0]);
    const qint64 after = Event(camp.ActLoc, camp.EType, 0, camp.Periods[2]);
    Chain(before, event);
    Chain(event, after);
    // Two events continue into this one: no leading arrow.
    const qint64 joined = Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]);
    // Both leading events share a day and a period; what drops the arrow is that there are two of
    // them.
    Chain(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), joined);
    Chain(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), joined);
    const qint64 custom = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Overnight")}});
    const qint64 bare = Event(0, 0, 3, 0);
    // An activity that shows recurring instances numbers each bunk's showing.
    const qint64 recurringLoc =
        ActLoc(Act(QStringLiteral("Canoe"), 0, {{QStringLiteral("ShowRecurring"), 1}}), QStringLiteral("Lake"));
    const qint64 recurring = Event(recurringLoc, camp.EType, 4, camp.Periods[0]);
    const qint64 recurringAgain = Event(recurringLoc, camp.EType, 5, camp.Periods[0]);
    // The same two bunks attend on day 4 and on day 5, so each bunk has two showings to number.
    for (const qint64 showing : {recurring, recurringAgain}) {
        BunkTicket(showing, camp.Bunks[1]);
        BunkTicket(showing, camp.Bunks[0]);
    }
    // 500 missing events first, so that the events are read by a second query.
    QList<qint64> ids;
    for (qint64 i = 1; i <= 500; ++i) ids << event + 1000 + i;
    ids << event << before << after << joined << custom << bare << event << recurring << recurringAgain;
    for (const bool withDate : {false, true})
        for (const bool withChain : {false, true}) {
            SCOPED_TRACE(QStringLiteral("date %1, chain %2").arg(withDate).arg(withChain).toStdString());
            const QHash<qint64, QString> texts = Events::LevelTwoDescriptions(ids, withDate, withChain);
            // Nine of the listed ids exist, and the event appears twice among them, so eight texts
            // are expected.
            EXPECT_EQ(texts.size(), 8);
            for (const qint64 id : {event, before, after, joined, custom, bare, recurring, recurringAgain})
                EXPECT_EQ(texts.value(id, QStringLiteral("(missing)")),
                          Events::EventDescription(id, 2, withDate, withChain));
        }
    // The chain flag is left out and the arrows still appear, so leaving it out must mean the same
    // as true.
    EXPECT_EQ(Events::LevelTwoDescriptions({event}, true).value(event),
              QStringLiteral("--> Archery Lessons Range Regular ") + dayText + QStringLiteral("  -->  Cabin 1,Cabin 2"));
    EXPECT_TRUE(Events::LevelTwoDescriptions({}, true).isEmpty());
}

// ---- Event quality cache ----------------------------------------------------------

class EventQualityCacheTest : public DatabaseTest {};

TEST_F(EventQualityCacheTest, EachItemTypeClearsTheCachedRowsOfItsEvents)
{
    const Camp camp = MakeCamp();
    // The second type is shared by b and temp but not by a, so clearing by type must leave one row
    // standing.
    const qint64 otherType = EType(QStringLiteral("Free"));
    const qint64 a = Event(camp.ActLoc, camp.EType, 0, camp.Periods[0]);
    const qint64 b = Event(camp.ActLoc, otherType, 0, camp.Periods[1]);
    const qint64 temp = Event(camp.ActLoc, otherType, 1, camp.Periods[1], {{QStringLiteral("TempEvent"), 1}});
    // Each kind of ticket sits on a different event, so a ticket traced to the wrong event would
    // clear the wrong row.
    const qint64 staffTicket = StaffTicket(b, Staff(QStringLiteral("Ann"), QStringLiteral("Lee")));
    const qint64 bunkTicket = BunkTicket(a, camp.Bunks[0]);
    const qint64 camperTicket = CamperTicket(temp, Camper(QStringLiteral("Cy"), QStringLiteral("Dunn"), 0));

    struct Case {
        const char* what;
        qint64 itemType;
        qint64 id;
        QList<qint64> cleared;
    };
    // With the event type, id 0 stands for every event. Cases with an empty list must leave all
    // three rows, and the call still answers true.
    const Case cases[] = {
        {"one event", ItemType::Event, a, {a}},
        {"every event", ItemType::Event, 0, {a, b, temp}},
        {"an event without a cached row", ItemType::Event, a + 1000, {}},
        {"events of a type", ItemType::EType, otherType, {b, temp}},
        {"event of a staff ticket", ItemType::Stkt, staffTicket, {b}},
        {"event of a bunk ticket", ItemType::Btkt, bunkTicket, {a}},
        {"event of a camper ticket", ItemType::Ctkt, camperTicket, {temp}},
        {"a ticket that does not exist", ItemType::Ctkt, camperTicket + 1000, {}},
        {"temporary events, any id", ItemTypeTempEvents, 12345, {temp}},
        {"a bunk: nothing", ItemType::Bunk, camp.Bunks[0], {}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same three cached rows, whatever the case before it cleared.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM evq")));
        for (const qint64 id : {a, b, temp}) CacheQuality(id, 1);
        EXPECT_TRUE(Events::ClearEventQuality(c.itemType, c.id)) << c.what;
        QList<qint64> left;
        Data::RowSet rows = PeopleFixture::Select(QStringLiteral("SELECT EventID FROM evq ORDER BY EventID"));
        for (; !rows.AfterLastRow(); rows.MoveNext()) left << rows.Column(0).IntegerValue();
        QList<qint64> expected;
        // Built in the order a, b, temp, which matches the query's ORDER BY because the ids rise
        // in order of creation.
        for (const qint64 id : {a, b, temp})
            if (!c.cleared.contains(id)) expected << id;
        EXPECT_EQ(left, expected) << c.what;
    }
}

TEST_F(EventQualityCacheTest, AFailedStatementAnswersFalse)
{
    // With the table under another name, any statement on evq fails. The staff case below still
    // answers true, which shows that it does not touch the table.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE evq TO evq_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_FALSE(Events::ClearEventQuality(ItemType::Event, 5));
        EXPECT_TRUE(Events::ClearEventQuality(ItemType::Staff, 5)) << "no statement for a person";
    }
    // The checks above are EXPECT, so this line is reached even when one fails; an ASSERT there
    // would leave the table renamed for later tests.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE evq_away TO evq"));
}

}  // namespace
