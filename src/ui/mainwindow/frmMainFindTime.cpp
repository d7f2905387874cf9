// Find Time: when and where the shown bunk could do an activity within the
// active day range. The search is the store's (grid/FreeTimeSearch.h); what
// it finds goes to the results window.

#include "ui/mainwindow/frmMain.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "grid/FindTime.h"
#include "grid/FreeTimeSearch.h"
#include "model/EventTexts.h"
#include "ui/controls/TabButton.h"
#include "ui/controls/TabStrip.h"
#include "ui/dialogs/SelectRecord.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QPushButton>

// ---------------------------------------------------------------- the buttons

void frmMain::cmdFindTime_Action(QPushButton*)
{
    if (GridItemType != ItemType::Bunk || GridRecordID == 0) {
        MessageBox(kIconStop, QStringLiteral("Select a ") + Data::BunkWord, QString(), QString(), QString(), QString(),
                   1);
        return;
    }
    const std::optional<qint64> picked = Data::PickRecord(ItemType::FindableAct, FindTimeActID);
    if (!picked) return;
    const qint64 actId = *picked;
    FindTimeActID = actId;
    cmdFindTime->resize(90, cmdFindTime->height());
    cmdFindTimeAct->setText(Events::GetActAbbrev(actId));
    cmdFindTimeAct->setVisible(true);
    FindTime();
}

void frmMain::cmdFindTimeAct_Action(QPushButton*)
{
    if (GridItemType != ItemType::Bunk || GridRecordID == 0) {
        MessageBox(kIconStop, QStringLiteral("Select a ") + Data::BunkWord, QString(), QString(), QString(), QString(),
                   1);
        return;
    }
    FindTime();
}

void frmMain::EndFindTimeOfEndedSession()
{
    // The activity is one of the camp left: under its key another camp holds
    // another activity or none. The first button asks again.
    FindTimeActID = 0;
    cmdFindTimeAct->setVisible(false);
    cmdFindTimeAct->setText(DesignOf(cmdFindTimeAct)->Caption);
    cmdFindTime->resize(DesignOf(cmdFindTime)->Rect.width(), cmdFindTime->height());
}

// ---------------------------------------------------------------- the search

void frmMain::FindTime()
{
    const FindTime::SearchOutcome outcome =
        FindTime::SearchFreeTimes({FindTimeActID, GridRecordID, Data::DayBegin, Data::DayEnd});
    if (outcome.Result == FindTime::SearchResult::Failed) return;
    if (outcome.Result == FindTime::SearchResult::NothingFound) {
        MessageBox(kIconNote, QStringLiteral("No times found for ") + outcome.ActName, QString(), QString(), QString(),
                   QString(), 1);
        return;
    }
    if (const FindTime::ResultsOpener& opener = FindTime::CurrentResultsOpener())
        opener(outcome.Free);
    else
        Open(WindowId::FindTime, outcome.Free.BunkID);
}

// ---------------------------------------------------------------- search criteria

void frmMain::GetSearchCriteria()
{
    SearchCriteria.clear();
    for (const TabButton* tab : std::as_const(tabMain->Buttons)) {
        if (tab->SearchEnabled()) SearchCriteria.emplace_back(tab->RecordType(), tab->RecordID());
    }
}
