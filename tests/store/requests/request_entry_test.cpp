// The request entry windows' store: the lists, saving a request with its
// friends in one transaction, and removing one with its friends.

#include "requests/RequestEntry.h"
#include "requests_fixture.h"

#include "data/ItemTypes.h"

namespace {

using namespace Requests;
using namespace RequestsFixture;
using Events::Outcome;
using PeopleFixture::Count;
using PeopleFixture::LogRows;

// Runs the listing, saving and removing of requests against the test database and compares the
// answers with the stored rows. The fixture supplies one complete request, which the saving and
// removing tests store and then vary. A save or removal touches the request, its friends and the
// journal, so the tests look at these tables together. For failures they compare images of the
// tables taken before and after, which must be equal.
class RequestEntry : public SignupTest {
protected:
    // The IDs decide which rows are written, while the texts turn up in the journal line.
    // Elective(0, 2) is index 0 * 3 + 2 = 2, the craft of day 2 A. Each call returns a fresh
    // value, so a test may change its copy freely.
    RequestToSave BenForCraft()
    {
        RequestToSave r;
        r.CamperStaffID = Kid(1);
        r.EventID = Elective(0, 2);
        r.Choice = 3;
        r.CamperText = QStringLiteral("Kid, Ben (Elm)");
        r.ChoiceText = QStringLiteral("3");
        r.EventText = QStringLiteral("Craft Barn");
        r.GoWiths = {{Kid(2), QStringLiteral("Cid Kid (Oak)")}, {Kid(3), QStringLiteral("Dot Kid (Elm)")}};
        return r;
    }
};

TEST_F(RequestEntry, ListsRequestsEventsAndCampers)
{
    // Counted by a query of the test's own, so the full list is not measured against itself.
    const qint64 all = Count(QStringLiteral("SELECT COUNT(*) FROM request INNER JOIN event ON request.EventID=event.EventID "
                                            "WHERE event.ETypeID=?"),
                             {camp.Elective});
    // With no more rows than the short list holds, its size would not show that anything was cut
    // off.
    ASSERT_GT(all, kShortListRows);
    EXPECT_EQ(ListEnteredRequests(camp.Elective, false)->size(), static_cast<size_t>(all));
    const auto shortList = ListEnteredRequests(camp.Elective, true);
    ASSERT_EQ(shortList->size(), static_cast<size_t>(kShortListRows));
    // The newest first.
    const qint64 newest = Request(Elective(1, 2), Kid(1), 2);
    // The far date puts this row ahead of the camp's own requests. Its event is in slot 1, day 2
    // B, which is why the time must end in " B".
    TestDB::SetColumns(ItemType::Request, newest, {{QStringLiteral("UpdateDate"), QStringLiteral("2030-01-01 10:00:00")}});
    const EnteredRequest first = ListEnteredRequests(camp.Elective, true)->front();
    EXPECT_EQ(first.RequestID, newest);
    EXPECT_EQ(first.Camper, QStringLiteral("Ben Kid (Elm)"));
    EXPECT_EQ(first.Choice, QStringLiteral("2"));
    EXPECT_EQ(first.Activity, QStringLiteral("Craft Barn"));
    EXPECT_TRUE(first.Time.endsWith(QStringLiteral(" B"))) << (first.Time).toStdString();

    // Events of the type: each once.
    const auto events = ListRequestEvents(camp.Elective);
    ASSERT_TRUE(events);
    // Twelve electives, the hidden swim and the bunks' eight sign-up events.
    EXPECT_EQ(events->size(), camp.Electives.size() + 1 + 8);
    EXPECT_TRUE(events->front().Text.startsWith(QStringLiteral("Archery Range Week 1 "))) << (events->front().Text).toStdString();

    // One activity at two times of a day: by the periods' display order, not
    // by their keys (the later period is made first here).
    const qint64 evening = Period(QStringLiteral("Evening"), 9);
    const qint64 dawn = Period(QStringLiteral("Dawn"), 0);
    // Guards the premise: Evening has the smaller key but the later display order, 9 against 0. If
    // the keys ran the other way, sorting by key would give the expected order too and the test
    // would prove nothing.
    ASSERT_LT(evening, dawn);
    const qint64 zither = ActLoc(Act(QStringLiteral("Zither")), QStringLiteral("Yard"));
    const qint64 late = Event(zither, camp.Elective, 2, evening);
    const qint64 early = Event(zither, camp.Elective, 2, dawn);
    const auto withZither = ListRequestEvents(camp.Elective);
    ASSERT_TRUE(withZither);
    ASSERT_EQ(withZither->size(), events->size() + 2);
    // "Zither" sorts after the other activities, so the two new events stand at the end of the
    // list. With 21 events before, they are at index 21 and 22, the early one first although it
    // was made second.
    EXPECT_EQ((*withZither)[events->size()].ID, early);
    EXPECT_EQ((*withZither)[events->size() + 1].ID, late);

    // Campers in camp for the whole range: Ivy arrives on day 3.
    const auto campers = ListRequestCampers(false);
    ASSERT_EQ(campers->size(), 8u);
    EXPECT_EQ(campers->front().Text, QStringLiteral("Kid, Ann (Oak)"));
    // The flag changes how the name is written, first name first when true; Ann leads the list
    // either way.
    EXPECT_EQ(ListRequestCampers(true)->front().Text, QStringLiteral("Ann Kid (Oak)"));
}

TEST_F(RequestEntry, SavesTheRowItsJournalAndTheFriendsTogether)
{
    const SaveResult saved = SaveRequest(BenForCraft());
    ASSERT_EQ(saved.Outcome, Outcome::Done);
    Data::RowSet row = PeopleFixture::Select(QStringLiteral("SELECT * FROM request WHERE RequestID=?"), {saved.RequestID});
    EXPECT_EQ(row.Column(QStringLiteral("EventID")).IntegerValue(), Elective(0, 2));
    EXPECT_EQ(row.Column(QStringLiteral("CamperStaffID")).IntegerValue(), Kid(1));
    EXPECT_EQ(row.Column(QStringLiteral("Choice")).IntegerValue(), 3);
    // Seq is 1 and not 0 because the row is inserted first and then updated with its values; the
    // journal image checked below shows the state between the two steps.
    EXPECT_EQ(row.Column(QStringLiteral("Seq")).IntegerValue(), 1);
    EXPECT_EQ(row.Column(QStringLiteral("UpdateBy")).IntegerValue(), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM gowith WHERE RequestID=? AND CamperStaffID IN (?,?)"),
                    {saved.RequestID, Kid(2), Kid(3)}),
              2);
    const auto log = LogRows();
    // One journal row covers the whole save; the two friends are named in its text and get no rows
    // of their own.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].ItemType, ItemType::Request);
    EXPECT_EQ(log[0].RecordID, saved.RequestID);
    EXPECT_EQ(log[0].Info, QStringLiteral("Added/Updated Kid, Ben (Elm); Camper: Kid, Ben (Elm); Choice: 3; "
                                          "Activity: Craft Barn; Go with: Cid Kid (Oak), Dot Kid (Elm)"));
    EXPECT_TRUE(log[0].Image.contains(QStringLiteral("\"Seq\":0"))) << (log[0].Image).toStdString();  // the row as inserted
    EXPECT_TRUE(log[0].Image.contains(QStringLiteral("\"EventID\":0"))) << (log[0].Image).toStdString();

    // A second save stores a second row; the window of one choice writes choice 1 and no friends.
    RequestToSave simple = BenForCraft();
    // The choice 3 and the two friends stay set in the request on purpose: the save has to
    // disregard them in this mode.
    simple.SingleChoice = true;
    const SaveResult again = SaveRequest(simple);
    ASSERT_EQ(again.Outcome, Outcome::Done);
    EXPECT_NE(again.RequestID, saved.RequestID);
    // Count returns the number the query yields, so here it reads the Choice column and does not
    // count rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT Choice FROM request WHERE RequestID=?"), {again.RequestID}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM gowith WHERE RequestID=?"), {again.RequestID}), 0);
    // With no friends the line ends right after the colon, without a trailing space.
    EXPECT_TRUE(LogRows().back().Info.endsWith(QStringLiteral("Choice: 1; Activity: Craft Barn; Go with:")));
}

TEST_F(RequestEntry, AFailureOrARefusalWritesNothing)
{
    const QStringList before = WrittenRows();
    {
        // The friends need the new RequestID, so the request row is already written when this
        // trigger fires. Equal images afterwards show that it was rolled back with the rest. The
        // block drops the trigger before the next save.
        FailingTrigger trigger(QStringLiteral("BEFORE INSERT"), QStringLiteral("gowith"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        EXPECT_EQ(SaveRequest(BenForCraft()).Outcome, Outcome::Failed);
    }
    EXPECT_EQ(WrittenRows(), before);

    RequestToSave late = BenForCraft();
    late.CamperStaffID = Kid(8);  // arrives on day 3
    const SaveResult refused = SaveRequest(late);
    // Skipped means the camper may not take the event, with the reasons given; Refused, further
    // down, is the answer when the user lacks the right.
    EXPECT_EQ(refused.Outcome, Outcome::Skipped);
    EXPECT_TRUE(refused.Reasons.contains(QStringLiteral("before camper arrives"))) << (refused.Reasons).toStdString();

    LogIn(3, false);
    EXPECT_EQ(SaveRequest(BenForCraft()).Outcome, Outcome::Refused);
    // The smallest RequestID belongs to an existing request, so the refusal cannot come from a
    // missing row, which would give NothingToDo.
    EXPECT_EQ(RemoveRequest(Count(QStringLiteral("SELECT MIN(RequestID) FROM request")), QString(), QString()),
              Outcome::Refused);
    EXPECT_EQ(WrittenRows(), before);
}

TEST_F(RequestEntry, RemovesTheRequestWithItsFriends)
{
    const qint64 id = SaveRequest(BenForCraft()).RequestID;
    const qint64 other = Count(QStringLiteral("SELECT MIN(RequestID) FROM request"));
    // A friend on another request shows that the removal is limited to the friends of the given
    // one.
    Make(ItemType::GoWith, {{QStringLiteral("RequestID"), other}, {QStringLiteral("CamperStaffID"), Kid(4)}});
    const size_t logged = LogRows().size();

    EXPECT_EQ(RemoveRequest(id, QStringLiteral("Ben Kid (Elm)"), QStringLiteral("Craft Barn")), Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM request WHERE RequestID=?"), {id}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM gowith")), 1);  // the other request's friend stays
    const auto log = LogRows();
    // Two friends and the request make three journal rows. The friends are deleted first, so the
    // request's row comes last.
    ASSERT_EQ(log.size(), logged + 3);
    EXPECT_EQ(log[logged].ItemType, ItemType::GoWith);
    EXPECT_EQ(log.back().ItemType, ItemType::Request);
    EXPECT_EQ(log.back().Info, QStringLiteral("Reqest Ben Kid (Elm) for Craft Barn Deleted"));
    // The image is the row as it stood before the delete, with the Seq of 1 that the save left.
    EXPECT_TRUE(log.back().Image.contains(QStringLiteral("\"Seq\":1")));

    // Gone already: nothing to do. A failure leaves everything.
    EXPECT_EQ(RemoveRequest(id, QString(), QString()), Outcome::NothingToDo);
    const QStringList before = WrittenRows();
    // The trigger fires on the request itself, after its friend has been deleted. The images match
    // only if that earlier delete is undone as well.
    FailingTrigger trigger(QStringLiteral("BEFORE DELETE"), QStringLiteral("request"));
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    EXPECT_EQ(RemoveRequest(other, QString(), QString()), Outcome::Failed);
    EXPECT_EQ(WrittenRows(), before);
}

}  // namespace
