/*
 * Sets up the shared selector window for one pick, shows it modally and turns its outcome into a
 * key, -1 or 0. The shorter form adds the main window's grid cell and passes on to the longer one.
 */
#include "setup/SelectRecord.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "mainwindow/frmMain.h"
#include "setup/frmSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Data {

qint64 SelectRecord(qint64 listCode, bool multiple, qint64 preselectedId)
{
    GridCell cell;
    // For other list codes the cell stays 0, 0 and the main window is not asked.
    if (listCode == ItemType::FreeActLoc) {
        const frmMain* main = frmMain::Instance();
        cell = {main->GridDayOfCamp, main->GridPeriodID};
    }
    return SelectRecord(listCode, multiple, preselectedId, cell);
}

qint64 SelectRecord(qint64 listCode, bool multiple, qint64 preselectedId, GridCell cell)
{
    frmSelect* select = frmSelect::Instance();
    select->lblSelect->setText(multiple ? QStringLiteral("Select one or more:") : QStringLiteral("Select one:"));
    select->Multiple = multiple;
    select->cmdSelectAll->setEnabled(multiple);
    select->cmdInvert->setEnabled(multiple);
    select->ItemType = listCode;
    select->CellDayOfCamp = cell.DayOfCamp;
    select->CellPeriodID = cell.PeriodID;
    select->PreSelectedID = preselectedId;
    select->UpdateList();
    select->txtInput->clear();
    select->ShowModal();

    // The cancel is tested first, so a cancelled pick gives neither -1 nor a left-over SelectedID.
    if (SelectCancelled) return 0;
    if (multiple) return -1;
    return select->SelectedID;
}

}  // namespace Data
