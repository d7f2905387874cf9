// The flag and counter guards: what they leave behind on every way out and
// when they nest.

#include "data/ScopedFlag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScopedFlag, PutsBackTheValueItFoundAlsoWhenNested)
{
    struct Case {
        const char* name;
        bool before;
        bool outer;
        bool inner;
    };
    // The mixed cases rule out a guard that merely clears or flips the flag at its end: "set, set,
    // set" has to finish set.
    for (const Case& c : {Case{"clear, set, set", false, true, true}, Case{"set, set, set", true, true, true},
                          Case{"clear, set, cleared inside", false, true, false},
                          Case{"set, cleared, set inside", true, false, true}}) {
        SCOPED_TRACE(c.name);
        bool flag = c.before;
        {
            const Data::ScopedFlag outer(flag, c.outer);
            EXPECT_EQ(flag, c.outer);
            {
                // The inner guard finds the outer value, not the first one. In "clear, set,
                // cleared inside" the flag runs false, true, false, true, false.
                const Data::ScopedFlag inner(flag, c.inner);
                EXPECT_EQ(flag, c.inner);
            }
            EXPECT_EQ(flag, c.outer) << "the inner end gives the outer value back";
        }
        EXPECT_EQ(flag, c.before);
    }
}

TEST(ScopedFlag, AnExceptionLeavesFlagAndCounterAsTheyWere)
{
    bool flag = false;
    int count = 0;
    try {
        // The guards need names to live until the throw. Unwinding destroys them before the
        // handler is entered, so the count goes from 2 back to 0 and the flag is clear again.
        const Data::ScopedFlag busy(flag);
        const Data::ScopedCount running(count);
        const Data::ScopedCount again(count);
        EXPECT_EQ(count, 2);
        throw std::runtime_error("query failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(flag);
    EXPECT_EQ(count, 0);
}

}  // namespace
