// Text, list and CSV helpers.

#include "data/Data.h"
#include "data/TextHelpers.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, ValidateWholeNumber)
{
    // Text without a number behaves as 0: "abc" passes for 0 to 10 but fails for 1 to 10. The
    // value has to be whole, not its spelling, so "12.0" and "1e1" (10) pass for 8 to 36 while
    // "12.5" fails. Both limits belong to the range, as 8 and 36 show.
    const struct {
        const char* text;
        qint64 minimum, maximum;
        bool valid;
    } cases[] = {
        {"", 0, 10, true},      {"abc", 0, 10, true},  {"abc", 1, 10, false}, {"8", 8, 36, true},
        {"36", 8, 36, true},    {"7", 8, 36, false},   {"37", 8, 36, false},  {"12.5", 8, 36, false},
        {"12.0", 8, 36, true},  {"12pt", 8, 36, true}, {"-3", -5, -1, true},  {"1e1", 8, 36, true},
    };
    for (const auto& c : cases) {
        // A new prompter for each case keeps the scripts apart: a valid text runs with no message
        // expected, an invalid one with exactly the message that names the field and both limits.
        ScopedPrompter prompter;
        if (!c.valid)
            prompter->Expect(QStringLiteral("Font Size must be a whole number between %1 and %2")
                                 .arg(c.minimum)
                                 .arg(c.maximum),
                             1, kIconStop);
        EXPECT_EQ(Data::ValidateWholeNumber(QLatin1String(c.text), QStringLiteral("Font Size"), c.minimum, c.maximum),
                  c.valid)
            << c.text;
    }
}

TEST(TextHelpers, CSVQuoteAndAmpersands)
{
    // Only plain letters and digits stay bare. A blank, a dot, a minus sign, a line feed or an
    // accented letter puts the whole text in quotes, and a quote inside it is doubled. Empty text
    // stays empty and gets no pair of quotes.
    const std::pair<QString, QString> quotes[] = {
        {"", ""},
        {"Abc123", "Abc123"},
        {"two words", "\"two words\""},
        {"3.5", "\"3.5\""},
        {"-4", "\"-4\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\nend", "\"line\nend\""},
        {QStringLiteral("Jos\u00e9"), QStringLiteral("\"Jos\u00e9\"")},
    };
    for (const auto& [text, quoted] : quotes) EXPECT_EQ(Data::CSVQuote(text), quoted) << text.toStdString();

    // Every ampersand is doubled on its own, so a pair that is already there becomes four; running
    // the function twice on a text would therefore double it twice.
    EXPECT_EQ(Data::EscapeAmpersands(QStringLiteral("Arts & Crafts && more")), "Arts && Crafts &&&& more");
}

TEST(TextHelpers, FitToColumnCutsAtTheColumnsWidthInCharacters)
{
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // one character, two UTF-16 units
    // The width counts UTF-16 units, not bytes: the name with the umlaut fills 20 units and stays
    // whole. "abc" plus the clef is 5 units; a cut at 4 would split the surrogate pair, so the
    // clef goes altogether and 3 units remain.
    const struct {
        QString text;
        qsizetype width;
        QString fitted;
    } cases[] = {
        {"Dock", 20, "Dock"},
        {"Lakeside Kanusteg S\u00fc", 20, "Lakeside Kanusteg S\u00fc"},  // 20 characters, 21 bytes
        {"Waterfront North Dock Area", 20, "Waterfront North Doc"},
        {"abc" + clef, 4, "abc"},  // never half a character
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Data::FitToColumn(c.text, c.width), c.fitted) << c.text.toStdString();
}

TEST(TextHelpers, MakePName)
{
    // The result has room for 20 characters: initial and dot take 2, which leaves 18 for the last
    // name. "Van Der Berg-O'Smithy" still has 19 without its blanks, so hyphen and apostrophe go
    // too and 17 remain; "VanDerBerg-Smiths" has 17 at once and keeps its hyphen. A nickname is
    // served before the last name: 26 letters are cut to 16, which with "J." and the parentheses
    // makes 20 and leaves the last name no room.
    const struct {
        const char* first;
        const char* last;
        const char* nick;
        const char* pname;
    } cases[] = {
        {"Jane", "Smith", "", "J.Smith"},
        {"Jane", "Abcdefghijklmnopqr", "", "J.Abcdefghijklmnopqr"},               // 18 characters fit
        {"Jane", "Abcdefghijklmnopqrstuvwxyzabcd", "", "J.Abcdefghijklmnopqr"},   // 30: the first 18
        {"Jane", "Van Der Berg-Smiths", "", "J.VanDerBerg-Smiths"},                // blanks go, hyphens stay
        {"Jane", "Van Der Berg-O'Smithy", "", "J.VanDerBergOSmithy"},
        {"", "Smith", "", ".Smith"},
        {"Jane", "Smith", "JJ", "J.Smith (JJ)"},
        {"Jane", "Smithsonss", "Jayjay", "J.Smithsonss(Jayjay)"},                   // the blank goes
        {"Jane", "Smithsonian", "Jayjay", "J.Smithsonia(Jayjay)"},                  // 16 - 6 of the last name
        {"Jane", "Abcdefghijklmnopqrstu", "Jojo", "J.Abcdefghijkl(Jojo)"},          // 12 of the last name
        {"Jane", "Smith", "Abcdefghijklmnopqrstuvwxyz", "J.(Abcdefghijklmnop)"},    // never past 20
    };
    for (const auto& c : cases) {
        const QString pname = Data::MakePName(QLatin1String(c.first), QLatin1String(c.last), QLatin1String(c.nick));
        EXPECT_EQ(pname, QLatin1String(c.pname)) << c.last << " / " << c.nick;
        EXPECT_LE(pname.size(), kPNameWidth);
    }
}

TEST(TextHelpers, SplitCSVLine)
{
    // The fields come back as one string with tabs between them. A comma inside quotes or after a
    // backslash belongs to its field, and the quotes and backslashes that only mark this are
    // dropped. Empty fields keep their tab, so "a,b," ends in one.
    const std::pair<const char*, const char*> cases[] = {
        {"a,b,c", "a\tb\tc"},
        {"\"Smith, Jane\",12", "Smith, Jane\t12"},
        {"say \\\"hi\\\",x", "say \"hi\"\tx"},
        {"a\\,b,c", "a,b\tc"},
        {"a,,c", "a\t\tc"},
        {"a,b,", "a\tb\t"},
        {"\"\"\"\"", ""},           // doubled quotes inside quotes give nothing
        {"end\\", "end"},           // a trailing backslash is dropped
        {"\"never closed, still", "never closed, still"},
    };
    for (const auto& [line, split] : cases)
        EXPECT_EQ(SplitCSVLine(QLatin1String(line)), QLatin1String(split)) << line;
}

TEST(TextHelpers, SplitDelimited)
{
    // Unlike SplitCSVLine, a doubled quote inside quotes gives one quote here, and a field with a
    // quoted part keeps that part alone: pre"quoted"post becomes quoted. An empty line has no
    // fields at all, whereas "a," has an empty second one. In the last row the first quote opens
    // the field, the next two give one quote, and the line ends before it is closed.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {}},
        {"a,b,c", {"a", "b", "c"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"\"Smith, Jane\",12", {"Smith, Jane", "12"}},
        {"\"say \"\"hi\"\", ok\",x", {"say \"hi\", ok", "x"}},
        {"pre\"quoted\"post,x", {"quoted", "x"}},
        {"\"one\"\"two\",x", {"one\"two", "x"}},
        {"\"a\" \"b\",x", {"b", "x"}},  // the last quoted part wins
        // A quote never closed takes the rest of the line, and the split ends.
        {"a,\"unclosed, rest", {"a", "unclosed, rest"}},
        {"\"", {""}},
        {"a,\"\"\"", {"a", "\""}},
    };
    for (const auto& [text, fields] : cases)
        EXPECT_EQ(SplitDelimited(QLatin1String(text), QStringLiteral(",")), fields) << text;
    // The separator is not matched as a whole: ";x" does not occur in the text, yet it is split at
    // the semicolon. The comma is then an ordinary character.
    EXPECT_EQ(SplitDelimited(QStringLiteral("a;b,c"), QStringLiteral(";x")), (QStringList{"a", "b,c"}));
}

TEST(TextHelpers, WordsForCounts)
{
    // Only a count of exactly 1 keeps the singular; 0 and -1 take the plural. The ending of the
    // word decides what is added, whatever its case, but the added letters are small: "BOX"
    // becomes "BOXes".
    const std::tuple<const char*, qint64, const char*> plurals[] = {
        {"entry", 2, "entries"}, {"Camper", 0, "Campers"}, {"Camper", 1, "Camper"}, {" Camper", -1, " Campers"},
        {"match", 2, "matches"}, {"wish", 3, "wishes"},    {"BOX", 2, "BOXes"},     {"bus", 2, "buses"},
        {"day", 2, "daies"},     {"quiz", 2, "quizes"},    {"", 2, "s"},
    };
    for (const auto& [word, count, plural] : plurals)
        EXPECT_EQ(Plural(QLatin1String(word), count), QLatin1String(plural)) << word << count;

    const std::pair<qint64, const char*> ordinals[] = {{0, "0th"}, {1, "1st"}, {2, "2nd"}, {3, "3rd"},
                                                       {4, "4th"}, {11, "11th"}, {21, "21th"}};
    for (const auto& [number, text] : ordinals) EXPECT_EQ(Ordinal(number), QLatin1String(text));

    // The flag chooses between the words for a group and those for one person, so the same code 0
    // reads "Mixed" or "Not specified". Without the flag a negative code reads like 0.
    const std::tuple<qint64, bool, const char*> genders[] = {
        {0, true, "Mixed"}, {1, true, "Boys"},   {2, true, "Girls"},   {3, true, "Unknown"},
        {0, false, "Not specified"}, {1, false, "Male"}, {2, false, "Female"}, {-1, false, "Not specified"}};
    for (const auto& [code, group, text] : genders) EXPECT_EQ(GenderText(code, group), QLatin1String(text));

    EXPECT_EQ(NormalizeBoolean(true), 1);
    EXPECT_EQ(NormalizeBoolean(false), 0);
}

TEST(TextHelpers, StaffTicketLevelMarks)
{
    // The marks are globals, so they are reset before the test sets its own and again at the end,
    // or later tests would see them.
    Data::ResetGlobals();
    Data::StktLevel1Indicator = QStringLiteral("*");
    Data::StktLevel2Indicator = QStringLiteral("+");
    Data::StktLevel3Indicator = QStringLiteral("!");
    EXPECT_EQ(StktLevelIndicator(1), "*");
    EXPECT_EQ(StktLevelIndicator(2), "+");
    EXPECT_EQ(StktLevelIndicator(3), "!");
    // Levels outside 1 to 3 have no mark and give an empty text, not an error.
    EXPECT_EQ(StktLevelIndicator(0), "");
    EXPECT_EQ(StktLevelIndicator(4), "");
    Data::ResetGlobals();
}

TEST(TextHelpers, CombineIDLists)
{
    // An ID stays when it occurs an odd number of times in both lists together. In "1,2,3" and
    // "2,4" the 2 occurs twice and goes; "7,7" with "7" makes three and leaves one 7. In the last
    // row 2.9 is cut to 2, so it meets the 2 of the second list and both go.
    const std::tuple<const char*, const char*, QList<qint64>> cases[] = {
        {"1,2,3", "1,2,3", {}},
        {"1,2", "3,4", {1, 2, 3, 4}},
        {"5,6", "", {5, 6}},
        {"", "", {}},
        {"1,2,3", "2,4", {1, 3, 4}},
        {"7,7", "", {}},         // twice in one list counts as twice
        {"7,7", "7", {7}},
        {"2.9, 3", "2,3", {}},   // pieces read leniently, truncated
    };
    for (const auto& [first, second, ids] : cases)
        EXPECT_EQ(CombineIDLists(QLatin1String(first), QLatin1String(second)), ids) << first << " | " << second;
}

}  // namespace
