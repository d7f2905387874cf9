/*
 * Shows one person's medications as a list with an edit form below it, and ties that form to
 * MedicationStore through the hooks of RecordEditorWindow. PID decides whose rows are shown: after
 * it is set, SetFormCaption updates the title, the person's buttons and the list, and ReadList
 * asks the store for that person's rows. State holds the record being edited and whether it has
 * unsaved changes. Leaving a person therefore follows a fixed order: offer to save, clear State,
 * empty the form, then change PID and refresh. The medical right is tested on opening and again at
 * each activation.
 */
#include "ui/camplife/frmMedication.h"

#include "camplife/MedicationStore.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "model/People.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/dialogs/SelectPeople.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QWidget* MakeMedicationStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The rule above the bottom buttons: one black pixel high.
QWidget* MakeMedicationRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setLineWidth(1);
    return rule;
}

// The default for PickPerson. A cancelled pick is passed on as nothing, which SelectPerson turns
// into PID 0, so no real StaffID is needed to stand for "cancelled".
std::optional<qint64> PickMedicationPerson()
{
    const std::optional<People::PeoplePick> picked = People::PickPeople({false, People::kPickEveryone, false});
    if (!picked) return std::nullopt;
    return picked->StaffID();
}

// The texts and the times, shown as they are (the store deciphers the texts).
std::vector<RecordBinding::Binding> MedicationBindings()
{
    using K = RecordBinding::Kind;
    // Each entry pairs a column with the control that shows it; the control names must match those
    // in DesignTable. StartDate and EndDate are left out on purpose: they need turning into text,
    // so FillForm and ReadForm handle them and the constructor watches them separately.
    return {
        {QStringLiteral("Medication"), QStringLiteral("txtMedication"), K::Text},
        {QStringLiteral("Dose"), QStringLiteral("txtDose"), K::Text},
        {QStringLiteral("Breakfast"), QStringLiteral("chBreakfast"), K::YesNo},
        {QStringLiteral("Lunch"), QStringLiteral("chLunch"), K::YesNo},
        {QStringLiteral("Dinner"), QStringLiteral("chDinner"), K::YesNo},
        {QStringLiteral("BedTime"), QStringLiteral("chBedtime"), K::YesNo},
        {QStringLiteral("PRN"), QStringLiteral("chPRN"), K::YesNo},
        {QStringLiteral("PRNInfo"), QStringLiteral("txtPRNInfo"), K::Text},
        {QStringLiteral("Notes"), QStringLiteral("txtNotes"), K::Text},
    };
}

RecordEditorWindow::Commands MedicationCommands()
{
    // Save is the Enter command; Close and Add ask their own question first.
    RecordEditorWindow::Commands commands;
    // The constructor connects cmdClose and cmdAdd itself, to actions that deal with unsaved edits
    // before they go on. Naming them here as well would give each click a second route.
    commands.OK.clear();
    commands.Apply = QStringLiteral("cmdSave");
    commands.Cancel.clear();
    commands.Add.clear();
    return commands;
}

QString MedicationDateOf(const RecordEditor::LoadedRecord& record, const QString& column)
{
    const QDateTime date = record.Column(column).toDateTime();
    // A null or unreadable column converts to an invalid QDateTime, so a medication without an end
    // date shows an empty field and not some default date.
    return date.isValid() ? DateText(date) : QString();
}

}  // namespace

// The control names are the keys for everything else: the constructor's lookups and
// MedicationBindings find the controls by them, so a rename has to be made in all three places.
// txtPRNInfo overlaps the notes box (it starts at y 380, the notes run from 325 to 400), which
// does not show because the constructor hides it.
const FormDesign& frmMedication::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmMedication"),
        QStringLiteral("Medications"),
        QSize(535, 535),
        QSize(498, 475),
        QSize(32000, 32000),
        {
            {QStringLiteral("cmdClose"), K::Button, QRect(435, 493, 80, 22), RB, QStringLiteral("Close"), {}, 18},
            {QStringLiteral("lstMedications"), K::Tree, QRect(20, 14, 495, 205), AnchorAll, {}, {}, 0},
            {QStringLiteral("RectUpdate"), K::Custom, QRect(355, 414, 157, 51), LB, {}, {}, -1, -1,
             MakeMedicationStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(361, 423, 145, 34), LB, {}, QStringLiteral("RectUpdate")},
            {QStringLiteral("txtMedication"), K::Edit, QRect(100, 260, 224, 22), LRB, {}, {}, 4},
            {QStringLiteral("Label1"), K::Label, QRect(20, 260, 76, 20), LB, QStringLiteral("Medication:")},
            {QStringLiteral("txtDose"), K::Edit, QRect(415, 260, 100, 22), RB, {}, {}, 5},
            {QStringLiteral("Label2"), K::Label, QRect(363, 261, 40, 20), RB, QStringLiteral("Dose:")},
            {QStringLiteral("chBreakfast"), K::Check, QRect(20, 292, 135, 20), LRB, QStringLiteral("Breakfast"), {}, 6},
            {QStringLiteral("chLunch"), K::Check, QRect(143, 292, 113, 20), LRB, QStringLiteral("Lunch"), {}, 7},
            {QStringLiteral("chDinner"), K::Check, QRect(243, 292, 113, 20), LRB, QStringLiteral("Dinner"), {}, 8},
            {QStringLiteral("chBedtime"), K::Check, QRect(343, 292, 129, 20), LRB, QStringLiteral("Bed Time"), {}, 9},
            {QStringLiteral("chPRN"), K::Check, QRect(459, 292, 56, 20), LB, QStringLiteral("PRN"), {}, 10},
            {QStringLiteral("txtPRNInfo"), K::Edit, QRect(29, 380, 91, 22), LB, {}, {}, 11},
            {QStringLiteral("StaticText8"), K::Label, QRect(20, 230, 76, 20), LB, QStringLiteral("Start Date:")},
            {QStringLiteral("txtStartDate"), K::Edit, QRect(135, 230, 100, 22), LB, {}, {}, 1},
            {QStringLiteral("txtEndDate"), K::Edit, QRect(382, 230, 100, 22), RB, {}, {}, 2},
            {QStringLiteral("StaticText81"), K::Label, QRect(294, 230, 76, 20), RB, QStringLiteral("End Date:")},
            {QStringLiteral("txtNotes"), K::PlainTextEdit, QRect(100, 325, 415, 75), LRB, {}, {}, 12},
            {QStringLiteral("Label3"), K::Label, QRect(20, 325, 44, 20), LB, QStringLiteral("Notes:")},
            {QStringLiteral("cmdSelect"), K::Button, QRect(20, 493, 109, 22), LB, QStringLiteral("Select Person"), {},
             16},
            {QStringLiteral("cmdViewStaff"), K::Button, QRect(170, 493, 175, 22), LB,
             QStringLiteral("View or Update Person"), {}, 17},
            {QStringLiteral("cmdSave"), K::Button, QRect(20, 422, 85, 22), LB, QStringLiteral("Save"), {}, 13},
            {QStringLiteral("cmdAdd"), K::Button, QRect(120, 422, 80, 22), LB, QStringLiteral("Add"), {}, 14},
            {QStringLiteral("cmdDelete"), K::Button, QRect(215, 422, 80, 22), LB, QStringLiteral("Delete"), {}, 15},
            {QStringLiteral("cmdLastDay"), K::Button, QRect(486, 230, 29, 22), RB, {}, {}, 3},
            {QStringLiteral("cmdFirstDay"), K::Button, QRect(100, 230, 29, 22), LB, {}, {}, 19},
            // Keeps its distance to the bottom and grows with the window.
            {QStringLiteral("rectBottom"), K::Custom, QRect(20, 477, 490, 1), LRB, {}, {}, -1, -1,
             MakeMedicationRule},
        }};
    return design;
}

// ---------------------------------------------------------------- the one window

frmMedication* frmMedication::Instance() { return SingleWindow<frmMedication>::Instance(); }

frmMedication* frmMedication::OpenInstance() { return SingleWindow<frmMedication>::OpenInstance(); }

// Returns true once the window is in front, whether or not the person changed, and false only when
// the right is missing. An id of 0 means "just open", so the person shown so far is kept.
bool frmMedication::OpenPerson(qint64 id, QWidget* from)
{
    // Without the medical right the window never opens.
    if (!Data::MedicalPriv) return false;
    frmMedication* window = Instance();
    window->ShowInFront(from);
    // Asking again for the person already shown must not disturb the form: with PID 12 and id 12
    // this block is skipped and half-typed edits stay. Only a different person replaces the
    // record.
    if (id > 0 && id != window->PID) {
        // The question comes first because a save needs State and the fields as they are; after
        // Clear and EnableForm(false) there would be nothing left to write.
        window->OfferSaveBeforeLeaving();
        window->State.Clear();
        window->EnableForm(false);
        // PID has to be set before SetFormCaption, which reads it for the title, the buttons and
        // the list.
        window->PID = id;
        window->SetFormCaption();
    }
    return true;
}

void frmMedication::RegisterOpener()
{
    // The result of OpenPerson is handed back, so the refusal for a missing right reaches the
    // opener's caller.
    Windows::SetOpener(WindowId::Medication, [](QWidget* parent, qint64 id) { return OpenPerson(id, parent); });
}

void frmMedication::ReleaseInstance() { SingleWindow<frmMedication>::Release(this); }

frmMedication::frmMedication(QWidget* parent)
    : RecordEditorWindow(DesignTable(), MedicationStore::Table(), QStringLiteral("lstMedications"),
                         MedicationCommands(), parent),
      PickPerson(PickMedicationPerson)
{
    // With CustomizeWindowHint the window gets only the title bar parts named here, so there is no
    // maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // The lookups go before everything below that uses the pointers; EnableForm and SetFormCaption
    // use them without a null check.
    lstMedications = Control<QTreeWidget>(QStringLiteral("lstMedications"));
    txtMedication = Control<QLineEdit>(QStringLiteral("txtMedication"));
    txtDose = Control<QLineEdit>(QStringLiteral("txtDose"));
    txtPRNInfo = Control<QLineEdit>(QStringLiteral("txtPRNInfo"));
    txtStartDate = Control<QLineEdit>(QStringLiteral("txtStartDate"));
    txtEndDate = Control<QLineEdit>(QStringLiteral("txtEndDate"));
    txtNotes = Control<QPlainTextEdit>(QStringLiteral("txtNotes"));
    chBreakfast = Control<QCheckBox>(QStringLiteral("chBreakfast"));
    chLunch = Control<QCheckBox>(QStringLiteral("chLunch"));
    chDinner = Control<QCheckBox>(QStringLiteral("chDinner"));
    chBedtime = Control<QCheckBox>(QStringLiteral("chBedtime"));
    chPRN = Control<QCheckBox>(QStringLiteral("chPRN"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    cmdSelect = Control<QPushButton>(QStringLiteral("cmdSelect"));
    cmdViewStaff = Control<QPushButton>(QStringLiteral("cmdViewStaff"));
    cmdSave = Control<QPushButton>(QStringLiteral("cmdSave"));
    cmdAdd = Control<QPushButton>(QStringLiteral("cmdAdd"));
    cmdDelete = Control<QPushButton>(QStringLiteral("cmdDelete"));
    cmdFirstDay = Control<QPushButton>(QStringLiteral("cmdFirstDay"));
    cmdLastDay = Control<QPushButton>(QStringLiteral("cmdLastDay"));
    UpdateInfo = Control<QLabel>(QStringLiteral("UpdateInfo"));

    // Columns: the hidden key, the name (taking what is left), the dose, the
    // two dates and the notes mark.
    QHeaderView* header = lstMedications->header();
    // Otherwise the last column, the narrow notes mark, would take the spare width meant for the
    // name.
    header->setStretchLastSection(false);
    // This call sets the mode of all columns, so it must come before the next one, which makes
    // column 1 the exception.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // 15 per cent of the list's design width: 495 * 15 / 100 gives 74 pixels in whole numbers. It
    // is worked out once and does not follow a resize; the name column takes up the difference.
    header->resizeSection(2, 495 * 15 / 100);
    header->resizeSection(3, 100);
    header->resizeSection(4, 100);
    header->resizeSection(5, 20);
    lstMedications->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The PRN information is never shown; it passes through the form unchanged.
    txtPRNInfo->hide();
    for (QLineEdit* date : {txtStartDate, txtEndDate}) date->setAlignment(Qt::AlignCenter);
    // Tab moves on to the next control; without this it would put a tab character into the notes.
    txtNotes->setTabChangesFocus(true);
    cmdFirstDay->setIcon(QIcon(Pictures::Get(QStringLiteral("go_first"))));
    cmdFirstDay->setToolTip(QStringLiteral("Set to first day of session"));
    cmdLastDay->setIcon(QIcon(Pictures::Get(QStringLiteral("go_last"))));
    cmdLastDay->setToolTip(QStringLiteral("Set to last day of session"));
    for (QPushButton* button : {cmdClose, cmdSelect, cmdViewStaff, cmdAdd, cmdDelete, cmdFirstDay, cmdLastDay})
        button->setAutoDefault(false);

    Bind(MedicationBindings());
    // The two date fields are not among the bindings, so they are watched by hand. Without this a
    // changed date alone would not count as an edit and would be lost without a question.
    WatchEdits(txtStartDate);
    WatchEdits(txtEndDate);
    // The window starts with no person and no record: PID is 0, so the fields are off and the
    // title is the plain one. These calls belong here and not in the base constructor, where the
    // overrides of this class would not run yet and the control pointers would not be set.
    EnableForm(false);
    SetFormCaption();

    connect(cmdClose, &QPushButton::clicked, this, &frmMedication::cmdClose_Action);
    connect(cmdSelect, &QPushButton::clicked, this, &frmMedication::cmdSelect_Action);
    connect(cmdViewStaff, &QPushButton::clicked, this, &frmMedication::cmdViewStaff_Action);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMedication::cmdAdd_Action);
    connect(cmdFirstDay, &QPushButton::clicked, this, &frmMedication::cmdFirstDay_Action);
    connect(cmdLastDay, &QPushButton::clicked, this, &frmMedication::cmdLastDay_Action);
}

// ---------------------------------------------------------------- opening and the right

void frmMedication::AfterOpen()
{
    // When the right is missing the close is already queued, so nothing more is set up for a
    // window about to go.
    if (CloseWithoutRight()) return;
    EnableForm(false);
    SetFormCaption();
}

// Returns true when the window is going to close, so that a caller can stop. A user without the
// right who is connected gets the window closed; without the right and without a connection it
// stays open.
bool frmMedication::CloseWithoutRight()
{
    // Without a connection nobody is logged in and the window shows nothing
    // (the layout checks make windows so).
    if (Data::MedicalPriv || !Data::DBConnected) return false;
    // Not from inside the event that found it out.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    // The close is only queued at this point: the window still exists and closes when the event
    // loop next runs.
    return true;
}

void frmMedication::changeEvent(QEvent* event)
{
    // ActivationChange arrives both when the window gains and when it loses the focus;
    // isActiveWindow keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activate();
    RecordEditorWindow::changeEvent(event);
}

// A login of a user without the medical right closes the window when it is
// next used.
void frmMedication::Event_Activate() { CloseWithoutRight(); }

void frmMedication::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Going through the button gives Escape the same save question as a click on Close. The
        // key is then used up and not passed to the base class.
        cmdClose->click();
        return;
    }
    RecordEditorWindow::keyPressEvent(event);
}

// ---------------------------------------------------------------- the person

void frmMedication::SetFormCaption()
{
    // With PID 0 there is nobody to view or to add a medication for, so both buttons go off
    // together with the person's name in the title.
    const bool person = PID > 0;
    setWindowTitle(person ? QStringLiteral("Medications for ") + People::PersonName(PID, true, false)
                          : QStringLiteral("Medications"));
    cmdViewStaff->setEnabled(person);
    cmdAdd->setEnabled(person);
    // The list comes last and is read through ReadList for the PID of this moment.
    UpdateList();
}

void frmMedication::SelectPerson()
{
    // PickPerson can be replaced, and calling an empty std::function would throw, so an empty one
    // counts as a cancelled pick.
    const std::optional<qint64> picked = PickPerson ? PickPerson() : std::nullopt;
    PID = picked.value_or(0);
    SetFormCaption();
}

void frmMedication::cmdSelect_Action()
{
    // Asked while State and the fields still hold the record of the person being left. The steps
    // below wipe both before the picker opens.
    OfferSaveBeforeLeaving();
    // Nothing of the person shown before stays: a cancelled pick leaves an
    // empty list, so no row is saved under another person.
    PID = 0;
    State.Clear();
    EnableForm(false);
    SelectPerson();
}

void frmMedication::cmdViewStaff_Action()
{
    // PID can be 0 when this is called directly and not through the button, which is disabled
    // then.
    if (PID > 0) Windows::Open(WindowId::Staff, PID, this);
}

// ---------------------------------------------------------------- the list and the form

bool frmMedication::ReadList(std::vector<RecordEditor::ListRow>& rows)
{
    rows.clear();
    // No person is a valid empty list and not a failed read, so the result is true. Only a failing
    // store gives false.
    if (PID <= 0) return true;
    if (!MedicationStore::LoadList(PID, rows)) return false;
    // The placeholder carries key 0, the same value SelectionCleared takes for "no record", so it
    // cannot be mistaken for a medication. It appears only for a chosen person; with none chosen
    // the list stays blank.
    if (rows.empty()) rows.push_back({0, QStringLiteral("No Medications"), {}});
    return true;
}

bool frmMedication::ReadRecord(qint64 key, RecordEditor::LoadedRecord& record)
{
    return MedicationStore::LoadRecord(key, record);
}

void frmMedication::FillForm(const RecordEditor::LoadedRecord& record)
{
    // Fills only what the bindings leave out. Both dates pass through MedicationDateOf, so a
    // missing one clears the text of the record shown before.
    txtStartDate->setText(MedicationDateOf(record, QStringLiteral("StartDate")));
    txtEndDate->setText(MedicationDateOf(record, QStringLiteral("EndDate")));
}

void frmMedication::SelectionCleared()
{
    // No row selected: no row in the fields (MedID 0), after the save question.
    OfferSave();
    if (SelectedKey() != 0) return;  // the save's refresh selected the saved row
    // A fresh state forgets the key of the row just left, so the empty form no longer stands for
    // that record.
    State = RecordEditor::EditorState{};
    EnableForm(false);
}

RecordEditor::Values frmMedication::ReadForm() const
{
    // The counterpart of FillForm: the dates go out as the text typed, without a check here.
    // WriteRecord gets its values through FormValues, not from this method directly.
    return {{QStringLiteral("StartDate"), RecordEditor::FieldValue::OfText(txtStartDate->text())},
            {QStringLiteral("EndDate"), RecordEditor::FieldValue::OfText(txtEndDate->text())}};
}

void frmMedication::EnableForm(bool enabled)
{
    // Only controls that need a record are switched. Add, Select Person and View depend on the
    // person or on nothing, so they stay out of this list.
    for (QWidget* control : std::initializer_list<QWidget*>{
             txtStartDate, txtEndDate, cmdFirstDay, cmdLastDay, txtMedication, txtDose, chBreakfast, chLunch, chDinner,
             chBedtime, chPRN, txtPRNInfo, txtNotes, cmdSave, cmdDelete})
        control->setEnabled(enabled);
    if (enabled) return;
    // Emptying the fields is no edit.
    const bool modified = State.Modified;
    // The hidden PRN text is cleared as well; otherwise it could be carried from one record into
    // the next.
    for (QLineEdit* field : {txtStartDate, txtEndDate, txtMedication, txtDose, txtPRNInfo}) field->clear();
    txtNotes->clear();
    for (QCheckBox* box : {chBreakfast, chLunch, chDinner, chBedtime, chPRN}) box->setChecked(false);
    UpdateInfo->clear();
    // Clearing a filled field fires the same change signals as typing. If Modified was false
    // before, those signals may have set it to true; putting the old value back avoids a save
    // question about an empty form.
    State.Modified = modified;
}

QString frmMedication::ShownName() const { return txtMedication->text(); }

// ---------------------------------------------------------------- the commands

void frmMedication::OfferSave()
{
    // Picking another row: the edits go into the record being left, or are dropped.
    if (State.Modified &&
        MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(),
                   QStringLiteral("Save"), QString(), QStringLiteral("Don't Save"), 1) == 1)
        SaveRecord();
    // Cleared after every answer, so the same edits are not asked about twice.
    State.Modified = false;
}

void frmMedication::OfferSaveBeforeLeaving()
{
    if (State.Modified &&
        MessageBox(kIconQuestion, QStringLiteral("Do you want to save the updated medication?"), QString(),
                   QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1) == 1)
        SaveRecord();
    // The callers go on to close, add or change the person whatever was answered, so no edit mark
    // may be left over for the next record.
    State.Modified = false;
}

RecordEditor::SaveResult frmMedication::WriteRecord() { return MedicationStore::Save(State, FormValues()); }

void frmMedication::AfterSave()
{
    // The saved row as stored (dates in their own form).
    LoadRecord(State.Key);
}

qint64 frmMedication::AddRecord() { return MedicationStore::Add(PID); }

void frmMedication::cmdAdd_Action()
{
    OfferSaveBeforeLeaving();
    // The edits of the current record have been dealt with by now; when the session is over only
    // the adding is dropped.
    if (SessionOver()) return;
    const qint64 key = AddRecord();
    // A key of 0 or below means that no record was added, and the list and the form stay as they
    // are.
    if (key <= 0) return;
    // The list is read again first so that the new row is in it when its record is loaded into the
    // form.
    UpdateList();
    LoadRecord(key);
}

RecordEditor::Outcome frmMedication::DeleteRecord() { return MedicationStore::Delete(State, txtMedication->text()); }

void frmMedication::cmdClose_Action()
{
    // This also clears the edit mark, so close() finds no unsaved edits.
    OfferSaveBeforeLeaving();
    close();
}

void frmMedication::SetPersonDay(QLineEdit* field, bool lastDay)
{
    const QString day = MedicationStore::PersonDay(PID, lastDay);
    // An empty answer means the store has no such day for the person; the date already in the
    // field is then kept and not blanked.
    if (!day.isEmpty()) field->setText(day);
    State.MarkModified();
}

// The flag picks the day and has to match the field: false, the first day, for the start date and
// true, the last day, for the end date.
void frmMedication::cmdFirstDay_Action() { SetPersonDay(txtStartDate, false); }

void frmMedication::cmdLastDay_Action() { SetPersonDay(txtEndDate, true); }
