// The event editor's field rules without a window: the mark decisions, typed
// numbers and the notes' length line; and a new activity's defaults on the
// model. The handlers of the window are tested in
// tests/ui/events/editor_fields_test.cpp.

#include "events/editor_fields_fixture.h"

#include "events/EditorFields.h"
#include "events/EventEditorModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

using namespace EditorFixture;
using Events::ActivityChange;

// ---------------------------------------------------------------- decisions without a window

TEST(EditorFieldRules, ActivityLocationMarkFollowsTheChoiceAndTheDescription)
{
    struct Case {
        std::optional<qint64> Chosen;
        const char* Custom;
        qint64 LoadedId;
        const char* LoadedCustom;
        bool Changed;
    };
    const Case cases[] = {
        {std::nullopt, "", 5, "", false},           // no choice: the description alone decides
        {5, "", 5, "", false},
        {6, "", 5, "", true},
        {std::nullopt, "campfire", 0, "Campfire", false},  // letter case does not count
        {std::nullopt, "Campfire 2", 0, "Campfire", true},
        {5, "Campfire", 5, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Events::ActLocChanged(c.Chosen, QLatin1String(c.Custom), c.LoadedId, QLatin1String(c.LoadedCustom)),
                  c.Changed)
            << c.Custom << " " << c.Chosen.value_or(-1);
}

TEST(EditorFieldRules, TypedNumbersReadTheLeadingNumberAndCutTowardZero)
{
    struct Case {
        const char* Text;
        double Value;
        qint64 Whole;
    };
    for (const Case& c : {Case{"12abc", 12, 12}, Case{"7.9", 7.9, 7}, Case{"-3.5", -3.5, -3}, Case{"abc", 0, 0},
                          Case{"", 0, 0}, Case{" 5", 5, 5}}) {
        const Events::TypedNumber n = Events::ReadTypedNumber(QLatin1String(c.Text));
        EXPECT_DOUBLE_EQ(n.Value, c.Value) << c.Text;
        EXPECT_EQ(n.Whole, c.Whole) << c.Text;
    }
}

TEST(EditorFieldRules, NotesLengthCountsCharactersAgainstTheLimit)
{
    struct Case {
        qint64 Length;
        const char* Text;
    };
    for (const Case& c : {Case{0, "0 / 2000 Characters"}, Case{37, "37 / 2000 Characters"},
                          Case{2000, "2000 / 2000 Characters"},
                          Case{2001, "EXCEEDED MAXIMUM LENGTH OF 2000 CHARACTERS (2001)"}})
        EXPECT_EQ(Events::NotesLengthText(c.Length), QLatin1String(c.Text)) << c.Length;
    // Letters of two UTF-8 bytes, and characters outside the basic plane, count once each.
    EXPECT_EQ(Events::NotesLength(QString(2000, QChar(0x00E9))), 2000);
    EXPECT_EQ(Events::NotesLength(QString::fromUtf8("a\xF0\x9F\x8F\xB9" "b")), 3);
}

// ---------------------------------------------------------------- on the database

TEST_F(EditorFieldsTest, ActivityLocationOfANewActivityBringsItsDefaults)
{
    Events::EventEditorModel model;
    model.O_MinCampers = 2;
    QString name;
    // The first choice in a new editor always takes the defaults, even of the event's own activity.
    EXPECT_EQ(Events::ApplyActLocChoice(model, field_, &name), ActivityChange::NewDefaults);
    EXPECT_EQ(name, QStringLiteral("Archery"));
    EXPECT_EQ(model.ActID, ev.Camp.Act);
    EXPECT_EQ(std::tie(model.D_MinCampers, model.D_TargetCampers, model.D_MaxCampers), std::tuple(3, 5, 8));
    EXPECT_EQ(std::tie(model.O_MinCampers, model.O_TargetCampers, model.O_MaxCampers), std::tuple(3, 5, 8));

    model.O_MinCampers = 2;
    EXPECT_EQ(Events::ApplyActLocChoice(model, lawn_), ActivityChange::SameActivity);
    EXPECT_EQ(model.O_MinCampers, 2);

    EXPECT_EQ(Events::ApplyActLocChoice(model, lake_), ActivityChange::NewDefaults);
    EXPECT_EQ(std::tie(model.ActID, model.D_MaxCampers), std::tuple(otherAct_, 4));

    EXPECT_EQ(Events::ApplyActLocChoice(model, lake_ + 1000), ActivityChange::NotFound);
    EXPECT_EQ(model.ActID, otherAct_);
}

}  // namespace
