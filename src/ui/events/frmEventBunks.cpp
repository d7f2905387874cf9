// The event editor's bunk pane, and the camper-number fields' highlight.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "events/EditorStaff.h"
#include "ui/dialogs/SelectRecord.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QSignalBlocker>

namespace {

// The selected rows of a list, first to last.
QList<qint64> SelectedBunkRows(const QListWidget* list)
{
    QList<qint64> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows.append(row);
    return rows;
}

}  // namespace

// Rebuilds the list from the model and selects one row at most: with three bunks, selectRow 2
// picks the last, while -1 or 3 leaves none selected.
void frmEvent::UpdateBunkList(qint64 selectRow)
{
    qint64 count = 0;
    const QStringList texts = Events::BunkListTexts(model_, &count);
    {
        // The selection handler runs once, below, for the finished list.
        const QSignalBlocker quiet(lstBunks());
        lstBunks()->clear();
        lstBunks()->addItems(texts);
        if (selectRow >= 0 && selectRow < lstBunks()->count()) lstBunks()->item(int(selectRow))->setSelected(true);
    }
    // The blocked refill sent no selection signal, so the handler is called by hand; otherwise
    // BtktIndex and the stamp could still belong to a row of the old list.
    Raise([&] { lstBunks_Change(lstBunks()); });
    lblBunks()->setText(Events::BunkCaption(count));
}

void frmEvent::lstBunks_Change(QListWidget*)
{
    const QList<qint64> rows = SelectedBunkRows(lstBunks());
    // A list row serves directly as the index into Btkt, so the texts must stay in the order of
    // its rows. No selection, or several rows, gives index -1 and an empty stamp.
    if (rows.size() == 1 && model_.Btkt.InUse(rows.first())) {
        const qint64 i = rows.first();
        model_.BtktIndex = i;
        UpdateInfoBunk()->setText(UpdatedByText(model_.Btkt[i].UpdateBy, model_.Btkt.Updated(i)));
    } else {
        model_.BtktIndex = -1;
        UpdateInfoBunk()->clear();
    }
}

// Leaves the list as it is, so the caller redraws once after its last bunk.
void frmEvent::AddBunk(qint64 bunkId)
{
    if (Events::AddEditorBunks(model_, {bunkId}) > 0) chModBunks()->setChecked(true);
}

void frmEvent::cmdAddBunks_Action(QPushButton*)
{
    // A cancelled choice adds nothing.
    const std::optional<QList<qint64>> chosen = Data::PickRecords(ItemType::Bunk);
    if (!chosen) return;
    for (qint64 bunkId : *chosen) AddBunk(bunkId);
    UpdateBunkList(-1);
}

void frmEvent::cmdRemoveBunks_Action(QPushButton*)
{
    // The rows are read before the redraw clears the selection; when nothing is removed, list and
    // check box stay untouched.
    if (!Events::RemoveEditorBunks(model_, SelectedBunkRows(lstBunks()))) return;
    UpdateBunkList(-1);
    chModBunks()->setChecked(true);
}

// A number that differs from the activity's default shows white on black.
void frmEvent::SetAssignmentVisual(QLineEdit* field, qint64 defaultValue, qint64 value)
{
    const bool usual = value == defaultValue;
    QPalette colours = field->palette();
    // Both colours are set either way, so a field returning to its default loses the highlight:
    // default 12 with value 15 is highlighted, 12 again is not.
    colours.setColor(QPalette::Base, usual ? Qt::white : Qt::black);
    colours.setColor(QPalette::Text, usual ? Qt::black : Qt::white);
    field->setPalette(colours);
    field->setText(QString::number(value));
}

void frmEvent::LoadBunkAndStaffPanes()
{
    // The rows must be loaded first, as the list is drawn from them.
    model_.Btkt.Load(EventID);
    UpdateBunkList(-1);
    UpdateStkt();
}
