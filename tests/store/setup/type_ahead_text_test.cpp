// The type-ahead rule: which rows a change of the search field selects (and
// when it beeps), and how far the field completes from the selected rows.

#include "setup/TypeAheadText.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using TypeAhead::KeyBlanks;
using TypeAhead::SearchStep;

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

// Counts the beeps while it lives.
class BeepCount {
public:
    BeepCount()
    {
        TypeAhead::SetBeeper([this] { ++beeps_; });
    }
    ~BeepCount() { TypeAhead::SetBeeper(nullptr); }
    BeepCount(const BeepCount&) = delete;
    BeepCount& operator=(const BeepCount&) = delete;
    int Take() { return std::exchange(beeps_, 0); }

private:
    int beeps_ = 0;
};

TEST(TypeAheadText, EachChangeSelectsByPrefixBeepsOnNoMatchAndSearchesNothingWhileDeleting)
{
    // Rows shorter than the key, an empty row, and rows that begin alike.
    const QStringList rows{"Al", "", "Alan", "Alana", "Bo"};
    const QList<bool> none{false, false, false, false, false};
    struct Case {
        const char* Name;
        QString Text;
        qsizetype NameLength;
        bool Frozen;
        KeyBlanks Blanks;
        SearchStep Step;
        QList<bool> Selected;
        int First;
        int Beeps;
        qsizetype NameLengthAfter;
    };
    const Case cases[] = {
        {"a short row matches exactly", "al", 0, false, KeyBlanks::Trimmed, SearchStep::Searched,
         {true, false, true, true, false}, 0, 0, 2},
        {"rows shorter than the key never match", "ala", 2, false, KeyBlanks::Trimmed, SearchStep::Searched,
         {false, false, true, true, false}, 2, 0, 3},
        {"exact match of the longest row", "ALANA", 4, false, KeyBlanks::Trimmed, SearchStep::Searched,
         {false, false, false, true, false}, 3, 0, 5},
        {"past every row: no match beeps", "alanas", 5, false, KeyBlanks::Trimmed, SearchStep::Searched, none,
         -1, 1, 6},
        {"the same length is typing, not deleting", "bo", 2, false, KeyBlanks::Trimmed, SearchStep::Searched,
         {false, false, false, false, true}, 4, 0, 2},
        {"shorter than the length: deleting", "ala", 5, false, KeyBlanks::Trimmed, SearchStep::Deleting, {}, -1,
         0, 3},
        {"deleting to nothing forgets the length", "", 5, false, KeyBlanks::Trimmed, SearchStep::Ignored, {}, -1,
         0, 0},
        {"emptied while frozen forgets it too", "", 5, true, KeyBlanks::Trimmed, SearchStep::Ignored, {}, -1, 0,
         0},
        {"frozen: nothing else", "al", 1, true, KeyBlanks::Trimmed, SearchStep::Ignored, {}, -1, 0, 1},
        {"blanks alone: nothing, no beep", "  ", 0, false, KeyBlanks::Trimmed, SearchStep::Ignored, {}, -1, 0, 0},
        {"outer blanks trimmed, the whole length kept", " al ", 0, false, KeyBlanks::Trimmed,
         SearchStep::Searched, {true, false, true, true, false}, 0, 0, 4},
        {"blanks kept in the key", "al ", 0, false, KeyBlanks::Kept, SearchStep::Searched, none, -1, 1, 3},
    };
    BeepCount beeps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TypeAhead::SearchResult pass = TypeAhead::Search(c.Text, c.NameLength, c.Frozen, rows, c.Blanks);
        EXPECT_EQ(pass.Step, c.Step);
        EXPECT_EQ(pass.Selected, c.Selected);
        EXPECT_EQ(pass.First, c.First);
        EXPECT_EQ(beeps.Take(), c.Beeps);
        EXPECT_EQ(pass.NameLength, c.NameLengthAfter);
    }
    TypeAhead::Search("a", 0, false, {}, KeyBlanks::Kept);
    EXPECT_EQ(beeps.Take(), 1) << "an empty list beeps at every key";
}

TEST(TypeAheadText, CompletesByTheCharactersTheSelectedRowsShare)
{
    const QString fifty(50, QLatin1Char('x'));
    struct Case {
        const char* Name;
        QString Typed;
        QStringList Selected;
        QString Completed;
        bool Written;
    };
    const Case cases[] = {
        {"one row gives its whole text", "mil", {"Miller, Tony"}, "Miller, Tony", true},
        {"one row longer than fifty: whole", "a", {QString(70, QLatin1Char('a'))}, QString(70, QLatin1Char('a')),
         true},
        {"two rows: the typed case kept, then the rows'", "mil", {"Miller, Tom", "Miller, Tony"}, "miller, To",
         true},
        {"differing at once: not written", "to", {"Tom", "Tony"}, "to", false},
        {"a blank against an s", "art", {"Art Studio", "Arts and Crafts"}, "art", false},
        {"the case of the row that gave it", "m", {"McDonald Y", "MCDONALD X"}, "mcDonald ", true},
        // Rows that have ended are passed over until a row gives a character ...
        {"short row first: passed over", "mi", {"Mill", "Miller"}, "miller", true},
        {"short rows first, one by one", "ca", {"Cab", "Cabin", "Cabins"}, "cabins", true},
        {"empty row first", "a", {"", "Ab", "Abc"}, "abc", true},
        // ... but a row that ends after another gave one stops the completion.
        {"short row last: stops there", "mi", {"Miller", "Mill"}, "mill", true},
        {"empty row last", "a", {"Ab", "Abc", ""}, "a", false},
        {"typed past every row: written as it is", "abcd", {"Ab", "Abc"}, "abcd", true},
        {"no row: written as it is", "abc", {}, "abc", true},
        {"never beyond fifty characters", "a",
         {QStringLiteral("a") + QString(60, QLatin1Char('b')), QStringLiteral("A") + QString(60, QLatin1Char('B'))},
         QStringLiteral("a") + QString(49, QLatin1Char('b')), true},
        {"fifty typed: not written", fifty, {fifty + "yz", fifty + "yq"}, fifty, false},
        {"fifty typed, no row: not written", fifty, {}, fifty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TypeAhead::Completion completion = TypeAhead::Complete(c.Typed, c.Selected);
        EXPECT_EQ(completion.Text, c.Completed);
        EXPECT_EQ(completion.Written, c.Written);
    }
}

}  // namespace
