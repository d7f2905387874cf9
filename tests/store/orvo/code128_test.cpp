// Code 128 (code set B): module strings, the symbol table and texts outside the set.

#include "orvo/Code128.h"

#include <gtest/gtest.h>

namespace {

// Checks the encoder by its strings of modules, where '1' is a bar and '0' a space. Expected
// strings are put together from these two patterns and the symbol table, so the table has a test
// of its own. The last test ties the encoder to the mapping of characters it cannot hold.
const QString kStart = QStringLiteral("11010010000");
const QString kStop = QStringLiteral("1100011101011");

TEST(Code128, TheEmptyTextAndH2)
{
    // With no characters the check is the start value alone: 104 mod 103 = 1, so this is value 1's
    // pattern.
    EXPECT_EQ(orvo::Code128Encode(QString()), kStart + QStringLiteral("11001101100") + kStop);
    // H = 40, 2 = 18: check 104 + 40 + 36 = 180, 180 mod 103 = 77.
    const QString h2 = orvo::Code128Encode(QStringLiteral("H2"));
    EXPECT_EQ(h2, kStart + orvo::Code128Patterns(40) + orvo::Code128Patterns(18) + orvo::Code128Patterns(77) + kStop);
    // Start 11, three symbols of 11 and the stop's 13 modules: 11 + 33 + 13 = 57.
    EXPECT_EQ(h2.size(), 57);
}

TEST(Code128, TheSymbolTable)
{
    EXPECT_EQ(orvo::Code128Patterns(0), QStringLiteral("11011001100"));
    EXPECT_EQ(orvo::Code128Patterns(102), QStringLiteral("11110101110"));
    EXPECT_TRUE(orvo::Code128Patterns(-1).isEmpty());
    EXPECT_TRUE(orvo::Code128Patterns(103).isEmpty());
    QSet<QString> patterns;
    for (int value = 0; value <= 102; ++value) {
        const QString pattern = orvo::Code128Patterns(value);
        ASSERT_EQ(pattern.size(), 11) << value;
        // Every symbol starts with a bar, ends with a space and holds three of each.
        EXPECT_TRUE(pattern.startsWith(QLatin1Char('1')) && pattern.endsWith(QLatin1Char('0'))) << value;
        patterns.insert(pattern);
    }
    EXPECT_EQ(patterns.size(), 103) << "no two values share a pattern";
}

TEST(Code128, CharactersOutsideTheSetAreMappedFirst)
{
    struct Case {
        QString Text, Plain;
    };
    const Case cases[] = {
        {QStringLiteral("Zoë Müller-Ñúñez"), QStringLiteral("Zoe Muller-Nunez")},
        {QStringLiteral("漢字"), QStringLiteral("??")},
        {QStringLiteral("tab\there"), QStringLiteral("tab?here")},
        {QStringLiteral("~ok}"), QStringLiteral("~ok}")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvo::Code128Text(c.Text), c.Plain);
        const QString modules = orvo::Code128Encode(c.Text);
        EXPECT_EQ(modules, orvo::Code128Encode(c.Plain));
        EXPECT_EQ(modules.size(), 11 * c.Plain.size() + 35) << "every symbol has its check character";
    }
}

}  // namespace
