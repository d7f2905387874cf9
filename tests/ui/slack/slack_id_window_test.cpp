// The Slack matching window offscreen, its connector pointed at a stand-in
// Slack: the token check at opening and the member list on the one-shot
// timer, the member list's filter and order, the automatic run (one lookup at
// a time, each member found stored for the person asked about), the lookup of
// one person, a match by hand, and the lists' places.

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "slack/SlackConnector.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/SlackStub.h"
#include "ui/app/Windows.h"
#include "ui/slack/frmSlackID.h"

#include "ui/controls/SwitchButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

bool WaitUntilSlackId(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QStringList RowTexts(const QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(0);
    return texts;
}

QTreeWidgetItem* RowOf(const QTreeWidget* list, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text) return list->topLevelItem(i);
    return nullptr;
}

class SlackIdWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 4;
        Data::UpdatePriv = true;
        Data::SlackAuthToken = QStringLiteral("xoxb-test-token");
        Slack::ApiAddress = stub_.Address();
        stub_.Fallback = [this](const SlackStub::Request& request) { return Answer(request); };
        frmSlackID::RegisterOpener();
    }

    void TearDown() override
    {
        if (QPointer<frmSlackID> open = frmSlackID::OpenInstance()) {
            open->close();
            delete open.data();
        }
        Windows::ClearOpeners();
        Slack::ResetSettings();
        DatabaseTest::TearDown();
    }

    // The stand-in's answers: the members of members_, an address found in
    // directory_ or not found.
    SlackStub::Reply Answer(const SlackStub::Request& request)
    {
        if (request.Method == QLatin1String("users.list"))
            return SlackStub::Ok({{QStringLiteral("members"), members_},
                                  {QStringLiteral("response_metadata"),
                                   QJsonObject{{QStringLiteral("next_cursor"), QString()}}}});
        if (request.Method == QLatin1String("users.lookupByEmail")) {
            openAtLookup_.push_back(window_ ? window_->SlackConnector->OpenRequests() : -1);
            const auto found = directory_.find(request.Field(QStringLiteral("email")));
            if (found == directory_.end()) return SlackStub::Error(QStringLiteral("users_not_found"));
            return SlackStub::Ok({{QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), found->second}}}});
        }
        return SlackStub::Ok({{QStringLiteral("user_id"), QStringLiteral("UBOT")}});
    }

    static QJsonObject Member(const QString& id, const QString& name, const QJsonObject& profile)
    {
        return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("profile"), profile}};
    }
    static QJsonObject RealName(const QString& name) { return {{QStringLiteral("real_name_normalized"), name}}; }

    static qint64 Person(const QString& first, const QString& last, const QString& email,
                         const QString& slackId = QString(), qint64 staffType = 1)
    {
        const qint64 id = TestDB::InsertRecord(ItemType::Staff, {{"Firstname", first},
                                                                 {"Lastname", last},
                                                                 {"EMail", email},
                                                                 {"SlackID", slackId},
                                                                 {"StaffType", staffType}});
        EXPECT_GT(id, 0);
        return id;
    }

    static QString StoredSlackID(qint64 staffId)
    {
        Data::RowSet rows;
        EXPECT_TRUE(
            Data::SQLSelect(rows, QStringLiteral("SELECT SlackID FROM staff WHERE StaffID=?"), {Data::Id(staffId)}));
        return rows.AfterLastRow() ? QStringLiteral("(none)") : rows.Column(QStringLiteral("SlackID")).StringValue();
    }

    // Opens the window and waits for the token check's answer. Unless asked
    // to keep it, the member list's timer is stopped: the tests ask for the
    // list themselves.
    frmSlackID* Open(bool keepTimer = false)
    {
        EXPECT_TRUE(Windows::Open(WindowId::SlackID));
        window_ = frmSlackID::OpenInstance();
        EXPECT_NE(window_, nullptr);
        if (!window_) return nullptr;
        if (!keepTimer) window_->timSlack->stop();
        EXPECT_TRUE(WaitUntilSlackId(
            [this] { return stub_.RequestsFor(QStringLiteral("auth.test")).size() == 1 && Settled(); }));
        return window_;
    }

    // Asks for the member list now and waits for it to be listed.
    void FillSlackList()
    {
        const qsizetype asked = stub_.RequestsFor(QStringLiteral("users.list")).size();
        window_->UpdateSlackList();
        ASSERT_TRUE(WaitUntilSlackId([&] {
            return stub_.RequestsFor(QStringLiteral("users.list")).size() > asked &&
                   window_->SlackConnector->OpenRequests() == 0;
        }));
    }

    QStringList Lookups() const
    {
        QStringList emails;
        for (const SlackStub::Request& request : stub_.RequestsFor(QStringLiteral("users.lookupByEmail")))
            emails << request.Field(QStringLiteral("email"));
        return emails;
    }

    bool Settled() const { return window_->SlackConnector->OpenRequests() == 0; }

    SlackStub stub_;
    QJsonArray members_;
    std::map<QString, QString> directory_;
    std::vector<int> openAtLookup_;
    QPointer<frmSlackID> window_;
};

TEST_F(SlackIdWindowTest, OpeningChecksTheTokenAndTheTimerAsksForTheMembersOnce)
{
    frmSlackID* window = Open(true);
    EXPECT_EQ(stub_.RequestsFor(QStringLiteral("auth.test")).front().Field(QStringLiteral("token")),
              QStringLiteral("xoxb-test-token"));
    EXPECT_TRUE(window->timSlack->isActive());
    EXPECT_TRUE(window->timSlack->isSingleShot());
    EXPECT_EQ(window->timSlack->interval(), frmSlackID::kSlackListDelay);
    EXPECT_TRUE(stub_.RequestsFor(QStringLiteral("users.list")).isEmpty());
    EXPECT_FALSE(window->cmdMatch->isEnabled());
    EXPECT_FALSE(window->cmdEmail->isEnabled());
    EXPECT_TRUE(window->cmdMatchAll->isEnabled());
    EXPECT_TRUE(window->cmdRefresh->isEnabled());

    // Opened again: the same window, no second token check.
    EXPECT_TRUE(Windows::Open(WindowId::SlackID));
    EXPECT_EQ(frmSlackID::OpenInstance(), window);
    QApplication::processEvents();
    EXPECT_EQ(stub_.RequestsFor(QStringLiteral("auth.test")).size(), 1);

    // The timer, run short, asks once and is done.
    members_ = {Member(QStringLiteral("U1"), QStringLiteral("ann"), RealName(QStringLiteral("Ann Lee")))};
    window->timSlack->start(1);
    ASSERT_TRUE(WaitUntilSlackId([&] { return window->lstSlackUsers->topLevelItemCount() == 1; }));
    EXPECT_EQ(stub_.RequestsFor(QStringLiteral("users.list")).size(), 1);
    EXPECT_FALSE(window->timSlack->isActive());
}

TEST_F(SlackIdWindowTest, WithoutATokenNothingGoesToSlackAndTheNextOpeningReadsItAgain)
{
    Data::SlackAuthToken.clear();
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), QString()));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Slack is not set up"), 1, kIconStop);
        ASSERT_TRUE(Windows::Open(WindowId::SlackID));
        window_ = frmSlackID::OpenInstance();
        ASSERT_NE(window_, nullptr);
        window_->timSlack->start(1);  // the member list goes unasked, without a word
        ASSERT_TRUE(WaitUntilSlackId([&] { return !window_->timSlack->isActive() && Settled(); }));
    }
    QApplication::processEvents();
    EXPECT_TRUE(stub_.Requests().isEmpty());
    window_->close();
    delete window_.data();

    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), QStringLiteral("xoxb-saved")));
    Open();
    EXPECT_EQ(stub_.RequestsFor(QStringLiteral("auth.test")).front().Field(QStringLiteral("token")),
              QStringLiteral("xoxb-saved"));
}

TEST_F(SlackIdWindowTest, TheMemberListLeavesOutLinkedIdsOnlyWhileTheSwitchIsOn)
{
    Person(QStringLiteral("Cam"), QStringLiteral("Per"), QString(), QStringLiteral("u2"), 10);
    members_ = {Member(QStringLiteral("U3"), QStringLiteral("zed"), RealName(QStringLiteral("Zed Zu"))),
                Member(QStringLiteral("U2"), QStringLiteral("cam"), RealName(QStringLiteral("Cam Per"))),
                Member(QStringLiteral("U1"), QStringLiteral("bot"), QJsonObject{}),
                Member(QStringLiteral("U4"), QStringLiteral("empty"), RealName(QString()))};
    frmSlackID* window = Open();
    FillSlackList();
    EXPECT_EQ(RowTexts(window->lstSlackUsers), (QStringList{"", "bot", "Zed Zu"}));
    EXPECT_EQ(window->lstSlackUsers->topLevelItem(1)->data(0, frmSlackID::kRowTagRole).toString(), "U1");

    window->swAllSlack->SetValue(false);  // asks Slack again
    ASSERT_TRUE(WaitUntilSlackId([&] { return window->lstSlackUsers->topLevelItemCount() == 4; }));
    EXPECT_EQ(RowTexts(window->lstSlackUsers), (QStringList{"", "bot", "Cam Per", "Zed Zu"}));
    EXPECT_EQ(window->lstSlackUsers->headerItem()->text(0), "Slack Users");
}

TEST_F(SlackIdWindowTest, TheRunLooksUpOneAddressAtATimeAndStoresEveryMemberFound)
{
    const qint64 ann = Person(QStringLiteral("Ann"), QStringLiteral("Ash"), QStringLiteral("ann@camp.org"));
    const qint64 bea = Person(QStringLiteral("Bea"), QStringLiteral("Birch"), QString());
    const qint64 cal = Person(QStringLiteral("Cal"), QStringLiteral("Cedar"), QStringLiteral("cal+x@camp.org"));
    Person(QStringLiteral("Dee"), QStringLiteral("Done"), QStringLiteral("dee@camp.org"), QStringLiteral("UD"));
    directory_ = {{QStringLiteral("ann@camp.org"), QStringLiteral("UA")}};
    frmSlackID* window = Open();
    EXPECT_EQ(RowTexts(window->lstStaff), (QStringList{"Ann Ash", "Bea Birch", "Cal Cedar"}));
    EXPECT_EQ(window->lstStaff->headerItem()->text(0), "Staff missing Slack ID");

    window->cmdMatchAll->click();
    EXPECT_TRUE(window->LookupInProgress);
    ASSERT_TRUE(WaitUntilSlackId([&] { return !window->LookupInProgress && Settled(); }));
    EXPECT_EQ(Lookups(), (QStringList{"ann@camp.org", "cal+x@camp.org"}));
    EXPECT_EQ(openAtLookup_, (std::vector<int>{1, 1})) << "one lookup outstanding at a time";
    EXPECT_EQ(StoredSlackID(ann), "UA");
    EXPECT_EQ(StoredSlackID(bea), "");
    EXPECT_EQ(StoredSlackID(cal), "");
    EXPECT_EQ(window->LookupCurrentIndex, -1);
    // The end refills both lists.
    EXPECT_EQ(RowTexts(window->lstStaff), (QStringList{"Bea Birch", "Cal Cedar"}));
    EXPECT_EQ(stub_.RequestsFor(QStringLiteral("users.list")).size(), 1);
}

TEST_F(SlackIdWindowTest, ARunsReplyIsStoredForThePersonAskedAboutWhateverTheListShowsNow)
{
    const qint64 bob = Person(QStringLiteral("Bob"), QStringLiteral("Bay"), QStringLiteral("bob@camp.org"));
    const qint64 abe = Person(QStringLiteral("Abe"), QStringLiteral("Linked"), QStringLiteral("abe@camp.org"),
                              QStringLiteral("UABE"));
    directory_ = {{QStringLiteral("bob@camp.org"), QStringLiteral("UB")}};
    frmSlackID* window = Open();
    window->cmdMatchAll->click();
    // Before the reply is read, the list shows every active person: Abe first.
    window->swAllStaff->SetValue(false);
    EXPECT_EQ(RowTexts(window->lstStaff), (QStringList{"Abe Linked  *", "Bob Bay"}));
    ASSERT_TRUE(WaitUntilSlackId([&] { return !window->LookupInProgress && Settled(); }));
    EXPECT_EQ(StoredSlackID(bob), "UB");
    EXPECT_EQ(StoredSlackID(abe), "UABE");
}

TEST_F(SlackIdWindowTest, NobodyMissingAnIdLeavesTheRunNothingToDo)
{
    Person(QStringLiteral("Dee"), QStringLiteral("Done"), QStringLiteral("dee@camp.org"), QStringLiteral("UD"));
    frmSlackID* window = Open();
    EXPECT_EQ(RowTexts(window->lstStaff), (QStringList{"No matching staff found"}));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("All staff have Slack matches"), 1, kIconNote);
        window->cmdMatchAll->click();
    }
    EXPECT_FALSE(window->LookupInProgress);
    EXPECT_TRUE(Lookups().isEmpty());

    window->swAllStaff->SetValue(false);
    EXPECT_FALSE(window->cmdMatchAll->isEnabled());
    EXPECT_EQ(window->lstStaff->headerItem()->text(0), "All Active Staff");
    window->swAllStaff->SetValue(true);
    EXPECT_TRUE(window->cmdMatchAll->isEnabled());
}

TEST_F(SlackIdWindowTest, FindByEmailSelectsTheMemberFoundOrSaysWhy)
{
    Person(QStringLiteral("Ann"), QStringLiteral("Ash"), QStringLiteral("ann@camp.org"));
    Person(QStringLiteral("Bea"), QStringLiteral("Birch"), QString());
    Person(QStringLiteral("Cal"), QStringLiteral("Cedar"), QStringLiteral("cal@camp.org"));
    Person(QStringLiteral("Dan"), QStringLiteral("Dune"), QStringLiteral("dan@camp.org"));
    Person(QStringLiteral("Old"), QStringLiteral("Link"), QString(), QStringLiteral("UHID"));
    directory_ = {{QStringLiteral("ann@camp.org"), QStringLiteral("ua")},
                  {QStringLiteral("dan@camp.org"), QStringLiteral("UHID")}};
    members_ = {Member(QStringLiteral("UA"), QStringLiteral("ann"), RealName(QStringLiteral("Ann Ash"))),
                Member(QStringLiteral("UHID"), QStringLiteral("hid"), RealName(QStringLiteral("Hidden")))};
    frmSlackID* window = Open();
    FillSlackList();

    struct Case {
        const char* Person;
        const char* Message;  // nullptr: the member is selected
        int Icon;
        bool Asks;
    };
    const Case cases[] = {
        {"Bea Birch", "Bea Birch has no Email address", kIconStop, false},
        {"Cal Cedar", "No match found in Slack", kIconNote, true},
        {"Dan Dune", "Found a match in Slack but user is not currently displayed in the Slack list.", kIconNote,
         true},
        {"Ann Ash", nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Person);
        window->lstSlackUsers->clearSelection();
        QTreeWidgetItem* row = RowOf(window->lstStaff, QLatin1String(c.Person));
        ASSERT_NE(row, nullptr);
        window->lstStaff->setCurrentItem(row);
        EXPECT_TRUE(window->cmdEmail->isEnabled());
        const qsizetype before = Lookups().size();
        ScopedPrompter prompter;
        if (c.Message) prompter->Expect(QLatin1String(c.Message), 1, c.Icon);
        window->cmdEmail->click();
        if (c.Asks) {
            ASSERT_TRUE(WaitUntilSlackId([&] { return Lookups().size() == before + 1 && Settled(); }));
        }
        EXPECT_EQ(Lookups().size(), before + (c.Asks ? 1 : 0));
    }
    ASSERT_EQ(window->lstSlackUsers->selectedItems().size(), 1);
    EXPECT_EQ(window->lstSlackUsers->selectedItems().front()->text(0), "Ann Ash");
    EXPECT_TRUE(window->cmdMatch->isEnabled());
}

TEST_F(SlackIdWindowTest, MatchByHandStoresTheChosenMemberAndKeepsTheRowUntilRefresh)
{
    const qint64 ann = Person(QStringLiteral("Ann"), QStringLiteral("Ash"), QStringLiteral("ann@camp.org"));
    members_ = {Member(QStringLiteral("U7"), QStringLiteral("a"), RealName(QStringLiteral("Annie A"))),
                Member(QStringLiteral("U8"), QStringLiteral("b"), RealName(QStringLiteral("Bert B")))};
    frmSlackID* window = Open();
    FillSlackList();
    window->lstStaff->setCurrentItem(RowOf(window->lstStaff, QStringLiteral("Ann Ash")));
    EXPECT_FALSE(window->cmdMatch->isEnabled());
    window->lstSlackUsers->setCurrentItem(RowOf(window->lstSlackUsers, QStringLiteral("Annie A")));
    ASSERT_TRUE(window->cmdMatch->isEnabled());
    window->cmdMatch->click();
    EXPECT_EQ(StoredSlackID(ann), "U7");
    EXPECT_EQ(RowTexts(window->lstStaff), (QStringList{"Ann Ash"}));

    // The same row again: its Seq followed the write, so the change goes in.
    window->lstSlackUsers->clearSelection();
    window->lstSlackUsers->setCurrentItem(RowOf(window->lstSlackUsers, QStringLiteral("Bert B")));
    window->cmdMatch->click();
    EXPECT_EQ(StoredSlackID(ann), "U8");

    window->cmdRefresh->click();
    EXPECT_EQ(RowTexts(window->lstStaff), (QStringList{"No matching staff found"}));
    // Bert is linked now; Annie, whom nobody carries any more, is listed again.
    ASSERT_TRUE(WaitUntilSlackId([&] { return Settled() && window->lstSlackUsers->topLevelItemCount() == 1; }));
    EXPECT_EQ(RowTexts(window->lstSlackUsers), (QStringList{"Annie A"}));
}

TEST_F(SlackIdWindowTest, ARefusedTokenMarksTheHeader)
{
    stub_.Script(QStringLiteral("auth.test"), SlackStub::Error(QStringLiteral("invalid_auth")));
    frmSlackID* window = Open();
    ASSERT_TRUE(WaitUntilSlackId([&] { return Settled(); }));
    EXPECT_EQ(window->lblHeader->text(), "Invalid Slack Auth Token");
    EXPECT_TRUE(window->lblHeader->font().bold());
    EXPECT_EQ(window->lblHeader->palette().color(QPalette::WindowText), QColor(0xDD, 0x00, 0x00));
}

TEST_F(SlackIdWindowTest, TheListsShareTheWidthAndStretchDown)
{
    frmSlackID* window = Open();
    window->resize(600, 400);
    EXPECT_EQ(window->lstStaff->geometry(), QRect(20, 70, 270, 250));
    EXPECT_EQ(window->lstSlackUsers->geometry(), QRect(310, 70, 270, 250));
    EXPECT_EQ(window->lblS1->x(), 310);
    EXPECT_EQ(window->swAllSlack->x(), 360);
    EXPECT_EQ(window->lblS2->x(), 410);
    EXPECT_EQ(window->cmdMatch->x(), 260);
    EXPECT_EQ(window->cmdMatchAll->x(), 235);

    window->resize(801, 500);
    EXPECT_EQ(window->lstStaff->geometry(), QRect(20, 70, 370, 350));
    EXPECT_EQ(window->lstSlackUsers->geometry(), QRect(410, 70, 370, 350));
    EXPECT_EQ(window->cmdMatch->geometry().center().x() + 1, 400);
    EXPECT_EQ(window->cmdClose->geometry().topLeft(), QPoint(701, 462));
}

}  // namespace
