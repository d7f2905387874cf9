// The event editor's bunk pane on the model: adding bunks the event does not
// hold, one row per bunk whatever its marks, removal marks without restamping,
// the list texts and the caption. The pane in its window (the chooser, the
// stamp) is tested in tests/ui/events/editor_bunks_test.cpp.

#include "events/EditorStaff.h"
#include "events/EventEditorModel.h"
#include "events/editor_fixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EditorFixture;
using Events::EditorMark;

// The editor's event (Cabin 1 and Cabin 2 on it), a bunk whose name is longer
// than a row's 15 bytes, and a fourth bunk.
class EditorBunks : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        lodge_ = Bunk(QString::fromUtf8("H\xC3\xBCtte am B\xC3\xA4\x63hle"), 3);  // 15 letters, 17 bytes
        cabin4_ = Bunk(QStringLiteral("Cabin 4"), 4);
        editor_.EventID = ev.EventID;
        ASSERT_TRUE(editor_.Btkt.Load(ev.EventID));
    }
    Events::EventEditorModel editor_;
    qint64 lodge_ = 0, cabin4_ = 0;
};

TEST_F(EditorBunks, AddingAppendsOnlyBunksTheEventDoesNotHold)
{
    Events::RemoveEditorBunks(editor_, {0});
    editor_.ClearMarks();
    // Cabin 1 is held (marked for removal), 0 is no bunk.
    EXPECT_EQ(Events::AddEditorBunks(editor_, {ev.Bunks[0], 0, lodge_, cabin4_}), 2);
    ASSERT_EQ(editor_.LastBtkt(), 3);
    EXPECT_TRUE(editor_.Btkt[0].Deleted);
    const Events::BtktRecord& lodge = editor_.Btkt[2];
    EXPECT_EQ(lodge.BunkID, lodge_);
    EXPECT_EQ(lodge.GetName(), QString::fromUtf8("H\xC3\xBCtte am B\xC3\xA4\x63hle"));  // whole
    EXPECT_EQ(lodge.BtktID, 0);
    EXPECT_TRUE(lodge.Modified);
    EXPECT_FALSE(lodge.Deleted);
    EXPECT_EQ(lodge.UpdateBy, Data::CurrentUserID);
    EXPECT_EQ(editor_.BtktIndex, 3);
    EXPECT_TRUE(editor_.Marked(EditorMark::Bunks));

    // The last bunk given was held already: no row is current, no mark ticked.
    editor_.ClearMarks();
    EXPECT_EQ(Events::AddEditorBunks(editor_, {ev.Bunks[1]}), 0);
    EXPECT_EQ(editor_.BtktIndex, -1);
    EXPECT_FALSE(editor_.Marked(EditorMark::Bunks));

    const QStringList expected{QStringLiteral("Cabin 1 (Delete)"), QStringLiteral("Cabin 2"),
                               QString::fromUtf8("H\xC3\xBCtte am B\xC3\xA4\x63hle"), QStringLiteral("Cabin 4")};
    qint64 count = -1;
    EXPECT_EQ(Events::BunkListTexts(editor_, &count), expected);
    EXPECT_EQ(count, 3);
}

TEST_F(EditorBunks, RemovingNeedsASelectionAndKeepsTheRowsStamp)
{
    const QDateTime stamp = editor_.Btkt.Updated(0);
    const qint64 stampedBy = editor_.Btkt[0].UpdateBy;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select a Cabin"), 1, kIconStop);
        EXPECT_FALSE(Events::RemoveEditorBunks(editor_, {}));
        EXPECT_FALSE(editor_.Btkt[0].Modified);
        EXPECT_FALSE(editor_.Marked(EditorMark::Bunks));
    }
    Data::CurrentUserID = 42;
    EXPECT_TRUE(Events::RemoveEditorBunks(editor_, {0}));
    EXPECT_TRUE(editor_.Btkt[0].Deleted);
    EXPECT_TRUE(editor_.Btkt[0].Modified);
    EXPECT_EQ(editor_.Btkt[0].UpdateBy, stampedBy);
    EXPECT_EQ(editor_.Btkt.Updated(0), stamp);
    EXPECT_TRUE(editor_.Marked(EditorMark::Bunks));
    // Marked rows stay marked when removed again.
    EXPECT_TRUE(Events::RemoveEditorBunks(editor_, {0}));
    EXPECT_TRUE(editor_.Btkt[0].Deleted);
}

TEST(BunkCaption, TakesTheSingularWordOnlyForOne)
{
    Data::BunkWord = QStringLiteral("Cabin");
    Data::BunkWordPlural = QStringLiteral("Cabins");
    EXPECT_EQ(Events::BunkCaption(0), QStringLiteral("0 Cabins"));
    EXPECT_EQ(Events::BunkCaption(1), QStringLiteral("1 Cabin"));
    EXPECT_EQ(Events::BunkCaption(2), QStringLiteral("2 Cabins"));
    Data::ResetGlobals();
}

}  // namespace
