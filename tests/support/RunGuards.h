#pragma once
// Around every test of a program, so that no test leans on what an earlier one
// left, in whatever order they run: each test starts on the program's state as
// at a start (ResetProgramState below), whatever its fixture, and after each
// the run's scripted prompter is installed again (a test that leaves the
// program's own prompter, or one of its own, would let a later test's message
// wait for a click or pass unseen), and what the program adds is put back too
// (the UI programs: no window stays).

#include "app/ModuleState.h"
#include "data/App.h"
#include "data/DebugLog.h"
#include "data/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

// The program's state as at a start: every module's state at its initial
// values (the options, debug tracing and logging among them, the module
// globals, what is kept of a database), debug.log closed, no connection
// chosen and the start not made.
inline void ResetProgramState()
{
    ResetModuleState();
    Globals::CloseDebugLog();
    App().DatabaseConnection.fill(QString());
    App().DatabaseConnectionIndex = 0;
    App().AppStarted = false;
}

class RunGuards : public ::testing::EmptyTestEventListener {
public:
    RunGuards(std::shared_ptr<Prompter> runPrompter, std::function<void()> afterEachTest,
              std::function<void()> beforeEachTest)
        : runPrompter_(std::move(runPrompter)),
          afterEachTest_(std::move(afterEachTest)),
          beforeEachTest_(std::move(beforeEachTest))
    {
    }

    // Installs the prompter for the whole run and the guards (gtest owns them).
    // beforeEachTest resets what the program adds to the store's state.
    static void Install(std::shared_ptr<Prompter> runPrompter, std::function<void()> afterEachTest = {},
                        std::function<void()> beforeEachTest = {})
    {
        InstallPrompter(runPrompter);
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new RunGuards(std::move(runPrompter), std::move(afterEachTest), std::move(beforeEachTest)));
    }

    // Before the test's fixture is made.
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ResetProgramState();
        if (beforeEachTest_) beforeEachTest_();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::shared_ptr<Prompter> left = InstallPrompter(runPrompter_);
        EXPECT_EQ(left, runPrompter_) << "The test left another prompter installed";
        if (afterEachTest_) afterEachTest_();
    }

private:
    std::shared_ptr<Prompter> runPrompter_;
    std::function<void()> afterEachTest_;
    std::function<void()> beforeEachTest_;
};
