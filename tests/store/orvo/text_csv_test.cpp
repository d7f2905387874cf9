// Text and CSV files: what a sequence of calls writes, compared as text.

#include "orvo_fixture.h"

#include "orvo/Code128.h"
#include "orvo/Engine.h"

#include <QDir>
#include <QFileInfo>

namespace {

#ifdef Q_OS_WIN
// The text and CSV files end their lines as the platform does, so the expected texts are put
// together with this constant and the same cases hold on Windows and elsewhere. It also serves as
// input in the CSV case of a field with several lines.
const QString kEnd = QStringLiteral("\r\n");
#else
const QString kEnd = QStringLiteral("\n");
#endif

// Used on both sides of a case: as the padding a file should hold, and as printed text that
// consists of blanks.
QString Spaces(int n) { return QString(n, QLatin1Char(' ')); }
// A word of n letters.
QString Letters(int n) { return QString(n, QLatin1Char('w')); }

using Calls = std::function<void(orvo::Graphics&)>;

// One row of a test table, filled by position, so the order of the fields matters. What names the
// case in a failure message, Run makes the calls on the open report, and Text is the whole file
// expected, line ends included. The CSV test uses the same struct.
struct Case {
    const char* What;
    Calls Run;
    QString Text;  // on an 80-column text file
};

// Each case is a report of its own, so no columns carry over from one to the next. MoveTo takes a
// column and a line counted from 0, while Tab takes a percentage of the 80 columns: Tab 25 is
// column 20 and Tab 50 is column 40. A text's final place can differ from the cursor's, because
// columns move to make room for the texts of their table.
TEST_F(OrvoTest, TextFileCallsWriteWhatTheyShould)
{
    using namespace orvo;
    // The line of dashes a page break writes, as wide as the 80-column page.
    const QString rule = QString(80, QLatin1Char('-'));
    const Case cases[] = {
        {"tab to 50% from column 10 pads 30 blanks",
         [](Graphics& g) { Print(g, QStringLiteral("0123456789")); Tab(g, 50); Print(g, QStringLiteral("x")); },
         QStringLiteral("0123456789") + Spaces(30) + QStringLiteral("x")},
        {"tab exactly at its column starts a new line",
         [](Graphics& g) { Print(g, Spaces(40)); Tab(g, 50); Print(g, QStringLiteral("x")); },
         Spaces(40) + kEnd + Spaces(40) + QStringLiteral("x")},
        {"tab past its column starts a new line",
         [](Graphics& g) { Print(g, Spaces(55)); Tab(g, 50); },
         Spaces(55) + kEnd + Spaces(40)},
        {"tab of 0 or less does nothing", [](Graphics& g) { Print(g, QStringLiteral("a")); Tab(g, 0); Tab(g, -5); },
         QStringLiteral("a")},
        {"new line 0 is one line, 3 is three",
         [](Graphics& g) { Print(g, QStringLiteral("a")); NewLine(g, 0); Print(g, QStringLiteral("b")); NewLine(g, 3); },
         QStringLiteral("a") + kEnd + QStringLiteral("b") + kEnd + kEnd + kEnd},
        {"a negative new line moves up, writing nothing",
         [](Graphics& g) { Print(g, QStringLiteral("a")); NewLine(g, 2); NewLine(g, -1); Print(g, QStringLiteral("b")); },
         QStringLiteral("a") + kEnd + QStringLiteral("b")},
        {"a page break ends the line, rules and leaves an empty line, at the top too",
         [](Graphics& g) { NewPage(g); Print(g, QStringLiteral("a")); NewPage(g); },
         kEnd + rule + kEnd + kEnd + QStringLiteral("a") + kEnd + rule + kEnd + kEnd},
        {"centred 9 characters: 35 blanks", [](Graphics& g) { Center(g, QStringLiteral("123456789"), false); },
         Spaces(35) + QStringLiteral("123456789")},
        {"right 9 characters: 71 blanks", [](Graphics& g) { Right(g, QStringLiteral("123456789")); },
         Spaces(71) + QStringLiteral("123456789")},
        {"centre and right pad from the cursor to their columns",
         [](Graphics& g) {
             // Mid is centred on the page and not in the room left: (80 - 3) / 2 gives column 38,
             // which is 34 blanks after the 4 letters of Left. End starts at 80 - 3 = 77, which is
             // 36 blanks after Mid ends at 41.
             Print(g, QStringLiteral("Left"));
             Center(g, QStringLiteral("Mid"), false);
             Right(g, QStringLiteral("End"));
         },
         QStringLiteral("Left") + Spaces(34) + QStringLiteral("Mid") + Spaces(36) + QStringLiteral("End")},
        {"a text wider than the line gets no blanks, and one after it a blank",
         [](Graphics& g) { Center(g, QString(90, QLatin1Char('c')), false); Right(g, QStringLiteral("r")); },
         QString(90, QLatin1Char('c')) + QStringLiteral(" r")},
        {"a text's further lines stand under its first; the line goes on after its widest",
         [](Graphics& g) {
             // Tab 25 is column 20, so 15 blanks follow the 5 letters of Start.
             Print(g, QStringLiteral("Start"));
             Tab(g, 25);
             // Both kinds of line break are taken. The widest line has 8 characters, so the cursor
             // goes on at column 28 of the first line, and the tab to column 40 adds 12 blanks
             // there.
             Print(g, QStringLiteral("line one\r\nline two\nlast"));
             Tab(g, 50);
             Print(g, QStringLiteral("End"));
         },
         QStringLiteral("Start") + Spaces(15) + QStringLiteral("line one") + Spaces(12) + QStringLiteral("End") + kEnd +
             Spaces(20) + QStringLiteral("line two") + kEnd + Spaces(20) + QStringLiteral("last")},
        {"a text ending in a line break has an empty last line; a new line goes below it",
         [](Graphics& g) { Print(g, QStringLiteral("0123456789\n")); NewLine(g, 1); Print(g, QStringLiteral("x")); },
         QStringLiteral("0123456789") + kEnd + kEnd + QStringLiteral("x")},
        {"a print lands at the cursor's column",
         [](Graphics& g) { MoveTo(g, 10, 0); Print(g, QStringLiteral("x")); MoveTo(g, 4, 0); Print(g, QStringLiteral("y")); },
         Spaces(4) + QStringLiteral("y") + Spaces(5) + QStringLiteral("x")},
        {"a column moves right, on every line, after the widest text before it where the page leaves room",
         [](Graphics& g) {
             // This text fills columns 0 to 15, so a text at column 16 would touch it. The column
             // goes to 17 to keep one blank between them, and Canoe on the next line moves with it
             // although Swim is short: 4 letters and 13 blanks.
             Print(g, QStringLiteral("Swim Instruction"));
             MoveTo(g, 16, 0);
             Print(g, QStringLiteral("Archery"));
             MoveTo(g, 0, 1);
             Print(g, QStringLiteral("Swim"));
             MoveTo(g, 16, 1);
             Print(g, QStringLiteral("Canoe"));
         },
         QStringLiteral("Swim Instruction Archery") + kEnd + QStringLiteral("Swim") + Spaces(13) + QStringLiteral("Canoe")},
        {"a column moves no further than the page's width leaves the lines it ends",
         [](Graphics& g) {
             Print(g, QStringLiteral("Swim Instruction"));
             MoveTo(g, 16, 0);
             Print(g, QStringLiteral("Archery"));
             NewLine(g, 1);
             Print(g, QStringLiteral("Swim"));
             MoveTo(g, 16, CursorY);
             // With the column moved to 17 there are 80 - 17 = 63 characters left, so this word
             // just fits and is not broken.
             Print(g, Letters(63));
         },
         QStringLiteral("Swim Instruction Archery") + kEnd + QStringLiteral("Swim") + Spaces(13) + Letters(63)},
        {"where the page's width would not hold a line, columns take back room the ones before them leave",
         [](Graphics& g) {
             // The tabs ask for columns 16, 24, 32, 52 and 68. Moved right where a text needs it,
             // the last two would start at 53 and 75, and the line would end at 83. The gap before
             // Cabin 1 gives back those 3 characters: its column goes from 24 to 21, and the line
             // ends at exactly 80.
             Print(g, QStringLiteral("Dana Lee (Dee)"));
             Tab(g, 20);
             Print(g, QStringLiteral("Vet"));
             Tab(g, 30);
             Print(g, QStringLiteral("Cabin 1"));
             Tab(g, 40);
             Print(g, QStringLiteral("Cabin Counselor Lake"));
             Tab(g, 65);
             Print(g, QStringLiteral("Sports 60% / Arts 40%"));
             Tab(g, 85);
             Print(g, QStringLiteral("Mon  Wed"));
             NewLine(g, 1);
             Print(g, QStringLiteral("Eli Ng"));
             Tab(g, 30);
             // This stands at column 21 too, 15 blanks after the 6 characters of Eli Ng, since a
             // column taken back on one line is taken back on the other lines of its table.
             Print(g, QStringLiteral("Cabin 2"));
         },
         QStringLiteral("Dana Lee (Dee)  Vet  Cabin 1 Cabin Counselor Lake Sports 60% / Arts 40% Mon  Wed") + kEnd +
             QStringLiteral("Eli Ng") + Spaces(15) + QStringLiteral("Cabin 2")},
        {"past that the column that needs more than an equal share is broken within what is left, the next line below "
         "its lines",
         [](Graphics& g) {
             Print(g, QStringLiteral("Swim Instruction"));
             MoveTo(g, 16, 0);
             Print(g, QStringLiteral("Archery"));
             NewLine(g, 1);
             Print(g, QStringLiteral("Swim"));
             MoveTo(g, 16, CursorY);
             // One letter more than the 63 that fit from column 17. The first column needs 16
             // characters, less than half the page, and keeps them; the last letter goes to a line
             // of its own at column 17.
             Print(g, Letters(64));
         },
         QStringLiteral("Swim Instruction Archery") + kEnd + QStringLiteral("Swim") + Spaces(13) + Letters(63) + kEnd +
             Spaces(17) + Letters(1)},
        {"a text wider than its share of the page is broken within it; the one that needs less keeps its width",
         [](Graphics& g) {
             Print(g, QStringLiteral("Swim Instruction"));
             MoveTo(g, 16, 0);
             Print(g, Letters(64));
         },
         QStringLiteral("Swim Instruction ") + Letters(63) + kEnd + Spaces(17) + Letters(1)},
        {"a row placed right under a text broken into lines goes below them; one beside its lines stays",
         [](Graphics& g) {
             Print(g, QStringLiteral("Swim Instruction"));
             MoveTo(g, 16, 0);
             Print(g, Letters(64));
             MoveTo(g, 0, 1);
             Print(g, QStringLiteral("Canoe"));
             MoveTo(g, 16, 1);
             Print(g, QStringLiteral("x"));
             MoveTo(g, 0, 5);
             Print(g, QStringLiteral("P1\n9:00"));
             MoveTo(g, 8, 6);
             Print(g, QStringLiteral("beside"));
         },
         QStringLiteral("Swim Instruction ") + Letters(63) + kEnd + Spaces(17) + Letters(1) + kEnd +
             QStringLiteral("Canoe") + Spaces(12) + QStringLiteral("x") + kEnd + QStringLiteral("P1") + kEnd +
             QStringLiteral("9:00    beside")},
        {"a text printed left of another keeps what it needs of an equal share",
         [](Graphics& g) {
             // The right text is printed first, so its place can't be settled when it is printed.
             // The later text needs 12 characters, the right column moves from 10 to 13, and its
             // 70 letters are broken into 67 and 3.
             MoveTo(g, 10, 0);
             Print(g, Letters(70));
             MoveTo(g, 0, 0);
             Print(g, QStringLiteral("Swim Lessons"));
         },
         QStringLiteral("Swim Lessons ") + Letters(67) + kEnd + Spaces(13) + Letters(3)},
        {"a tab to a column the text before it passed stays on the line and breaks that text",
         [](Graphics& g) {
             Print(g, QStringLiteral("Christina Oyelaran"));
             Tab(g, 20);
             Print(g, QString());
             Tab(g, 30);
             Print(g, QStringLiteral("Cabin 1"));
             NewLine(g, 1);
             Print(g, QStringLiteral("Next"));
         },
         QStringLiteral("Christina Oyelaran") + Spaces(6) + QStringLiteral("Cabin 1") + kEnd + QStringLiteral("Next")},
        {"a tab back to a column left of one the line tabbed to starts a new line, whatever the text before",
         [](Graphics& g) {
             // The tabs ask for columns 8, 28 and 12. The name ends at column 16, and the 12
             // blanks up to column 28 are written although an empty text stands there. Column 12
             // is left of 28, so the last text starts a new line.
             Tab(g, 10);
             Print(g, QStringLiteral("Gil Gray"));
             Tab(g, 35);
             Print(g, QString());
             Tab(g, 15);
             Print(g, QStringLiteral("(dates)"));
         },
         Spaces(8) + QStringLiteral("Gil Gray") + Spaces(12) + kEnd + Spaces(12) + QStringLiteral("(dates)")},
        {"two columns that both need more than an equal share share the page; a new line goes below their lines",
         [](Graphics& g) {
             // The texts need 52 and 61 characters, more than the page has beside each other. The
             // first column gets 40, a blank follows, and the second gets the 39 from column 41
             // on. Both texts are then broken at a blank, the first after 29 characters and the
             // second after 30.
             Print(g, QStringLiteral("Oyelaran-Whitfield, Christina ") + Letters(22));
             Tab(g, 20);
             Print(g, Letters(30) + QStringLiteral(" ") + Letters(30));
             NewLine(g, 1);
             Print(g, QStringLiteral("Next"));
         },
         QStringLiteral("Oyelaran-Whitfield, Christina") + Spaces(12) + Letters(30) + kEnd + Letters(22) + Spaces(19) +
             Letters(30) + kEnd + QStringLiteral("Next")},
        {"a text past the page's width is broken at it",
         [](Graphics& g) { MoveTo(g, 70, 0); Print(g, QStringLiteral("Performing Arts and Theatre")); },
         Spaces(70) + QStringLiteral("Performing") + kEnd + Spaces(70) + QStringLiteral("Arts and") + kEnd + Spaces(70) +
             QStringLiteral("Theatre")},
        {"a width leaves a text whole, condensed or not: its room breaks it",
         [](Graphics& g) {
             // The width of 12 does not break this text of 24 characters. It stays on one line and
             // moves the next column from 16 to 25, which leaves 55 characters for the 64 letters
             // and puts the other 9 on a second line.
             Print(g, QStringLiteral("Archery and Field Sports"), 12, true);
             MoveTo(g, 16, 0);
             Print(g, Letters(64), 12, false);
         },
         QStringLiteral("Archery and Field Sports ") + Letters(55) + kEnd + Spaces(25) + Letters(9)},
        {"blanks at a text's end are no part of what its column must hold",
         [](Graphics& g) {
             // Without its blanks the text ends at column 9, so the next column can stay at 10 and
             // its 70 letters reach the page's edge unbroken. Were the 4 blanks counted, the
             // column would move and the letters would be broken.
             Print(g, QStringLiteral("Breakfast    "));
             MoveTo(g, 10, 0);
             Print(g, Letters(70));
         },
         QStringLiteral("Breakfast ") + Letters(70)},
        {"pieces printed one after the other join",
         [](Graphics& g) { Print(g, QStringLiteral("Ann")); Print(g, QStringLiteral(" (Annie)")); Print(g, QStringLiteral("!")); },
         QStringLiteral("Ann (Annie)!")},
        {"a column inside what the line holds moves right; pieces still join",
         [](Graphics& g) {
             Print(g, QStringLiteral("Sun 6/27"));
             // Column 5 lies inside the 8 characters already there, so this column goes to 9 and
             // its text ends at 17.
             MoveTo(g, 5, 0);
             Print(g, QStringLiteral("Mon 6/28"));
             MoveTo(g, 17, 0);  // where the line's text ends, not where the cursor was left
             Print(g, QStringLiteral("Tue"));
             // No MoveTo comes before this piece, so it joins the one before it. The blank in the
             // result is the piece's own and not one put between columns.
             Print(g, QStringLiteral(" 6/29"));
         },
         QStringLiteral("Sun 6/27 Mon 6/28 Tue 6/29")},
        {"cells of several lines keep their lines at their columns; the row ends below the tallest",
         [](Graphics& g) {
             Print(g, QStringLiteral("P1\n9:00"));
             MoveTo(g, 8, 0);
             Print(g, QStringLiteral("Archery\nRange\nCabin 1,Cabin 2"));
             MoveTo(g, 30, 0);
             Print(g, QString());
             MoveTo(g, 40, 0);
             Print(g, QStringLiteral("Swim"));
             // The new line counts from the bottom of the tallest cell, the three lines at column
             // 8, although the cell printed last has one line. Otherwise P2 would land beside
             // Range.
             NewLine(g, 1);
             Print(g, QStringLiteral("P2"));
         },
         QStringLiteral("P1      Archery") + Spaces(25) + QStringLiteral("Swim") + kEnd + QStringLiteral("9:00    Range") +
             kEnd + Spaces(8) + QStringLiteral("Cabin 1,Cabin 2") + kEnd + QStringLiteral("P2")},
        {"a word wider than its room is broken inside; the text keeps its lines at its column",
         [](Graphics& g) {
             // The first text pushes the column from 5 to 11, which leaves 69 characters: the 74
             // letters become 69 and 5. The text's own line break still holds after that, so cd
             // starts a line of its own at column 11.
             Print(g, QStringLiteral("0123456789"));
             MoveTo(g, 5, 0);
             Print(g, Letters(74) + QStringLiteral("\ncd"));
         },
         QStringLiteral("0123456789 ") + Letters(69) + kEnd + Spaces(11) + Letters(5) + kEnd + Spaces(11) +
             QStringLiteral("cd")},
        {"the cursor goes back up to an earlier line; lines only jumped over are not written",
         [](Graphics& g) {
             Print(g, QStringLiteral("a"));
             NewLine(g, 1);
             Print(g, QStringLiteral("b"));
             MoveTo(g, 5, 0);
             Print(g, QStringLiteral("c"));
             MoveTo(g, 0, 9);
             Print(g, QStringLiteral("d"));
             NewLine(g, 2);
             Print(g, QStringLiteral("e"));
         },
         QStringLiteral("a    c") + kEnd + QStringLiteral("b") + kEnd + QStringLiteral("d") + kEnd + kEnd + QStringLiteral("e")},
        {"a report that starts lower down has no blank lines above its first text; one that ends with a new line ends "
         "with a line end",
         [](Graphics& g) { MoveTo(g, 0, 30); Print(g, QStringLiteral("a")); NewLine(g, 1); },
         QStringLiteral("a") + kEnd},
        {"blanks over what a line holds write nothing",
         [](Graphics& g) {
             // The 4 blanks start at column 1 and leave the letters b and c as they are, but they
             // do move the cursor to column 5, where the x lands.
             Print(g, QStringLiteral("abc"));
             MoveTo(g, 1, 0);
             Print(g, Spaces(4));
             Print(g, QStringLiteral("x"));
         },
         QStringLiteral("abc  x")},
        {"a text's room ends at the next column of its table, on a line where that column is empty too",
         [](Graphics& g) {
             // The three long cells need 29 characters each, and the column of Tue needs 3. Less 3
             // blanks between the columns the page has 77 characters, so 74 are left for the long
             // ones: 25, 25 and 24. The columns start at 0, 26, 30 and 56. The empty cell under
             // Tue still bounds the text to its left, which therefore ends before column 26.
             const QString heads[] = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu")};
             const QString cells[] = {QStringLiteral("Waterfront Swim Lessons Today"), QString(),
                                      QStringLiteral("Arts and Crafts Workshop Time"),
                                      QStringLiteral("Nature Walk and Hike Outdoors")};
             for (int c = 0; c < 4; ++c) {
                 MoveTo(g, 20 * c, 0);
                 Print(g, heads[c]);
                 MoveTo(g, 20 * c, 1);
                 Print(g, cells[c]);
             }
         },
         QStringLiteral("Mon") + Spaces(23) + QStringLiteral("Tue Wed") + Spaces(23) + QStringLiteral("Thu") + kEnd +
             QStringLiteral("Waterfront Swim Lessons") + Spaces(7) + QStringLiteral("Arts and Crafts Workshop") + Spaces(2) +
             QStringLiteral("Nature Walk and Hike") + kEnd + QStringLiteral("Today") + Spaces(25) + QStringLiteral("Time") +
             Spaces(22) + QStringLiteral("Outdoors")},
        {"no column is given less than ten characters: the table's lines grow past the page's width instead",
         [](Graphics& g) {
             // An equal share would be about 7 characters, (80 - 9) / 10, so the least width of
             // ten applies. With a blank between them the columns start 11 apart, the last one at
             // 99, beyond the 80 columns of the page.
             for (int c = 0; c < 10; ++c) {
                 MoveTo(g, 8 * c, 0);
                 Print(g, QStringLiteral("Swimming Lessons"));
             }
         },
         [] {
             // Columns are 11 apart, so the 8 letters of Swimming are followed by 3 blanks and the
             // 7 of Lessons by 4. Nothing follows the last word of a line.
             QString first, second;
             for (int c = 0; c < 10; ++c) {
                 first += (c ? Spaces(3) : QString()) + QStringLiteral("Swimming");
                 second += (c ? Spaces(4) : QString()) + QStringLiteral("Lessons");
             }
             return first + kEnd + second;
         }()},
        {"a head centred over its column stands centred over the column's final place",
         [](Graphics& g) {
             // The heads are given with the left edge and width of their columns, 10 and 20, then
             // 30 and 20. The cursor is put where that centres them at first: 10 + (20 - 3) / 2 =
             // 18.
             Print(g, QString());
             MoveTo(g, 18, 0);
             PrintCentred(g, QStringLiteral("Mon"), 10, 20);
             MoveTo(g, 38, 0);
             PrintCentred(g, QStringLiteral("Tue"), 30, 20);
             MoveTo(g, 0, 1);
             Print(g, QStringLiteral("Period 1"));
             MoveTo(g, 10, 1);
             // These 28 characters run from column 10 to 38, so the next column moves from 30 to
             // 39. The heads follow: Mon is centred over the 28 characters at 10 + 12 = 22, and
             // Tue over its moved column at 39 + 8 = 47.
             Print(g, QStringLiteral("Waterfront Swim Lessons Here"));
             MoveTo(g, 30, 1);
             Print(g, QStringLiteral("Arts"));
         },
         Spaces(22) + QStringLiteral("Mon") + Spaces(22) + QStringLiteral("Tue") + kEnd +
             QStringLiteral("Period 1  Waterfront Swim Lessons Here Arts")},
        {"two tables on one page keep their own columns",
         [](Graphics& g) {
             // The longest label has 22 characters, so the column at 28 has room and stays where
             // it was asked for.
             Print(g, QStringLiteral("Unit Leader:"));
             MoveTo(g, 28, 0);
             Print(g, QStringLiteral("Fay Ford"));
             MoveTo(g, 0, 1);
             Print(g, QStringLiteral("Assistant Unit Leader:"));
             MoveTo(g, 28, 1);
             Print(g, QStringLiteral("Sam Stone"));
             NewLine(g, 2);
             const QStringList heads = {QStringLiteral("Cabin"), QStringLiteral("Name"), QStringLiteral("Department")};
             const QStringList row = {QStringLiteral("Evergreen Ridge"), QStringLiteral("Christina Oyelaran-Whitfield (Dee)"),
                                      QStringLiteral("Sports")};
             // Kept before the loop, because the MoveTo calls in it change CursorY while all three
             // columns need the same two lines.
             const qint64 y = CursorY;
             for (int c = 0; c < 3; ++c) {
                 // The name of 34 characters runs from column 16 to 50, which moves the department
                 // from 44 to 51. The column at 28 in the table above neither moves with it nor
                 // limits the name.
                 const qint64 x = c == 0 ? 0 : c == 1 ? 16 : 44;
                 MoveTo(g, x, y);
                 Print(g, heads[c]);
                 MoveTo(g, x, y + 1);
                 Print(g, row[c]);
             }
         },
         QStringLiteral("Unit Leader:") + Spaces(16) + QStringLiteral("Fay Ford") + kEnd +
             QStringLiteral("Assistant Unit Leader:") + Spaces(6) + QStringLiteral("Sam Stone") + kEnd + kEnd +
             QStringLiteral("Cabin") + Spaces(11) + QStringLiteral("Name") + Spaces(31) + QStringLiteral("Department") + kEnd +
             QStringLiteral("Evergreen Ridge Christina Oyelaran-Whitfield (Dee) Sports")},
        {"a row a new line arrives at goes below the lines its row was broken into, beside them or not",
         [](Graphics& g) {
             Print(g, QStringLiteral("Mon"));
             MoveTo(g, 40, 0);
             Print(g, QStringLiteral("Tue"));
             MoveTo(g, 0, 1);
             // The column of Tue needs 3 characters and goes to the page's edge, at 77. That
             // leaves 76 for this text of 78, so it is broken at its blank into 38 and 39 letters.
             Print(g, Letters(38) + QStringLiteral(" ") + Letters(39));
             MoveTo(g, 40, 1);
             Print(g, QString());
             // One new line in the calls has to pass both lines the text became, so the row after
             // it starts below the 39 letters. The x would fit beside them at column 77, yet it
             // stays with its own row.
             NewLine(g, 1);
             Print(g, QString());
             MoveTo(g, 40, CursorY);
             Print(g, QStringLiteral("x"));
         },
         QStringLiteral("Mon") + Spaces(74) + QStringLiteral("Tue") + kEnd + Letters(38) + kEnd + Letters(39) + kEnd +
             Spaces(77) + QStringLiteral("x")},
        {"turned text is plain text", [](Graphics& g) { Print90(g, QStringLiteral("Up")); }, QStringLiteral("Up")},
        {"lines, boxes and barcodes write nothing",
         [](Graphics& g) {
             DrawLine(g, 0, 0, 100, 0);
             FillRect(g, Qt::gray, 0, 0, 10, 10);
             Barcode(g, QStringLiteral("H2"));
         },
         QString()},
        {"accented and wide characters go out as UTF-8", [](Graphics& g) { Print(g, QStringLiteral("Zoë 漢")); },
         QStringLiteral("Zoë 漢")},
    };
    // Written runs the calls as a report of the kind and gives back what the file holds. The trace
    // puts the case's name into a failure message, as the check itself is the same for all of
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Written(kTextFile, c.Run).toStdString(), c.Text.toStdString());
    }
}

// Breaking a text to its room: at the last blank within the width (one that
// ends exactly at its edge keeps its last word), else after a hyphen, else
// inside the word; a line's blanks at its end are no part of its width.
TEST(TextBreaking, ATextIsBrokenAtItsLastBlankWithinTheWidth)
{
    // Blanks at the place of a break belong to neither line, while those at the end of the whole
    // text stay in its last line even when they pass the width. A width of 0 sets no limit: the
    // text is then broken at its own line ends and nowhere else.
    const struct {
        const char* What;
        QString Text;
        qint64 Width;
        QStringList Lines;
    } cases[] = {
        {"a word that ends exactly at the edge stays on the line", QStringLiteral("abcd efgh ijkl"), 9,
         {QStringLiteral("abcd efgh"), QStringLiteral("ijkl")}},
        {"one letter more goes down", QStringLiteral("abcd efghi jkl"), 9, {QStringLiteral("abcd"), QStringLiteral("efghi jkl")}},
        {"after a hyphen", QStringLiteral("Oyelaran-Whitfield"), 12, {QStringLiteral("Oyelaran-"), QStringLiteral("Whitfield")}},
        {"inside a word with neither", QStringLiteral("Waterfront"), 4,
         {QStringLiteral("Wate"), QStringLiteral("rfro"), QStringLiteral("nt")}},
        {"blanks at the end take no room", QStringLiteral("Breakfast    "), 9, {QStringLiteral("Breakfast    ")}},
        {"the next line starts at its first letter", QStringLiteral("Swim    Lessons"), 6,
         {QStringLiteral("Swim"), QStringLiteral("Lesson"), QStringLiteral("s")}},
        {"its own line ends first", QStringLiteral("P1\n9:00"), 0, {QStringLiteral("P1"), QStringLiteral("9:00")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(orvo::engine::WrapToWidth(c.Text, c.Width), c.Lines);
    }
}

// A text built of many pieces printed one after the other is the text
// printed whole, broken into the same lines.
TEST_F(OrvoTest, ATextBuiltOfManyPiecesIsTheTextPrintedWhole)
{
    using namespace orvo;
    // A letter each, every sixth with a blank after it.
    QStringList parts;
    // Six letters and a blank make a word, so the 4000 letters come with 666 blanks, 4666
    // characters in all. The blank sits at the end of a piece, so joining has to keep it or the
    // words would run together.
    for (int i = 0; i < 4000; ++i)
        parts << QString(QChar(QLatin1Char('a' + i % 26))) + (i % 6 == 5 ? QStringLiteral(" ") : QString());
    const QString whole = parts.join(QString());
    const QString pieces = Written(kTextFile, [&](Graphics& g) {
        for (const QString& part : parts) Print(g, part);
        // Goes back to the first line and sets a column beside the long text, so that both ways of
        // printing are broken to a room narrower than the page.
        MoveTo(g, 60, 0);
        Print(g, QStringLiteral("Next"));
    });
    const QString once = Written(kTextFile, [&](Graphics& g) {
        Print(g, whole);
        MoveTo(g, 60, 0);
        Print(g, QStringLiteral("Next"));
    });
    EXPECT_EQ(pieces.toStdString(), once.toStdString());
    // Keeps the comparison from passing on two empty or unbroken texts. On 80 columns 4666
    // characters take at least 59 lines.
    EXPECT_GT(pieces.count(kEnd), 40);
}

// In a CSV file a printed text is a field, and the cursor's column adds no padding. What counts is
// the order of the prints and whether the cursor's line has changed since the last one.
TEST_F(OrvoTest, CsvFileCallsWriteWhatTheyShould)
{
    using namespace orvo;
    const Case cases[] = {
        {"fields of a line, plain words unquoted",
         [](Graphics& g) { Print(g, QStringLiteral("a")); Print(g, QStringLiteral("b")); Print(g, QStringLiteral("c")); },
         QStringLiteral("a,b,c")},
        {"a comma, a blank or a quote makes a quoted field",
         [](Graphics& g) {
             // The quotes inside the third text are doubled within its quoted field. The empty
             // text is an unquoted field of no characters, so the line ends with the comma before
             // it.
             Print(g, QStringLiteral("x,y"));
             Print(g, QStringLiteral("two words"));
             Print(g, QStringLiteral("say \"hi\""));
             Print(g, QString());
         },
         QStringLiteral("\"x,y\",\"two words\",\"say \"\"hi\"\"\",")},
        {"centre, right and turned text are fields too",
         [](Graphics& g) { Center(g, QStringLiteral("T"), true); Right(g, QStringLiteral("R")); Print90(g, QStringLiteral("U")); },
         QStringLiteral("T,R,U")},
        {"one line end whatever the count; none going up",
         [](Graphics& g) { Print(g, QStringLiteral("a")); NewLine(g, 3); NewLine(g, -2); Print(g, QStringLiteral("b")); },
         QStringLiteral("a") + kEnd + QStringLiteral("b")},
        {"tabs do nothing", [](Graphics& g) { Print(g, QStringLiteral("a")); Tab(g, 50); Print(g, QStringLiteral("b")); },
         QStringLiteral("a,b")},
        {"a page break is a line end", [](Graphics& g) { Print(g, QStringLiteral("a")); NewPage(g); Print(g, QStringLiteral("b")); },
         QStringLiteral("a") + kEnd + QStringLiteral("b")},
        {"every field but a line's first has its comma, wherever the cursor was moved",
         [](Graphics& g) {
             // Sun has no comma although its column is -40, and Tue has one although it stands at
             // column 0: the comma depends on whether the line already holds a field, not on the
             // cursor.
             MoveTo(g, -40, 0);
             Print(g, QStringLiteral("Sun"));
             MoveTo(g, -20, 0);
             Print(g, QStringLiteral("Mon"));
             MoveTo(g, 0, 0);
             Center(g, QStringLiteral("Tue"), false);
             NewLine(g);
             MoveTo(g, 0, 0);
             Print(g, QString());
             Print(g, QStringLiteral("x"));
         },
         QStringLiteral("Sun,Mon,Tue") + kEnd + QStringLiteral(",x")},
        {"a print on another line of the cursor starts a new line",
         [](Graphics& g) {
             MoveTo(g, 0, 10);
             Print(g, QStringLiteral("P1"));
             MoveTo(g, 50, 10);
             Print(g, QStringLiteral("Swim"));
             MoveTo(g, 0, 25);
             Print(g, QStringLiteral("P2"));
         },
         QStringLiteral("P1,Swim") + kEnd + QStringLiteral("P2")},
        {"a new line anywhere down the file is one line end, never a page's",
         [](Graphics& g) { MoveTo(g, 0, 50); Print(g, QStringLiteral("a")); NewLine(g); Print(g, QStringLiteral("b")); },
         QStringLiteral("a") + kEnd + QStringLiteral("b")},
        {"a text of several lines is one quoted field",
         [](Graphics& g) { Print(g, QStringLiteral("P1")); Print(g, QStringLiteral("Archery") + kEnd + QStringLiteral("Range")); },
         QStringLiteral("P1,\"Archery") + kEnd + QStringLiteral("Range\"")},
        {"lines, boxes and barcodes write nothing",
         [](Graphics& g) {
             // None of these calls counts as a field or ends a line, so the text after them is
             // still the first field and has no comma.
             DrawLine(g, 0, 5, 100, 5);
             DrawLine(g, 0, 0, 0, 100);
             FillRect(g, Qt::gray, 0, 0, 10, 10);
             Barcode(g, QStringLiteral("H2"));
             Print(g, QStringLiteral("a"));
         },
         QStringLiteral("a")},
        {"many lines never break a page",
         [](Graphics& g) {
             // A CSV file reports a page height of 0 and no space available, so a new line must
             // not take that as a full page.
             for (int i = 0; i < 3; ++i) {
                 Print(g, QString::number(i));
                 NewLine(g);
             }
         },
         QStringLiteral("0") + kEnd + QStringLiteral("1") + kEnd + QStringLiteral("2") + kEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Written(kCSVFile, c.Run), c.Text);
    }
}

TEST_F(OrvoTest, TextMeasuresAndPageSizes)
{
    using namespace orvo;
    // The -1 values are none of the expected ones, so calls that never ran would fail the checks.
    // The measures are copied out because the Graphics object is at hand only inside the calls.
    struct Seen {
        qint64 Width = -1, Height = -1, WrappedHeight = -1, EmptyHeight = -1, PageWidth = -1, PageHeight = -1, X = -1, Y = -1;
        bool Space = true;
    };
    for (const qint64 kind : {kTextFile, kCSVFile}) {
        for (const qint64 orientation : {kOrientationPortrait, kOrientationLandscape}) {
            Seen seen;
            Written(kind, [&seen](Graphics& g) {
                // Bold type and another font size are set first to show that they leave the
                // measures alone: a text or CSV file counts characters and lines.
                BoldFont(g, true);
                ChangeFontSize(g, 4);
                seen.Width = StringWidth(g, QStringLiteral("Zoë's"));
                seen.Height = StringHeight(g, QStringLiteral("one\ntwo"), 0);
                // At 12 characters this text makes two lines, Archery and with 11 characters and
                // Field Sports with exactly 12.
                seen.WrappedHeight = StringHeight(g, QStringLiteral("Archery and Field Sports"), 12);
                seen.EmptyHeight = StringHeight(g, QString(), 0);
                seen.PageWidth = PageWidth(g);
                seen.PageHeight = PageHeight(g);
                seen.Space = SpaceAvailable(g, 1);
                Print(g, QStringLiteral("abc"));
                seen.X = CursorX;
                seen.Y = CursorY;
            }, orientation);
            // Kind and orientation in one number, so that a failure tells which of the four runs
            // it belongs to.
            SCOPED_TRACE(kind * 100 + orientation);
            // Counts characters and not the bytes written: the ë takes two bytes in UTF-8, yet the
            // width of the five characters is 5.
            EXPECT_EQ(seen.Width, 5);
            // A text file writes a text's lines under each other; a CSV file gives it one field.
            EXPECT_EQ(seen.Height, kind == kTextFile ? 2 : 1);
            // A text file breaks a text to a width in characters.
            EXPECT_EQ(seen.WrappedHeight, kind == kTextFile ? 2 : 1);
            EXPECT_EQ(seen.EmptyHeight, 1);
            if (kind == kTextFile) {
                EXPECT_EQ(seen.PageWidth, orientation == kOrientationLandscape ? 132 : 80);
                // TextColumns is read after the run, unlike the page width beside it, so it has to
                // keep its value once the report is closed.
                EXPECT_EQ(TextColumns, orientation == kOrientationLandscape ? 132 : 80);
                EXPECT_EQ(seen.PageHeight, 1000000);
                EXPECT_TRUE(seen.Space);
                EXPECT_EQ(seen.X, 3);
            } else {
                EXPECT_EQ(TextColumns, 32767);
                EXPECT_EQ(seen.PageWidth, 0);
                EXPECT_EQ(seen.PageHeight, 0);
                EXPECT_FALSE(seen.Space);
                // The three letters move the cursor by 1, as they are one field; in a text file
                // they move it by 3.
                EXPECT_EQ(seen.X, 1);
            }
            EXPECT_EQ(HorizontalResolution, 1);
            EXPECT_EQ(seen.Y, 0);
        }
    }
}

TEST_F(OrvoTest, AFileThatCannotBeCreatedIsAStopAndNoRun)
{
    // The folder in this path does not exist, so opening the file fails before the report's calls
    // get their turn.
    output->FileName = output->FilePath(QStringLiteral("no-such-folder/out.txt"));
    bool ran = false;
    ScopedPrompter prompter;
    // Set up before the run, because the message comes while RunReport is still at work.
    prompter->Expect(QStringLiteral("The file could not be created."), 1, kIconStop);
    EXPECT_FALSE(orvo::RunReport(QStringLiteral("R"), orvo::kOrientationPortrait, false,
                                 Report([&ran](orvo::Graphics&) { ran = true; }), true, orvo::kTextFile));
    EXPECT_FALSE(ran);
}

TEST_F(OrvoTest, AFileThatCannotBePutInPlaceFailsTheRun)
{
    // The save dialog's name taken, after the file was opened, by a folder
    // with a file in it: the closing commit cannot replace it.
    for (const qint64 kind : {orvo::kTextFile, orvo::kCSVFile, orvo::kPDFFile}) {
        SCOPED_TRACE(kind);
        // A name for each kind, because the folder made in one round is still there in the next
        // and would stop the file from being opened at all.
        output->FileName = output->FilePath(QStringLiteral("taken%1").arg(kind));
        const QString name = output->FileName;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The file could not be written."), 1, kIconStop);
        EXPECT_FALSE(orvo::RunReport(QStringLiteral("R"), orvo::kOrientationPortrait, false, Report([name](orvo::Graphics& g) {
                                         orvo::Print(g, QStringLiteral("text"));
                                         // Runs while the report is being written, so the file is
                                         // already open and the failure comes at the end of the
                                         // run. The inner folder keeps the outer one from being
                                         // empty. The name is captured by value, and a failed
                                         // ASSERT_TRUE leaves just these calls, not the test.
                                         ASSERT_TRUE(QDir().mkpath(name + QStringLiteral("/inside")));
                                     }),
                                     true, kind));
        // The message was really shown, and the failed run left no output open that would get in
        // the way of the next round. The folder that took the name is still there.
        EXPECT_TRUE(prompter->Pending().empty());
        EXPECT_FALSE(orvo::OutputOpen());
        EXPECT_TRUE(QFileInfo(name).isDir());
    }
    EXPECT_EQ(output->Opened, 0);
}

TEST_F(OrvoTest, ACancelledSaveDialogRunsNothing)
{
    // An empty file name is the fixture's answer for a dialog that was cancelled.
    output->FileName.clear();
    bool ran = false;
    for (const qint64 kind : {orvo::kTextFile, orvo::kCSVFile, orvo::kPDFFile})
        EXPECT_FALSE(orvo::RunReport(QStringLiteral("R"), orvo::kOrientationPortrait, false,
                                     Report([&ran](orvo::Graphics&) { ran = true; }), true, kind));
    EXPECT_FALSE(ran);
    // Shows that the dialog did come up before the run was dropped. The name offered is the
    // report's title with the ending of the kind, here that of the last round, so PDF has to stay
    // last in the list.
    EXPECT_EQ(output->LastDefaultName, QStringLiteral("R.pdf"));
}

}  // namespace
