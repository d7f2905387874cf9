// The event editor's bunk pane: adding bunks from the chooser (a cancelled or
// empty choice adds nothing), one row per bunk whatever its marks, removal
// marks without restamping, the list texts, the caption and the stamp.

#include "events/EditorStaff.h"
#include "events/editor_fixture.h"
#include "events/frmEvent.h"
#include "setup/frmSelect.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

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
    void TearDown() override
    {
        frmSelect::SetPickScript(nullptr);
        delete frmSelect::OpenInstance();
        EditorTest::TearDown();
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
    EXPECT_EQ(lodge.GetName(), QString::fromUtf8("H\xC3\xBCtte am B\xC3\xA4\x63h"));  // 15 bytes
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
                               QString::fromUtf8("H\xC3\xBCtte am B\xC3\xA4\x63h"), QStringLiteral("Cabin 4")};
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

// ---------------------------------------------------------------- the window

class BunkPaneWindow : public EditorBunks {
protected:
    void SetUp() override
    {
        EditorBunks::SetUp();
        window_ = std::make_unique<frmEvent>();
        window_->EventID = ev.EventID;
        window_->LoadBunkAndStaffPanes();
    }
    void TearDown() override
    {
        window_.reset();
        EditorBunks::TearDown();
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < window_->lstBunks()->count(); ++i) rows << window_->lstBunks()->item(i)->text();
        return rows;
    }
    // The chooser offers the bunks of the sessions in the active day range.
    void InSession(const QList<qint64>& bunks)
    {
        const qint64 session = Make(ItemType::Session, {{QStringLiteral("DayBegin"), 0},
                                                        {QStringLiteral("DayEnd"), EventsFixture::kCampDays - 1}});
        for (qint64 bunk : bunks)
            Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), session}});
    }
    static frmSelect::PickScript Pick(QList<qint64> ids)
    {
        return [ids](frmSelect& chooser) {
            chooser.SelectIDs(ids);
            chooser.cmdOK_Action();
        };
    }
    std::unique_ptr<frmEvent> window_;
};

TEST_F(BunkPaneWindow, TheChooserAddsWhatWasPickedAndACancelAddsNothing)
{
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Cabin 1"), QStringLiteral("Cabin 2")}));
    EXPECT_EQ(window_->lblBunks()->text(), QStringLiteral("2 Cabins"));
    EXPECT_TRUE(window_->UpdateInfoBunk()->text().isEmpty());

    frmSelect::SetPickScript([](frmSelect& chooser) { chooser.cmdCancel_Action(); });
    window_->cmdAddBunks()->click();
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_FALSE(window_->chModBunks()->isChecked());

    InSession({ev.Bunks[0], ev.Bunks[1], cabin4_});
    frmSelect::SetPickScript(Pick({ev.Bunks[0], cabin4_}));
    window_->cmdAddBunks()->click();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Cabin 1"), QStringLiteral("Cabin 2"), QStringLiteral("Cabin 4")}));
    EXPECT_EQ(window_->lblBunks()->text(), QStringLiteral("3 Cabins"));
    EXPECT_TRUE(window_->chModBunks()->isChecked());

    // OK with nothing picked: no row, and never a bunk 0.
    frmSelect::SetPickScript(Pick({}));
    window_->cmdAddBunks()->click();
    EXPECT_EQ(window_->Editor().LastBtkt(), 2);
    EXPECT_EQ(window_->Editor().Btkt.Find(0), -1);
}

TEST_F(BunkPaneWindow, SelectionShowsTheStampOfOneRowAndRemovalMarksTheRows)
{
    QListWidget* list = window_->lstBunks();
    list->item(0)->setSelected(true);
    EXPECT_EQ(window_->Editor().BtktIndex, 0);
    EXPECT_FALSE(window_->UpdateInfoBunk()->text().isEmpty());
    list->item(1)->setSelected(true);
    EXPECT_EQ(window_->Editor().BtktIndex, -1);
    EXPECT_TRUE(window_->UpdateInfoBunk()->text().isEmpty());

    list->clearSelection();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select a Cabin"));
        window_->cmdRemoveBunks()->click();
    }
    EXPECT_FALSE(window_->chModBunks()->isChecked());

    list->item(1)->setSelected(true);
    window_->cmdRemoveBunks()->click();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Cabin 1"), QStringLiteral("Cabin 2 (Delete)")}));
    EXPECT_EQ(window_->lblBunks()->text(), QStringLiteral("1 Cabin"));
    EXPECT_TRUE(window_->chModBunks()->isChecked());
    EXPECT_TRUE(list->selectedItems().isEmpty());
    const QList<Events::TicketSaveStep> steps{{1, Events::TicketWrite::Remove, ev.Btkts[1]}};
    EXPECT_EQ(window_->Editor().Btkt.SaveSteps(), steps);
}

}  // namespace
