// The selection panel of the main window: opening schedules of bunks, people
// and activity-locations as tabs, the filters of the current tab, the week
// buttons and the person editor; and the buttons of the
// People and Activities pages that act on the schedule shown: quick mode,
// scheduling a counselor with the bunk, sign-up requests, the live bunk
// activity summary and the activity editor.

#include "ui/mainwindow/frmMain.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "grid/ActLocSets.h"
#include "model/EventTexts.h"
#include "model/Lists.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/TabButton.h"
#include "ui/controls/TabStrip.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/dialogs/SelectRecord.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/setup/frmSetQuick.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// Days the week buttons move the grid.
constexpr int kWeekDays = 7;

// Quick-mode choices besides an ActLocID.
constexpr qint64 kQuickWithBunk = -1;
constexpr qint64 kQuickUnschedule = -2;

// Opens (or finds) a tab for every record in turn and then makes the last one
// current, so the grid is drawn once; no records leave no tab current.
void OpenTabs(frmMain& window, qint64 recordType, const QList<qint64>& ids)
{
    TabButton* last = nullptr;
    for (qint64 id : ids) {
        if (TabButton* tab = window.FindTab(recordType, id)) last = tab;
    }
    window.tabMain->SetCurrentButton(last);
}

void SelectAnActivity()
{
    MessageBox(kIconStop, QStringLiteral("Select an Activity"), QString(), QString(), QString(), QString(), 1);
}

}  // namespace

// ---------------------------------------------------------------- week buttons

void frmMain::cmdPrevWeek_Action(QToolButton*) { scrGrid->setValue(std::max(0, scrGrid->value() - kWeekDays)); }

void frmMain::cmdNextWeek_Action(QToolButton*)
{
    scrGrid->setValue(std::min(scrGrid->maximum(), scrGrid->value() + kWeekDays));
}

// ---------------------------------------------------------------- opening schedules

void frmMain::tabSelector_Change(QTabWidget* sender)
{
    if (!Data::DBConnected) return;
    // A refilled popup has no row chosen, so refilling opens no tab.
    if (sender->currentIndex() == 0) {
        Lists::FillPopup(cbxSelectBunk, ItemType::Bunk, false, 0);
    } else if (sender->currentIndex() == 3) {
        Lists::FillPopup(cbxSelectEType, ItemType::EType, false, 0, QStringLiteral("Description"));
        Lists::FillPopup(cbxSelectDept, ItemType::Dept, false, 0);
    }
}

void frmMain::BunksChanged(const Data::RecordChange& change)
{
    if ((change.ItemType != ItemType::Bunk && change.ItemType != ItemType::Session) || bunkRefillDue_) return;
    bunkRefillDue_ = true;
    QTimer::singleShot(0, this, [this] {
        bunkRefillDue_ = false;
        if (Data::DBConnected && tabSelector->currentIndex() == 0)
            Lists::FillPopup(cbxSelectBunk, ItemType::Bunk, false, 0);
    });
}

void frmMain::cbxSelectBunk_Change(QComboBox* sender)
{
    if (sender->currentIndex() < 0) return;
    OpenTabs(*this, ItemType::Bunk, {sender->currentData().toLongLong()});
}

void frmMain::cmdSelectBunk_Action(QPushButton*)
{
    const std::optional<QList<qint64>> bunks = Data::PickRecords(ItemType::Bunk);
    if (!bunks) return;
    OpenTabs(*this, ItemType::Bunk, *bunks);
}

void frmMain::cmdSelectPeople_Action(QPushButton*)
{
    const std::optional<People::PeoplePick> people = People::PickPeople({true, People::kPickEveryone, false});
    if (!people) return;
    OpenTabs(*this, ItemType::Staff, people->StaffIDs);
}

void frmMain::cmdSelectActLoc_Action(QPushButton*)
{
    const std::optional<QList<qint64>> actLocs = Data::PickRecords(ItemType::ActActLoc);
    if (!actLocs) return;
    OpenTabs(*this, ItemType::ActActLoc, *actLocs);
}

void frmMain::cbxSelectEType_Change(QComboBox* sender)
{
    if (sender->currentIndex() < 0) return;
    QList<qint64> ids;
    if (!ActLocSets::ActLocsOfEType(sender->currentData().toLongLong(), Data::DayBegin, Data::DayEnd, ids)) return;
    OpenTabs(*this, ItemType::ActActLoc, ids);
}

void frmMain::cbxSelectDept_Change(QComboBox* sender)
{
    if (sender->currentIndex() < 0) return;
    QList<qint64> ids;
    if (!ActLocSets::ActLocsOfDept(sender->currentData().toLongLong(), Data::DayBegin, Data::DayEnd, ids)) return;
    OpenTabs(*this, ItemType::ActActLoc, ids);
}

// ---------------------------------------------------------------- filters of the current tab
// Only the user's clicks reach these; when code checks or clears a box (a tab
// switch, or the other box of the pair) the tab is written here explicitly.

void frmMain::chAllEvents_Action(QCheckBox* sender)
{
    TabButton* tab = tabMain->CurrentButton();
    if (tabMain->Buttons.isEmpty() || !tab) return;
    if (sender->isChecked() && chAllDept->isChecked()) chAllDept->setChecked(false);
    tab->SetAllEvents(sender->isChecked());
    tab->SetAllDept(chAllDept->isChecked());
    if (!Data::Busy) UpdateGrid();
}

void frmMain::chAllDept_Action(QCheckBox* sender)
{
    TabButton* tab = tabMain->CurrentButton();
    if (tabMain->Buttons.isEmpty() || !tab) return;
    if (sender->isChecked() && chAllEvents->isChecked()) chAllEvents->setChecked(false);
    tab->SetAllDept(sender->isChecked());
    tab->SetAllEvents(chAllEvents->isChecked());
    if (!Data::Busy) UpdateGrid();
}

void frmMain::chExcludeNoStaff_Action(QCheckBox* sender)
{
    TabButton* tab = tabMain->CurrentButton();
    if (tabMain->Buttons.isEmpty() || !tab) return;
    tab->SetExcludeNoStaff(sender->isChecked());
    if (!Data::Busy) UpdateGrid();
}

void frmMain::radCamper_Action(radCamper_*)
{
    TabButton* tab = tabMain->CurrentButton();
    if (tabMain->Buttons.isEmpty() || !tab) return;
    const bool camper = radCamper[1]->isChecked();
    tab->SetIsCamper(camper);
    UpdateGrid();
    // Quick mode, scheduling with the bunk and the level belong to staff
    // schedules, the sign-up requests to campers'.
    const bool staff = radCamper[0]->isChecked();
    cmdQuick->setVisible(staff);
    txtQuickMode->setVisible(staff);
    cmdBunk->setVisible(staff);
    slLevel->setVisible(staff);
    cmdSignups->setVisible(camper);
}

void frmMain::slLevel_ValueChanged(QSlider*) { UpdateLevelSlider(); }

// ---------------------------------------------------------------- the person editor

void frmMain::cmdFace_Action(QToolButton*)
{
    if (GridItemType == ItemType::Staff) Open(WindowId::Staff, GridRecordID);
}

// ---------------------------------------------------------------- schedule actions

void frmMain::cmdQuick_Action(QToolButton* sender)
{
    if (sender->isChecked()) {
        // The chooser preselects the kept choice and answers 0 for a cancel;
        // a chooser that could not be shown counts as cancelled.
        frmSetQuick::QuickActLocID = QuickModeActLocID;
        if (!Open(WindowId::SetQuick, QuickModeActLocID)) frmSetQuick::QuickActLocID = 0;
        if (frmSetQuick::QuickActLocID != 0) {
            QuickModeEnabled = true;
            rectQuickMode->setVisible(true);
            QuickModeActLocID = frmSetQuick::QuickActLocID;
            if (QuickModeActLocID == kQuickWithBunk)
                txtQuickMode->setText(QStringLiteral("With ") + Data::BunkWord);
            else if (QuickModeActLocID == kQuickUnschedule)
                txtQuickMode->setText(QStringLiteral("Unschedule"));
            else
                txtQuickMode->setText(Events::GetActLocName(QuickModeActLocID, true));
            return;
        }
        sender->setChecked(false);
    }
    // Off; the choice is kept for the next press.
    QuickModeEnabled = false;
    rectQuickMode->setVisible(false);
    txtQuickMode->clear();
}

void frmMain::EndQuickModeOfEndedSession()
{
    // A kept activity-location is one of the session that ended: in another
    // camp its key names another place or none. The other choices stay kept.
    if (QuickModeActLocID > 0) QuickModeActLocID = 0;
    cmdQuick->setChecked(false);
    QuickModeEnabled = false;
    rectQuickMode->setVisible(false);
    txtQuickMode->clear();
}

void frmMain::cmdBunk_Action(QToolButton*)
{
    if (Data::UpdatePriv && GridItemType == ItemType::Staff && !radCamper[1]->isChecked())
        Open(WindowId::WithBunk, GridRecordID);
}

void frmMain::cmdSignups_Action(QToolButton*)
{
    // A new requests window on every click.
    if (GridItemType == ItemType::Staff) Open(WindowId::CamperRequests, GridRecordID);
}

void frmMain::cmdActLocSched_Action(QPushButton*)
{
    if (GridItemType != ItemType::ActActLoc) {
        SelectAnActivity();
        return;
    }
    if (GridRecordID > 0) Open(WindowId::AutoSched, GridRecordID);
}

void frmMain::cmdLiveBunkActSum_Action(QToolButton*)
{
    if (GridItemType != ItemType::ActActLoc) {
        SelectAnActivity();
        return;
    }
    const std::optional<qint64> actId = ReadActIDOfActLoc(GridRecordID);
    if (!actId) return;
    // The report may send its output elsewhere (a user without the print
    // right gets the screen); the toolbar's choice stands afterwards.
    const qint64 printTo = Data::PrintTo;
    Open(WindowId::PrintBunkActivitySummary, *actId);
    Data::PrintTo = printTo;
    ShowOutputKind();
}

void frmMain::cmdEditAct_Pressed(QToolButton*)
{
    if (GridItemType != ItemType::ActActLoc) {
        SelectAnActivity();
        return;
    }
    // The editor selects the activity when it lists it, and shows itself either way.
    Open(WindowId::Activity, ActIDOfActLoc(GridRecordID));
}
