// The Slack message queue: who gets a waiting row, the text as queued, and a
// call that leaves all its rows or none, with every message before the writing.

#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "slack/SlackQueue.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const QString kRefused = QStringLiteral("Attempt to send Slack message to unknown or inactive Staff ID ");
const QString kTruncating = QStringLiteral("Truncating slack message to 255 characters");

struct QueuedRow {
    qint64 MessageID = 0;
    qint64 Status = -1;
    QString SentDate;
    qint64 SentBy = 0;
    qint64 To = 0;
    QString SlackID;
    QString Message;
    qint64 Seq = -1;
    qint64 UpdateBy = 0;
};

class SlackQueue : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 7;
        bunk_ = TestDB::InsertRecord(ItemType::Bunk, {{"Name", "Pines"}});
        otherBunk_ = TestDB::InsertRecord(ItemType::Bunk, {{"Name", "Oaks"}});
        emptyBunk_ = TestDB::InsertRecord(ItemType::Bunk, {{"Name", "Elms"}});
    }
    void TearDown() override
    {
        TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_slackmsg"));
        DatabaseTest::TearDown();
    }

    static qint64 Person(const QString& slackId, qint64 bunk = 0, qint64 staffType = 1, qint64 active = 1)
    {
        const qint64 id = TestDB::InsertRecord(
            ItemType::Staff, {{"SlackID", slackId}, {"BunkID", bunk}, {"StaffType", staffType}, {"Active", active}});
        EXPECT_GT(id, 0);
        return id;
    }

    static std::vector<QueuedRow> Rows()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM slackmsg ORDER BY MessageID")));
        std::vector<QueuedRow> result;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            result.push_back({rows.Column("MessageID").IntegerValue(), rows.Column("MsgStatus").IntegerValue(),
                              rows.Column("SentDate").StringValue(), rows.Column("SentByUserID").IntegerValue(),
                              rows.Column("SentToStaffID").IntegerValue(), rows.Column("SlackID").StringValue(),
                              rows.Column("Message").StringValue(), rows.Column("Seq").IntegerValue(),
                              rows.Column("UpdateBy").IntegerValue()});
        return result;
    }

    static std::vector<qint64> Recipients()
    {
        std::vector<qint64> to;
        for (const QueuedRow& row : Rows()) to.push_back(row.To);
        return to;
    }

    static QString SentDates()
    {
        QStringList dates;
        for (const QueuedRow& row : Rows())
            if (!dates.contains(row.SentDate)) dates << row.SentDate;
        return dates.join(QLatin1Char('|'));
    }

    qint64 bunk_ = 0, otherBunk_ = 0, emptyBunk_ = 0;
};

TEST_F(SlackQueue, AStaffMessageWaitsAsOneRowOfTheQueuingUser)
{
    const qint64 ann = Person("U0ANN");
    std::vector<Data::RecordChange> heard;
    const Data::ChangeSubscription feed([&](const Data::RecordChange& change) { heard.push_back(change); });
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    ScopedPrompter prompter;
    EXPECT_TRUE(Slack::QueueStaffMessage(ann, "New schedule"));

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    const QueuedRow& row = rows[0];
    EXPECT_EQ(row.Status, 0);
    EXPECT_EQ(row.SentBy, 7);
    EXPECT_EQ(row.To, ann);
    EXPECT_EQ(row.SlackID, "U0ANN");
    EXPECT_EQ(row.Message, "New schedule");
    EXPECT_EQ(row.Seq, 0);
    EXPECT_EQ(row.UpdateBy, 7);
    const QDateTime sent = QDateTime::fromString(row.SentDate, Data::SQLDateTimeFormat());
    EXPECT_TRUE(sent >= before && sent <= QDateTime::currentDateTime().addSecs(1)) << row.SentDate.toStdString();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].ItemType, ItemType::SlackMsg);
    EXPECT_EQ(heard[0].IDs, QList<qint64>{row.MessageID});
}

TEST_F(SlackQueue, TextsAreCountedInCharactersAndCutAfter255)
{
    const QString a255(255, QLatin1Char('a'));
    const QString e255(255, QChar(0x00E9));
    const struct {
        const char* name;
        QString text;
        bool cut;
        QString stored;
    } cases[] = {
        {"255 ASCII whole and silent", a255, false, a255},
        {"256 ASCII cut", a255 + "b", true, a255},
        {"255 accented whole and silent", e255, false, e255},
        {"256 accented cut", e255 + QChar(0x00E8), true, e255},
    };
    const qint64 ann = Person("U0ANN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDB::AdminExecute("DELETE FROM slackmsg");
        ScopedPrompter prompter;
        if (c.cut) prompter->Expect(kTruncating, 1, kIconCaution);
        EXPECT_TRUE(Slack::QueueStaffMessage(ann, c.text));
        if (c.cut) {
            ASSERT_EQ(prompter->Seen().size(), 1u);
            EXPECT_EQ(prompter->Seen()[0].Explanation, c.stored);
        }
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Message, c.stored);
    }
}

TEST_F(SlackQueue, ATextTheColumnCannotHoldIsRefusedBeforeWriting)
{
    // 254 letters and one character outside the basic plane: 255 characters
    // (no cut), but not one the message column's character set holds.
    const QString text = QString(254, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
    const qint64 ann = Person("U0ANN");
    ScopedPrompter prompter;
    prompter->ExpectPrefix("The field Message holds a character", 1, kIconStop);
    EXPECT_FALSE(Slack::QueueStaffMessage(ann, text));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(SlackQueue, APersonWhoCannotReceiveIsRefusedByIdAndNothingIsWritten)
{
    const struct {
        const char* name;
        qint64 id;
    } cases[] = {
        {"camper", Person("U0CAMPER", 0, 10)},
        {"inactive", Person("U0GONE", 0, 1, 0)},
        {"unknown", 999999},
        {"without Slack member ID", Person("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrompter prompter;
        prompter->Expect(kRefused + QString::number(c.id), 1, kIconCaution);
        EXPECT_FALSE(Slack::QueueStaffMessage(c.id, "Hello"));
        EXPECT_TRUE(Rows().empty());
    }
}

TEST_F(SlackQueue, ABunkMessageGoesToItsActiveStaffWithSlackOnlyAtOneTime)
{
    const qint64 first = Person("U01", bunk_);
    Person("", bunk_);                // no Slack member ID: passed over
    Person("U0GONE", bunk_, 1, 0);    // inactive
    Person("U0CAMPER", bunk_, 10);    // camper
    Person("U0OAK", otherBunk_);      // another bunk
    const qint64 second = Person("U02", bunk_);

    ScopedPrompter prompter;
    EXPECT_TRUE(Slack::QueueBunkMessage(bunk_, "Pines has a new schedule"));
    EXPECT_EQ(Recipients(), (std::vector<qint64>{first, second}));
    EXPECT_FALSE(SentDates().contains('|'));
    for (const QueuedRow& row : Rows()) EXPECT_EQ(row.Message, "Pines has a new schedule");

    TestDB::AdminExecute("DELETE FROM slackmsg");
    EXPECT_TRUE(Slack::QueueBunkMessage(emptyBunk_, "Nobody home"));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(SlackQueue, SeveralMessagesTellEveryRefusalBeforeWritingTheRest)
{
    const qint64 ann = Person("U0ANN");
    const qint64 bo = Person("U0BO");
    const qint64 oak = Person("U0OAK", otherBunk_);
    const qint64 nobody = 999999;

    ScopedPrompter prompter;
    prompter->Expect(kRefused + QString::number(nobody), 1, kIconCaution).WhileShown([](const MessageRequest&) {
        EXPECT_TRUE(Rows().empty());
    });
    EXPECT_TRUE(Slack::QueueStaffMessages({{ann, "one"}, {nobody, "two"}, {bo, "three"}}));
    EXPECT_EQ(Recipients(), (std::vector<qint64>{ann, bo}));
    EXPECT_FALSE(SentDates().contains('|'));

    TestDB::AdminExecute("DELETE FROM slackmsg");
    prompter->Expect(kTruncating, 1, kIconCaution).WhileShown([](const MessageRequest&) {
        EXPECT_TRUE(Rows().empty());
    });
    EXPECT_TRUE(Slack::QueueBunkMessages(
        {{emptyBunk_, "none"}, {otherBunk_, QString(300, QLatin1Char('x'))}, {otherBunk_, "again"}}));
    EXPECT_EQ(Recipients(), (std::vector<qint64>{oak, oak}));
}

TEST_F(SlackQueue, AWriteThatFailsPartWayLeavesNoRowOfTheCall)
{
    const qint64 ann = Person("U0ANN", bunk_);
    const qint64 bo = Person("U0BO", bunk_);
    const qint64 cy = Person("U0CY", bunk_);
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_slackmsg BEFORE INSERT ON slackmsg FOR EACH ROW "
                                        "IF NEW.SentToStaffID=%1 THEN SIGNAL SQLSTATE '45000' "
                                        "SET MESSAGE_TEXT='refused'; END IF")
                             .arg(bo));
    const struct {
        const char* name;
        std::function<bool()> queue;
    } cases[] = {
        {"staff messages", [&] { return Slack::QueueStaffMessages({{ann, "a"}, {bo, "b"}, {cy, "c"}}); }},
        {"bunk message", [&] { return Slack::QueueBunkMessage(bunk_, "all"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error", 1, kIconStop);
        EXPECT_FALSE(c.queue());
        EXPECT_TRUE(Rows().empty());
    }
}

}  // namespace
