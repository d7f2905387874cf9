// A progress report may carry a status line: a display that shows one gets it,
// a display that shows steps only gets the steps, and the windows that follow
// the status (ProgressStatusFollower) get every non-empty status while they live.

#include "data/Progress.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What one display saw: "done/total" for a step, "done/total status" with a status.
struct SeenReports {
    QStringList Lines;
};

// A display that shows steps only (every display written before statuses came).
class StepsOnlyDisplay : public ProgressDisplay {
public:
    explicit StepsOnlyDisplay(std::shared_ptr<SeenReports> seen) : seen_(std::move(seen)) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        struct Run : ProgressRun {
            std::shared_ptr<SeenReports> seen;
            bool Report(qint64 done, qint64 total) override
            {
                seen->Lines << QStringLiteral("%1/%2").arg(done).arg(total);
                return done < 2;  // stops at the third step
            }
        };
        auto run = std::make_unique<Run>();
        run->seen = seen_;
        return run;
    }

private:
    std::shared_ptr<SeenReports> seen_;
};

// A display that shows the status too.
class StatusDisplay : public ProgressDisplay {
public:
    explicit StatusDisplay(std::shared_ptr<SeenReports> seen) : seen_(std::move(seen)) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        struct Run : ProgressRun {
            std::shared_ptr<SeenReports> seen;
            bool Report(qint64 done, qint64 total) override { return Report(done, total, QString()); }
            bool Report(qint64 done, qint64 total, const QString& status) override
            {
                seen->Lines << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(status).trimmed();
                return true;
            }
        };
        auto run = std::make_unique<Run>();
        run->seen = seen_;
        return run;
    }

private:
    std::shared_ptr<SeenReports> seen_;
};

class ProgressStatusTest : public ::testing::Test {
protected:
    void TearDown() override { InstallProgressDisplay(previous_); }
    void Install(std::shared_ptr<ProgressDisplay> display) { previous_ = InstallProgressDisplay(std::move(display)); }

    std::shared_ptr<ProgressDisplay> previous_;
};

TEST_F(ProgressStatusTest, StatusesReachFollowersAndDisplaysThatShowThem)
{
    const auto seen = std::make_shared<SeenReports>();
    Install(std::make_shared<StatusDisplay>(seen));
    QStringList followed, alsoFollowed;
    {
        const ProgressStatusFollower follower([&](const QString& status) { followed << status; });
        const std::unique_ptr<ProgressRun> run = BeginProgress(QStringLiteral("Work"), QStringLiteral("Working..."));
        const ProgressStatusFollower second([&](const QString& status) {
            // The display has not been told yet: the follower's line shows first.
            alsoFollowed << status + QStringLiteral(" after ") + QString::number(seen->Lines.size());
        });
        EXPECT_TRUE(run->Report(0, 3, QStringLiteral("Ann Lee")));
        EXPECT_TRUE(run->Report(1, 3));
        EXPECT_TRUE(run->Report(2, 3, QString()));  // an empty status is none
        EXPECT_TRUE(run->Report(2, 3, QStringLiteral("Bob Ray")));
    }
    EXPECT_EQ(seen->Lines, (QStringList{"0/3 Ann Lee", "1/3", "2/3", "2/3 Bob Ray"}));
    EXPECT_EQ(followed, (QStringList{"Ann Lee", "Bob Ray"}));
    EXPECT_EQ(alsoFollowed, (QStringList{"Ann Lee after 0", "Bob Ray after 3"}));

    // An ended follower hears nothing more.
    const std::unique_ptr<ProgressRun> run = BeginProgress(QStringLiteral("Work"), QStringLiteral("Working..."));
    run->Report(0, 1, QStringLiteral("Cy"));
    EXPECT_EQ(followed.size(), 2);
}

TEST_F(ProgressStatusTest, ADisplayOfStepsOnlyGetsTheStepsAndItsCancelHolds)
{
    const auto seen = std::make_shared<SeenReports>();
    Install(std::make_shared<StepsOnlyDisplay>(seen));
    QStringList followed;
    const ProgressStatusFollower follower([&](const QString& status) { followed << status; });
    const std::unique_ptr<ProgressRun> run = BeginProgress(QStringLiteral("Work"), QStringLiteral("Working..."));
    EXPECT_TRUE(run->Report(0, 3, QStringLiteral("Ann")));
    EXPECT_TRUE(run->Report(1, 3));
    EXPECT_FALSE(run->Report(2, 3, QStringLiteral("Cy")));
    EXPECT_EQ(seen->Lines, (QStringList{"0/3", "1/3", "2/3"}));
    EXPECT_EQ(followed, (QStringList{"Ann", "Cy"}));
}

TEST_F(ProgressStatusTest, WithoutADisplayFollowersStillHearAndNothingIsCancelled)
{
    Install(nullptr);
    QStringList followed;
    const ProgressStatusFollower follower([&](const QString& status) { followed << status; });
    const std::unique_ptr<ProgressRun> run = BeginProgress(QStringLiteral("Work"), QStringLiteral("Working..."));
    EXPECT_TRUE(run->Report(0, 2, QStringLiteral("Ann")));
    EXPECT_TRUE(run->Report(1, 2));
    EXPECT_EQ(followed, QStringList{"Ann"});
}

}  // namespace
