// The picker's type-ahead: each keystroke selects the rows that begin with the
// typed text, the timer completes the text after a pause, and Return confirms.

#include "people/staffselect_fixture.h"

#include <QTimer>

using namespace PickerFixture;

namespace {

using PickerTypeAheadTest = PickerTest;

// Replaces the list with rows of the given texts (main rows, keys 1, 2, ...).
void SetRows(frmStaffSelect& p, const QStringList& texts)
{
    // clear() deletes the old items, and the tree takes ownership of each new one. Row i gets key
    // i + 1, so the first text is row 0 with key 1.
    p.lstStaff->clear();
    for (int i = 0; i < texts.size(); ++i)
        p.lstStaff->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(i + 1), "0", texts[i]}));
}

TEST_F(PickerTypeAheadTest, EachKeystrokeSelectsTheRowsThatBeginWithTheText)
{
    Data::SearchTimerPeriod = 750;
    frmStaffSelect& p = ListedPicker();
    struct Step {
        const char* Typed;
        QStringList Selected;
        bool Beeps;
    };
    // Case and leading blanks do not matter for matching, but a row must begin with the text: "al"
    // finds the nickname row and not "Baker, Alan", where the letters come later.
    const Step steps[] = {
        {"a", {"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)"}, false},
        {"ad", {"Adams, Ann", "Adler, Bo"}, false},
        {"  adl", {"Adler, Bo"}, false},
        {"ADL", {"Adler, Bo"}, false},
        {"al", {"Al (Baker, Alan)"}, false},  // the nickname row, not the main row
        {"ba", {"Baker, Alan"}, false},
        {"ax", {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Typed);
        // All steps share one window, so the text, the timer and the beep count are reset first.
        // Otherwise a running timer or an earlier beep could pass for the result of this step.
        p.txtInput->clear();
        p.Timer1->stop();
        beeps = 0;
        Type(p.txtInput, QString::fromLatin1(step.Typed));
        EXPECT_EQ(p.txtInput->text(), QString::fromLatin1(step.Typed));
        EXPECT_EQ(Selected(p), step.Selected);
        EXPECT_EQ(beeps > 0, step.Beeps);
        // A match (re)starts the completion timer.
        if (!step.Beeps) {
            EXPECT_TRUE(p.Timer1->isActive());
        }
        // The length counts the text as typed, blanks included: "  adl" gives 5, although only
        // three letters take part in the match.
        EXPECT_EQ(p.NameLength(), qint64(qstrlen(step.Typed)));
    }
    EXPECT_TRUE(p.Timer1->isSingleShot());
    EXPECT_EQ(p.Timer1->interval(), 750);
}

TEST_F(PickerTypeAheadTest, NoMatchBeepsAndLeavesOKDisabled)
{
    frmStaffSelect& p = ListedPicker();
    Type(p.txtInput, QStringLiteral("hi"));
    // OK has to be enabled first, or finding it disabled after the "x" would show nothing.
    ASSERT_TRUE(p.cmdOK->isEnabled());
    Type(p.txtInput, QStringLiteral("x"));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(Selected(p).isEmpty());
    EXPECT_FALSE(p.cmdOK->isEnabled());
    // The unmatched letter stays in the field; only the selection is dropped.
    EXPECT_EQ(p.txtInput->text(), QStringLiteral("hix"));
}

TEST_F(PickerTypeAheadTest, BlanksAloneChangeNothing)
{
    frmStaffSelect& p = ListedPicker();
    SelectTexts(p, {"Gray, Gus"});
    // With the blanks ignored there is no text to match, so the earlier selection stays, nothing
    // beeps and no completion is due.
    Type(p.txtInput, QStringLiteral("  "));
    EXPECT_EQ(Selected(p), QStringList{"Gray, Gus"});
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(p.Timer1->isActive());
}

TEST_F(PickerTypeAheadTest, DeletingKeepsTheSelectionAndTypingAgainMatchesTheShortText)
{
    frmStaffSelect& p = ListedPicker();
    Type(p.txtInput, QStringLiteral("ad"));
    ASSERT_EQ(Selected(p), (QStringList{"Adams, Ann", "Adler, Bo"}));
    Key(p.txtInput, Qt::Key_Backspace);
    EXPECT_EQ(p.txtInput->text(), QStringLiteral("a"));
    // "a" alone would also match the nickname row, so two rows here show that deleting did not
    // search again.
    EXPECT_EQ(Selected(p), (QStringList{"Adams, Ann", "Adler, Bo"}));
    EXPECT_EQ(p.NameLength(), 1);
    Type(p.txtInput, QStringLiteral("l"));
    EXPECT_EQ(Selected(p), QStringList{"Al (Baker, Alan)"});
}

TEST_F(PickerTypeAheadTest, ThePauseCompletesTheNameAndOvertypingItStartsAFreshMatch)
{
    frmStaffSelect& p = ListedPicker();
    Type(p.txtInput, QStringLiteral("hi"));
    ASSERT_TRUE(p.Timer1->isActive());
    // Calling the timer's handler directly tests the completion without waiting for the pause.
    p.Timer1_Action();
    EXPECT_EQ(p.txtInput->text(), QStringLiteral("Hill, Hal"));
    // The cursor stands behind the nine characters of "Hill, Hal" with nothing selected, so a
    // further key adds to the name and does not replace it.
    EXPECT_EQ(p.txtInput->cursorPosition(), 9);
    EXPECT_FALSE(p.txtInput->hasSelectedText());
    EXPECT_EQ(p.NameLength(), 9);

    // The whole completed name selected and overtyped: the new letter matches at once.
    p.txtInput->selectAll();
    // The text shrinks from nine characters to one, yet this must count as typing and search,
    // unlike the Backspace in the test above.
    Type(p.txtInput, QStringLiteral("g"));
    EXPECT_EQ(p.txtInput->text(), QStringLiteral("g"));
    EXPECT_EQ(Selected(p), QStringList{"Gray, Gus"});

    // So does the first letter after the field was emptied in one step.
    p.txtInput->selectAll();
    Key(p.txtInput, Qt::Key_Delete);
    EXPECT_EQ(p.NameLength(), 0);
    Type(p.txtInput, QStringLiteral("b"));
    EXPECT_EQ(Selected(p), QStringList{"Baker, Alan"});
}

TEST_F(PickerTypeAheadTest, TheTimerFiresOncePerPauseAndCompletesTheName)
{
    Data::SearchTimerPeriod = 20;
    frmStaffSelect& p = ListedPicker();
    Type(p.txtInput, QStringLiteral("h"));
    Type(p.txtInput, QStringLiteral("i"));
    EXPECT_EQ(p.txtInput->text(), QStringLiteral("hi"));  // nothing completes while typing
    int fired = 0;
    QObject::connect(p.Timer1, &QTimer::timeout, [&] { ++fired; });
    QEventLoop loop;
    // 300 ms is 15 times the period of 20 ms. A repeating timer, or a completion that started the
    // timer again, would show up as more than one firing.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(p.txtInput->text(), QStringLiteral("Hill, Hal"));
    EXPECT_EQ(Selected(p), QStringList{"Hill, Hal"});
}

// Selected holds row numbers counted from 0, not keys. NameLength is the length expected after
// completion and is not used for a Text of 50 or more characters, where the earlier length has to
// remain.
struct PreTypeCase {
    const char* Name;
    QStringList Rows;
    QList<int> Selected;
    QString Text;
    QString Result;
    qint64 NameLength;
};

TEST_F(PickerTypeAheadTest, PreTypeCompletesFromTheSelectedRows)
{
    const QString fifty = QString(50, QLatin1Char('m'));
    // With one row selected the field takes its whole text, capitals included. With several, the
    // typed letters stay and only the shared rest is added: "mil" plus "ler, To" gives "miller,
    // To", ten characters, because "Tom" and "Tony" part after "To".
    const PreTypeCase cases[] = {
        {"OneRow", {"Miller, Tom", "Miller, Tony"}, {1}, "mil", "Miller, Tony", 12},
        {"TwoRowsShareAPrefix", {"Miller, Tom", "Miller, Tony"}, {0, 1}, "mil", "miller, To", 10},
        {"NoRowKeepsTheText", {"Miller, Tom"}, {}, "abc", "abc", 3},
        {"FiftyCharactersStop", {"Miller, Tom", "Miller, Tony"}, {0, 1}, fifty, fifty, 0},
        // A shorter name that runs out first is passed over ...
        {"ShortNameFirst", {"Mill", "Miller"}, {0, 1}, "mi", "miller", 6},
        // ... but one that runs out after another name gave a character ends the completion.
        {"ShortNameLast", {"Miller", "Mill"}, {0, 1}, "mi", "mill", 4},
        {"CaseOfTheRowThatGaveIt", {"McDonald Y", "MCDONALD X"}, {0, 1}, "m", "mcDonald ", 9},
    };
    frmStaffSelect& p = Picker();
    for (const PreTypeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Freeze is on only while the text is put in, so that setText is not handled as typing and
        // the case starts from exactly the rows selected below.
        p.Freeze = true;
        p.txtInput->setText(c.Text);
        p.Freeze = false;
        SetRows(p, c.Rows);
        for (int row : c.Selected) p.SetRowSelected(row, true);
        // Read just before PreType(), since the window is shared and the length may come from an
        // earlier case.
        const qint64 before = p.NameLength();
        p.PreType();
        EXPECT_EQ(p.txtInput->text(), c.Result);
        EXPECT_EQ(p.NameLength(), c.Text.length() >= 50 ? before : c.NameLength);
        // Completing selects nothing by itself.
        QList<int> selected;
        for (int row = 0; row < p.RowCount(); ++row) {
            if (p.RowSelected(row)) selected << row;
        }
        EXPECT_EQ(selected, c.Selected);
    }
}

TEST_F(PickerTypeAheadTest, ReturnConfirmsOnlyWhileOKIsEnabled)
{
    // One person asked for, two rows match: Return leaves the pick open.
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        Type(w.txtInput, QStringLiteral("ad"));
        ASSERT_FALSE(w.cmdOK->isEnabled());
        // The handler returns false for Return while OK is disabled, and below also for an
        // ordinary letter while OK is enabled.
        EXPECT_FALSE(w.txtInput_KeyDown(QStringLiteral("\r")));
        Key(w.txtInput, Qt::Key_Return, QStringLiteral("\r"));
    });
    EXPECT_EQ(Pick(false), std::nullopt);

    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        Type(w.txtInput, QStringLiteral("adl"));
        ASSERT_TRUE(w.cmdOK->isEnabled());
        EXPECT_FALSE(w.txtInput_KeyDown(QStringLiteral("x")));
        // Enter arrives here with character 3 instead of a carriage return and has to confirm in
        // the same way.
        Key(w.txtInput, Qt::Key_Enter, QString(QChar(3)));
    });
    EXPECT_EQ(Pick(false), QList<qint64>{kAdler});
}

TEST_F(PickerTypeAheadTest, ReturnConfirmsEverySelectedPersonOfAMultipleChoice)
{
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        Type(w.txtInput, QStringLiteral("a"));
        ASSERT_TRUE(w.cmdOK->isEnabled());
        Key(w.txtInput, Qt::Key_Return, QStringLiteral("\r"));
    });
    // "a" selects Adams, Adler and the nickname row. That row yields Baker's own key, so the
    // caller gets people and not rows.
    EXPECT_EQ(Pick(true), (QList<qint64>{kAdams, kAdler, kBaker}));
}

}  // namespace
