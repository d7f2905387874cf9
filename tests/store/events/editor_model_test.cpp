// The event editor's state model without a database: which mark each changed
// element ticks, the marks list, the bunk-match slider and the camper rows,
// and ticket rows that grow as bunks are added.

#include "events/EventEditorModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Events::EditorMark;
using Events::EventEditorModel;

// ---------------------------------------------------------------- the state model

TEST(EventEditorModel, FieldDifferencesNameTheMarkOfEachChangedElement)
{
    EventEditorModel state;
    state.O_ActLocID = 7;
    state.O_Week = 2;
    state.O_Day = 3;
    state.O_DayOfCamp = 10;
    state.O_PeriodID = 4;
    // A chain key other than zero makes LoadedFields() return Continues as true. The "continuation
    // dropped" case needs that, because clearing a box that was never ticked would be no
    // difference.
    state.O_ChainEventID = 99;
    state.O_MinCampers = 5;
    state.O_Notes = QStringLiteral("bring hats");
    // Shown takes its baseline from the O_ values. DayOfCamp stands outside Shown and has to be
    // aligned by hand, otherwise the empty check would report a changed date.
    state.Shown = state.LoadedFields();
    state.DayOfCamp = state.O_DayOfCamp;
    EXPECT_TRUE(state.FieldDifferences().isEmpty());

    struct Case {
        const char* What;
        std::function<void(EventEditorModel&)> Change;
        EditorMark Mark;
    };
    // Each case changes one element and expects exactly one mark back. Some elements share a mark:
    // the location and the custom text both give ActLoc, and the maximum gives MinMaxTarget.
    const Case cases[] = {
        {"activity-location", [](auto& s) { s.Shown.ActLocID = 8; }, EditorMark::ActLoc},
        {"custom text", [](auto& s) { s.Shown.Custom = QStringLiteral("Swim"); }, EditorMark::ActLoc},
        {"event type", [](auto& s) { s.Shown.ETypeID = 1; }, EditorMark::EType},
        {"week", [](auto& s) { s.Shown.Week = 3; }, EditorMark::Week},
        {"weekday", [](auto& s) { s.Shown.Day = 4; }, EditorMark::Day},
        {"date", [](auto& s) { s.DayOfCamp = 11; }, EditorMark::DayOfCamp},
        {"period", [](auto& s) { s.Shown.PeriodID = 5; }, EditorMark::Period},
        {"continuation dropped", [](auto& s) { s.Shown.Continues = false; }, EditorMark::Continues},
        {"hidden", [](auto& s) { s.Shown.HiddenEvent = true; }, EditorMark::Hidden},
        {"temporary", [](auto& s) { s.Shown.TempEvent = true; }, EditorMark::Temporary},
        {"gender", [](auto& s) { s.Shown.GenderCamper = 2; }, EditorMark::Gender},
        {"maximum", [](auto& s) { s.Shown.MaxCampers = 12; }, EditorMark::MinMaxTarget},
        {"lock", [](auto& s) { s.Shown.Locked = true; }, EditorMark::Locked},
        {"secret sign-up", [](auto& s) { s.Shown.SecretSignup = true; }, EditorMark::SecretSignup},
        {"notes", [](auto& s) { s.Shown.Notes.clear(); }, EditorMark::Notes},
    };
    for (const Case& c : cases) {
        // A fresh model per case keeps one change from leaking into the next, which would put two
        // marks in the list.
        EventEditorModel changed;
        changed.O_ActLocID = state.O_ActLocID;
        changed.O_Week = state.O_Week;
        changed.O_Day = state.O_Day;
        changed.O_DayOfCamp = state.O_DayOfCamp;
        changed.O_PeriodID = state.O_PeriodID;
        changed.O_ChainEventID = state.O_ChainEventID;
        changed.O_MinCampers = state.O_MinCampers;
        changed.O_Notes = state.O_Notes;
        changed.Shown = state.Shown;
        changed.DayOfCamp = state.DayOfCamp;
        c.Change(changed);
        EXPECT_EQ(changed.FieldDifferences(), QList<EditorMark>{c.Mark}) << c.What;
    }
    // A stored continuation and a ticked box agree; the selectors' day does not stand for the date.
    state.Shown.DayOfCamp = 30;
    // Shown.DayOfCamp is now 30 against a loaded 10 and still gives no mark; the date is compared
    // through the model's own DayOfCamp.
    EXPECT_TRUE(state.FieldDifferences().isEmpty());
}

TEST(EventEditorModel, MarksListBunkMatchAndCamperRows)
{
    EventEditorModel state;
    state.SetMark(EditorMark::Staff, true);
    state.SetMark(EditorMark::Notes, true);
    EXPECT_EQ(state.MarkedList(), (QList<EditorMark>{EditorMark::Staff, EditorMark::Notes}));
    state.ClearMarks();
    EXPECT_TRUE(state.MarkedList().isEmpty());

    EXPECT_EQ(EventEditorModel::BunkMatchForSlider(1), 0);
    EXPECT_EQ(EventEditorModel::BunkMatchForSlider(2), 75);
    EXPECT_EQ(EventEditorModel::BunkMatchForSlider(3), 100);
    // Positions 1 to 3 are the valid ones; the neighbours on both sides, 0 and 4, give -1 and not
    // the nearest percentage.
    EXPECT_EQ(EventEditorModel::BunkMatchForSlider(0), -1);
    EXPECT_EQ(EventEditorModel::BunkMatchForSlider(4), -1);

    // Hidden campers may be left out of the list: rows map through CamperListIndex.
    state.CamperListIndex = {0, 2, 3};
    // Row 1 maps to CamperListIndex[1], which is ticket 2, as ticket 1 is left out of the list.
    // Row 3 is one past the three entries and gives -1, as a negative row does.
    EXPECT_EQ(state.CtktOfListRow(1), 2);
    EXPECT_EQ(state.CtktOfListRow(3), -1);
    EXPECT_EQ(state.CtktOfListRow(-1), -1);
}

TEST(EventEditorModel, TicketRowsGrowAsBunksAreAddedAndKeepOneRowPerBunk)
{
    EventEditorModel state;
    // Bunk keys start at 1 and rows at 0, so Add() returns bunk - 1; the last, bunk 300, lands in
    // row 299.
    for (qint64 bunk = 1; bunk <= 300; ++bunk)
        ASSERT_EQ(state.Btkt.Add(bunk, [](qint64 id) { return QStringLiteral("B%1").arg(id); }), bunk - 1);
    EXPECT_EQ(state.LastBtkt(), 299);
    // Remove() takes row numbers, not bunk keys: row 5 holds bunk 6, the bunk added again below.
    // The row stays in place marked deleted, so LastBtkt() remains 299.
    state.Btkt.Remove({5});
    // A bunk with a row, even one marked deleted, gets no second row.
    EXPECT_EQ(state.Btkt.Add(6, [](qint64) { return QStringLiteral("again"); }), -1);
    EXPECT_EQ(state.LastBtkt(), 299);
}

}  // namespace
