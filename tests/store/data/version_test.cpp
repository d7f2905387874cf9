/*
 * Checks that the version text starts at the first digit of a string, is empty without one, and is
 * 250716 for VersionText().
 */
#include "data/App.h"
#include "data/Version.h"

#include <gtest/gtest.h>

TEST(VersionText, StartsAtTheFirstDigit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Release 2.1", "2.1"}, {"Build 7", "7"}, {"beta", ""}, {"250716", "250716"}, {"", ""}};
    for (const auto& [version, text] : cases) EXPECT_EQ(VersionTextOf(QLatin1String(version)), QLatin1String(text));
    EXPECT_EQ(VersionText(), QStringLiteral("250716"));
}
