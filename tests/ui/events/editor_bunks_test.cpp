// The event editor's bunk pane in its window: adding bunks from the chooser (a
// cancelled or empty choice adds nothing), the list texts, the caption, the
// stamp of the selected row and removal marks. The pane's model is tested in
// tests/store/events/editor_bunks_test.cpp.

#include "events/EventEditorModel.h"
#include "events/editor_fixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/events/frmEvent.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

using namespace EditorFixture;

// The editor's event (Cabin 1 and Cabin 2 on it), a bunk whose name is longer
// than a row's 15 bytes, and a fourth bunk, in an editor window.
class BunkPaneWindow : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        lodge_ = Bunk(QString::fromUtf8("H\xC3\xBCtte am B\xC3\xA4\x63hle"), 3);  // 15 letters, 17 bytes
        cabin4_ = Bunk(QStringLiteral("Cabin 4"), 4);
        window_ = std::make_unique<frmEvent>();
        window_->EventID = ev.EventID;
        window_->LoadBunkAndStaffPanes();
    }
    void TearDown() override
    {
        window_.reset();
        frmSelect::SetPickScript(nullptr);
        delete frmSelect::OpenInstance();
        EditorTest::TearDown();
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
    qint64 lodge_ = 0, cabin4_ = 0;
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

TEST_F(BunkPaneWindow, OnlyThePicksOwnAnswerReachesTheEditor)
{
    InSession({ev.Bunks[0], ev.Bunks[1], lodge_, cabin4_});
    QList<qint64> offered;
    frmSelect::SetPickScript([&](frmSelect& chooser) {
        offered = chooser.ListedIDs();
        EXPECT_TRUE(chooser.Multiple);
        chooser.SelectIDs({cabin4_});
        chooser.cmdOK->click();
    });
    window_->cmdAddBunks()->click();
    EXPECT_TRUE(offered.contains(cabin4_) && offered.contains(lodge_));
    EXPECT_EQ(Rows().last(), QStringLiteral("Cabin 4"));
    EXPECT_EQ(window_->Editor().LastBtkt(), 2);

    // A second editor: a cancel, or the chooser's close box, after that
    // confirmed pick adds nothing and marks nothing.
    window_ = std::make_unique<frmEvent>();
    window_->EventID = ev.EventID;
    window_->LoadBunkAndStaffPanes();
    for (const auto& end : {std::function<void(frmSelect&)>([](frmSelect& c) { c.cmdCancel->click(); }),
                            std::function<void(frmSelect&)>([](frmSelect& c) { c.close(); })}) {
        frmSelect::SetPickScript([&](frmSelect& chooser) {
            chooser.SelectIDs({lodge_});
            end(chooser);
        });
        window_->cmdAddBunks()->click();
        EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Cabin 1"), QStringLiteral("Cabin 2")}));
        EXPECT_FALSE(window_->chModBunks()->isChecked());
    }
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
