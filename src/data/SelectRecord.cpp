/*
 * Lets the user pick records in the shared frmSelect dialog. SelectRecord fills in the dialog's
 * fields, shows it modally and turns the outcome into a return value; two of the lists bring their
 * own SQL text.
 */
#include "data/SelectRecord.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "mainwindow/frmMain.h"
#include "setup/frmSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Data {

// The two placeholders are the day of camp and the period, in that order. A location that allows
// multiple events is always listed; any other only if no visible event occupies it in that period.
QString FreeActLocQuery()
{
    return QStringLiteral(
        "SELECT actloc.ActLocID, Concat(act.Name, \" \" , actloc.Name) AS Name FROM actloc "
        "INNER JOIN act ON actloc.ActID=act.ActID INNER JOIN loc ON actloc.LocID=loc.LocID "
        "WHERE actloc.Findable <> 0 AND (loc.MultipleEvents <> 0 OR loc.LocID NOT IN  "
        "(SELECT loc.LocID FROM event INNER JOIN actloc ON event.ActLocID=actloc.ActLocID "
        "INNER JOIN loc ON actloc.LocID=loc.LocID WHERE HiddenEvent=0 AND DayOfCamp=? AND PeriodID=?  ) ) "
        "ORDER BY act.Name, actloc.Name");
}

QString FindableActQuery()
{
    return QStringLiteral(
        "SELECT DISTINCT act.ActID, act.`Name` FROM actloc INNER JOIN act ON actloc.ActID=act.ActID  "
        "WHERE actloc.Findable <> 0 ORDER BY `Name`");
}

// Takes the day and period from the main window's grid. Other lists do not use the cell, so it
// keeps its default.
qint64 SelectRecord(qint64 listCode, bool multiple, qint64 preselectedId)
{
    GridCell cell;
    if (listCode == ItemType::FreeActLoc) {
        const frmMain* main = frmMain::Instance();
        cell = {main->GridDayOfCamp, main->GridPeriodID};
    }
    return SelectRecord(listCode, multiple, preselectedId, cell);
}

// Returns 0 when cancelled, -1 after a multiple selection, and otherwise the chosen ID.
qint64 SelectRecord(qint64 listCode, bool multiple, qint64 preselectedId, GridCell cell)
{
    frmSelect* select = frmSelect::Instance();
    select->lblSelect->setText(multiple ? QStringLiteral("Select one or more:") : QStringLiteral("Select one:"));
    select->Multiple = multiple;
    select->cmdSelectAll->setEnabled(multiple);
    select->cmdInvert->setEnabled(multiple);
    select->ItemType = listCode;
    if (listCode == ItemType::FreeActLoc) {
        select->SQL = FreeActLocQuery();
        select->SQLParams = {cell.DayOfCamp, cell.PeriodID};
    } else if (listCode == ItemType::FindableAct) {
        select->SQL = FindableActQuery();
        // The dialog instance is reused, so parameters from an earlier free-location list must not
        // stay behind for a query without placeholders.
        select->SQLParams.clear();
    }
    select->PreSelectedID = preselectedId;
    select->UpdateList();
    select->txtInput->clear();
    select->ShowModal();

    if (SelectCancelled) return 0;
    if (multiple) return -1;
    return select->SelectedID;
}

}  // namespace Data
