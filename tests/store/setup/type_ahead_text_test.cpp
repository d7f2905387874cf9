// Matching typed text against the rows' texts, and completing it from the
// rows it selected.

#include "setup/TypeAheadText.h"

#include <gtest/gtest.h>

namespace {

const QStringList kArts{"Archery", "Art Studio", "Arts and Crafts"};

TEST(TypeAheadText, MatchesTheRowsThatBeginWithTheKeyInAnyCase)
{
    struct Case {
        const char* Key;
        QList<bool> Matched;
    };
    const Case cases[] = {
        {"a", {true, true, true}},
        {"ART", {false, true, true}},
        {"art ", {false, true, false}},  // a trailing blank is part of the key
        {"archery and more", {false, false, false}},
        {"", {false, false, false}},
        {"z", {false, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeAhead::MatchRows(kArts, QString::fromUtf8(c.Key)), c.Matched) << c.Key;
}

TEST(TypeAheadText, CompletesByTheCharactersTheSelectedRowsShare)
{
    const QString fifty(50, QLatin1Char('x'));
    struct Case {
        const char* Name;
        QString Typed;
        QStringList Selected;
        QString Completed;
    };
    const Case cases[] = {
        {"three rows share r", "a", kArts, "ar"},
        {"a blank against an s", "art", {"Art Studio", "Arts and Crafts"}, "art"},
        {"one row gives its whole text", "arts", {"Arts and Crafts"}, "Arts and Crafts"},
        {"typed case kept, then the first row's case", "a", {"ARCHERY", "Art Studio"}, "aR"},
        {"no row: nothing", "ab", {}, "ab"},
        {"never past the shortest row", "ca", {"Cab", "Cabin", "Cabins"}, "cab"},
        {"the rows after it alone", "cabi", {"Cabin", "Cabins"}, "cabin"},
        {"never beyond fifty characters", "a",
         {QStringLiteral("a") + QString(60, QLatin1Char('b')), QStringLiteral("A") + QString(60, QLatin1Char('B'))},
         QStringLiteral("a") + QString(49, QLatin1Char('b'))},
        {"fifty typed: not extended", fifty, {fifty + "yz", fifty + "yq"}, fifty},
        {"one row longer than fifty: whole", "a", {QString(70, QLatin1Char('a'))}, QString(70, QLatin1Char('a'))},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeAhead::CompleteText(c.Typed, c.Selected), c.Completed) << c.Name;
}

}  // namespace
