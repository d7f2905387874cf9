// The period, session and sign-up description editors on the database: their
// checks at save, their delete guards, the last day of camp that follows the
// sessions, and the events that use a sign-up description.

#include "recordeditor/record_fixture.h"

#include "data/DBParams.h"
#include "data/Journal.h"
#include "model/EventTexts.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/Periods.h"
#include "supportdata/Sessions.h"
#include "supportdata/SignupDescs.h"

namespace {

using namespace RecordTest;
using RecordEditor::FieldValue;
using RecordEditor::Outcome;
using RecordEditor::Values;

// Save shows this text as a warning, not a refusal: the period test below expects it and still
// gets Outcome::Done.
const QString kSharedOrders = QStringLiteral(
    "Period Orders are not unique, more than one period has the same Order.  This can cause unpredictable results.");

// Adds a fixed camp calendar and two complete forms to EditorTest. The editor tests make rows with
// Make, take an EditorState from Loaded and pass it with a form to Save, or with a name to Delete,
// while a ScopedPrompter holds the messages they expect. The result, the rows and the journal are
// then compared.
class SupportEditorsTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base runs first, so nothing it sets can replace the calendar values below.
        EditorTest::SetUp();
        // Day 0 of camp, a Saturday. Day numbers count from here, so day 3 is 1 July.
        Data::OpenDate = QDateTime(QDate(2025, 6, 28), QTime(0, 0));
        // The upper limit for a session's weeks: weeks 1 to 8 pass, 1 to 9 do not.
        Data::MaxWeek = 8;
    }

    // The order is taken as typed text, so that a test can pass values such as "2.5" that no
    // number column would hold. A key field carries both a key and a text: the key 2 ends up in
    // the column, the text Meal in the journal.
    static Values PeriodForm(const QString& name, const QString& order)
    {
        Values form{{QStringLiteral("Name"), FieldValue::OfText(name)},
                    {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(order)},
                    {QStringLiteral("PeriodType"), FieldValue::OfKey(2, QStringLiteral("Meal"))},
                    {QStringLiteral("MedicationTime"), FieldValue::OfKey(3, QStringLiteral("Dinner"))}};
        // Fills Header1 to Header5 with H1 to H5. The differing values would show a line written
        // to the wrong column.
        for (int line = 1; line <= 5; ++line)
            form.emplace_back(QStringLiteral("Header%1").arg(line), FieldValue::OfText(QStringLiteral("H%1").arg(line)));
        return form;
    }

    // Weeks are typed text and days are keys, where -1 stands for a day not set. The name is
    // fixed, so saving any session with this form renames it to Week A.
    static Values SessionForm(const QString& weekBegin, const QString& weekEnd, qint64 dayBegin, qint64 dayEnd)
    {
        return {{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Week A"))},
                {QStringLiteral("DayBegin"), FieldValue::OfKey(dayBegin, QStringLiteral("b"))},
                {QStringLiteral("DayEnd"), FieldValue::OfKey(dayEnd, QStringLiteral("e"))},
                {QStringLiteral("WeekBegin"), FieldValue::OfNumber(weekBegin)},
                {QStringLiteral("WeekEnd"), FieldValue::OfNumber(weekEnd)},
                {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(QStringLiteral("0"))}};
    }
};

TEST_F(SupportEditorsTest, APeriodSaveWritesEveryFieldRefreshesTheNamesAndWarnsOfSharedOrders)
{
    // Both periods get order 3 and the form keeps it at 3, which is what brings up the warning
    // about shared orders.
    const qint64 rest = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Rest Hour")},
                                                {QStringLiteral("DisplayOrder"), Data::Id(3)}});
    Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Lunch")}, {QStringLiteral("DisplayOrder"), Data::Id(3)}});
    // Reads the old name into the cache first. Without this, the check for Siesta below could pass
    // on a first read and would not show that the save refreshes the cache.
    Events::UpdatePeriodNameCache();
    RecordEditor::EditorState state = Loaded(Periods::Table(), rest);
    ScopedPrompter prompter;
    prompter->Expect(kSharedOrders, 1, kIconCaution);
    ASSERT_EQ(RecordEditor::Save(Periods::Table(), state, PeriodForm(QStringLiteral("Siesta"), "3")).Result,
              Outcome::Done);
    EXPECT_EQ(Events::GetPeriodName(rest), QStringLiteral("Siesta"));
    // Reads the row back from the database, because the journal shows the texts Meal and Dinner
    // and not the keys 2 and 3.
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM period WHERE PeriodID=?"), {Data::Id(rest)});
    EXPECT_EQ(row.Column(QStringLiteral("PeriodType")).IntegerValue(), 2);
    EXPECT_EQ(row.Column(QStringLiteral("MedicationTime")).IntegerValue(), 3);
    EXPECT_EQ(row.Column(QStringLiteral("Header5")).StringValue(), QStringLiteral("H5"));
    // The entry opens with the name before the save and lists the changed fields by their labels.
    // The order is missing from it because 3 was saved over 3.
    EXPECT_EQ(Journal(ItemType::Period).back().Info,
              QStringLiteral("Updated Rest Hour; Name: Siesta; Period Type: Meal; Medication Time: Dinner; "
                             "Header line 1: H1; Header line 2: H2; Header line 3: H3; Header line 4: H4; "
                             "Header line 5: H5"));
}

// The order is checked again at save: Enter presses OK without leaving the field.
TEST_F(SupportEditorsTest, AnOrderOutsideItsRangeRefusesThePeriodSave)
{
    const qint64 rest = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Rest Hour")}});
    RecordEditor::EditorState state = Loaded(Periods::Table(), rest);
    // One value above the range, one below it and one that is not a whole number. All three go
    // through the same state, so a refusal must leave it fit for another try.
    for (const char* order : {"100", "-1", "2.5"}) {
        SCOPED_TRACE(order);
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Period Order must be a whole number between 0 and 99"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(Periods::Table(), state, PeriodForm(QStringLiteral("X"), order)).Result,
                  Outcome::Refused);
    }
    // The edits still count as unsaved after the refusals, and no journal entry was made.
    EXPECT_TRUE(state.Modified);
    EXPECT_TRUE(Journal(ItemType::Period).empty());
}

TEST_F(SupportEditorsTest, APeriodInUseByAnEventOrATimeOffEntryIsNotDeleted)
{
    const QString refusal =
        QStringLiteral("This Period cannot be deleted because there are Events and/or Time Off Plans on it.");
    // Runs once for each kind of row that can hold a PeriodID. Every pass makes its own period, so
    // a single reference of one kind has to be enough to block the deletion.
    for (const qint64 user : {ItemType::Event, ItemType::TimeOffEntry}) {
        const qint64 period = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Busy")}});
        Make(user, {{QStringLiteral("PeriodID"), Data::Id(period)}});
        RecordEditor::EditorState state = Loaded(Periods::Table(), period);
        ScopedPrompter prompter;
        prompter->Expect(refusal, 1, kIconStop);
        EXPECT_EQ(RecordEditor::Delete(Periods::Table(), state, QStringLiteral("Busy")), Outcome::Refused);
    }
    // This period has no user. It is also the newest and has the highest order given here, 99, so
    // the cache takes it as the last period.
    const qint64 free = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Rest Hour")},
                                                {QStringLiteral("DisplayOrder"), Data::Id(99)}});
    Events::UpdatePeriodNameCache();
    // Establishes the starting point for the last check of the test, which would prove nothing if
    // another period were already the last one.
    ASSERT_EQ(Events::LastPeriodID, free);
    RecordEditor::EditorState state = Loaded(Periods::Table(), free);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Really delete Period Rest Hour?"), 1, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(Periods::Table(), state, QStringLiteral("Rest Hour")), Outcome::Done);
    // The two Busy periods whose deletion was refused are still there.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM period")), 2);
    EXPECT_EQ(Journal(ItemType::Period).back().Info, QStringLiteral("Rest Hour Deleted"));
    EXPECT_NE(Events::LastPeriodID, free);  // the period names were read again
}

TEST_F(SupportEditorsTest, WeeksAndDaysOfASession)
{
    struct Case {
        const char* begin;
        const char* end;
        bool valid;
    };
    // Equal weeks are accepted and so is the limit of 8. Week 0, an empty begin, week 9 and an end
    // before the begin are not.
    for (const Case& c : {Case{"1", "8", true}, Case{"2", "2", true}, Case{"0", "2", false}, Case{"", "2", false},
                          Case{"1", "9", false}, Case{"3", "2", false}}) {
        SCOPED_TRACE(std::string(c.begin) + "-" + c.end);
        EXPECT_EQ(Sessions::WeeksValid(QString::fromLatin1(c.begin), QString::fromLatin1(c.end)), c.valid);
    }
    // A session may begin and end on the same day. With -1 on either side there is nothing to
    // compare, so even 5 with an unset end passes; 5 to 3 fails.
    EXPECT_TRUE(Sessions::DaysValid(3, 3));
    EXPECT_TRUE(Sessions::DaysValid(-1, 3));
    EXPECT_TRUE(Sessions::DaysValid(5, -1));
    EXPECT_FALSE(Sessions::DaysValid(5, 3));

    // 1 July 2025 is day 3 of a camp opening on Saturday 28 June.
    EXPECT_EQ(Sessions::DayOfDate(QDate(2025, 7, 1)), 3);
    // The opening day itself is day 0, not day 1.
    EXPECT_EQ(Sessions::DayOfDate(QDate(2025, 6, 28)), 0);
    EXPECT_EQ(Sessions::DateOfDay(3), QDate(2025, 7, 1));
    // An unset day gives an empty result instead of the date before the opening.
    EXPECT_FALSE(Sessions::DateOfDay(-1).has_value());

    const qint64 week = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")}});
    RecordEditor::EditorState state = Loaded(Sessions::Table(), week);
    ScopedPrompter prompter;
    // The messages are listed in the order of the two saves below.
    prompter->Expect(QStringLiteral("Invalid Weeks"), 1, kIconStop).Expect(QStringLiteral("Invalid Days"), 1, kIconStop);
    // Each form breaks one rule: here weeks 3 to 2 with the valid days 1 to 5, then weeks 1 to 2
    // with days 9 to 5. So each save can bring up just its own message.
    EXPECT_EQ(RecordEditor::Save(Sessions::Table(), state, SessionForm("3", "2", 1, 5)).Result, Outcome::Refused);
    EXPECT_EQ(RecordEditor::Save(Sessions::Table(), state, SessionForm("1", "2", 9, 5)).Result, Outcome::Refused);
    EXPECT_TRUE(Journal(ItemType::Session).empty());
}

TEST_F(SupportEditorsTest, TheLastDayOfCampFollowsTheSessionsOnSaveAndDelete)
{
    // This session ends on day 20 and is what the last day must fall back to once the other one is
    // deleted.
    const qint64 first = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")},
                                                  {QStringLiteral("DayEnd"), Data::Id(20)}});
    const qint64 second = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week B")}});
    // Set by hand to match the first session, so that the save has to raise it.
    Data::MaxDay = 20;
    ScopedPrompter prompter;

    RecordEditor::EditorState state = Loaded(Sessions::Table(), second);
    // The largest last day is now 30, against 20 for the other session. Day 30 counted from 28
    // June is 28 July, which becomes the closing date.
    ASSERT_EQ(RecordEditor::Save(Sessions::Table(), state, SessionForm("1", "2", 5, 30)).Result, Outcome::Done);
    EXPECT_EQ(Data::MaxDay, 30);
    EXPECT_EQ(Data::CloseDate, Data::OpenDate.addDays(30));
    // The last day is also kept as a database parameter. The empty default would fail the
    // comparison if the parameter had not been written.
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("MaxDay"), QString()), QStringLiteral("30"));

    // The form above renamed the stored row to Week A, yet the question must show Week B, the name
    // handed to Delete.
    prompter->Expect(QStringLiteral("Really delete Session Week B?"), 1);
    ASSERT_EQ(RecordEditor::Delete(Sessions::Table(), state, QStringLiteral("Week B")), Outcome::Done);
    // The value goes down again, so it is worked out from the sessions that remain and is not just
    // raised when a later day is saved.
    EXPECT_EQ(Data::MaxDay, 20);
    EXPECT_EQ(Data::CloseDate, Data::OpenDate.addDays(20));
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("MaxDay"), QString()), QStringLiteral("20"));

    // Without any set last day the last day of camp stays.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Session, first, {{QStringLiteral("DayEnd"), Data::Id(-1)}}));
    // The one session left has -1 as its last day. Taking that as the largest would put the close
    // of camp before its opening, so the old value 20 is kept.
    Sessions::RecomputeLastDay();
    EXPECT_EQ(Data::MaxDay, 20);
}

TEST_F(SupportEditorsTest, ASessionWithBunksIsNotDeletedAndTheRefusalUsesTheCampsWord)
{
    // A word of the test's own, so the expected refusal can match only if the text is built from
    // this setting.
    Data::BunkWordPlural = QStringLiteral("Cabins");
    const qint64 week = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")}});
    // This one row linking to the session is enough to block its deletion.
    Make(ItemType::BunkSession, {{QStringLiteral("SessionID"), Data::Id(week)}});
    RecordEditor::EditorState state = Loaded(Sessions::Table(), week);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("This Session cannot be deleted because there are Cabins in it."), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(Sessions::Table(), state, QStringLiteral("Week A")), Outcome::Refused);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM session")), 1);
}

TEST_F(SupportEditorsTest, TheEventsOfADescriptionAreListedByActivityDayAndPeriodOrderAndKeepItFromDeletion)
{
    // Moves the opening to a Sunday for this test. Day 8 is then Monday 8 July in the second week,
    // which gives the "Week 2 Mon 7/8" expected below.
    Data::OpenDate = QDateTime(QDate(2024, 6, 30), QTime(0, 0));  // a Sunday
    const qint64 swim = Make(ItemType::SignupDesc, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    // The names sort against the orders: Afternoon comes before Zmorning by name but has order 5
    // against 1. Sorting by name would therefore fail the test.
    const qint64 afternoon = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Afternoon")},
                                                     {QStringLiteral("DisplayOrder"), Data::Id(5)}});
    const qint64 morning = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Zmorning")},
                                                   {QStringLiteral("DisplayOrder"), Data::Id(1)}});
    const qint64 archery = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Archery")}});
    const auto event = [&](qint64 period, qint64 day) {
        return Make(ItemType::Event, {{QStringLiteral("SignupDescID"), Data::Id(swim)},
                                      {QStringLiteral("PeriodID"), Data::Id(period)},
                                      {QStringLiteral("ActID"), Data::Id(archery)},
                                      {QStringLiteral("DayOfCamp"), Data::Id(day)}});
    };
    // The afternoon event is made first, so listing by key would also give the wrong order.
    // Activity and day are the same for both, which leaves the period's order to decide.
    const qint64 later = event(afternoon, 8);
    const qint64 earlier = event(morning, 8);
    std::vector<SignupDescs::EventRow> rows;
    ASSERT_TRUE(SignupDescs::LoadEvents(swim, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].EventID, earlier);
    EXPECT_EQ(rows[1].EventID, later);
    // Activity, week, weekday, month and day, then the period's name.
    EXPECT_EQ(rows[1].Text, QStringLiteral("Archery Week 2 Mon 7/8 Afternoon"));

    RecordEditor::EditorState state = Loaded(SignupDescs::Table(), swim);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("This Description cannot be deleted because there are events using it."));
    EXPECT_EQ(RecordEditor::Delete(SignupDescs::Table(), state, QStringLiteral("Swim")), Outcome::Refused);
}

// The description is HTML source: stored exactly as typed, never rewritten.
TEST_F(SupportEditorsTest, TheDescriptionIsSavedAsTheTextTyped)
{
    const qint64 swim = Make(ItemType::SignupDesc, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    RecordEditor::EditorState state = Loaded(SignupDescs::Table(), swim);
    // Holds an entity, a line break and a script tag. Escaping, filtering or reformatting the text
    // on its way to the column would change at least one of them.
    const QString html = QStringLiteral("<p>Lake &amp; pool</p>\n<script>x</script>");
    ScopedPrompter prompter;
    ASSERT_EQ(RecordEditor::Save(SignupDescs::Table(), state,
                                 {{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Swim"))},
                                  {QStringLiteral("Description"), FieldValue::OfText(html)}})
                  .Result,
              Outcome::Done);
    EXPECT_EQ(Select(QStringLiteral("SELECT Description FROM signupdesc WHERE SignupDescID=?"), {Data::Id(swim)})
                  .Column(0)
                  .StringValue(),
              html);
}

}  // namespace
