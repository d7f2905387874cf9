// Work that reports its progress spins the event loop; whatever re-enters from
// there (a posted event, a timer) must not write into the work's open
// transaction, and is told so once the work has ended.

#include "data/Progress.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>

namespace {

using Data::RowSet;

const QString kNotSaved = QStringLiteral("A change was not saved because other work was running.");

// Reports as the program's dialog does: the event loop runs, then the answer.
class SpinningDisplay : public ProgressDisplay {
public:
    explicit SpinningDisplay(std::function<bool()> answer) : answer_(std::move(answer)) {}
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        return std::make_unique<Run>(answer_);
    }

private:
    struct Run : ProgressRun {
        explicit Run(std::function<bool()> answer) : answer_(std::move(answer)) {}
        bool Report(qint64, qint64) override
        {
            QCoreApplication::processEvents();
            return answer_();
        }
        std::function<bool()> answer_;
    };
    std::function<bool()> answer_;
};

class ProgressReentryTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        InstallProgressDisplay(previous_);
        DatabaseTest::TearDown();
    }
    void Install(std::function<bool()> answer)
    {
        previous_ = InstallProgressDisplay(std::make_shared<SpinningDisplay>(std::move(answer)));
    }

    static bool InsertParam(const QString& name)
    {
        return Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES (?, 'v')"), {name});
    }
    static QStringList Params()
    {
        RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(
            rows, QStringLiteral("SELECT ParamName FROM db WHERE ParamName LIKE 'reentry%' ORDER BY ParamName")));
        QStringList names;
        for (; !rows.AfterLastRow(); rows.MoveNext()) names << rows.Column(QStringLiteral("ParamName")).StringValue();
        return names;
    }

    // What a window's timer or a posted call would do: a plain write and a
    // write in a transaction of its own. Each result is kept.
    void QueueReentries(QObject& context)
    {
        QTimer::singleShot(0, &context, [this] { timerWrote_ = InsertParam(QStringLiteral("reentry timer")); });
        QMetaObject::invokeMethod(
            &context,
            [this] {
                Data::Transaction transaction;
                postedWrote_ = !transaction.Failed() && InsertParam(QStringLiteral("reentry posted")) &&
                               transaction.Commit();
            },
            Qt::QueuedConnection);
    }

    // A job: its first row, then progress inside its open transaction, then
    // a second row in a nested scope that joins it, then the commit.
    bool RunJob()
    {
        Data::Transaction transaction;
        if (!InsertParam(QStringLiteral("reentry job 1"))) return false;
        const auto progress = BeginProgress(QStringLiteral("Test"), QStringLiteral("Working..."));
        if (!progress->Report(1, 2)) return false;
        {
            Data::Transaction nested;
            if (!InsertParam(QStringLiteral("reentry job 2")) || !nested.Commit()) return false;
        }
        if (!progress->Report(2, 2)) return false;
        return transaction.Commit();
    }

    std::shared_ptr<ProgressDisplay> previous_;
    bool timerWrote_ = true;
    bool postedWrote_ = true;
};

TEST_F(ProgressReentryTest, WritesFromTheEventLoopDuringAReportAreRefusedAndToldAfterTheWork)
{
    struct Case {
        const char* name;
        bool cancel;
        QStringList after;
    };
    const Case cases[] = {
        {"finished", false, {QStringLiteral("reentry job 1"), QStringLiteral("reentry job 2")}},
        {"cancelled", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName LIKE 'reentry%'")));
        QObject context;
        timerWrote_ = postedWrote_ = true;
        int reports = 0;
        bool messageWhileWorking = false;
        Install([&] {
            ++reports;
            return !c.cancel;
        });
        QueueReentries(context);
        {
            ScopedPrompter prompter;
            prompter->Expect(kNotSaved, 1, kIconStop).Expect(kNotSaved, 1, kIconStop);
            EXPECT_EQ(RunJob(), !c.cancel);
            messageWhileWorking = std::any_of(prompter->Seen().begin(), prompter->Seen().end(),
                                              [](const MessageRequest& r) { return r.InsideTransaction; });
        }
        EXPECT_GE(reports, 1);
        EXPECT_FALSE(timerWrote_);
        EXPECT_FALSE(postedWrote_);
        EXPECT_FALSE(messageWhileWorking);
        EXPECT_EQ(Params(), c.after);
        EXPECT_FALSE(DeliveringProgress());
    }
}

TEST_F(ProgressReentryTest, OutsideAReportWritesAndTransactionsRunAsEver)
{
    Install([] { return true; });
    const auto progress = BeginProgress(QStringLiteral("Test"), QStringLiteral("Working..."));
    EXPECT_TRUE(progress->Report(0, 1));
    // Between two reports the work itself writes, with or without a scope.
    EXPECT_TRUE(InsertParam(QStringLiteral("reentry a")));
    {
        Data::Transaction transaction;
        EXPECT_FALSE(transaction.Failed());
        EXPECT_TRUE(InsertParam(QStringLiteral("reentry b")));
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(Params(), (QStringList{QStringLiteral("reentry a"), QStringLiteral("reentry b")}));
}

TEST_F(ProgressReentryTest, KeepingWindowsPaintedDuringWorkRefusesWritesToo)
{
    QObject context;
    QueueReentries(context);
    ScopedPrompter prompter;
    prompter->Expect(kNotSaved).Expect(kNotSaved);
    KeepWindowsPainted();
    EXPECT_FALSE(timerWrote_);
    EXPECT_FALSE(postedWrote_);
    EXPECT_TRUE(Params().isEmpty());
}

}  // namespace
