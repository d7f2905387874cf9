// The issue list offscreen: the automatic refresh (switch, option, activation),
// re-runs that find a report running, their own messages or no report yet, the
// day-range button's cancel, and what choosing a row opens, by item type.

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Windows.h"
#include "ui/controls/SwitchButton.h"
#include "ui/reports/frmErrors.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class IssueListWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));
        Data::DayBegin = 7;
        Data::DayEnd = 13;
        Data::WeekBegin = 2;
        Data::WeekEnd = 2;
        Data::PrintTo = orvo::kScreen;
        previousChooser_ = orvo::SetDayRangeChooser([this](int, const QString& caption) {
            chooserCaption = caption;
            return chosen;
        });
        previousEventOpener_ = Events::SetEventEditorOpener([this](qint64 id) { opened << QStringLiteral("event %1").arg(id); });
        MainWindowSeam::Answers answers;
        answers.ShowRecordTabs = [this](qint64 type, const QList<qint64>& ids) {
            QStringList texts;
            for (qint64 id : ids) texts << QString::number(id);
            opened << QStringLiteral("tabs %1: %2").arg(type).arg(texts.join(QLatin1Char(',')));
            return true;
        };
        MainWindowSeam::Install(answers);
        Windows::SetOpener(WindowId::Activity, [this](QWidget*, qint64 id) {
            opened << QStringLiteral("activity %1").arg(id);
            return true;
        });
        Windows::SetOpener(WindowId::Staff, [this](QWidget*, qint64 id) {
            opened << QStringLiteral("person %1").arg(id);
            return true;
        });
    }
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<frmErrors*>(widget)) delete widget;
        orvo::SetDayRangeChooser(previousChooser_);
        Events::SetEventEditorOpener(previousEventOpener_);
        MainWindowSeam::Install({});
        Windows::ClearOpeners();
        Data::AutoRefresh = false;
        DatabaseTest::TearDown();
    }

    // Runs a checking report into a new issue list; the routine counts its
    // runs, keeps the params it was given and adds the rows of `rows`.
    frmErrors* Open(bool dayRange = true)
    {
        orvo::ReportParams params;
        params.SetCallback([this](orvo::Graphics&, orvo::ReportParams& p, orvo::IssueSink* issues) {
            ++runs;
            given = p;
            if (during) during();
            for (const auto& [type, id] : rows) orvo::AddIssue(issues, type, id, QStringLiteral("finding"));
            return true;
        });
        if (dayRange) {
            params.Insert(orvo::kDayBeginKey, 2);
            params.Insert(orvo::kDayEndKey, 4);
        }
        std::set<QWidget*> before;
        for (QWidget* widget : QApplication::topLevelWidgets()) before.insert(widget);
        EXPECT_TRUE(orvo::RunIssueReport(QStringLiteral("Checks"), params, true));
        frmErrors* list = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (!before.count(widget) && qobject_cast<frmErrors*>(widget)) list = qobject_cast<frmErrors*>(widget);
        EXPECT_NE(list, nullptr);
        if (list) {
            list->activateWindow();
            QApplication::processEvents();
        }
        return list;
    }
    // The user goes to another window and comes back.
    static void Reactivate(QWidget* w)
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        w->activateWindow();
        QApplication::processEvents();
    }
    static void Select(frmErrors* list, int row) { list->lstItems->setCurrentItem(list->lstItems->topLevelItem(row)); }

    int runs = 0;
    orvo::ReportParams given;
    std::function<void()> during;
    std::vector<std::pair<qint64, qint64>> rows{{ItemType::Bunk, 7}};
    std::optional<std::pair<qint64, qint64>> chosen;
    QString chooserCaption;
    QStringList opened;

private:
    orvo::DayRangeChooser previousChooser_;
    Events::EventEditorOpener previousEventOpener_;
};

TEST_F(IssueListWindow, TheSwitchFollowsTheOptionRerunsWhenTurnedOnAndStoresIt)
{
    Data::AutoRefresh = true;
    frmErrors* list = Open();
    ASSERT_NE(list, nullptr);
    // On at the opening, and the opening ran nothing beyond the report's own run.
    EXPECT_TRUE(list->swAutoRefresh->Value());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list->lblWeeks->text(), Data::WeeksText(0, 0) + QStringLiteral("\n") + Data::DayRangeText(0, 0));
    EXPECT_EQ(list->cmdDays->toolTip(), QStringLiteral("Set 7/6 - 7/12"));

    // Coming back to the window re-runs it.
    Reactivate(list);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list->lstItems->topLevelItemCount(), 1);

    list->swAutoRefresh->SetValue(false);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(Data::AutoRefresh);
    Reactivate(list);
    EXPECT_EQ(runs, 2);

    list->swAutoRefresh->SetValue(true);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(Data::AutoRefresh);
    EXPECT_TRUE(list->swAutoRefresh->isEnabled());
    // A window opened later starts with the option.
    Data::AutoRefresh = false;
    EXPECT_FALSE(Open()->swAutoRefresh->Value());
}

TEST_F(IssueListWindow, RowsAreFilledWithTheListsUpdatesOff)
{
    frmErrors* list = Open();
    ASSERT_NE(list, nullptr);
    std::vector<bool> updating;
    rows = {{ItemType::Bunk, 1}, {ItemType::Bunk, 2}};
    during = [&] { updating.push_back(list->lstItems->updatesEnabled()); };
    list->cmdRefresh->click();
    EXPECT_EQ(updating, std::vector<bool>{false});
    EXPECT_TRUE(list->lstItems->updatesEnabled());
    EXPECT_EQ(list->lstItems->topLevelItemCount(), 2);
}

// No re-run by activation before the engine handed over the report, while a
// report runs, or when a message of the re-run gives the activation back.
TEST_F(IssueListWindow, ActivationRerunsOnlyWhenTheUserComesBack)
{
    Data::AutoRefresh = true;
    {
        // A list not yet given its report: the scripted prompter fails on any message.
        auto* bare = new frmErrors;
        bare->show();
        Reactivate(bare);
        EXPECT_TRUE(bare->swAutoRefresh->Value());
        delete bare;
    }

    frmErrors* list = Open();
    ASSERT_NE(list, nullptr);
    int messages = 0;
    during = [&] {
        // The routine's own message takes the activation while it is shown.
        if (runs < 2) return;
        ++messages;
        MessageBox(kIconNote, QStringLiteral("No Custom Rules are enabled"), QString(), QString(), QString(), QString(), 1);
    };
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("No Custom Rules are enabled")).WhileShown([&](const MessageRequest&) {
        QWidget box;
        box.show();
        box.activateWindow();
        QApplication::processEvents();
        // Activated again while its re-run is on: nothing starts.
        list->activateWindow();
        QApplication::processEvents();
        box.activateWindow();
        QApplication::processEvents();
    });
    Reactivate(list);
    EXPECT_EQ(runs, 2);
    // The message closes and gives the activation back: no further run.
    list->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(messages, 1);
}

TEST_F(IssueListWindow, ADayRangeCancelChangesNothingAndAChoiceReruns)
{
    frmErrors* list = Open();
    ASSERT_NE(list, nullptr);
    Data::ReportDayBegin = 3;
    Data::ReportDayEnd = 5;
    const QString weeks = list->lblWeeks->text();

    list->cmdDays->click();  // cancelled
    EXPECT_EQ(chooserCaption, QStringLiteral("Checks"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list->lblWeeks->text(), weeks);
    EXPECT_EQ(list->Params.Value(orvo::kDayBeginKey).toLongLong(), 2);
    EXPECT_EQ(Data::ReportDayBegin, 3);

    chosen = std::make_pair(qint64(8), qint64(9));
    list->cmdDays->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(given.Value(orvo::kDayBeginKey).toLongLong(), 8);
    EXPECT_EQ(given.Value(orvo::kDayEndKey).toLongLong(), 9);
    EXPECT_EQ(list->lblWeeks->text(), QStringLiteral("7/7 - 7/8"));
}

TEST_F(IssueListWindow, WithoutARoutineTheSwitchGoesOffAndTheUserIsTold)
{
    Data::AutoRefresh = true;
    frmErrors* list = Open();
    ASSERT_NE(list, nullptr);
    list->Params = orvo::ReportParams();
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("This report needs to be upgraded"), 1, kIconCaution);
    list->cmdRefresh->click();
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("Params = Nil in frmErrors.Rerun"));
    EXPECT_FALSE(list->swAutoRefresh->Value());
    EXPECT_FALSE(Data::AutoRefresh);
    EXPECT_EQ(list->lstItems->topLevelItemCount(), 1) << "the rows stay";
}

TEST_F(IssueListWindow, ChoosingARowOpensTheRecordBehindIt)
{
    const qint64 loc = TestDB::InsertRecord(ItemType::Loc, {{"Name", "Lakefront"}});
    const qint64 act = TestDB::InsertRecord(ItemType::Act, {{"Name", "Swim"}});
    QList<qint64> actLocs;
    for (const char* name : {"Dock", "Beach", "Raft"})
        actLocs << TestDB::InsertRecord(ItemType::ActLoc, {{"ActID", act}, {"LocID", loc}, {"Name", name}});
    const qint64 emptyLoc = TestDB::InsertRecord(ItemType::Loc, {{"Name", "Field"}});
    const QString lakeTabs = QStringLiteral("tabs 10109: %1,%2,%3").arg(actLocs[0]).arg(actLocs[1]).arg(actLocs[2]);

    const struct {
        qint64 Type, Id;
        QString Opens;    // empty: nothing opens
        QString Message;  // the message shown instead
    } cases[] = {
        {ItemType::Act, 3, "activity 3", {}},
        {ItemType::ActLoc, 4, "tabs 10109: 4", {}},
        {ItemType::Bunk, 5, "tabs 10005: 5", {}},
        {ItemType::Camper, 6, "tabs 10002: 6", {}},
        {ItemType::Staff, 7, "tabs 10002: 7", {}},
        {ItemType::Loc, loc, lakeTabs, {}},
        {ItemType::Loc, emptyLoc, {}, {}},
        {ItemType::Event, 8, "event 8", {}},
        {ItemTypePerson, 9, "person 9", {}},
        {0, 10, {}, "Invalid Rule Type: 0"},
        {12345, 11, {}, "Invalid Rule Type: 12345"},
    };
    rows.clear();
    for (const auto& c : cases) rows.emplace_back(c.Type, c.Id);
    frmErrors* list = Open();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lstItems->topLevelItemCount(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(QStringLiteral("type %1").arg(c.Type).toStdString());
        opened.clear();
        ScopedPrompter prompter;
        if (!c.Message.isEmpty())
            prompter->Expect(c.Message, 1, kIconStop).WhileShown([](const MessageRequest& r) {
                EXPECT_EQ(r.Explanation, QStringLiteral("Check the Custom Rules"));
            });
        Select(list, int(i));
        EXPECT_EQ(opened, c.Opens.isEmpty() ? QStringList() : QStringList{c.Opens});
    }

    // The row already chosen opens nothing again; another and back opens it again.
    opened.clear();
    Select(list, 2);
    Select(list, 2);
    Select(list, 3);
    Select(list, 2);
    EXPECT_EQ(opened, (QStringList{"tabs 10005: 5", "tabs 10002: 6", "tabs 10005: 5"}));
    // A re-run empties the list: nothing opens.
    opened.clear();
    list->cmdRefresh->click();
    EXPECT_TRUE(opened.isEmpty());
}

// With no main window open (the medication or check-in start), a row that
// opens as a main window tab tells the user; an editor still opens.
TEST_F(IssueListWindow, ARowForATabWithoutAMainWindowTellsTheUser)
{
    MainWindowSeam::Install({});
    rows = {{ItemType::Act, 3}, {ItemType::Bunk, 5}};
    frmErrors* list = Open();
    ASSERT_NE(list, nullptr);
    {
        ScopedPrompter prompter;
        prompter->Expect(
            QStringLiteral("This record opens as a schedule tab of the main window, which is not open."), 1,
            kIconCaution);
        Select(list, 1);
    }
    opened.clear();
    Select(list, 0);
    EXPECT_EQ(opened, QStringList{"activity 3"});
}

}  // namespace
