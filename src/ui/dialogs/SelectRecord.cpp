/*
 * Runs modal picks of records on the shared selector window. The overloads without a cell get one
 * from MainWindowCell, and every pick ends in Pick, which prepares the window, shows it and
 * returns the keys. PickRecord then reduces these to a single key.
 */
#include "ui/dialogs/SelectRecord.h"

#include "data/ItemTypes.h"
#include "data/PickQueries.h"
#include "data/SQL.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/dialogs/frmSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Data {

namespace {

GridCell MainWindowCell(qint64 listCode)
{
    // The main window is asked only for the list that depends on a cell; other codes get day 0 and
    // period 0.
    if (listCode != ItemType::FreeActLoc) return {};
    const MainWindowSeam::Cell cell = MainWindowSeam::PointedCell();
    return {cell.DayOfCamp, cell.PeriodID};
}

std::optional<QList<qint64>> Pick(qint64 listCode, bool multiple, qint64 preselectedId, GridCell cell)
{
    frmSelect* select = frmSelect::Instance();
    select->lblSelect->setText(multiple ? QStringLiteral("Select one or more:") : QStringLiteral("Select one:"));
    select->Multiple = multiple;
    select->cmdSelectAll->setEnabled(multiple);
    select->cmdInvert->setEnabled(multiple);
    select->ItemType = listCode;
    if (listCode == ItemType::FreeActLoc) {
        select->SQL = FreeActLocQuery();
        select->SQLParams = {Id(cell.DayOfCamp), Id(cell.PeriodID)};
    } else if (listCode == ItemType::FindableAct) {
        select->SQL = FindableActQuery();
        select->SQLParams.clear();
    }
    select->PreSelectedID = preselectedId;
    // Comes after the list code, query and preselected key, so that the list is filled for this
    // request.
    select->UpdateList();
    select->txtInput->clear();
    return select->ShowModal();
}

}  // namespace

std::optional<qint64> PickRecord(qint64 listCode, qint64 preselectedId)
{
    return PickRecord(listCode, preselectedId, MainWindowCell(listCode));
}

std::optional<qint64> PickRecord(qint64 listCode, qint64 preselectedId, GridCell cell)
{
    const std::optional<QList<qint64>> keys = Pick(listCode, false, preselectedId, cell);
    // The emptiness test also protects first(), which must not be called on an empty list.
    if (!keys || keys->isEmpty()) return std::nullopt;
    return keys->first();
}

std::optional<QList<qint64>> PickRecords(qint64 listCode, qint64 preselectedId)
{
    return PickRecords(listCode, preselectedId, MainWindowCell(listCode));
}

std::optional<QList<qint64>> PickRecords(qint64 listCode, qint64 preselectedId, GridCell cell)
{
    return Pick(listCode, true, preselectedId, cell);
}

}  // namespace Data
