// The codes scanned into the request entry windows, read for each window.

#include "events/EditorCampers.h"
#include "requests/RequestCodes.h"

#include <gtest/gtest.h>

namespace {

using namespace Requests;

// Checks in two tables how scanned text becomes a code. ParseLetterCode splits the text into a
// letter and a number without regard to any window. ReadRequestCode then says what the text asks
// for in a given entry window, so the same text can mean an event in one window and nothing in the
// other. Both are called with plain values and need no database, and a row can be added without
// touching the loops.
TEST(LetterCode, OneLetterThenDigitsOnly)
{
    struct Case {
        const char* Text;
        bool IsCode;
        char Letter;
        // A bare number is expected with the letter '0', so "007" gives '0' and 7. A letter alone
        // gives the number 0, and twenty digits are rejected because they do not fit a qint64.
        qint64 Number;
    };
    const Case cases[] = {
        {"C123", true, 'C', 123}, {"c7", true, 'C', 7},     {"  E5 ", true, 'E', 5}, {"U0000", true, 'U', 0},
        {"U", true, 'U', 0},      {"4711", true, '0', 4711}, {"007", true, '0', 7},   {"", false, 0, 0},
        {"E12x", false, 0, 0},    {"12ab", false, 0, 0},    {"E-3", false, 0, 0},    {"E 3", false, 0, 0},
        {"#3", false, 0, 0},      {"C99999999999999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        const Events::LetterCode code = Events::ParseLetterCode(QString::fromLatin1(c.Text));
        EXPECT_EQ(code.IsCode, c.IsCode) << c.Text;
        // For rejected text the letter and number are left unchecked, so the zeros in those rows
        // are mere fillers.
        if (!c.IsCode) continue;
        EXPECT_EQ(code.Letter, QLatin1Char(c.Letter)) << c.Text;
        EXPECT_EQ(code.Number, c.Number) << c.Text;
    }
}

TEST(RequestCode, PerWindow)
{
    struct Case {
        const char* Text;
        CodeAction Multiple;  // in the window of numbered choices
        CodeAction Single;    // in the window of one choice
        qint64 Number;
        // In a V code the first digit is the choice and the rest the event: "V2123" gives choice 2
        // and event 123. An H code carries a choice alone, so "H07" gives choice 7 and number 0.
        qint64 Choice;
    };
    const Case cases[] = {
        {"C42", CodeAction::Camper, CodeAction::Camper, 42, 0},
        {"42", CodeAction::Camper, CodeAction::Camper, 42, 0},
        {"e5", CodeAction::Event, CodeAction::Event, 5, 0},
        {"E5", CodeAction::Event, CodeAction::Event, 5, 0},
        {"E", CodeAction::Event, CodeAction::Event, 0, 0},
        {"V2123", CodeAction::Event, CodeAction::None, 123, 2},
        {"V0123", CodeAction::Event, CodeAction::None, 123, 0},  // the choice stays, the event is chosen
        {"H07", CodeAction::Choice, CodeAction::None, 0, 7},
        {"H0", CodeAction::Choice, CodeAction::None, 0, 0},
        {"U", CodeAction::Save, CodeAction::Save, 0, 0},
        {"q", CodeAction::NextCamper, CodeAction::NextCamper, 0, 0},
        {"X17", CodeAction::None, CodeAction::None, 0, 0},
        {"P12", CodeAction::None, CodeAction::None, 0, 0},
        {"E12x", CodeAction::None, CodeAction::None, 0, 0},
        {"", CodeAction::None, CodeAction::None, 0, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        const RequestCode multiple = ReadRequestCode(text, EntryKind::MultipleChoices);
        EXPECT_EQ(multiple.Action, c.Multiple) << c.Text;
        // The window of one choice has its action compared but not its number or choice. V and H
        // codes must yield None here, as there is no choice to set.
        EXPECT_EQ(ReadRequestCode(text, EntryKind::SingleChoice).Action, c.Single) << c.Text;
        if (c.Multiple == CodeAction::None) continue;
        EXPECT_EQ(multiple.Number, c.Number) << c.Text;
        EXPECT_EQ(multiple.Choice, c.Choice) << c.Text;
    }
}

}  // namespace
