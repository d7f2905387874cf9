/*
 * Compares the text that each builder of Reports::Codes gives with the literal expected, from one
 * table, so that a changed letter or any padding of the number shows up.
 */
#include "reports/signup/SignupCodes.h"

#include <gtest/gtest.h>

namespace {

using namespace Reports::Codes;

TEST(SignupCodes, EachKindWritesPlainDigitsAfterItsLetters)
{
    // An event choice puts its digit straight before the id, with no separator: choice 2 of event
    // 58 is V258. The end code shares the letter U with the start code.
    const struct {
        QString Code, Expected;
    } cases[] = {
        {CamperCode(7), QStringLiteral("C7")},  // no leading zeros
        {CamperCode(1234), QStringLiteral("C1234")},
        {CamperCode(0), QStringLiteral("C0")},
        {SheetStartCode(58), QStringLiteral("U58")},
        {SheetEndCode(), QStringLiteral("U0000")},
        {EventChoiceCode(1, 58), QStringLiteral("V158")},
        {EventChoiceCode(2, 58), QStringLiteral("V258")},
        {EventChoiceCode(3, 58), QStringLiteral("V358")},
        {ChoiceNumberCode(1), QStringLiteral("H1")},
        {ChoiceNumberCode(9), QStringLiteral("H9")},
        {EventCode(58), QStringLiteral("E58")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Code, c.Expected);
}

}  // namespace
