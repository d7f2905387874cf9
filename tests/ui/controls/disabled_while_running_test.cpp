// The controls that start a job: disabled for the job's scope, enabled again
// however it ends, and one its window had disabled already left disabled.

#include "ui/controls/DisabledWhileRunning.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <stdexcept>

namespace {

TEST(DisabledWhileRunning, DisablesForTheScopeAndLeavesAnAlreadyDisabledControlAlone)
{
    QWidget window;
    auto* start = new QPushButton(&window);
    auto* other = new QPushButton(&window);
    auto* off = new QPushButton(&window);
    off->setEnabled(false);
    {
        const DisabledWhileRunning running{start, other, off, nullptr};
        EXPECT_FALSE(start->isEnabled());
        EXPECT_FALSE(other->isEnabled());
    }
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(other->isEnabled());
    EXPECT_FALSE(off->isEnabled());

    // Left by an exception, and with a control deleted during the run.
    try {
        const DisabledWhileRunning running{start, other};
        delete other;
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(start->isEnabled());
}

}  // namespace
