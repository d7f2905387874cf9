// The time-off rebuild window offscreen: the status line names each person
// while every button is off and the window stays open, then reads "Complete";
// the three ranges; a cancelled or empty pick; a question in the middle of a run.

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "model/People.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/scheduling/SchedulingWindows.h"
#include "ui/scheduling/frmTimeOff.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the window showed at one moment of a run.
struct RunMoment {
    QString Status;
    bool AnyButtonOn = false;
    bool AllButtonsOn = true;
    bool Running = false;
};

RunMoment Moment(frmTimeOff* w)
{
    RunMoment m;
    m.Status = w->lblStatus->text();
    for (QPushButton* b : {w->cmdUpdateOffEventsCurrent, w->cmdUpdateOffEventsFuture, w->cmdUpdateOffEventsAll, w->cmdClose})
    {
        m.AnyButtonOn = m.AnyButtonOn || b->isEnabled();
        m.AllButtonsOn = m.AllButtonsOn && b->isEnabled();
    }
    m.Running = w->Running();
    return m;
}

// A progress display that runs a function at each report.
class WatchingDisplay : public ProgressDisplay {
public:
    explicit WatchingDisplay(std::function<void()> watch) : watch_(std::move(watch)) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        struct Run : ProgressRun {
            std::function<void()> watch;
            bool Report(qint64, qint64) override
            {
                watch();
                return true;
            }
        };
        auto run = std::make_unique<Run>();
        run->watch = watch_;
        return run;
    }

private:
    std::function<void()> watch_;
};

// A camp that opens on Sunday 29 June 2025, two weeks (days 0 to 13), four
// periods a day; the active range is the second week. A day off runs from
// period 3 to the end of its day, a night off is period 4.
class TimeOffWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        People::ResetState();
        Data::CurrentUserID = 2;
        Data::UpdatePriv = true;
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));
        Data::WeekBegin = 1;
        Data::WeekEnd = 2;
        Data::DayBegin = 7;
        Data::DayEnd = 9;
        Data::MaxDay = 13;
        for (int i = 1; i <= 4; ++i)
            p_[i] = Make(ItemType::Period, {{"Name", QStringLiteral("P%1").arg(i)}, {"DisplayOrder", i}});
        offAct_ = Make(ItemType::Act, {{"Name", "Off"}, {"Off", 1}, {"MinCampers", 0}, {"MaxCampers", 5}});
        dayOff_ = Make(ItemType::ActLoc, {{"ActID", offAct_}, {"Name", "Day Off"}});
        nightOff_ = Make(ItemType::ActLoc, {{"ActID", offAct_}, {"Name", "Night Off"}});
        Data::SetDBParam("DayOffActLocID", QString::number(dayOff_));
        Data::SetDBParam("NitOffActLocID", QString::number(nightOff_));
        Data::SetDBParam("DayOffPeriodID", QString::number(p_[3]));
        Data::SetDBParam("DayOffEndPeriodID", "0");
        Data::SetDBParam("NitOffPeriodID", QString::number(p_[4]));
        Data::SetDBParam("TimeOffBegins", "2025-06-29");
        Data::SetDBParam("TimeOffEnds", "2025-07-12");
        ann_ = Staff("Ann", "Lee", {});
        bob_ = Staff("Bob", "Ray", {{"UseNickname", 1}, {"Nickname", "Bobby"}});
        cy_ = Staff("Cy", "Ode", {{"SpecialOff", 1}});
        window_ = frmTimeOff::Instance();
        window_->show();
    }
    void TearDown() override
    {
        if (watching_) InstallProgressDisplay(previous_);
        Windows::ClearOpeners();
        delete frmTimeOff::OpenInstance();
        DatabaseTest::TearDown();
    }

    static qint64 Make(qint64 itemType, const Data::ColumnValues& values)
    {
        const qint64 id = TestDB::InsertRecord(itemType, values);
        EXPECT_GT(id, 0);
        return id;
    }
    // An active staff member, day off on Monday and night off on Thursday, at camp all season.
    static qint64 Staff(const QString& first, const QString& last, Data::ColumnValues more)
    {
        Data::ColumnValues values = {{"Firstname", first},       {"Lastname", last},       {"StaffType", 1},
                                     {"Active", 1},              {"DayOff", 2},            {"NitOff", 5},
                                     {"StartDate", "2025-06-01"}, {"EndDate", "2025-08-31"}, {"Pname", first}};
        values.insert(values.end(), more.begin(), more.end());
        return Make(ItemType::Staff, values);
    }
    // A time-off ticket at the day off's location, period 2 (never in the pattern).
    void StaleTicket(qint64 staffId, qint64 day)
    {
        const qint64 event =
            Make(ItemType::Event, {{"ActLocID", dayOff_}, {"ActID", offAct_}, {"DayOfCamp", day}, {"PeriodID", p_[2]}});
        Make(ItemType::Stkt, {{"EventID", event}, {"StaffID", staffId}, {"Level", 1}});
    }
    // The days of the person's time-off tickets in period n, in order.
    QList<qint64> TicketDays(qint64 staffId, int period)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows,
                                    "SELECT event.DayOfCamp FROM stkt INNER JOIN event ON stkt.EventID=event.EventID "
                                    "WHERE stkt.StaffID=? AND event.PeriodID=? ORDER BY event.DayOfCamp",
                                    {staffId, p_[period]}));
        QList<qint64> days;
        for (; !rows.AfterLastRow(); rows.MoveNext()) days << rows.Column(0).IntegerValue();
        return days;
    }
    void Pick(std::optional<QList<qint64>> ids)
    {
        window_->PickStaff = [this, ids] {
            ++picks_;
            return ids ? std::optional<People::PeoplePick>(People::PeoplePick{*ids}) : std::nullopt;
        };
    }
    void Watch(std::function<void()> watch)
    {
        const std::shared_ptr<ProgressDisplay> replaced =
            InstallProgressDisplay(std::make_shared<WatchingDisplay>(std::move(watch)));
        if (!watching_) previous_ = replaced;
        watching_ = true;
    }

    qint64 p_[5] = {};
    qint64 offAct_ = 0, dayOff_ = 0, nightOff_ = 0, ann_ = 0, bob_ = 0, cy_ = 0;
    int picks_ = 0;
    frmTimeOff* window_ = nullptr;
    std::shared_ptr<ProgressDisplay> previous_;
    bool watching_ = false;
};

TEST_F(TimeOffWindow, ARunNamesEachPersonWithEveryButtonOffAndEndsComplete)
{
    std::vector<RunMoment> moments;
    Watch([&] {
        moments.push_back(Moment(window_));
        window_->close();  // refused while the run lasts
        EXPECT_TRUE(window_->isVisible());
    });
    Pick(QList<qint64>{ann_, cy_, bob_});
    window_->cmdUpdateOffEventsAll->click();

    // Cy keeps his time off by hand: he is not rebuilt and not named.
    ASSERT_EQ(moments.size(), 2u);
    EXPECT_EQ(moments[0].Status, QStringLiteral("Ann Lee"));
    EXPECT_EQ(moments[1].Status, QStringLiteral("Bobby (Bob Ray)"));
    for (const RunMoment& m : moments) {
        EXPECT_FALSE(m.AnyButtonOn) << m.Status.toStdString();
        EXPECT_TRUE(m.Running);
    }
    EXPECT_EQ(window_->lblStatus->text(), QStringLiteral("Complete"));
    EXPECT_TRUE(Moment(window_).AllButtonsOn);
    EXPECT_FALSE(window_->Running());
    EXPECT_EQ(window_->StaffIDs, (QList<qint64>{ann_, cy_, bob_}));
    // Mondays 1 and 8 from period 3, Thursday nights 4 and 11.
    EXPECT_EQ(TicketDays(ann_, 3), (QList<qint64>{1, 8}));
    EXPECT_EQ(TicketDays(bob_, 4), (QList<qint64>{1, 4, 8, 11}));
    EXPECT_TRUE(TicketDays(cy_, 3).isEmpty());

    // The window closes once the run is over.
    window_->cmdClose->click();
    EXPECT_EQ(frmTimeOff::OpenInstance(), nullptr);
}

// The captions are written at the opening; each button reads its range at the click.
TEST_F(TimeOffWindow, EachButtonRebuildsItsRangeAsItIsAtTheClick)
{
    EXPECT_EQ(window_->cmdUpdateOffEventsCurrent->text(), QStringLiteral("7/6 - 7/8"));
    EXPECT_EQ(window_->cmdUpdateOffEventsFuture->text(), QStringLiteral("7/6 - 7/12"));
    EXPECT_EQ(window_->cmdUpdateOffEventsAll->text(), QStringLiteral("All Days"));

    const struct {
        QPushButton* frmTimeOff::*Button;
        QList<qint64> Kept;  // the stale tickets (days 0, 6, 7, 13) outside the range
    } cases[] = {
        {&frmTimeOff::cmdUpdateOffEventsCurrent, {0, 6, 13}},
        {&frmTimeOff::cmdUpdateOffEventsFuture, {0, 6}},
        {&frmTimeOff::cmdUpdateOffEventsAll, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Data::SQLExecute("DELETE FROM stkt", {}));
        for (qint64 day : {0, 6, 7, 13}) StaleTicket(ann_, day);
        // The active range moves to day 7 alone after the window opened.
        Data::DayBegin = 7;
        Data::DayEnd = 7;
        Pick(QList<qint64>{ann_});
        (window_->*c.Button)->click();
        EXPECT_EQ(TicketDays(ann_, 2), c.Kept) << (window_->*c.Button)->objectName().toStdString();
    }
    EXPECT_EQ(window_->cmdUpdateOffEventsCurrent->text(), QStringLiteral("7/6 - 7/8"));

    // A window opened on a one-day range shows the date with its year.
    delete window_;
    window_ = frmTimeOff::Instance();
    EXPECT_EQ(window_->cmdUpdateOffEventsCurrent->text(), QStringLiteral("7/6/2025"));
}

TEST_F(TimeOffWindow, ACancelledPickChangesNothingAndAnEmptyOneEndsComplete)
{
    StaleTicket(ann_, 8);
    Pick(QList<qint64>{ann_});
    window_->cmdUpdateOffEventsCurrent->click();
    ASSERT_EQ(TicketDays(ann_, 2), QList<qint64>{});
    window_->lblStatus->setText(QStringLiteral("before"));
    StaleTicket(ann_, 8);

    Watch([&] { ADD_FAILURE() << "nothing runs"; });
    Pick(std::nullopt);
    window_->cmdUpdateOffEventsFuture->click();
    EXPECT_EQ(window_->StaffIDs, QList<qint64>{ann_});
    EXPECT_EQ(window_->lblStatus->text(), QStringLiteral("before"));
    EXPECT_EQ(TicketDays(ann_, 2), QList<qint64>{8});

    Pick(QList<qint64>{});
    window_->cmdUpdateOffEventsAll->click();
    EXPECT_EQ(picks_, 3);
    EXPECT_TRUE(window_->StaffIDs.isEmpty());
    EXPECT_EQ(window_->lblStatus->text(), QStringLiteral("Complete"));
    EXPECT_TRUE(Moment(window_).AllButtonsOn);
    EXPECT_EQ(TicketDays(ann_, 2), QList<qint64>{8});
}

// A question of the rebuild comes in the middle of the run: the buttons stay
// off and the window open while it waits.
TEST_F(TimeOffWindow, AQuestionInTheMiddleOfARunFindsTheWindowHeld)
{
    const qint64 dee = Staff("Dee", "Fox", {{"StartDate", "2025-07-08"}});
    Pick(QList<qint64>{dee});
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Dee Fox: "), 3).WhileShown([&](const MessageRequest& request) {
        EXPECT_EQ(request.Explanation, QStringLiteral("Do you want to schedule anyway?"));
        EXPECT_FALSE(Moment(window_).AnyButtonOn);
        EXPECT_EQ(window_->lblStatus->text(), QStringLiteral("Dee Fox"));
        window_->close();
        EXPECT_TRUE(window_->isVisible());
    });
    window_->cmdUpdateOffEventsAll->click();
    EXPECT_EQ(window_->lblStatus->text(), QStringLiteral("Complete"));
    EXPECT_TRUE(TicketDays(dee, 3).isEmpty());  // Skip: no day off before she comes
    EXPECT_EQ(TicketDays(dee, 4), QList<qint64>{11});
}

// "Complete" only after a rebuild that ran: a user without the update right
// is told before anyone is picked, a rebuild run elsewhere is told as well.
TEST_F(TimeOffWindow, ARebuildThatDidNotRunIsNotComplete)
{
    StaleTicket(ann_, 8);
    Pick(QList<qint64>{ann_});
    {
        Data::UpdatePriv = false;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Time off cannot be rebuilt because you are not authorized to make changes."),
                         1, kIconStop);
        window_->cmdUpdateOffEventsCurrent->click();
        Data::UpdatePriv = true;
    }
    EXPECT_EQ(picks_, 0);
    EXPECT_EQ(window_->lblStatus->text(), QStringLiteral("Not complete"));
    EXPECT_EQ(TicketDays(ann_, 2), QList<qint64>{8});
    EXPECT_TRUE(Moment(window_).AllButtonsOn);

    auto other = TestDB::OpenSecondConnection();
    ASSERT_EQ(other->Select("SELECT GET_LOCK(?, 0)", {Data::JobLockName(People::kTimeOffJob)}).Column(0).IntegerValue(),
              1);
    {
        ScopedPrompter prompter;
        prompter->Expect(People::kTimeOffJob + " is being run by another user.", 1, kIconStop);
        window_->cmdUpdateOffEventsCurrent->click();
    }
    EXPECT_EQ(window_->lblStatus->text(), QStringLiteral("Not complete"));
    EXPECT_EQ(TicketDays(ann_, 2), QList<qint64>{8});
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(People::kTimeOffJob)});
}

TEST_F(TimeOffWindow, TheMenuCommandOpensOneWindow)
{
    delete window_;
    Scheduling::RegisterWindowOpeners();
    EXPECT_TRUE(Windows::Open(WindowId::TimeOff));
    frmTimeOff* opened = frmTimeOff::OpenInstance();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Time Off"));
    EXPECT_FALSE(opened->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Windows::Open(WindowId::TimeOff));
    EXPECT_EQ(frmTimeOff::OpenInstance(), opened);
    window_ = opened;
}

}  // namespace
