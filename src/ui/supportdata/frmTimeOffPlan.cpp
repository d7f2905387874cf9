/*
 * Edits time-off plans together with their entries, which the PlanEditor holds in memory until the
 * plan is saved. Loading a plan reads its entries too; UpdateEntryList then redraws the list, and
 * lstEntries_Change carries the selected row into TOEIndex, EntryID and the entry form. The entry
 * commands change the pending entries, redraw the list and, apart from Restore, mark the plan as
 * modified. Add and Update pass on SelectedDayOfCamp and not the date text, so code that writes
 * the date field has to set that day as well.
 */
#include "ui/supportdata/frmTimeOffPlan.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Colours.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/dialogs/DatePicker.h"
#include "ui/widgets/ListControls.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QWidget* MakePlanStrip(QWidget* parent) { return new RoundedStrip(parent); }

QWidget* MakePlanSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget* MakeEntryDateButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(Pictures::calendardate()));
    button->setIconSize(QSize(24, 24));
    return button;
}

// Two captions share this name and differ only in the index at the end of their design rows:
// Labels(2) is "Plan Name:" and Labels(3) is "Plan Entries:".
const QString kPlanLabels = QStringLiteral("Labels");

}  // namespace

const FormDesign& frmTimeOffPlan::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    const auto s = [](const char* text) { return QString::fromLatin1(text); };
    // Built once, on the first call. It copies kPlanLabels, which is itself set up at program
    // start, so DesignTable must not be called from the initialiser of a global in another source
    // file.
    static const FormDesign design{
        s("frmTimeOffPlan"),
        s("Time Off Plans"),
        QSize(578, 420),
        QSize(578, 420),
        QSize(32000, 32000),
        {
            {s("lblSelect"), K::Label, QRect(10, 8, 150, 17), LT, s("Select Plan:")},
            {s("lstPlans"), K::Tree, QRect(10, 26, 150, 270), LTB, {}, {}, 0},
            {s("RectUpdate"), K::Custom, QRect(10, 304, 150, 52), LB, {}, {}, -1, -1, MakePlanStrip},
            {s("UpdateInfo"), K::Label, QRect(16, 310, 138, 40), LB, {}, s("RectUpdate")},
            {s("cmdAdd"), K::Button, QRect(10, 364, 70, 22), LB, s("Add"), {}, 9},
            {s("cmdDelete"), K::Button, QRect(90, 364, 70, 22), LB, s("Delete"), {}, 10},
            {kPlanLabels, K::Label, QRect(175, 8, 120, 17), LT, s("Plan Name:"), {}, -1, 2},
            {s("txtName"), K::Edit, QRect(175, 26, 393, 22), LTR, {}, {}, 1},
            {s("Separator1"), K::Custom, QRect(175, 56, 393, 4), LTR, {}, {}, -1, -1, MakePlanSeparator},
            {kPlanLabels, K::Label, QRect(175, 66, 150, 17), LT, s("Plan Entries:"), {}, -1, 3},
            {s("lstEntries"), K::List, QRect(175, 84, 200, 206), AnchorAll, {}, {}, 2},
            {s("RectUpdateEntry"), K::Custom, QRect(175, 298, 200, 52), LRB, {}, {}, -1, -1, MakePlanStrip},
            {s("UpdateInfoEntry"), K::Label, QRect(181, 304, 188, 40), LRB, {}, s("RectUpdateEntry")},
            {s("StaticText1"), K::Label, QRect(388, 84, 180, 17), TR, s("Activity / Location:")},
            {s("cbxActLoc"), K::Combo, QRect(388, 102, 180, 22), TR, {}, {}, 3},
            {s("StaticText2"), K::Label, QRect(388, 132, 140, 17), TR, s("Date:")},
            {s("txtEntryDate"), K::Edit, QRect(388, 150, 140, 22), TR, {}, {}, 14},
            {s("cmdGetEntryDate"), K::Custom, QRect(536, 146, 30, 30), TR, {}, {}, 15, -1, MakeEntryDateButton},
            {s("txtEntryDay"), K::Label, QRect(388, 176, 140, 17), TR},
            {s("StaticText4"), K::Label, QRect(388, 204, 50, 17), TR, s("Period:")},
            {s("cbxPeriodID"), K::Combo, QRect(440, 202, 128, 22), TR, {}, {}, 4},
            {s("cmdUpdateEntry"), K::Button, QRect(388, 234, 85, 22), TR, s("Update"), {}, 5},
            {s("cmdAddEntry"), K::Button, QRect(483, 234, 85, 22), TR, s("Add"), {}, 6},
            {s("cmdRestoreEntry"), K::Button, QRect(388, 264, 85, 22), TR, s("Restore"), {}, 7},
            {s("cmdDeleteEntry"), K::Button, QRect(483, 264, 85, 22), TR, s("Delete"), {}, 8},
            {s("cmdOK"), K::Button, QRect(316, 388, 78, 22), RB, s("OK"), {}, 11},
            {s("cmdApply"), K::Button, QRect(403, 388, 78, 22), RB, s("Apply"), {}, 12},
            {s("cmdCancel"), K::Button, QRect(490, 388, 78, 22), RB, s("Cancel"), {}, 13},
        }};
    return design;
}

frmTimeOffPlan* frmTimeOffPlan::Instance() { return SingleWindow<frmTimeOffPlan>::Instance(); }

frmTimeOffPlan* frmTimeOffPlan::OpenInstance() { return SingleWindow<frmTimeOffPlan>::OpenInstance(); }

void frmTimeOffPlan::RegisterOpener()
{
    // The number handed to the opener is ignored: the window opens on its list of plans, not on a
    // given one. Asking again while it is open brings the same window to the front.
    Windows::SetOpener(WindowId::TimeOffPlan, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

// Makes the editor before anything else, because the base class needs the editor's table while
// editor_ does not exist yet.
frmTimeOffPlan::frmTimeOffPlan(QWidget* parent)
    : frmTimeOffPlan(std::make_unique<TimeOffPlanStore::PlanEditor>(), parent)
{
}

// The base class is built before the members, so editor->Table() is read while the parameter still
// owns the editor, and only then does the move hand it to editor_. The move passes on the pointer;
// the PlanEditor itself stays at the same address.
frmTimeOffPlan::frmTimeOffPlan(std::unique_ptr<TimeOffPlanStore::PlanEditor> editor, QWidget* parent)
    : RecordEditorWindow(DesignTable(), editor->Table(), QStringLiteral("lstPlans"), parent), editor_(std::move(editor))
{
    const auto button = [this](const char* name) { return Control<QPushButton>(QLatin1String(name)); };
    lstPlans = Control<QTreeWidget>(QStringLiteral("lstPlans"));
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    lstEntries = Control<QListWidget>(QStringLiteral("lstEntries"));
    UpdateInfoEntry = Control<QLabel>(QStringLiteral("UpdateInfoEntry"));
    cbxActLoc = Control<QComboBox>(QStringLiteral("cbxActLoc"));
    txtEntryDate = Control<QLineEdit>(QStringLiteral("txtEntryDate"));
    cmdGetEntryDate = Control<QToolButton>(QStringLiteral("cmdGetEntryDate"));
    txtEntryDay = Control<QLabel>(QStringLiteral("txtEntryDay"));
    cbxPeriodID = Control<QComboBox>(QStringLiteral("cbxPeriodID"));
    cmdUpdateEntry = button("cmdUpdateEntry");
    cmdAddEntry = button("cmdAddEntry");
    cmdRestoreEntry = button("cmdRestoreEntry");
    cmdDeleteEntry = button("cmdDeleteEntry");
    cmdOK = button("cmdOK");
    ApplyReloads = true;  // Apply: save, then load the plan again whatever the result
    cmdApply = button("cmdApply");
    cmdAdd = button("cmdAdd");
    cmdDelete = button("cmdDelete");

    UpdateInfoEntry->setAlignment(Qt::AlignCenter);
    UpdateInfoEntry->setWordWrap(true);
    Controls::SetTextColour(UpdateInfoEntry, Controls::StripTextColour());
    txtEntryDate->setAlignment(Qt::AlignCenter);
    txtEntryDay->setAlignment(Qt::AlignCenter);
    lstEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEntries->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QPushButton* command : {cmdUpdateEntry, cmdAddEntry, cmdRestoreEntry, cmdDeleteEntry})
        command->setEnabled(false);

    // The plan's name counts as an edit; the entries count through their commands.
    Bind({{QStringLiteral("Name"), QStringLiteral("txtName"), RecordBinding::Kind::Text}});
    // Typed dates reach SelectedDayOfCamp through this check, when the field is left, and not on
    // each keystroke. The check answers true whatever the text is.
    CheckOnLeaving(txtEntryDate, [this](const QString&) {
        txtEntryDate_LostFocus();
        return true;
    });
    connect(lstEntries, &QListWidget::itemSelectionChanged, this, &frmTimeOffPlan::lstEntries_Change);
    connect(cmdAddEntry, &QPushButton::clicked, this, &frmTimeOffPlan::cmdAddEntry_Action);
    connect(cmdUpdateEntry, &QPushButton::clicked, this, &frmTimeOffPlan::cmdUpdateEntry_Action);
    connect(cmdDeleteEntry, &QPushButton::clicked, this, &frmTimeOffPlan::cmdDeleteEntry_Action);
    connect(cmdRestoreEntry, &QPushButton::clicked, this, &frmTimeOffPlan::cmdRestoreEntry_Action);
    connect(cmdGetEntryDate, &QToolButton::clicked, this, &frmTimeOffPlan::cmdGetEntryDate_Pressed);
    // Comes last because EnableForm uses the control pointers set above. Called from the
    // constructor, it runs this class's own version.
    EnableForm(false);
}

QLabel* frmTimeOffPlan::Labels(int index) const { return Control<QLabel>(kPlanLabels, index); }

QString frmTimeOffPlan::ShownName() const { return txtName->text(); }

void frmTimeOffPlan::ReleaseInstance() { SingleWindow<frmTimeOffPlan>::Release(this); }

// ---------------------------------------------------------------- opening

void frmTimeOffPlan::AfterOpen()
{
    QList<Lists::ListRow> places;
    cbxActLoc->clear();
    if (!TimeOffPlanStore::TimeOffPlaces(places)) return;
    // The key travels as the item's data, which SelectedTag reads back and SelectTag searches for.
    for (const Lists::ListRow& place : places) cbxActLoc->addItem(place.Text, QVariant::fromValue<qlonglong>(place.Key));
    // A combo box makes the first item added to it the current one, so the choice is taken off
    // again; otherwise the first place would look chosen.
    cbxActLoc->setCurrentIndex(-1);
    const QDateTime now = QDateTime::currentDateTime();
    // Starts from today when today lies in camp, otherwise from 0. FillForm sets it back to 0 as
    // soon as it fills the form.
    SelectedDayOfCamp = Data::IsDateInCamp(now) ? Data::DayOfCampFromWeekDay(0, 0, now) : 0;
    Lists::FillPopup(cbxPeriodID, ItemType::Period, false, 0);
    cbxPeriodID->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- the plan

bool frmTimeOffPlan::ReadRecord(qint64 key, RecordEditor::LoadedRecord& record)
{
    // The plan is read first, because the key found in the record decides which entries are
    // loaded. If this fails, Entries().Load is not called.
    if (!RecordEditor::LoadRecord(Table(), key, record)) return false;
    // The entries come with the plan or not at all: a plan is never shown
    // with another plan's entries.
    if (record.Key != 0 && !Entries().Load(record.Key)) return false;
    return true;
}

void frmTimeOffPlan::FillForm(const RecordEditor::LoadedRecord&)
{
    // Draws the entries that ReadRecord has loaded, with no row selected. With no row,
    // lstEntries_Change returns before it reaches the entry form, so the lines below empty the
    // form themselves; without them it would go on showing an entry of the previous plan.
    UpdateEntryList(-1);
    cbxActLoc->setCurrentIndex(-1);
    cbxPeriodID->setCurrentIndex(-1);
    txtEntryDate->clear();
    txtEntryDay->clear();
    UpdateInfoEntry->clear();
    SelectedDayOfCamp = 0;
}

void frmTimeOffPlan::EnableForm(bool enabled)
{
    // Two levels of access: the name and the entry commands need the right to change plans, while
    // the list and the entry fields only need a plan to be shown. With enabled true and
    // MayChange() false, entries can still be selected and looked at, but txtName and the four
    // buttons stay off.
    const bool may = enabled && TimeOffPlanStore::MayChange();
    txtName->setEnabled(may);
    for (QWidget* field : std::initializer_list<QWidget*>{lstEntries, cbxActLoc, txtEntryDate, cmdGetEntryDate,
                                                          cbxPeriodID})
        field->setEnabled(enabled);
    for (QPushButton* command : {cmdUpdateEntry, cmdAddEntry, cmdRestoreEntry, cmdDeleteEntry})
        command->setEnabled(may);
}

// Asks only when there are unsaved changes and the user may change plans; answer 1 is Save, and
// any other answer leaves the record as it was stored.
void frmTimeOffPlan::OfferSave()
{
    // "Don't Save" is the cancel answer, so that Escape gives it.
    if (State.Modified && TimeOffPlanStore::MayChange() &&
        MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(), QStringLiteral("Save"),
                   QString(), QStringLiteral("Don't Save"), 1) == 1)
        SaveRecord();
    // Both flags are cleared whatever the answer, so that edits the user chose to drop are not
    // offered for saving again.
    State.Modified = false;
    State.ChildrenModified = false;
}

// Redraws the list from the pending entries and selects the first one. With no entries LastEntry()
// is below 0, so -1 is passed and nothing is selected.
void frmTimeOffPlan::AfterSave()
{
    // The saved entries carry their keys and no marks now.
    UpdateEntryList(LastEntry() >= 0 ? 0 : -1);
}

void frmTimeOffPlan::AfterDelete()
{
    // Nothing can be added to a plan that is gone.
    Entries().Clear();
    // The list is not redrawn here, so lstEntries_Change does not reset these. Left alone, they
    // would point to an entry that Clear has just removed.
    TOEIndex = -1;
    EntryID = 0;
}

// ---------------------------------------------------------------- the entries

int frmTimeOffPlan::SelectedEntryRow() const
{
    // A list widget can keep a current row after its selection is cleared, so currentRow() counts
    // only while something is selected.
    return lstEntries->selectedItems().isEmpty() ? -1 : lstEntries->currentRow();
}

qint64 frmTimeOffPlan::SelectedTag(const QComboBox* popup)
{
    // With nothing chosen the current index is -1 and the result is 0, which Add and Update
    // receive in place of a key.
    return popup->currentIndex() < 0 ? 0 : popup->currentData().toLongLong();
}

void frmTimeOffPlan::SelectTag(QComboBox* popup, qint64 tag)
{
    // Cleared first, so that a tag missing from the popup leaves it empty instead of showing the
    // last entry's choice. With the tags 4, 9 and 12, tag 9 selects index 1 and tag 5 leaves -1.
    // If a tag occurs twice, the first one is taken.
    popup->setCurrentIndex(-1);
    for (int i = 0; i < popup->count(); ++i)
        if (popup->itemData(i).toLongLong() == tag) {
            popup->setCurrentIndex(i);
            return;
        }
}

void frmTimeOffPlan::EntriesEdited()
{
    // OfferSave looks at State.Modified, so a changed entry has to set it even when the plan's
    // name is untouched; the second mark records that the entries changed.
    State.MarkModified();
    State.MarkChildrenModified();
}

void frmTimeOffPlan::UpdateEntryList(qint64 index)
{
    // Clearing the list loses the scroll position and selecting a row may scroll as well, so it is
    // kept here and put back as the very last step.
    const int scroll = lstEntries->verticalScrollBar()->value();
    {
        // Keeps lstEntries_Change from running while the list is only partly filled. The inner
        // block ends the silence before the handler is called below.
        const QSignalBlocker quiet(lstEntries);
        lstEntries->clear();
        // LastEntry() is the last valid index, not a count: at -1 the loop adds nothing. Row i of
        // the list is always entry i of Rows, which lets the rest of the class use a list row as
        // an entry index.
        for (qint64 i = 0; i <= LastEntry(); ++i) lstEntries->addItem(Entries().RowText(i));
        // With three entries LastEntry() is 2, so index 2 selects the last row, while -1 or 3
        // clears both the selection and the current row.
        if (index >= 0 && index <= LastEntry()) {
            lstEntries->setCurrentRow(int(index));
        } else {
            lstEntries->clearSelection();
            lstEntries->setCurrentRow(-1);
        }
    }
    // The selection runs the handler once, as a click does, also for the same row.
    lstEntries_Change();
    lstEntries->verticalScrollBar()->setValue(scroll);
}

void frmTimeOffPlan::lstEntries_Change()
{
    const int row = SelectedEntryRow();
    if (row < 0 || row > LastEntry()) {
        // Only the selection is forgotten. The entry form keeps its values, and since Add reads
        // the form and needs no selected row, they can still be added.
        TOEIndex = -1;
        EntryID = 0;
        return;
    }
    TOEIndex = row;
    EntryID = Entries().Rows.at(size_t(row)).TimeOffEntryID;
    UpdateEntryForm();
}

void frmTimeOffPlan::UpdateEntryForm()
{
    // TOEIndex is -1 while no entry is selected, and the at() calls below would throw for an index
    // outside the entries.
    if (TOEIndex < 0 || TOEIndex > LastEntry()) return;
    const Lists::TimeOffEntryRecord& entry = Entries().Rows.at(size_t(TOEIndex));
    SelectTag(cbxActLoc, entry.ActLocID);
    const QDateTime date = Data::DateOfDayOfCamp(0, entry.DayOfCamp);
    txtEntryDate->setText(DateText(date));
    txtEntryDay->setText(WeekdayName(Data::WeekdayOf(date.date()), 2));
    // Taken from the entry and not worked out again from the text, so an Update that leaves the
    // date alone passes back the same day.
    SelectedDayOfCamp = entry.DayOfCamp;
    SelectTag(cbxPeriodID, entry.PeriodID);
    // Dates is read with the same index as Rows, so the two must stay equal in length and order.
    UpdateInfoEntry->setText(UpdatedByText(entry.UpdateBy, Entries().Dates.at(size_t(TOEIndex))));
}

void frmTimeOffPlan::cmdAddEntry_Action()
{
    // Add returns the index of the new entry, or a negative number when it adds none; then neither
    // the list nor the modified flags change. Popups with no choice pass 0.
    const qint64 index =
        Entries().Add(SelectedTag(cbxActLoc), SelectedDayOfCamp, SelectedTag(cbxPeriodID), QDateTime::currentDateTime());
    if (index < 0) return;
    UpdateEntryList(index);
    EntriesEdited();
}

void frmTimeOffPlan::cmdUpdateEntry_Action()
{
    // The row is -1 when nothing is selected and goes to Update unchecked; a false result ends the
    // command with the list and flags as they were. After a success the redraw selects the row
    // again and fills the form from the stored entry.
    const int row = SelectedEntryRow();
    if (!Entries().Update(row, SelectedTag(cbxActLoc), SelectedDayOfCamp, SelectedTag(cbxPeriodID),
                          QDateTime::currentDateTime()))
        return;
    TOEIndex = row;
    UpdateEntryList(row);
    EntriesEdited();
}

void frmTimeOffPlan::cmdDeleteEntry_Action()
{
    const int row = SelectedEntryRow();
    if (!Entries().MarkDeleted(row)) return;
    TOEIndex = row;
    // Selects the same row again after the redraw. If that row now lay beyond the last entry,
    // UpdateEntryList would clear the selection instead.
    UpdateEntryList(row);
    EntriesEdited();
}

// The redraw at the end shows the restored entry in the form, so whatever was typed there without
// pressing Update is replaced.
void frmTimeOffPlan::cmdRestoreEntry_Action()
{
    const int row = SelectedEntryRow();
    TOEIndex = row;
    Entries().Restore(row);
    // Restore leaves the plan's unsaved-changes flag as it is.
    UpdateEntryList(row);
}

void frmTimeOffPlan::txtEntryDate_LostFocus()
{
    const TimeOffPlanStore::EntryDay day = TimeOffPlanStore::ReadEntryDate(txtEntryDate->text(), QDate::currentDate());
    // The day changes only when the text yields one; otherwise the earlier day is kept. The label
    // is rewritten in both cases.
    if (day.DayOfCamp) SelectedDayOfCamp = *day.DayOfCamp;
    txtEntryDay->setText(day.Label);
}

void frmTimeOffPlan::cmdGetEntryDate_Pressed()
{
    // The picker opens on the date in the field, or on today when the text cannot be read as a
    // date.
    const std::optional<QDateTime> shown = ParseDate(txtEntryDate->text());
    const QDate start = shown ? shown->date() : QDate::currentDate();
    const std::optional<QDate> picked = Events::PickDate(start, true, this);
    if (!picked) return;  // a cancelled pick changes nothing
    const QDateTime date(*picked, QTime(0, 0));
    txtEntryDate->setText(DateText(date));
    txtEntryDay->setText(WeekdayName(Data::WeekdayOf(*picked), 2));
    // Set here directly, because filling the field from code is not the same as leaving it, so
    // txtEntryDate_LostFocus cannot be counted on to do it.
    SelectedDayOfCamp = Data::DayOfCampFromWeekDay(0, 0, date);
}
