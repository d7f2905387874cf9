// The Slack messages window offscreen, on the database and a stand-in Slack:
// Send queues and posts one message at a time, failures are shown and free
// the window's request, a tick never empties a message being written, a
// refused token or a missing one stops the window, reactions are read back
// (a failed read puts its message back), recipients and the header, and the
// list's "Sent" sort and colour.

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "slack/SlackConnector.h"
#include "slack/SlackSender.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SlackStub.h"
#include "support/TraceCapture.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/frmStaffSelect.h"
#include "ui/slack/frmSlackMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Slack::MsgStatus::Posted;
using Slack::MsgStatus::Sending;
using Slack::MsgStatus::Waiting;

bool SlackWindowWait(const std::function<bool()>& done, int milliseconds = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct SlackWindowRow {
    qint64 Status = -1;
    QString Channel, TimeStamp, Reactions, SlackID;
};

class SlackMessagesWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = kUser;
        Data::SlackAuthToken = QStringLiteral("xoxb-test");
        Slack::ResetSettings();
        Slack::ApiAddress = stub.Address();
        Slack::TimeoutSeconds = 5;
        Slack::RateLimitDefaultSeconds = 1;
        frmSlackMessages::SetTimerPeriod(0);
        frmSlackMessages::RegisterOpener();
    }

    void TearDown() override
    {
        if (QPointer<frmSlackMessages> open = frmSlackMessages::OpenInstance()) {
            open->close();
            delete open.data();
        }
        frmStaffSelect::SetPickScript(nullptr);
        frmSlackMessages::SetTimerPeriod(frmSlackMessages::kSlackTimerPeriod);
        Windows::ClearOpeners();
        Slack::ResetSettings();
        DatabaseTest::TearDown();
    }

    static constexpr qint64 kUser = 7;

    // Opens the window and waits for the token check of its opening.
    frmSlackMessages* Open()
    {
        EXPECT_TRUE(Windows::Open(WindowId::SlackMessages));
        frmSlackMessages* w = frmSlackMessages::OpenInstance();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(SlackWindowWait([&] { return w->SlackConnector->OpenRequests() == 0; }));
        return w;
    }

    static qint64 Person(const char* first, const char* slackId, qint64 type = 1, qint64 bunk = 0)
    {
        return TestDB::InsertRecord(ItemType::Staff, {{"Firstname", first},
                                                      {"Lastname", "Doe"},
                                                      {"SlackID", slackId},
                                                      {"StaffType", type},
                                                      {"BunkID", bunk}});
    }

    static qint64 Row(qint64 status, qint64 to, const char* text = "Hi", const char* ts = "")
    {
        return TestDB::InsertRecord(ItemType::SlackMsg, {{"MsgStatus", status},
                                                         {"SentDate", Data::SQLDateTimeText(QDateTime::currentDateTime())},
                                                         {"SentByUserID", kUser},
                                                         {"SentToStaffID", to},
                                                         {"SlackID", "U9"},
                                                         {"SlackChannel", "D9"},
                                                         {"SlackTimestamp", ts},
                                                         {"Message", text}});
    }

    static std::vector<SlackWindowRow> Rows()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM slackmsg ORDER BY MessageID")));
        std::vector<SlackWindowRow> result;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            result.push_back({rows.Column("MsgStatus").IntegerValue(), rows.Column("SlackChannel").StringValue(),
                              rows.Column("SlackTimestamp").StringValue(), rows.Column("Reactions").StringValue(),
                              rows.Column("SlackID").StringValue()});
        return result;
    }

    static std::vector<qint64> Statuses()
    {
        std::vector<qint64> statuses;
        for (const SlackWindowRow& row : Rows()) statuses.push_back(row.Status);
        return statuses;
    }

    static qint64 RowsBeingSent()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) AS n FROM slackmsg WHERE MsgStatus=1")));
        return rows.Column("n").IntegerValue();
    }

    // Recipients and a text, as the user composes them.
    static void Compose(frmSlackMessages* w, const std::vector<qint64>& people, const QString& text)
    {
        w->tabMessages->setCurrentIndex(1);
        for (qint64 id : people) w->AddRecipient(id, QStringLiteral("P%1").arg(id), QStringLiteral("U%1").arg(id));
        w->txtNewMessage->setPlainText(text);
    }

    // Every post checks, as it reaches Slack, that it is the only row out.
    void AnswerPostsInTurn(const std::vector<SlackStub::Reply>& replies)
    {
        auto left = std::make_shared<std::vector<SlackStub::Reply>>(replies);
        stub.Fallback = [this, left](const SlackStub::Request& request) {
            if (request.Method == QStringLiteral("chat.postMessage")) {
                rowsOutAtPosts.push_back(RowsBeingSent());
                if (!left->empty()) {
                    SlackStub::Reply reply = left->front();
                    left->erase(left->begin());
                    return reply;
                }
            }
            // A message without reactions.
            if (request.Method == QStringLiteral("reactions.get"))
                return SlackStub::Ok({{QStringLiteral("message"), QJsonObject{}}});
            return SlackStub::Ok();
        };
    }

    QStringList PostedChannels() const
    {
        QStringList channels;
        for (const SlackStub::Request& request : stub.RequestsFor(QStringLiteral("chat.postMessage")))
            channels << request.Field(QStringLiteral("channel"));
        return channels;
    }

    // The list's row of a message, nullptr when it is not listed.
    static QTreeWidgetItem* Listed(frmSlackMessages* w, qint64 messageId)
    {
        for (int row = 0; row < w->lstMessages->topLevelItemCount(); ++row)
            if (w->lstMessages->topLevelItem(row)->data(0, frmSlackMessages::kRowKeyRole).toLongLong() == messageId)
                return w->lstMessages->topLevelItem(row);
        return nullptr;
    }
    static std::vector<qint64> Keys()
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT MessageID FROM slackmsg ORDER BY MessageID")));
        std::vector<qint64> keys;
        for (; !rows.AfterLastRow(); rows.MoveNext()) keys.push_back(rows.Column("MessageID").IntegerValue());
        return keys;
    }

    SlackStub stub;
    std::vector<qint64> rowsOutAtPosts;
};

TEST_F(SlackMessagesWindow, SendQueuesARowPerRecipientAndPostsThemOneAtATimeInOrder)
{
    const qint64 a = Person("Ann", "UA"), b = Person("Ben", "UB"), c = Person("Cy", "UC");
    frmSlackMessages* w = Open();
    AnswerPostsInTurn({SlackStub::Posted("DA", "1.1", "x"), SlackStub::Posted("DB", "1.2", "x"),
                       SlackStub::Posted("DC", "1.3", "x")});
    Compose(w, {a, b, c}, QStringLiteral("Swim test at 3 & bring towels"));
    w->cmdSend->click();
    EXPECT_FALSE(w->cmdSend->isEnabled());
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdSend->isEnabled(); }));

    EXPECT_EQ(PostedChannels(), (QStringList{QStringLiteral("U%1").arg(a), QStringLiteral("U%1").arg(b),
                                             QStringLiteral("U%1").arg(c)}));
    EXPECT_EQ(rowsOutAtPosts, (std::vector<qint64>{1, 1, 1}));
    EXPECT_EQ(stub.RequestsFor(QStringLiteral("chat.postMessage")).value(0).Field(QStringLiteral("text")),
              QStringLiteral("Swim test at 3 & bring towels"));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Channel, "DA");
    EXPECT_EQ(rows[2].TimeStamp, "1.3");
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Posted, Posted, Posted}));
    // The send is over: the composition is gone and today's list shows.
    EXPECT_EQ(w->MessageID, 0);
    EXPECT_EQ(w->lstTo->count(), 0);
    EXPECT_TRUE(w->txtNewMessage->toPlainText().isEmpty());
    EXPECT_EQ(w->tabMessages->currentIndex(), 0);
    EXPECT_EQ(w->lstMessages->topLevelItemCount(), 3);
}

TEST_F(SlackMessagesWindow, AFailedPostIsShownAndFreesTheRequestForTheNext)
{
    const qint64 a = Person("Ann", "UA"), b = Person("Ben", "UB"), c = Person("Cy", "UC");
    frmSlackMessages* w = Open();
    AnswerPostsInTurn({SlackStub::Posted("DA", "1.1", "x"), SlackStub::Error(QStringLiteral("channel_not_found")),
                       SlackStub::Posted("DC", "1.3", "x")});
    Compose(w, {a, b, c}, QStringLiteral("Hello"));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Slack message not sent"), 1, kIconCaution);
    w->cmdSend->click();
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdSend->isEnabled(); }));
    EXPECT_TRUE(prompter->Seen().at(0).Explanation.startsWith(QStringLiteral("channel_not_found")));
    // Slack may hold the refused one: it stays at 1 and is never posted again.
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Posted, Sending, Posted}));
    EXPECT_EQ(PostedChannels().size(), 3);
    EXPECT_EQ(w->MessageID, 0);
    w->timSlack_Action();
    EXPECT_EQ(PostedChannels().size(), 3);
}

TEST_F(SlackMessagesWindow, APostThatNeverReachedSlackWaitsForTheNextTickAndIsToldOnce)
{
    const qint64 a = Person("Ann", "UA");
    frmSlackMessages* w = Open();
    w->SlackConnector->SetBaseAddress(QStringLiteral("http://127.0.0.1:1"));
    Compose(w, {a}, QStringLiteral("Hello"));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Slack message not sent"), 1, kIconCaution);
    w->cmdSend->click();
    ASSERT_TRUE(SlackWindowWait([&] { return w->MessageID == 0; }));
    EXPECT_TRUE(prompter->Seen().at(0).Explanation.endsWith(QStringLiteral("It will be sent again later.")));
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Waiting}));
    // The message stays composed and Send held until it has gone.
    EXPECT_FALSE(w->cmdSend->isEnabled());
    EXPECT_EQ(w->lstTo->count(), 1);

    // The same failure at the next tick is not told again.
    w->timSlack_Action();
    ASSERT_TRUE(SlackWindowWait([&] { return w->MessageID == 0; }));
    EXPECT_EQ(prompter->Seen().size(), 1u);

    w->SlackConnector->SetBaseAddress(stub.Address());
    AnswerPostsInTurn({SlackStub::Posted("DA", "6.1", "x")});
    w->timSlack_Action();
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdSend->isEnabled(); }));
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Posted}));
    EXPECT_EQ(w->lstTo->count(), 0);
    EXPECT_TRUE(w->txtNewMessage->toPlainText().isEmpty());
}

TEST_F(SlackMessagesWindow, ARefusedTokenOnAPostStopsTheWindowAndLeavesTheRowWaiting)
{
    const qint64 a = Person("Ann", "UA");
    frmSlackMessages* w = Open();
    AnswerPostsInTurn({SlackStub::Error(QStringLiteral("invalid_auth"))});
    Compose(w, {a}, QStringLiteral("Hello"));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Invalid Slack Auth Token"), 1, kIconCaution);
    w->cmdSend->click();
    ASSERT_TRUE(SlackWindowWait([&] { return !w->AuthOK && w->MessageID == 0; }));
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Waiting}));
    EXPECT_FALSE(w->cmdSend->isEnabled());
    w->timSlack_Action();
    QCoreApplication::processEvents();
    EXPECT_EQ(PostedChannels().size(), 1);
}

TEST_F(SlackMessagesWindow, ATickSendsWhatWaitsButNeverEmptiesAMessageBeingWritten)
{
    const qint64 a = Person("Ann", "UA"), b = Person("Ben", "UB");
    frmSlackMessages* w = Open();
    Compose(w, {a, b}, QStringLiteral("Half written"));
    w->UpdateCC();
    const QString composing = w->txtNewMessage->toPlainText();

    // A row queued elsewhere (a report launcher) goes at the tick.
    Row(Waiting, a, "Schedule changed");
    AnswerPostsInTurn({SlackStub::Posted("DA", "2.1", "x")});
    w->timSlack_Action();
    ASSERT_TRUE(SlackWindowWait([&] { return Statuses() == std::vector<qint64>{Posted}; }));
    ASSERT_TRUE(SlackWindowWait([&] { return w->MessageID == 0; }));
    // A tick with nothing to send refreshes the list only.
    Row(Posted, b, "Posted elsewhere", "2.2");
    w->timSlack_Action();
    EXPECT_EQ(w->lstMessages->topLevelItemCount(), 2);
    EXPECT_EQ(w->txtNewMessage->toPlainText(), composing);
    EXPECT_EQ(w->lstTo->count(), 2);
    EXPECT_EQ(w->tabMessages->currentIndex(), 1);
    EXPECT_TRUE(w->cmdSend->isEnabled());
}

TEST_F(SlackMessagesWindow, WithoutATokenSlackIsNotSetUpAndNothingIsSentUntilOneIsSet)
{
    Data::SlackAuthToken.clear();
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), QString()));
    Row(Waiting, Person("Ann", "UA"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Slack is not set up"), 1, kIconStop);
        frmSlackMessages* w = Open();
        EXPECT_FALSE(w->AuthOK);
        EXPECT_FALSE(w->cmdSend->isEnabled());
        w->timSlack_Action();
        QCoreApplication::processEvents();
        EXPECT_TRUE(stub.Requests().isEmpty());
        EXPECT_EQ(w->lstMessages->topLevelItemCount(), 1);
        w->close();
        delete w;
    }
    // Read again at the next opening.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), QStringLiteral("xoxb-new")));
    frmSlackMessages* w = Open();
    EXPECT_TRUE(w->AuthOK);
    ASSERT_EQ(stub.RequestsFor(QStringLiteral("auth.test")).size(), 1);
    EXPECT_EQ(stub.RequestsFor(QStringLiteral("auth.test"))[0].Field(QStringLiteral("token")), "xoxb-new");
}

TEST_F(SlackMessagesWindow, OpeningTwiceKeepsOneWindowAndOneTokenCheck)
{
    frmSlackMessages* w = Open();
    EXPECT_EQ(Open(), w);
    EXPECT_EQ(stub.RequestsFor(QStringLiteral("auth.test")).size(), 1);
    EXPECT_EQ(stub.RequestsFor(QStringLiteral("auth.test"))[0].Field(QStringLiteral("token")), "xoxb-test");
}

TEST_F(SlackMessagesWindow, ATokenRefusedAtOpeningStopsSendingButKeepsTheList)
{
    Row(Waiting, Person("Ann", "UA"));
    stub.Script(QStringLiteral("auth.test"), SlackStub::Error(QStringLiteral("invalid_auth")));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Invalid Slack Auth Token"), 1, kIconCaution);
    frmSlackMessages* w = Open();
    EXPECT_FALSE(w->AuthOK);
    EXPECT_FALSE(w->cmdSend->isEnabled());
    EXPECT_EQ(w->lstMessages->topLevelItemCount(), 1);
    w->timSlack_Action();
    QCoreApplication::processEvents();
    EXPECT_TRUE(stub.RequestsFor(QStringLiteral("chat.postMessage")).isEmpty());
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Waiting}));
}

TEST_F(SlackMessagesWindow, ReactionsAreReadBackAndAFailedReadPutsItsMessageBack)
{
    const qint64 a = Person("Ann", "UA");
    Row(Posted, a, "One", "3.1");
    const qint64 second = Row(Posted, a, "Two", "3.2");
    Row(Waiting, a, "Three");
    TestDB::SetColumns(ItemType::SlackMsg, second, {{"Reactions", "old\n"}});
    stub.Script(QStringLiteral("reactions.get"),
                SlackStub::Ok({{QStringLiteral("message"),
                                QJsonObject{{QStringLiteral("reactions"),
                                             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("tada")}},
                                                        QJsonObject{{QStringLiteral("name"), QStringLiteral("eyes")}}}}}}}));
    stub.Script(QStringLiteral("reactions.get"), SlackStub::Error(QStringLiteral("message_not_found")));
    frmSlackMessages* w = Open();
    ASSERT_EQ(w->lstMessages->topLevelItemCount(), 3);

    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Some reactions could not be read"), 1, kIconCaution);
    w->cmdReaction->click();
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdReaction->isEnabled(); }));
    const auto requests = stub.RequestsFor(QStringLiteral("reactions.get"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].Field(QStringLiteral("timestamp")), "3.1");
    const auto rows = Rows();
    EXPECT_EQ(rows[0].Reactions, "tada\neyes\n");
    EXPECT_EQ(rows[1].Reactions, "old\n");
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Posted, Posted, Waiting}));
    EXPECT_EQ(w->MessageID, 0);
}

TEST_F(SlackMessagesWindow, AReactionsPressDuringAPostStartsWhenThePostIsAnswered)
{
    const qint64 a = Person("Ann", "UA");
    Row(Posted, a, "Earlier", "4.0");
    frmSlackMessages* w = Open();
    AnswerPostsInTurn({SlackStub::Posted("DA", "4.1", "x")});
    Compose(w, {a}, QStringLiteral("Hello"));
    w->cmdSend->click();
    ASSERT_NE(w->MessageID, 0);
    w->cmdReaction->click();  // the post is still out: the read waits for it
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdReaction->isEnabled() && w->cmdSend->isEnabled(); }));
    QStringList methods;
    for (const SlackStub::Request& request : stub.Requests()) methods << request.Method;
    EXPECT_EQ(methods, (QStringList{"auth.test", "chat.postMessage", "reactions.get"}));
    EXPECT_EQ(stub.RequestsFor(QStringLiteral("reactions.get")).value(0).Field(QStringLiteral("timestamp")), "4.0");
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Posted, Posted}));
}

TEST_F(SlackMessagesWindow, CampersBringTheirCounselorsAndTheHeaderNamesEveryRecipient)
{
    const qint64 bunk = TestDB::InsertRecord(ItemType::Bunk, {{"Name", "Pines"}});
    const qint64 cy = Person("Cy", "UC", 1, bunk);
    const qint64 di = Person("Di", "UD", 1, bunk);
    Person("Zed", "UZ", 1, 0);  // a counselor of no bunk
    const qint64 camper = Person("Cam", "", 14, bunk);
    const qint64 loner = Person("Lou", "", 14, 0);
    frmSlackMessages* w = Open();
    w->txtNewMessage->setPlainText(QStringLiteral("Meet at the lake"));
    frmStaffSelect::SetPickScript([&](frmStaffSelect& p) {
        p.lstStaff->clear();
        for (qint64 id : {camper, loner})
            p.lstStaff->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(id), "0", QString::number(id)}));
        for (int row = 0; row < p.RowCount(); ++row) p.SetRowSelected(row, true);
        p.cmdOK->click();
    });
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("No counselors found for the following camper(s):"), 1, kIconCaution);
    w->cmdToCamper->click();
    EXPECT_EQ(prompter->Seen().at(0).Explanation, QStringLiteral("Lou Doe ()\n"));
    ASSERT_EQ(w->lstTo->count(), 2);
    EXPECT_EQ(w->lstTo->item(0)->data(frmSlackMessages::kStaffIdRole).toLongLong(), cy);
    EXPECT_EQ(w->lstTo->item(1)->data(frmSlackMessages::kStaffIdRole).toLongLong(), di);
    EXPECT_EQ(w->txtNewMessage->toPlainText(), QStringLiteral("[To: Cy Doe, Di Doe]\nMeet at the lake"));

    // Removing leaves the header until the next pick; a cancelled pick rewrites it.
    w->lstTo->setCurrentRow(1);
    w->cmdRemoveTo->click();
    EXPECT_EQ(w->txtNewMessage->toPlainText(), QStringLiteral("[To: Cy Doe, Di Doe]\nMeet at the lake"));
    frmStaffSelect::SetPickScript([](frmStaffSelect& p) { p.cmdCancel->click(); });
    w->cmdToStaff->click();
    EXPECT_EQ(w->txtNewMessage->toPlainText(), QStringLiteral("Meet at the lake"));
    w->lstTo->clearSelection();
    prompter->Expect(QStringLiteral("Select a name to remove"), 1, kIconStop);
    w->cmdRemoveTo->click();
}

TEST_F(SlackMessagesWindow, TheCounterCountsCharactersAgainstTheLimit)
{
    frmSlackMessages* w = Open();
    const struct {
        QString Text;
        QString Shown;
    } cases[] = {
        {QString(), "0 / 255 Characters"},
        {QString(255, QLatin1Char('a')), "255 / 255 Characters"},
        {QString(256, QLatin1Char('a')), "EXCEEDED MAXIMUM LENGTH OF 255 CHARACTERS (256)"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "1 / 255 Characters"},
    };
    for (const auto& c : cases) {
        w->txtNewMessage->setPlainText(c.Text);
        EXPECT_EQ(w->lblMsgLength->text(), c.Shown);
    }
}

TEST_F(SlackMessagesWindow, TheTextMenusOfferTheirEntriesAndActOnTheSelectionOnly)
{
    frmSlackMessages* w = Open();
    auto entries = [](const std::function<void(QMenu&)>& build) {
        QMenu menu;
        build(menu);
        QStringList texts;
        for (const QAction* action : menu.actions()) texts << (action->isSeparator() ? "-" : action->text());
        return texts;
    };
    EXPECT_EQ(entries([&](QMenu& m) { w->txtNewMessage_ConstructContextualMenu(m); }),
              (QStringList{"Cut", "Copy", "Paste", "Delete", "-", "Select All"}));
    EXPECT_EQ(entries([&](QMenu& m) { w->txtViewMessage_ConstructContextualMenu(m); }),
              (QStringList{"Copy", "-", "Select All"}));

    w->txtNewMessage->setPlainText(QStringLiteral("Bring hats"));
    for (const char* item : {"Cut", "Delete"}) {
        w->txtNewMessage_ContextualMenuItemSelected(QString::fromLatin1(item));
        EXPECT_EQ(w->txtNewMessage->toPlainText(), QStringLiteral("Bring hats")) << item << " with nothing selected";
    }
    QTextCursor cursor = w->txtNewMessage->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    w->txtNewMessage->setTextCursor(cursor);
    w->txtNewMessage_ContextualMenuItemSelected(QStringLiteral("Delete"));
    EXPECT_EQ(w->txtNewMessage->toPlainText(), QStringLiteral("Bring"));
    EXPECT_EQ(w->lblMsgLength->text(), QStringLiteral("5 / 255 Characters"));
    w->txtNewMessage_ContextualMenuItemSelected(QStringLiteral("Select All"));
    EXPECT_EQ(w->txtNewMessage->textCursor().selectedText(), QStringLiteral("Bring"));
}

TEST_F(SlackMessagesWindow, SentSortsWaitingFirstAndReactionsColourTheMessageCell)
{
    const qint64 a = Person("Ann", "UA");
    const qint64 posted = Row(Posted, a, "Posted", "5.1");
    TestDB::SetColumns(ItemType::SlackMsg, posted, {{"Reactions", "tada\n"}});
    const qint64 waiting = Row(Waiting, a, "Waiting");
    frmSlackMessages* w = Open();
    w->resize(600, 400);
    QTreeWidget* list = w->lstMessages;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    auto keys = [&] {
        std::vector<qint64> order;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            order.push_back(list->topLevelItem(row)->data(0, frmSlackMessages::kRowKeyRole).toLongLong());
        return order;
    };
    EXPECT_EQ(keys(), (std::vector<qint64>{posted, waiting}));
    emit list->header()->sectionClicked(0);
    EXPECT_EQ(keys(), (std::vector<qint64>{waiting, posted}));
    emit list->header()->sectionClicked(0);
    EXPECT_EQ(keys(), (std::vector<qint64>{posted, waiting}));
    // The order holds across a refresh.
    w->UpdateMessageList();
    EXPECT_EQ(keys(), (std::vector<qint64>{posted, waiting}));

    QTreeWidgetItem* withReactions = list->topLevelItem(0);
    EXPECT_EQ(withReactions->background(2).color(), QColor(0xCC, 0xFF, 0x22));
    EXPECT_EQ(withReactions->background(1).style(), Qt::NoBrush);
    EXPECT_EQ(list->topLevelItem(1)->background(2).style(), Qt::NoBrush);
    list->setCurrentItem(withReactions);
    EXPECT_EQ(w->txtViewMessage->toPlainText(), QStringLiteral("Ann Doe\nPosted\ntada\n"));
}

TEST_F(SlackMessagesWindow, APostDroppedAfterSlackReadItIsNotKnownAndIsSentAgainOrDroppedOnce)
{
    const qint64 a = Person("Ann", "UA"), b = Person("Ben", "UB");
    const struct {
        const char* Name;
        SlackStub::Reply Drop;
        bool SendAgain;   // else drop
        bool OtherFirst;  // another computer decides first, with the Seq the window listed
    } cases[] = {
        {"FIN, sent again", SlackStub::DropByClose(), true, false},
        {"RST, dropped", SlackStub::DropByReset(), false, false},
        {"FIN, sent again elsewhere first", SlackStub::DropByClose(), true, true},
        {"RST, dropped elsewhere first", SlackStub::DropByReset(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestDB::AdminExecute(QStringLiteral("DELETE FROM slackmsg"));
        stub.Clear();
        frmSlackMessages* w = Open();
        stub.Script(QStringLiteral("chat.postMessage"), c.Drop);
        Compose(w, {a, b}, QStringLiteral("Hello"));
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Slack message not sent"), 1, kIconCaution);
        w->cmdSend->click();
        ASSERT_TRUE(SlackWindowWait([&] { return w->MessageID == 0 && w->SlackConnector->OpenRequests() == 0; }));
        SlackWindowWait([] { return false; }, 300);
        // Slack read it once; nothing sent it again, and the next row waits.
        EXPECT_EQ(PostedChannels(), QStringList{QStringLiteral("U%1").arg(a)});
        EXPECT_EQ(Statuses(), (std::vector<qint64>{Sending, Waiting}));
        const qint64 first = Keys().at(0);
        QTreeWidgetItem* item = Listed(w, first);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), QStringLiteral("Not known whether sent"));
        EXPECT_FALSE(w->cmdSendAgain->isEnabled());
        w->lstMessages->setCurrentItem(item);
        EXPECT_TRUE(w->cmdSendAgain->isEnabled());
        EXPECT_TRUE(w->cmdDrop->isEnabled());
        const qint64 listedSeq = item->data(0, frmSlackMessages::kSeqRole).toLongLong();

        std::unique_ptr<Data::Connection> other = TestDB::OpenSecondConnection();
        const auto onOther = [&] {
            std::swap(Data::DB, other);
            const Slack::DecisionResult result =
                c.SendAgain ? Slack::SendAgain(first, listedSeq) : Slack::DropUnknown(first, listedSeq);
            std::swap(Data::DB, other);
            return result;
        };
        if (c.OtherFirst) {
            EXPECT_EQ(onOther(), Slack::DecisionResult::Done);
            prompter->Expect(QStringLiteral("The message has changed meanwhile"), 1, kIconCaution);
        }
        (c.SendAgain ? w->cmdSendAgain : w->cmdDrop)->click();
        if (!c.OtherFirst) {
            EXPECT_EQ(onOther(), Slack::DecisionResult::Changed);
        }
        EXPECT_FALSE(w->cmdSendAgain->isEnabled());

        if (c.SendAgain) {
            // Slack is asked whether it answers, then both rows go, each once more at most.
            if (c.OtherFirst) w->timSlack_Action();
            ASSERT_TRUE(SlackWindowWait([&] { return Statuses() == std::vector<qint64>{Posted, Posted}; }));
            EXPECT_EQ(PostedChannels(), (QStringList{QStringLiteral("U%1").arg(a), QStringLiteral("U%1").arg(a),
                                                     QStringLiteral("U%1").arg(b)}));
        } else {
            EXPECT_EQ(Keys().size(), 1u);
            EXPECT_EQ(Listed(w, first), nullptr);
            w->timSlack_Action();
            ASSERT_TRUE(SlackWindowWait([&] { return Statuses() == std::vector<qint64>{Posted}; }));
            EXPECT_EQ(PostedChannels(), (QStringList{QStringLiteral("U%1").arg(a), QStringLiteral("U%1").arg(b)}));
        }
        ASSERT_TRUE(SlackWindowWait([&] { return w->MessageID == 0 && w->SlackConnector->OpenRequests() == 0; }));
        w->close();
        delete w;
    }
}

TEST_F(SlackMessagesWindow, AnOutageOfTimeOutsLeavesOneRowNotKnownTellsOnceAndSendsTheRestOnceWhenSlackIsBack)
{
    Slack::TimeoutSeconds = 1;
    const qint64 a = Person("Ann", "UA");
    for (int i = 1; i <= 20; ++i) Row(Waiting, a, QStringLiteral("m%1").arg(i).toUtf8().constData());
    frmSlackMessages* w = Open();
    auto outage = std::make_shared<bool>(true);
    int stamp = 0;
    stub.Fallback = [outage, &stamp](const SlackStub::Request& request) {
        if (*outage) return SlackStub::Silent();
        if (request.Method == QStringLiteral("chat.postMessage"))
            return SlackStub::Posted(QStringLiteral("DA"), QStringLiteral("7.%1").arg(++stamp),
                                     request.Field(QStringLiteral("text")));
        return SlackStub::Ok();
    };
    const auto idle = [&] { return w->MessageID == 0 && w->SlackConnector->OpenRequests() == 0; };
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Slack message not sent"), 1, kIconCaution);
    for (int tick = 0; tick < 3; ++tick) {
        w->timSlack_Action();
        ASSERT_TRUE(SlackWindowWait(idle));
    }
    std::vector<qint64> expected(20, Waiting);
    expected[0] = Sending;
    EXPECT_EQ(Statuses(), expected);
    EXPECT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(PostedChannels().size(), 1);
    EXPECT_EQ(stub.RequestsFor(QStringLiteral("auth.test")).size(), 3);  // the opening's, then one a tick
    EXPECT_EQ(Listed(w, Keys().at(0))->text(0), QStringLiteral("Not known whether sent"));

    // Slack is back: the posts it answers get the time a busy machine may need.
    *outage = false;
    w->SlackConnector->SetTimeoutSeconds(30);
    w->timSlack_Action();
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdSend->isEnabled() && idle(); }));
    expected.assign(20, Posted);
    expected[0] = Sending;
    EXPECT_EQ(Statuses(), expected);
    QStringList texts;
    for (const SlackStub::Request& request : stub.RequestsFor(QStringLiteral("chat.postMessage")))
        texts << request.Field(QStringLiteral("text"));
    QStringList once;
    for (int i = 1; i <= 20; ++i) once << QStringLiteral("m%1").arg(i);
    EXPECT_EQ(texts, once);
    EXPECT_EQ(prompter->Seen().size(), 1u);
}

TEST_F(SlackMessagesWindow, AnErrorTextCarryingTheTokenReachesNoTraceLogMessageOrRow)
{
    const QString token = QStringLiteral("xoxb-4242-WINDOW-secret");
    Data::SlackAuthToken = token;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("debug.log"));
    ASSERT_TRUE(Globals::OpenDebugLog(logPath));
    Data::DebugInfo = true;
    Data::DebugLog = true;
    TraceCapture traces;
    const qint64 a = Person("Ann", "UA"), b = Person("Ben", "UB");
    Row(Posted, a, "Earlier", "8.1");
    frmSlackMessages* w = Open();
    AnswerPostsInTurn({SlackStub::Error(QStringLiteral("invalid_channel for token ") + token, 400),
                       SlackStub::Error(QStringLiteral("not_allowed:") + token)});
    stub.Script(QStringLiteral("reactions.get"), SlackStub::Error(QStringLiteral("denied ") + token));
    Compose(w, {a, b}, QStringLiteral("Hello"));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Slack message not sent"), 1, kIconCaution);
    prompter->Expect(QStringLiteral("Slack message not sent"), 1, kIconCaution);
    prompter->Expect(QStringLiteral("Some reactions could not be read"), 1, kIconCaution);
    w->cmdSend->click();
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdSend->isEnabled(); }));
    w->cmdReaction->click();
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdReaction->isEnabled(); }));
    Globals::CloseDebugLog();
    Data::DebugInfo = false;

    ASSERT_EQ(prompter->Seen().size(), 3u);
    for (const MessageRequest& seen : prompter->Seen()) {
        EXPECT_FALSE((seen.Message + seen.Explanation).contains(QStringLiteral("WINDOW-secret")))
            << seen.Explanation.toStdString();
        EXPECT_FALSE(seen.Explanation.contains(QStringLiteral("xoxb")));
    }
    EXPECT_TRUE(traces.Text().contains(QStringLiteral("Slack API Error")));
    EXPECT_FALSE(traces.Text().contains(QStringLiteral("WINDOW-secret")));
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray written = log.readAll();
    EXPECT_TRUE(written.contains("Slack API Error"));
    EXPECT_FALSE(written.contains("WINDOW-secret"));
    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM slackmsg")));
    for (; !rows.AfterLastRow(); rows.MoveNext())
        for (const char* column : {"Message", "Reactions", "SlackChannel", "SlackTimestamp", "SlackID"})
            EXPECT_FALSE(rows.Column(column).StringValue().contains(QStringLiteral("WINDOW-secret")));
}

TEST_F(SlackMessagesWindow, AReactionNameItsColumnCannotHoldIsToldAndTheMessageStaysPosted)
{
    const qint64 a = Person("Ann", "UA");
    const qint64 id = Row(Posted, a, "One", "3.1");
    TestDB::SetColumns(ItemType::SlackMsg, id, {{"Reactions", "old\n"}});
    stub.Script(QStringLiteral("reactions.get"),
                SlackStub::Ok({{QStringLiteral("message"),
                                QJsonObject{{QStringLiteral("reactions"),
                                             QJsonArray{QJsonObject{{QStringLiteral("name"),
                                                                     QString::fromUtf8("\xF0\x9F\x98\x80")}}}}}}}));
    frmSlackMessages* w = Open();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Some reactions could not be read"), 1, kIconCaution);
    w->cmdReaction->click();
    ASSERT_TRUE(SlackWindowWait([&] { return w->cmdReaction->isEnabled(); }));
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_TRUE(prompter->Seen().at(0).Explanation.contains(QStringLiteral("Reactions")))
        << prompter->Seen().at(0).Explanation.toStdString();
    EXPECT_EQ(Statuses(), (std::vector<qint64>{Posted}));
    EXPECT_EQ(Rows().at(0).Reactions, "old\n");
    EXPECT_EQ(w->MessageID, 0);
}

}  // namespace
