// From the schedule grid into the event editor and back: a click on a drawn
// event opens its editor, a change saved there shows in the grid when the main
// window becomes active again.

#include "GridEditFixture.h"

#include "data/Connection.h"
#include "events/frmEvent.h"
#include "model/EventTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace {

using namespace EventsFixture;


std::vector<frmEvent*> OpenEditors()
{
    std::vector<frmEvent*> editors;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmEvent*>(w); e && e->isVisible()) editors.push_back(e);
    return editors;
}

class GridToEditor : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        Data::DBConnected = true;
        Data::DayBegin = 0;
        Data::DayEnd = 6;
        Data::ShowMeals = false;
        Data::ShowHiddenEvents = false;
        previous = Events::SetEventEditorOpener([](qint64 id) { frmEvent::OpenEditor(id); });
        window = frmMain::NewWindow();
        window->Grid->resize(35 + 95 * 7 + 20, 14 + 3 * 60);
    }
    void TearDown() override
    {
        for (frmEvent* e : OpenEditors()) e->close();
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Events::SetEventEditorOpener(previous);
        DatabaseTest::TearDown();
    }
    // The middle of the drawn cell of the day and period row.
    QPoint CellPoint(qint64 day, qint64 row) const
    {
        return QPoint(int(Data::GridMarginWidth + day * Data::GridColumnWidth + Data::GridColumnWidth / 2),
                      int(Data::GridTop + row * Data::GridRowHeight + Data::GridRowHeight / 2));
    }

    Camp camp;
    QPointer<frmMain> window;
    Events::EventEditorOpener previous;
};

TEST_F(GridToEditor, AClickOpensTheEditorAndASavedChangeShowsAfterTheRedraw)
{
    const qint64 bunk = camp.Bunks[0];
    const qint64 event = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    BunkTicket(event, bunk);
    GridEditAccess::Show(*window, ItemType::Bunk, bunk);
    window->UpdateGrid();
    ASSERT_EQ(GridEditAccess::CellValue(*window, 2, 1), event);

    GridEditTest::MouseClick(window->Grid, Qt::LeftButton, CellPoint(2, 1));
    const std::vector<frmEvent*> editors = OpenEditors();
    ASSERT_EQ(editors.size(), 1u);
    frmEvent* editor = editors.front();
    EXPECT_EQ(editor->EventID, event);
    EXPECT_TRUE(editor->cmdOK()->isEnabled());
    EXPECT_FALSE(editor->chHidden()->isChecked());

    editor->chHidden()->click();  // as the user ticks it
    EXPECT_TRUE(editor->chModHidden()->isChecked());
    editor->cmdOK()->click();
    EXPECT_TRUE(OpenEditors().empty()) << "OK closes the editor after the save";

    Data::RowSet row;
    ASSERT_TRUE(Data::SQLSelect(row, QStringLiteral("SELECT HiddenEvent FROM event WHERE EventID=?"),
                                {QVariant::fromValue<qlonglong>(event)}));
    EXPECT_EQ(row.Column(QStringLiteral("HiddenEvent")).IntegerValue(), 1);

    window->Event_Activate();  // the main window becomes active again and redraws
    EXPECT_EQ(GridEditAccess::CellValue(*window, 2, 1), 0) << "a hidden event leaves the grid";
}

}  // namespace
