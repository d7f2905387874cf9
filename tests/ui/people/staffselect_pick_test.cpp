// Picking people through People::PickPeople: what each kind of pick sets on
// the shared picker, the answers that OK, Cancel and the close box return, and
// the refresh of a picker whose list went stale while it was hidden.

#include "people/staffselect_fixture.h"

#include "data/ChangeFeed.h"
#include "model/People.h"

#include <QLabel>

using namespace PickerFixture;

namespace {

using PickerPickTest = PickerTest;
using Ids = QList<qint64>;

// A script that selects the rows with these texts and then presses a button.
frmStaffSelect::PickScript Choose(const QStringList& rows, const char* button = "cmdOK")
{
    return [rows, button](frmStaffSelect& p) {
        PickerTest::SelectTexts(p, rows);
        p.findChild<QPushButton*>(QLatin1String(button))->click();
    };
}

TEST_F(PickerPickTest, ASingleChoiceReturnsThePersonOrNothing)
{
    frmStaffSelect& p = Picker();
    QStringList shown;
    frmStaffSelect::SetPickScript([&](frmStaffSelect& w) {
        shown = Listed(w);
        EXPECT_EQ(w.lblSelect->text(), QStringLiteral("Select one:"));
        EXPECT_FALSE(w.cmdSelectAll->isEnabled());
        EXPECT_FALSE(w.cmdInvert->isEnabled());
        Choose({"Hill, Hal"})(w);
    });
    const std::optional<People::PeoplePick> picked = People::PickPeople({false, People::kPickStaff, false});
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->StaffID(), kHill);
    EXPECT_EQ(picked->StaffIDs, Ids{kHill});
    EXPECT_EQ(shown, (QStringList{"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Gray, Gus",
                                  "Hill, Hal"}));
    EXPECT_FALSE(p.isVisible());

    frmStaffSelect::SetPickScript(Choose({"Gray, Gus"}, "cmdCancel"));
    EXPECT_EQ(Pick(false, People::kPickEveryone), std::nullopt);
}

TEST_F(PickerPickTest, AMultipleChoiceReturnsThePeopleInListOrder)
{
    frmStaffSelect& p = Picker();
    p.cbxSortBy->setCurrentIndex(1);  // First Last: Baker's rows come before Adams
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        EXPECT_EQ(w.lblSelect->text(), QStringLiteral("Select one or more:"));
        EXPECT_TRUE(w.cmdSelectAll->isEnabled());
        EXPECT_TRUE(w.cmdInvert->isEnabled());
        Choose({"Alan Baker", "Ann Adams"})(w);
    });
    EXPECT_EQ(Pick(true), (Ids{kBaker, kAdams}));

    // A cancelled pick returns nothing, whatever the pick before it chose.
    frmStaffSelect::SetPickScript(Choose({"Gus Gray"}, "cmdCancel"));
    EXPECT_EQ(Pick(true), std::nullopt);
    // So does a pick that the script neither confirms nor cancels.
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) { SelectTexts(w, {"Gus Gray"}); });
    EXPECT_EQ(Pick(true), std::nullopt);
}

TEST_F(PickerPickTest, BothRowsOfAPersonWithANicknameGiveThePersonOnce)
{
    frmStaffSelect::SetPickScript(Choose({"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan", "Hill, Hal"}));
    EXPECT_EQ(Pick(true), (Ids{kAdams, kBaker, kHill}));

    // A double click with both rows selected in a single pick: the person, once.
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        SelectTexts(w, {"Al (Baker, Alan)", "Baker, Alan"});
        w.lstStaff_DoubleClick();
    });
    EXPECT_EQ(Pick(false), Ids{kBaker});
}

TEST_F(PickerPickTest, OKWithoutASelectedRowDoesNothing)
{
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        w.show();
        w.lstStaff_DoubleClick();  // below the last row
        EXPECT_TRUE(w.isVisible());
        w.cmdCancel->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(Pick(false), std::nullopt);
}

TEST_F(PickerPickTest, TheCloseBoxEndsThePickAndThePicker)
{
    for (const bool multiple : {false, true}) {
        SCOPED_TRACE(multiple);
        frmStaffSelect* first = &Picker();
        // Qt's modal loop deletes a delete-on-close dialog after every pick; this one must outlive its picks.
        EXPECT_FALSE(first->testAttribute(Qt::WA_DeleteOnClose));
        first->chByDept->setChecked(true);
        frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
            SelectTexts(w, {"Gray, Gus"});
            w.close();
        });
        EXPECT_EQ(Pick(multiple), std::nullopt);
        EXPECT_EQ(frmStaffSelect::OpenInstance(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The next pick opens a new picker with its designed filters.
        frmStaffSelect::SetPickScript(Choose({"Gray, Gus"}));
        EXPECT_EQ(Pick(false), Ids{kGray});
        EXPECT_FALSE(Picker().chByDept->isChecked());
    }
}

// The state of the type boxes and group buttons, as one text per control:
// "+" enabled, "-" disabled, then "x" ticked or "o" unticked.
QString TypeState(const frmStaffSelect& p)
{
    QStringList parts;
    for (QCheckBox* box : {p.chBunk, p.chCAL1, p.chCAL2, p.chUnitLdr, p.chDeptHd, p.chDeptSp, p.chOther, p.chCIT,
                           p.chCA, p.chCamper})
        parts << QString(QLatin1Char(box->isEnabled() ? '+' : '-')) + QLatin1Char(box->isChecked() ? 'x' : 'o');
    for (QPushButton* button : {p.cmdStaff, p.cmdCampers})
        parts << QString(QLatin1Char(button->isEnabled() ? '+' : '-'));
    return parts.join(' ');
}

TEST_F(PickerPickTest, TheKindOfPersonSetsTheTypesAndKeepsWhatItDoesNotSet)
{
    struct Step {
        int Kind;
        const char* Before;  // what the user does first, if anything
        const char* State;   // 7 staff boxes, CIT, CA, Camper, cmdStaff, cmdCampers
        QStringList Listed;
    };
    const Step steps[] = {
        {People::kPickStaff, nullptr, "+x +x +x +x +x +x +x +o +o -o + -",
         {"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Gray, Gus", "Hill, Hal"}},
        {People::kPickCampers, nullptr, "-o -o -o -o -o -o -o +x +x +x - +", {"Cole, Cara", "Ives, Ida"}},
        // After the camper pick the staff boxes stay unticked: nothing to list.
        {People::kPickStaff, nullptr, "+o +o +o +o +o +o +o +o +o -o + -", {}},
        // The user's own ticks stay for the next everyone pick.
        {People::kPickEveryone, "chOther", "+o +o +o +o +o +o +x +o +o +o + +", {}},
        {People::kPickCampers, nullptr, "-o -o -o -o -o -o -o +x +x +x - +", {"Cole, Cara", "Ives, Ida"}},
        {People::kPickEveryone, nullptr, "+o +o +o +o +o +o +o +x +x +x + +", {"Cole, Cara", "Ives, Ida"}},
        // Any other kind changes no box.
        {7, nullptr, "+o +o +o +o +o +o +o +x +x +x + +", {"Cole, Cara", "Ives, Ida"}},
    };
    const Step* current = nullptr;
    frmStaffSelect::SetPickScript([&](frmStaffSelect& w) {
        EXPECT_EQ(TypeState(w), QLatin1String(current->State));
        EXPECT_EQ(Listed(w), current->Listed);
        w.cmdCancel->click();
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.State);
        current = &step;
        if (step.Before) {
            // Between picks the user ticked a box in the picker.
            frmStaffSelect& p = Picker();
            p.Freeze = true;
            p.findChild<QCheckBox*>(QLatin1String(step.Before))->setChecked(true);
            p.Freeze = false;
        }
        Pick(true, step.Kind);
    }
}

TEST_F(PickerPickTest, AllTicksOnlyTheTypesTheKindAllows)
{
    const std::pair<int, QStringList> cases[] = {
        {People::kPickStaff, {"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Gray, Gus", "Hill, Hal"}},
        {People::kPickCampers, {"Cole, Cara", "Ives, Ida"}},
        {People::kPickEveryone,
         {"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Cole, Cara", "Gray, Gus", "Hill, Hal",
          "Ives, Ida"}},
    };
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(kind);
        QStringList listed;
        frmStaffSelect::SetPickScript([&](frmStaffSelect& w) {
            w.cmdNone->click();
            EXPECT_EQ(w.RowCount(), 0);
            w.cmdAll->click();
            listed = Listed(w);
            w.cmdCancel->click();
        });
        Pick(true, kind);
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(PickerPickTest, APickQueriesOnceAndTheSlackRequirementLastsOnePick)
{
    QStringList listed;
    quint64 trips = 0;
    quint64 start = 0;
    frmStaffSelect::SetPickScript([&](frmStaffSelect& w) {
        trips = Data::DB->RoundTrips() - start;
        listed = Listed(w);
        w.cmdCancel->click();
    });
    auto pick = [&](bool slack) {
        start = Data::DB->RoundTrips();
        Pick(true, People::kPickStaff, slack);
    };
    pick(false);  // creates the picker
    pick(true);
    EXPECT_EQ(listed, (QStringList{"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}));
    EXPECT_EQ(trips, 1u);
    pick(false);
    EXPECT_EQ(listed.size(), 6);
    EXPECT_EQ(trips, 1u);
}

TEST_F(PickerPickTest, AReusedPickerMatchesTheFirstTypedCharacter)
{
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        Type(w.txtInput, QStringLiteral("hi"));
        w.Timer1_Action();  // completes to "Hill, Hal"
        w.cmdOK->click();
    });
    ASSERT_EQ(Pick(false), Ids{kHill});
    QStringList selected;
    frmStaffSelect::SetPickScript([&](frmStaffSelect& w) {
        EXPECT_TRUE(w.txtInput->text().isEmpty());
        Type(w.txtInput, QStringLiteral("g"));
        selected = Selected(w);
        w.cmdOK->click();
    });
    EXPECT_EQ(Pick(false), Ids{kGray});
    EXPECT_EQ(selected, QStringList{"Gray, Gus"});
}

// ---------------------------------------------------------------- stale lists

TEST_F(PickerPickTest, AStaleListIsReadAgainAtTheNextActivationOnly)
{
    // A change of people needs no picker and makes none.
    Data::RecordChanged(ItemType::Staff, kGray);
    EXPECT_EQ(frmStaffSelect::OpenInstance(), nullptr);

    frmStaffSelect& p = ListedPicker();
    Make(ItemType::Staff, 50, {{L("Firstname"), L("Zed")}, {L("Lastname"), L("Young")}, {L("StaffType"), 1},
                               {L("Active"), 1}});
    p.Event_Activate();
    EXPECT_FALSE(Listed(p).contains(QStringLiteral("Young, Zed")));

    // Other records leave the list alone; a person's change (as a save of the
    // person tells the change feed) makes it stale.
    Data::RecordChanged(ItemType::Bunk, 1);
    EXPECT_FALSE(p.ListStale);
    Data::RecordChanged(ItemType::Staff, 50);
    EXPECT_TRUE(p.ListStale);
    SelectTexts(p, {"Gray, Gus"});
    p.Event_Activate();
    EXPECT_TRUE(Listed(p).contains(QStringLiteral("Young, Zed")));
    EXPECT_TRUE(Selected(p).isEmpty());
    // Answered: the next activation keeps the list and the user's selection.
    SelectTexts(p, {"Gray, Gus"});
    EXPECT_EQ(RoundTripsOf([&] { p.Event_Activate(); }), 0u);
    EXPECT_EQ(Selected(p), QStringList{"Gray, Gus"});
}

TEST_F(PickerPickTest, AnotherDatabaseMakesTheListStale)
{
    frmStaffSelect& p = ListedPicker();
    Make(ItemType::Staff, 50, {{L("Firstname"), L("Zed")}, {L("Lastname"), L("Young")}, {L("StaffType"), 1},
                               {L("Active"), 1}});
    const QString opened = Data::DBID;
    Data::DBID = QStringLiteral("another");
    p.Event_Activate();
    EXPECT_EQ(p.Last_DBID, QStringLiteral("another"));
    EXPECT_TRUE(Listed(p).contains(QStringLiteral("Young, Zed")));
    Data::DBID = opened;
}

TEST_F(PickerPickTest, AStaleRefreshThatStopsAtABadDateIsNotRepeated)
{
    frmStaffSelect& p = ListedPicker();
    p.Freeze = true;
    p.txtArrival->setText(QStringLiteral("someday"));
    p.chByArrival->setChecked(true);
    p.Freeze = false;
    p.ListStale = true;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Invalid date format for Arrival Date"));
    p.Event_Activate();
    // The message box closing activates the picker again: no second message.
    p.Event_Activate();
    EXPECT_EQ(prompter->Seen().size(), 1u);
}

TEST_F(PickerPickTest, SavingAPersonWhileThePickerIsHiddenShowsAtTheNextPick)
{
    QStringList listed;
    frmStaffSelect::SetPickScript([&](frmStaffSelect& w) {
        listed = Listed(w);
        w.cmdCancel->click();
    });
    Pick(false);
    ASSERT_TRUE(listed.contains(QStringLiteral("Gray, Gus")));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Lastname=?, Seq=Seq+1 WHERE StaffID=?"),
                                 {QStringLiteral("Grey"), kGray}));
    Data::RecordChanged(ItemType::Staff, kGray);
    Pick(false);
    EXPECT_TRUE(listed.contains(QStringLiteral("Grey, Gus")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Gray, Gus")));
}

TEST_F(PickerPickTest, APersonDeletedElsewhereIsGoneAtTheNextPick)
{
    QStringList listed;
    frmStaffSelect::SetPickScript([&](frmStaffSelect& w) {
        listed = Listed(w);
        w.cmdCancel->click();
    });
    Pick(false);
    ASSERT_TRUE(listed.contains(QStringLiteral("Gray, Gus")));
    Data::CurrentUserID = 1;
    Data::UpdatePriv = true;
    ASSERT_TRUE(People::DeletePerson(kGray));
    Pick(false);
    EXPECT_FALSE(listed.contains(QStringLiteral("Gray, Gus")));
}

}  // namespace
