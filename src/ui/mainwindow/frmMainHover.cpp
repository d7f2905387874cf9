// The details of the grid cell under a resting mouse.

#include "ui/mainwindow/frmMain.h"

#include "data/Data.h"
#include "grid/HoverDetails.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>

void frmMain::HoverTimer()
{
    // Only a rest over another cell than the last one mapped shows anything.
    if (!GridDP(GridX, GridY)) return;
    if (!GridPositionValid) return;
    QString text;
    if (!GridCellDetails(text)) return;
    txtEventDetail->setPlainText(text);
    tabEventInfo->setCurrentIndex(0);
}

bool frmMain::GridCellDetails(QString& text)
{
    // A position past the days the drawing's tables hold has nothing to show.
    if (!CEvents.Holds(GridDayOfCamp, GridRow)) return false;
    HoverDetails::CellInput cell;
    cell.ItemType = GridItemType;
    cell.RecordID = GridRecordID;
    cell.StaffShown = radCamper[0]->isChecked();
    cell.AllEvents = chAllEvents->isChecked();
    cell.AllDept = chAllDept->isChecked();
    cell.ShowHidden = Data::ShowHiddenEvents;
    cell.DayOfCamp = GridDayOfCamp;
    cell.PeriodID = GridPeriodID;
    cell.Cell = CEvents.At(GridDayOfCamp, GridRow);
    return HoverDetails::CellDetails(cell, text);
}
