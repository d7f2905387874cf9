#pragma once
// Checked after every test of a program, so that no test leans on what an
// earlier one left: the run's scripted prompter is installed again (a test
// that leaves the program's own prompter, or one of its own, would let a
// later test's message wait for a click or pass unseen), and what the
// program adds is put back too (the UI programs: no window stays).

#include "data/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

class RunGuards : public ::testing::EmptyTestEventListener {
public:
    RunGuards(std::shared_ptr<Prompter> runPrompter, std::function<void()> afterEachTest)
        : runPrompter_(std::move(runPrompter)), afterEachTest_(std::move(afterEachTest))
    {
    }

    // Installs the prompter for the whole run and the guards (gtest owns them).
    static void Install(std::shared_ptr<Prompter> runPrompter, std::function<void()> afterEachTest = {})
    {
        InstallPrompter(runPrompter);
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new RunGuards(std::move(runPrompter), std::move(afterEachTest)));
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
};
