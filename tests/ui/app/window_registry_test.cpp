// The opener registry: windows opened by WindowId from anywhere, also while no
// main window exists (the medication and check-in start windows have none),
// without making one; an unregistered window only tells the user; a window
// shown for the first time appears centred over the window it is opened from.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/SelectRecord.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/supportdata/LookupOpeners.h"
#include "ui/supportdata/SupportDataOpeners.h"
#include "ui/supportdata/frmActivity.h"
#include "ui/supportdata/frmDept.h"
#include "ui/supportdata/frmLocation.h"
#include "ui/supportdata/frmPeriod.h"
#include "ui/supportdata/frmUnit.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

int MainWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<frmMain*>(widget)) ++count;
    return count;
}

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();  // no connection, no remembered places
        Globals::SetScreenAreasSource([] { return QList<QRect>{QRect(0, 0, 1600, 1000)}; });
        Windows::ClearOpeners();
        // The openers as the program registers them.
        SupportData::RegisterOpeners();
        LookupEditors::RegisterOpeners();
        ASSERT_EQ(frmMain::OpenInstance(), nullptr);
        ASSERT_EQ(MainWindows(), 0);
    }
    void TearDown() override
    {
        for (QWidget* window : std::initializer_list<QWidget*>{frmPeriod::OpenInstance(), frmUnit::OpenInstance(),
                                                               frmActivity::OpenInstance(), frmLocation::OpenInstance(),
                                                               frmDept::OpenInstance()})
            delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Globals::SetScreenAreasSource(nullptr);
        Data::ResetGlobals();
    }
};

TEST_F(WindowRegistryTest, AWindowOpenedByIdWithoutAMainWindowOpensAndMakesNone)
{
    ScopedPrompter prompter;
    // From code that has no window, and from a start window that is not a main window.
    QWidget startWindow;
    startWindow.setGeometry(100, 100, 400, 300);
    startWindow.show();
    struct Case {
        WindowId window;
        qint64 id;
        QWidget* from;
        std::function<QWidget*()> opened;
    };
    const std::vector<Case> cases = {
        {WindowId::Period, 0, nullptr, [] { return frmPeriod::OpenInstance(); }},
        {WindowId::Unit, 0, &startWindow, [] { return frmUnit::OpenInstance(); }},
        {WindowId::Activity, 12, &startWindow, [] { return frmActivity::OpenInstance(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WindowName(c.window).toStdString());
        EXPECT_TRUE(Windows::Open(c.window, c.id, c.from));
        QWidget* opened = c.opened();
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(frmMain::OpenInstance(), nullptr);
        EXPECT_EQ(MainWindows(), 0);
    }

    // A window opening another by its own button (the activity editor's
    // location button) makes no main window either.
    frmActivity::OpenInstance()->cmdEditLoc_Pressed();
    ASSERT_NE(frmLocation::OpenInstance(), nullptr);
    EXPECT_TRUE(frmLocation::OpenInstance()->isVisible());

    // What other windows ask of the main window is answered as for none.
    EXPECT_FALSE(MainWindowSeam::ShowRecordTabs(ItemType::ActActLoc, {1, 2}));
    EXPECT_EQ(MainWindowSeam::PointedCell().DayOfCamp, 0);
    EXPECT_EQ(MainWindowSeam::PointedCell().PeriodID, 0);
    MainWindowSeam::ShowOutputKind();
    EXPECT_EQ(frmMain::OpenInstance(), nullptr);
    EXPECT_EQ(MainWindows(), 0);
}

TEST_F(WindowRegistryTest, AnUnregisteredWindowGivesTheNoteAndOpensNothing)
{
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("This is not available yet."), 1, kIconNote);
    prompter->Expect(QStringLiteral("This is not available yet."), 1, kIconNote);
    QWidget from;
    EXPECT_FALSE(Windows::Open(WindowId::Log));
    EXPECT_FALSE(Windows::Open(WindowId::Users, 4, &from));
    ASSERT_EQ(prompter->Seen().size(), 2u);
    EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("This version of Brellwick cannot open it yet."));
    EXPECT_EQ(MainWindows(), 0);

    // A removed opener is unregistered again.
    Windows::SetOpener(WindowId::Period, nullptr);
    prompter->Expect(QStringLiteral("This is not available yet."), 1, kIconNote);
    EXPECT_FALSE(Windows::Open(WindowId::Period));
    EXPECT_EQ(frmPeriod::OpenInstance(), nullptr);
}

TEST_F(WindowRegistryTest, TheOpenerIsGivenTheWindowItIsOpenedFromAndTheRecord)
{
    QWidget from;
    std::vector<std::pair<QWidget*, qint64>> calls;
    Windows::SetOpener(WindowId::Dept, [&calls](QWidget* parent, qint64 id) {
        calls.push_back({parent, id});
        return id > 0;
    });
    EXPECT_TRUE(Windows::Open(WindowId::Dept, 7, &from));
    EXPECT_FALSE(Windows::Open(WindowId::Dept, 0, &from));  // the opener's answer is passed on
    EXPECT_EQ(calls, (std::vector<std::pair<QWidget*, qint64>>{{&from, 7}, {&from, 0}}));
}

TEST_F(WindowRegistryTest, AWindowOpenedForTheFirstTimeIsCentredOverTheWindowItIsOpenedFrom)
{
    ScopedPrompter prompter;
    QWidget from;
    from.setGeometry(200, 150, 900, 700);
    from.show();
    ASSERT_TRUE(Windows::Open(WindowId::Period, 0, &from));
    frmPeriod* period = frmPeriod::OpenInstance();
    ASSERT_NE(period, nullptr);
    EXPECT_LE((period->geometry().center() - from.frameGeometry().center()).manhattanLength(), 1)
        << "at " << period->geometry().x() << "," << period->geometry().y();

    // Opened again while on screen, it stays where the user put it.
    period->move(20, 30);
    ASSERT_TRUE(Windows::Open(WindowId::Period, 0, &from));
    EXPECT_EQ(period->pos(), QPoint(20, 30));

    // A remembered place wins over the centre.
    delete period;
    const Globals::WindowPlace* place = Globals::FindWindowPlace(QStringLiteral("frmPeriod"));
    ASSERT_NE(place, nullptr);
    Data::ScreenGeometry& remembered = Data::ScreenGeometries[place->Slot];
    remembered.SetName(QLatin1String(place->KeyName));
    remembered.LayoutVersion = place->LayoutVersion;
    remembered.Left = 300;
    remembered.Top = 250;
    remembered.Width = 640;
    remembered.Height = 480;
    ASSERT_TRUE(Windows::Open(WindowId::Period, 0, &from));
    ASSERT_NE(frmPeriod::OpenInstance(), nullptr);
    EXPECT_EQ(frmPeriod::OpenInstance()->geometry().topLeft(), QPoint(300, 250));
}

}  // namespace
