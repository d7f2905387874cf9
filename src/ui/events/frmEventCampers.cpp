// The event editor's camper pane: the list of the event's campers, the choice,
// Hidden and No-Show controls, adding, removing and restoring campers, and the
// missing, extra and requests commands. The work on the rows is done by the
// model's functions (EditorCampers.h); these handlers read the controls, call
// them and redraw.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "events/EditorCampers.h"
#include "events/EditorChanges.h"
#include "model/Events.h"
#include "model/People.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/events/frmEventCampersSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace EventCampers {

Events::CamperPaneValues PaneValues(const frmEvent& window)
{
    const Events::EventEditorModel& m = window.Editor();
    Events::CamperPaneValues pane;
    for (qint64 j = 1; j <= 3; ++j)
        if (window.radChoice(j)->isChecked()) pane.Choice = j;
    pane.Hidden = window.chHiddenCamper()->isChecked();
    pane.NoShow = window.chNoShow()->isChecked();
    pane.ChoiceTouched = m.CtktChoiceTouched;
    pane.HiddenTouched = m.CtktHiddenTouched;
    pane.NoShowTouched = m.CtktNoShowTouched;
    return pane;
}

void ClearPendingEdit(frmEvent& window)
{
    Events::EventEditorModel& m = window.Editor();
    m.CtktModified = false;
    m.CtktChoiceTouched = false;
    m.CtktHiddenTouched = false;
    m.CtktNoShowTouched = false;
}

void ShowCamperRows(frmEvent& window, qint64 selectCtkt)
{
    Events::EventEditorModel& m = window.Editor();
    QListWidget* list = window.lstCampers();
    const Events::CamperList rows = Events::BuildCamperList(m.Ctkt, window.chShowHiddenCampers()->isChecked());
    {
        // Emptying and filling the list is no change of the user's selection;
        // the pane is shown once below.
        const QSignalBlocker quiet(list);
        list->clear();
        m.CamperListIndex.clear();
        for (const Events::CamperListRow& row : rows.Rows) {
            auto* item = new QListWidgetItem(row.Text, list);
            item->setData(Qt::UserRole, row.Name);
            m.CamperListIndex.push_back(row.Ctkt);
        }
        ClearPendingEdit(window);
        const qint64 listRow = Events::ListRowOfCtkt(m, selectCtkt);
        if (listRow >= 0) {
            list->setCurrentRow(int(listRow), QItemSelectionModel::ClearAndSelect);
            list->scrollToItem(list->item(int(listRow)));
        }
    }
    window.lstCampers_Change(list);
    ClearPendingEdit(window);
    window.lblCampers()->setText(rows.Caption);
}

}  // namespace EventCampers

namespace {

// Sets the choice buttons to the choice; none on for anything but 1 to 3.
void SetChoiceButtons(frmEvent& window, qint64 choice)
{
    for (qint64 j = 1; j <= 3; ++j) {
        QRadioButton* button = window.radChoice(j);
        button->setAutoExclusive(false);
        button->setChecked(j == choice);
        button->setAutoExclusive(true);
    }
}

QList<qint64> SelectedListRows(const QListWidget* list)
{
    QList<qint64> rows;
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected()) rows.append(r);
    return rows;
}

}  // namespace

// ---------------------------------------------------------------- loading and the list

// Reloads the rows from the database, keeping the rows this editor changed and
// has not saved; a change still in the pane's controls is asked about first.
void frmEvent::UpdateCtkt()
{
    Events::EventEditorModel& m = model_;
    if (m.CtktModified && m.Ctkt.InUse(m.CtktIndex)) {
        if (MessageBox(kIconQuestion,
                       QStringLiteral("Do you want to save changes to ") + m.Ctkt[m.CtktIndex].GetName() +
                           QStringLiteral("?"),
                       QString(), QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1) == 1)
            SaveCamper(false);
    }
    const Events::ReloadOutcome outcome = Events::ReloadCampersKeepingEdits(m);
    if (!outcome.Loaded) return;
    if (outcome.Kept > 0) chModCampers()->setChecked(true);
    UpdateCamperList(-1);
    if (outcome.Lost > 0)
        MessageBox(kIconCaution,
                   QString::number(outcome.Lost) + Plural(QStringLiteral(" camper change"), outcome.Lost) +
                       QStringLiteral(" could not be kept."),
                   QStringLiteral("The campers of this event were changed in another window, and the tickets you "
                                  "had changed are no longer there."),
                   QString(), QString(), QString(), 1);
}

// Redraws the list and selects the camper that list row selectRow showed
// (the same camper, also when hiding or showing hidden campers moved it).
void frmEvent::UpdateCamperList(qint64 selectRow)
{
    EventCampers::ShowCamperRows(*this, model_.CtktOfListRow(selectRow));
}

void frmEvent::lstCampers_Change(QListWidget* control)
{
    Events::EventEditorModel& m = model_;
    if (m.CtktModified && m.Ctkt.InUse(m.CtktIndex)) {
        // Cancel (and so Escape) drops the change.
        const int answer = MessageBox(kIconQuestion,
                                      QStringLiteral("Do you want to save changes to ") +
                                          m.Ctkt[m.CtktIndex].GetName() + QStringLiteral("?"),
                                      QString(), QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1);
        if (answer == 1) {
            // Redraws the list on the saved camper, which shows it.
            SaveCamper(true);
            return;
        }
        EventCampers::ClearPendingEdit(*this);
    }

    const QList<qint64> selected = SelectedListRows(control);
    if (selected.size() != 1) {
        m.CtktIndex = -1;
        m.CamperList_Index = -1;
        SetChoiceButtons(*this, 0);
        chHiddenCamper()->setChecked(false);
        chNoShow()->setChecked(false);
        UpdateInfoCamper()->setText(QString());
        EventCampers::ClearPendingEdit(*this);
        return;
    }

    const qint64 row = selected.first();
    m.CtktIndex = m.CtktOfListRow(row);
    QString stamp;
    if (!Events::CamperChangeStamp(m, m.CtktIndex, stamp)) return;
    m.CamperList_Index = row;
    UpdateInfoCamper()->setText(stamp);
    const Events::CtktRecord& camper = m.Ctkt[m.CtktIndex];
    SetChoiceButtons(*this, camper.Choice);
    chHiddenCamper()->setChecked(camper.Hidden);
    chNoShow()->setChecked(camper.NoShow);
    EventCampers::ClearPendingEdit(*this);
}

// ---------------------------------------------------------------- editing tickets

// Writes what the user changed in the controls into the shown camper's row.
void frmEvent::SaveCamper(bool refill)
{
    Events::ApplyCamperPane(model_, model_.CtktIndex, EventCampers::PaneValues(*this));
    chModCampers()->setChecked(true);
    EventCampers::ClearPendingEdit(*this);
    if (refill) EventCampers::ShowCamperRows(*this, model_.CtktIndex);
}

// Writes what the user changed in the controls into every selected camper's
// row; a control left untouched leaves the rows' values.
void frmEvent::cmdUpdateCamper_Action(QPushButton*)
{
    const Events::CamperPaneValues pane = EventCampers::PaneValues(*this);
    for (qint64 i : Events::CtktsOfListRows(model_, SelectedListRows(lstCampers())))
        Events::ApplyCamperPane(model_, i, pane);
    chModCampers()->setChecked(true);
    model_.SetMark(Events::EditorMark::Campers, true);
    UpdateCamperList(-1);
}

void frmEvent::radChoice_Action(QRadioButton*)
{
    model_.CtktModified = true;
    model_.CtktChoiceTouched = true;
}

void frmEvent::chHiddenCamper_Action(QCheckBox*)
{
    model_.CtktModified = true;
    model_.CtktHiddenTouched = true;
}

void frmEvent::chNoShow_Action(QCheckBox*)
{
    model_.CtktModified = true;
    model_.CtktNoShowTouched = true;
}

void frmEvent::chShowHiddenCampers_Action(QCheckBox*) { UpdateCamperList(model_.CamperList_Index); }

// ---------------------------------------------------------------- adding, removing, restoring

// Appends a row for the camper with what the pane's controls show.
void frmEvent::AddCamper(qint64 camperStaffId)
{
    Events::AddCamper(model_, camperStaffId, EventCampers::PaneValues(*this));
}

void frmEvent::cmdAddCampers_Action(QPushButton*)
{
    const std::optional<People::PeoplePick> picked = People::PickPeople({true, People::kPickCampers, false});
    if (!picked) return;
    Events::AddPickedCampers(model_, picked->StaffIDs, EventCampers::PaneValues(*this));
    chModCampers()->setChecked(true);
    EventCampers::ShowCamperRows(*this, model_.LastCtkt());
}

void frmEvent::cmdRemoveCampers_Action(QPushButton*)
{
    Events::RemoveCampers(model_, Events::CtktsOfListRows(model_, SelectedListRows(lstCampers())));
    chModCampers()->setChecked(true);
    UpdateCamperList(-1);
}

void frmEvent::cmdRestoreCamper_Action(QPushButton*)
{
    if (!Events::RestoreCampers(model_, Events::CtktsOfListRows(model_, SelectedListRows(lstCampers())))) return;
    UpdateCamperList(-1);
}

// ---------------------------------------------------------------- reports and requests

void frmEvent::cmdMissingCamper_Action(QPushButton*)
{
    const QList<qint64> rows = SelectedListRows(lstCampers());
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Report selected ") + Plural(QStringLiteral("camper"), rows.size()) +
                       QStringLiteral(" as missing?"),
                   QString(), QStringLiteral("Yes"), QString(), QStringLiteral("No"), 1) != 1)
        return;
    for (qint64 i : Events::CtktsOfListRows(model_, rows))
        People::ReportMissingPerson(EventID, model_.Ctkt[i].CamperStaffID, false);
    People::ShowMissingPersons(true);
    if (!People::MissingPersonsShown) Events::ShowWindowNotAvailable(QStringLiteral("Missing Persons"));
}

void frmEvent::cmdExtraCamper_Action(QPushButton*)
{
    const std::optional<People::PeoplePick> picked = People::PickPeople({true, People::kPickCampers, false});
    if (!picked) return;
    for (qint64 id : picked->StaffIDs) People::ReportMissingPerson(EventID, id, true);
}

void frmEvent::cmdRequests_Action(QPushButton*) { Events::OpenCamperRequests(EventID); }
