// Opening another database (or the same one again) while the program runs:
// the schedules of the old database are closed in every main window, open
// previews and issue lists are frozen, the user picks a connection, logs in
// again, and the main windows follow the new session. Also what a main window
// does at every end of a session: it forgets the camp and shows the open one.

#include "ui/app/Windows.h"
#include "ui/mainwindow/MainWindows.h"
#include "ui/mainwindow/frmMain.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "model/Lists.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/SwitchButton.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/setup/SelectSchedule.h"
#include "ui/widgets/ListControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Every main window of the program (File > New Window makes further ones).
QList<QPointer<frmMain>> AllMainWindows()
{
    QList<QPointer<frmMain>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<frmMain*>(widget)) windows << window;
    }
    return windows;
}

// A preview or an issue list shows pages or issues of the database being
// left: it keeps them but can no longer run again, refresh, print again or
// take another day range.
void Freeze(QWidget* window, bool preview)
{
    if (auto* label = window->findChild<QLabel*>(QStringLiteral("lblAutoRefresh"))) label->clear();
    if (QWidget* control = window->findChild<QWidget*>(QStringLiteral("swAutoRefresh"))) {
        if (auto* sw = qobject_cast<SwitchButton*>(control))
            sw->SetValue(false);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setChecked(false);
        control->setEnabled(false);
    }
    QStringList names{QStringLiteral("cmdRefresh")};
    if (preview) names << QStringLiteral("cmdPrint");
    names << QStringLiteral("cmdDays");
    for (const QString& name : names) {
        if (QWidget* control = window->findChild<QWidget*>(name)) control->setEnabled(false);
    }
}

}  // namespace

void frmMain::OpenDatabase()
{
    QPointer<frmMain> self(this);
    // The windows leave the old session (the tabs close) and follow the new one.
    if (!SelectSchedule::ConnectAndLogIn(this)) return;
    // The login may have quit the program or closed windows.
    if (self && Data::AdminPriv) CheckPublishedDates();
}

namespace MainWindows {

void RegisterSessionEnds()
{
    // A main window stays open; its tabs, its event pane and its lists name
    // records of the session that ended: they go, and the camp open now shows.
    Windows::SetSessionEnds(QStringLiteral("frmMain"),
                            Windows::SessionEnds::Reloads([](QWidget* window, Data::SessionEnd) {
                                auto* main = qobject_cast<frmMain*>(window);
                                if (!main) return;
                                main->FollowSessionEnd();
                                Data::SavedTabs.clear();
                            }));
    Windows::SetSessionEnds(QStringLiteral("frmViewer"), Windows::SessionEnds::Reloads([](QWidget* window,
                                                                                          Data::SessionEnd) {
                                Freeze(window, true);
                            }));
}

void FollowDatabase()
{
    // Whatever main window is left follows the new session, and shows the new
    // camp's weeks, days and colour at once (nothing of the camp before).
    for (const QPointer<frmMain>& window : AllMainWindows()) {
        if (window) window->ShowCampSettings();
    }
}

void FollowSettings()
{
    for (const QPointer<frmMain>& window : AllMainWindows())
        if (window) window->ShowCampSettings();
}

void CheckPublishedDates()
{
    frmMain* main = frmMain::OpenInstance();
    if (main && Data::AdminPriv) main->CheckPublishedDates();
}

}  // namespace MainWindows

void frmMain::FollowSessionEnd()
{
    // At once: under the same keys the camp open now holds other records, or
    // none. A rest of the mouse counted in the old camp shows nothing, and no
    // other window takes the cell last pointed at as one of this camp.
    timGrid->stop();
    GridDayOfCamp = 0;
    GridPeriodID = 0;
    GridRow = 0;
    // The tabs close, and with them the event pane, the face and the cell's
    // line (here as well: the empty grid's drawing waits for a statement
    // under way).
    ClearAllGrids();
    ShowNoRecord();
    // A list is emptied before it is filled: a failed fill leaves it as it was.
    for (QComboBox* list : {cbxSelectBunk, cbxSelectEType, cbxSelectDept}) list->clear();
    EndQuickModeOfEndedSession();
    EndFindTimeOfEndedSession();
    // Then the camp open now (the same one after a log-out): its words, weeks,
    // lists and toolbar, the menus and the status line, nobody logged in yet.
    ShowCampSettings();
}

void frmMain::ShowDatabaseSession()
{
    tbMeals->setChecked(Data::ShowMeals);
    tbHidden->setChecked(Data::ShowHiddenEvents);
    tbMedical->setVisible(Data::MedicalPriv);
    tbWeeks->setVisible(Data::SetWeeksPriv);
    EnableToolbarCommands();
    tabSelector->setTabText(0, Data::BunkWordPlural);
    // Without a connection the lists would only repeat the connection's error.
    if (Data::DBConnected) {
        Lists::FillPopup(cbxSelectBunk, ItemType::Bunk, false, 0);
        // The other pages' lists fill as their page is chosen: the one shown
        // now fills now.
        if (tabSelector->currentIndex() != 0) tabSelector_Change(tabSelector);
    } else {
        for (QComboBox* list : {cbxSelectBunk, cbxSelectEType, cbxSelectDept}) list->clear();
    }
    cmdBunk->setToolTip(QStringLiteral("Schedule with ") + Data::BunkWord);
    cmdLiveBunkActSum->setToolTip(Data::BunkWord + QStringLiteral(" Activity Summary"));
    UpdateLevelSlider();
    ShowUserInfo();
}
