// Chain time texts, facts about one event, the windows that show events and
// the medication and meal preparation marks of a chain.

#include "model/events_fixture.h"

#include "data/DateTexts.h"
#include "model/Events.h"

#include <ostream>
#include <vector>

using namespace EventsFixture;

namespace {

// Checks the time texts and facts read for an event and its chain, the hooks that open event
// windows, and the preparation marks kept for a chain. The database tests start from the camp made
// in SetUp and link events with Chain(earlier, later), then ask from different places in the chain
// to show which way it is followed. The window tests need no camp, but swap shared hooks and must
// put them back. The mark tests run once for each entry of kPrepKinds, which supplies the
// functions, table, columns and right to use.
class EventFactsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
    }
    // A chain through the three periods of a day of camp.
    std::vector<qint64> ChainOfThree(qint64 dayOfCamp)
    {
        // One event is made for each period, in order, so ids[0] is the start of the chain, ids[2]
        // its end, and the event ids rise along it.
        std::vector<qint64> ids;
        for (const qint64 period : camp.Periods) ids.push_back(Event(camp.ActLoc, camp.EType, dayOfCamp, period));
        Chain(ids[0], ids[1]);
        Chain(ids[1], ids[2]);
        return ids;
    }
    Camp camp;
};

// ---- Chain times ---------------------------------------------------------------------

TEST_F(EventFactsTest, TimeTextNamesTheSpanOfTheWholeChain)
{
    // Day 2 is the Tuesday of week 1.
    const qint64 lone = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    // The leading blank and the two blanks before the weekday belong to the text. A single event
    // gives "Period 2"; a span within one day gives "Periods 1 - 3".
    EXPECT_EQ(Events::EventTimeText(lone, false), QStringLiteral(" Week 1  Tuesday Period 2"));

    const auto chain = ChainOfThree(2);
    for (const qint64 id : chain)
        EXPECT_EQ(Events::EventTimeText(id, false), QStringLiteral(" Week 1  Tuesday Periods 1 - 3"))
            << "the flag off covers the whole chain from any of its events";
    // Goes back two links, from the event in period 3 to the one in period 1.
    EXPECT_EQ(Events::FirstInChain(chain[2]), chain[0]);
    EXPECT_EQ(Events::EventTimeText(chain[1], true), QStringLiteral(" Week 1  Tuesday Periods 2 - 3"))
        << "the flag on starts at the event and still ends at the true last one";
}

TEST_F(EventFactsTest, TimeTextAcrossDaysWeeksAndPeriodNamesThatDifferOnlyInCase)
{
    // Friday's last period into Saturday's first.
    const qint64 friday = Event(camp.ActLoc, camp.EType, 5, camp.Periods[2]);
    const qint64 saturday = Event(camp.ActLoc, camp.EType, 6, camp.Periods[0]);
    Chain(friday, saturday);
    // When the ends fall on different days, each end names its own weekday and period instead of
    // sharing one "Periods" span.
    EXPECT_EQ(Events::EventTimeText(saturday, false), QStringLiteral(" Week 1  Friday Period 3 - Saturday Period 1"));

    // Saturday of week 1 into Sunday of week 2: the first event's week.
    const qint64 sunday = Event(camp.ActLoc, camp.EType, 7, camp.Periods[0]);
    Chain(saturday, sunday);
    // Friday's event still leads this chain, so the flag must be on for the span to begin on
    // Saturday. Day 7 lies in week 2, but the text names only the week of its first event.
    EXPECT_EQ(Events::EventTimeText(saturday, true), QStringLiteral(" Week 1  Saturday Period 1 - Sunday Period 1"));

    const qint64 am = Period(QStringLiteral("am"), 10);
    const qint64 upperAm = Period(QStringLiteral("AM"), 11);
    const qint64 first = Event(camp.ActLoc, camp.EType, 3, am);
    const qint64 second = Event(camp.ActLoc, camp.EType, 3, upperAm);
    Chain(first, second);
    // Both ends fall on one day and their period names match apart from case, so one period is
    // shown instead of a span. The spelling is the first event's "am", although the second event
    // was asked for.
    EXPECT_EQ(Events::EventTimeText(second, false), QStringLiteral(" Week 1  Wednesday Period am"));
}

TEST_F(EventFactsTest, TimeTextOfOddRows)
{
    // The Day column is overwritten with 9, which names no weekday. The weekday is then empty, and
    // the blanks around it leave three in a row before "Period".
    const qint64 offWeek = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1], {{QStringLiteral("Day"), 9}});
    EXPECT_EQ(Events::EventTimeText(offWeek, false), QStringLiteral(" Week 1   Period 2"));
    // A missing event gives week 0 and empty names, not an empty text, so callers cannot test for
    // emptiness to find out that the event is gone.
    EXPECT_EQ(Events::EventTimeText(offWeek + 1000, false), QStringLiteral(" Week 0   Period "));
}

TEST_F(EventFactsTest, WalksOnACyclicChainEnd)
{
    const auto chain = ChainOfThree(2);
    // Links the last event back to the first, so that no event is a true start or end.
    Chain(chain[2], chain[0]);

    const qint64 first = Events::FirstInChain(chain[0]);
    // Any event of the circle will do as an answer; what matters is that the walk comes to an end
    // and stays within the chain.
    EXPECT_TRUE(first == chain[0] || first == chain[1] || first == chain[2]);
    const qint64 period = Events::GetEventPeriodID(chain[0]);
    EXPECT_TRUE(period == camp.Periods[0] || period == camp.Periods[1] || period == camp.Periods[2]);
    // Only the start of the text is compared, because the periods depend on where the walk stops,
    // while all three events share the same Tuesday.
    EXPECT_TRUE(Events::EventTimeText(chain[1], false).startsWith(QStringLiteral(" Week 1  Tuesday")));
}

// ---- Event facts -------------------------------------------------------------------------

TEST_F(EventFactsTest, PeriodOfAnEventIsThePeriodWhereItsChainEnds)
{
    const auto chain = ChainOfThree(2);
    // The chain is followed forward only: two links from the first event, one from the middle and
    // none from the last, each time ending at Periods[2].
    EXPECT_EQ(Events::GetEventPeriodID(chain[0]), camp.Periods[2]);
    EXPECT_EQ(Events::GetEventPeriodID(chain[1]), camp.Periods[2]);
    EXPECT_EQ(Events::GetEventPeriodID(chain[2]), camp.Periods[2]);
    const qint64 lone = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    EXPECT_EQ(Events::GetEventPeriodID(lone), camp.Periods[1]);
    EXPECT_EQ(Events::GetEventPeriodID(lone + 1000), 0);
}

TEST_F(EventFactsTest, DatesOfAnEvent)
{
    const qint64 opening = Event(camp.ActLoc, camp.EType, 0, camp.Periods[0]);
    // Days count from the opening date: June 30 plus 10 days is July 10.
    const qint64 later = Event(camp.ActLoc, camp.EType, 10, camp.Periods[0]);
    EXPECT_EQ(Events::GetEventSQLDate(opening), QStringLiteral("2024-06-30"));
    EXPECT_EQ(Events::GetEventDate(opening), LongDateText(Data::OpenDate));
    EXPECT_EQ(Events::GetEventSQLDate(later), QStringLiteral("2024-07-10"));
    EXPECT_EQ(Events::GetEventDate(later), LongDateText(QDateTime(QDate(2024, 7, 10), QTime(0, 0))));
    // A missing event gives empty texts here, not the date of day 0.
    EXPECT_EQ(Events::GetEventDate(later + 1000), QString());
    EXPECT_EQ(Events::GetEventSQLDate(later + 1000), QString());
}

TEST_F(EventFactsTest, DepartmentBehindAnActivityLocationOrEvent)
{
    const qint64 noDept = Act(QStringLiteral("Free"));
    // Points at a department id without a row. The expected answer is 0, so the stored id must not
    // be passed on unchecked.
    const qint64 goneDept = Act(QStringLiteral("Gone"), camp.Dept + 1000);
    const qint64 freeLoc = ActLoc(noDept, QStringLiteral("Field"));
    const qint64 event = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 freeEvent = Event(freeLoc, camp.EType, 1, camp.Periods[0]);

    struct Case {
        const char* what;
        qint64 id, itemType, expected;
    };
    // An activity is looked up directly, an activity-location through its activity, and an event
    // through its activity-location.
    const Case cases[] = {
        {"activity", camp.Act, ItemType::Act, camp.Dept},
        {"activity-location", camp.ActLoc, ItemType::ActLoc, camp.Dept},
        {"event", event, ItemType::Event, camp.Dept},
        {"activity without department", noDept, ItemType::Act, 0},
        {"activity whose department is gone", goneDept, ItemType::Act, 0},
        {"location of an activity without department", freeLoc, ItemType::ActLoc, 0},
        {"event of an activity without department", freeEvent, ItemType::Event, 0},
        {"event that does not exist", event + 1000, ItemType::Event, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Events::GetItemDeptID(c.id, c.itemType), c.expected) << c.what;

    // Read after the cases above, so that their queries do not count. The id below is a valid
    // activity; the item type alone must stop the lookup.
    const quint64 before = PeopleFixture::RoundTrips();
    EXPECT_EQ(Events::GetItemDeptID(camp.Act, ItemType::Staff), 0);
    EXPECT_EQ(PeopleFixture::RoundTrips(), before) << "other item types run no query";
}

// ---- Windows ----------------------------------------------------------------------------------

// Installs openers for one test and puts the previous ones back.
class OpenerScope {
public:
    OpenerScope()
    {
        // Each setter returns the opener it replaces, which is kept for the destructor. The
        // lambdas capture this, so they must not stay installed after the object is gone.
        editor_ = Events::SetEventEditorOpener([this](qint64 id) { Edited.push_back(id); });
        list_ = Events::SetMultipleEventsOpener(
            [this](qint64 itemType, qint64 recordId, qint64 day, qint64 period, bool allInDept) {
                // The flag is stored as 1 or 0 so that one call fits in a single list of numbers.
                Lists.push_back({itemType, recordId, day, period, allInDept ? 1 : 0});
            });
        group_ = Events::SetEventGroupOpener([this](qint64 id) { Groups.push_back(id); });
    }
    ~OpenerScope()
    {
        // The openers are shared by the whole process, so without this later tests would call
        // lambdas that point at a destroyed object.
        Events::SetEventEditorOpener(editor_);
        Events::SetMultipleEventsOpener(list_);
        Events::SetEventGroupOpener(group_);
    }
    std::vector<qint64> Edited;
    std::vector<std::vector<qint64>> Lists;
    std::vector<qint64> Groups;

private:
    Events::EventEditorOpener editor_;
    Events::MultipleEventsOpener list_;
    Events::EventGroupOpener group_;
};

TEST(EventWindows, WithoutAWindowTheUserIsToldItIsNotAvailable)
{
    // Passing nullptr removes the opener and returns the earlier one, which is put back at the
    // end.
    const auto editor = Events::SetEventEditorOpener(nullptr);
    const auto list = Events::SetMultipleEventsOpener(nullptr);
    const auto group = Events::SetEventGroupOpener(nullptr);
    {
        // The prompter lives only in this block, so its expectations end before the openers are
        // restored.
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The window \"Event\" is not available yet."), 1, kIconNote);
        prompter->Expect(QStringLiteral("The window \"Multiple Events\" is not available yet."), 1, kIconNote);
        prompter->Expect(QStringLiteral("The window \"Event Group\" is not available yet."), 1, kIconNote);
        Events::EditEvent(5);
        Events::ShowMultipleEvents(ItemType::Bunk, 2, 3, 4, true);
        Events::OpenEventGroupWindow(7);
    }
    Events::SetEventEditorOpener(editor);
    Events::SetMultipleEventsOpener(list);
    Events::SetEventGroupOpener(group);
}

TEST(EventWindows, EachCallOpensANewWindowWithItsValues)
{
    OpenerScope openers;
    Events::EditEvent(5);
    Events::EditEvent(5);
    EXPECT_EQ(openers.Edited, (std::vector<qint64>{5, 5})) << "two editors on the same event";
    Events::ShowMultipleEvents(ItemType::Camper, 12, 3, 4, false);
    Events::ShowMultipleEvents(ItemType::ActActLoc, 8, 9, 10, true);
    // The values arrive in the order of the call, with the flag last, so the second entry ends in
    // 1.
    EXPECT_EQ(openers.Lists, (std::vector<std::vector<qint64>>{{ItemType::Camper, 12, 3, 4, 0},
                                                                {ItemType::ActActLoc, 8, 9, 10, 1}}));
    Events::OpenEventGroupWindow(7);
    EXPECT_EQ(openers.Groups, (std::vector<qint64>{7}));
}

// ---- Medication and meal preparation ----------------------------------------------------

// The two kinds of preparation mark, each with its table and its right.
struct PrepKind {
    const char* Name;
    const char* Table;
    // The user and date columns have different names in the two tables, so queries take them from
    // here; EventID, UpdateBy, UpdateDate and Seq are common to both.
    const char* UserColumn;
    const char* DateColumn;
    // A pointer to the live setting, so that a test can grant or withdraw the right while it runs.
    bool* Right;
    Events::Outcome (*Mark)(qint64);
    Events::Outcome (*Unmark)(qint64);
    // The end of the refusal message, which names the right that is needed.
    const char* Refusal;
};

const PrepKind kPrepKinds[] = {
    {"Medications", "medprep", "MedPrepUserID", "MedPrepDate", &Data::MedicalPriv, Events::MarkMedPrep, Events::UnmarkMedPrep,
     "the medical right."},
    {"Meals", "mealprep", "MealPrepUserID", "MealPrepDate", &Data::MealPrepPriv, Events::MarkMealPrep, Events::UnmarkMealPrep,
     "the meal planning right."},
};

// GoogleTest finds this overload by argument type and prints the kind's name for the parameter
// instead of its raw bytes.
void PrintTo(const PrepKind& kind, std::ostream* out) { *out << kind.Name; }

class PrepMarkTest : public EventFactsTest, public ::testing::WithParamInterface<PrepKind> {
protected:
    void SetUp() override
    {
        EventFactsTest::SetUp();
        // User 3 is the one expected in the user and UpdateBy columns of new marks.
        LogIn(3, false);
        // Both rights are cleared before the kind's own is granted, so a mark that succeeds cannot
        // owe it to the other right.
        Data::MedicalPriv = Data::MealPrepPriv = false;
        *GetParam().Right = true;
    }
    void TearDown() override
    {
        // The rights are global settings and would otherwise carry over into later tests.
        Data::MedicalPriv = Data::MealPrepPriv = false;
        EventFactsTest::TearDown();
    }
    QString Table() const { return QLatin1String(GetParam().Table); }
    struct Mark {
        qint64 EventID, UserID, UpdateBy, Seq;
        // Lets whole lists of marks be compared with ==, field by field.
        bool operator==(const Mark&) const = default;
    };
    std::vector<Mark> Marks()
    {
        std::vector<Mark> marks;
        // Sorted by event id so that the expected lists can be written in the order in which the
        // events were made.
        Data::RowSet rows = PeopleFixture::Select(QStringLiteral("SELECT * FROM `%1` ORDER BY EventID").arg(Table()));
        for (; !rows.AfterLastRow(); rows.MoveNext())
            marks.push_back({rows.Column(QStringLiteral("EventID")).IntegerValue(),
                             rows.Column(QLatin1String(GetParam().UserColumn)).IntegerValue(),
                             rows.Column(QStringLiteral("UpdateBy")).IntegerValue(),
                             rows.Column(QStringLiteral("Seq")).IntegerValue()});
        return marks;
    }
    // A mark written by another user earlier.
    void MarkedBefore(qint64 eventId)
    {
        // User 9 and Seq 4 differ from the 3 and 0 of a fresh mark, so an overwritten row would
        // show. Table and column names cannot be bound as values and are put into the text; the
        // event id is bound.
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO `%1` (EventID,%2,%3,UpdateBy,UpdateDate,Seq) VALUES "
                                                    "(?,9,'2024-07-01 08:00:00',9,'2024-07-01 08:00:00',4)")
                                         .arg(Table(), QLatin1String(GetParam().UserColumn),
                                              QLatin1String(GetParam().DateColumn)),
                                     {eventId}));
    }
    QStringList Images() { return PeopleFixture::TableImages(Table(), QStringLiteral("EventID")); }
};

// The kind's name becomes the end of the test name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, PrepMarkTest, ::testing::ValuesIn(kPrepKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(PrepMarkTest, MarksEveryEventOfTheChainOnce)
{
    const qint64 lone = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    // One second is taken off because a stored time without fractions could otherwise appear to be
    // earlier than the call.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(GetParam().Mark(lone), Events::Outcome::Done);
    EXPECT_EQ(Marks(), (std::vector<Mark>{{lone, 3, 3, 0}}));
    Data::RowSet row = PeopleFixture::Select(QStringLiteral("SELECT * FROM `%1`").arg(Table()));
    EXPECT_GE(row.Column(QStringLiteral("UpdateDate")).DateTimeValue(), before);
    EXPECT_EQ(row.Column(QLatin1String(GetParam().DateColumn)).DateTimeValue(),
              row.Column(QStringLiteral("UpdateDate")).DateTimeValue())
        << "the time of the mark is the time of the row";

    const auto chain = ChainOfThree(2);
    // Marking from the middle event must reach both backward and forward to cover all three.
    EXPECT_EQ(GetParam().Mark(chain[1]), Events::Outcome::Done);
    EXPECT_EQ(Marks(), (std::vector<Mark>{{lone, 3, 3, 0}, {chain[0], 3, 3, 0}, {chain[1], 3, 3, 0}, {chain[2], 3, 3, 0}}));

    // Marking again neither fails nor changes the rows; a chain in a circle is marked once.
    Chain(chain[2], chain[0]);
    // Taken once the chain is a circle, so the next call must both end its walk and leave the
    // existing rows alone.
    const QStringList images = Images();
    EXPECT_EQ(GetParam().Mark(chain[0]), Events::Outcome::Done);
    EXPECT_EQ(Images(), images);
}

TEST_P(PrepMarkTest, APartlyMarkedChainGetsTheRestAndKeepsTheEarlierMark)
{
    const auto chain = ChainOfThree(2);
    MarkedBefore(chain[1]);
    EXPECT_EQ(GetParam().Mark(chain[0]), Events::Outcome::Done);
    // The middle event keeps user 9 and Seq 4, and only its two neighbours get new rows from user
    // 3.
    EXPECT_EQ(Marks(), (std::vector<Mark>{{chain[0], 3, 3, 0}, {chain[1], 9, 9, 4}, {chain[2], 3, 3, 0}}));
}

TEST_P(PrepMarkTest, AFailureAtTheLastInsertLeavesNothingWritten)
{
    const auto chain = ChainOfThree(2);
    MarkedBefore(chain[1]);
    const QStringList images = Images();
    // Declared before the trigger is created, so the trigger is dropped however the test ends and
    // cannot refuse inserts in later tests.
    struct DropTrigger {
        ~DropTrigger() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS prep_refuse")); }
    } dropTrigger;
    // Refuses only the last event of the chain. The insert for chain[0] therefore goes through
    // first, which gives the rollback something to undo.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER prep_refuse BEFORE INSERT ON `%1` FOR EACH ROW "
                                        "IF NEW.EventID = %2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                        "'refused'; END IF")
                             .arg(Table())
                             .arg(chain[2]));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        EXPECT_EQ(GetParam().Mark(chain[0]), Events::Outcome::Failed);
    }
    EXPECT_EQ(Images(), images) << "the first insert is rolled back with the last; the earlier mark stays";
}

TEST_P(PrepMarkTest, UnmarkingClearsTheWholeChainFromAnyOfItsEvents)
{
    const qint64 lone = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const auto chain = ChainOfThree(2);
    // ASSERT is used because the unmarking below proves nothing unless these marks were written.
    ASSERT_EQ(GetParam().Mark(lone), Events::Outcome::Done);
    ASSERT_EQ(GetParam().Mark(chain[0]), Events::Outcome::Done);
    EXPECT_EQ(GetParam().Unmark(chain[2]), Events::Outcome::Done);
    // The lone event is not part of the chain and keeps its mark.
    EXPECT_EQ(Marks(), (std::vector<Mark>{{lone, 3, 3, 0}}));
    EXPECT_EQ(GetParam().Unmark(chain[1]), Events::Outcome::Done) << "nothing left to clear is no error";
    EXPECT_EQ(GetParam().Unmark(lone), Events::Outcome::Done);
    EXPECT_TRUE(Marks().empty());
}

TEST_P(PrepMarkTest, OnlyItsOwnRightMayMarkOrUnmark)
{
    const auto chain = ChainOfThree(2);
    // The earlier mark gives the refused unmarking a row that it could wrongly delete.
    MarkedBefore(chain[1]);
    const QStringList images = Images();
    // The update, administrator and the other kind's rights do not do.
    Data::UpdatePriv = Data::AdminPriv = true;
    // Both rights are granted first and the kind's own is then withdrawn, so exactly the other one
    // stays on for either kind.
    Data::MedicalPriv = Data::MealPrepPriv = true;
    *GetParam().Right = false;
    for (const auto operation : {GetParam().Mark, GetParam().Unmark}) {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You cannot "), 1, kIconStop);
        EXPECT_EQ(operation(chain[0]), Events::Outcome::Refused);
        EXPECT_TRUE((*prompter).Seen().back().Message.endsWith(QLatin1String(GetParam().Refusal)));
    }
    EXPECT_EQ(Images(), images);

    // Inside a caller's transaction the refusal fails it and says nothing.
    {
        // No prompter is set up here, as no message is expected. The refusal marks the enclosing
        // transaction as failed, so the caller's Commit answers false even though the caller did
        // nothing wrong itself.
        Data::Transaction transaction;
        EXPECT_EQ(GetParam().Mark(chain[0]), Events::Outcome::Refused);
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_EQ(Images(), images);
}

}  // namespace
