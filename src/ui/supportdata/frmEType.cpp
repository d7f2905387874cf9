/*
 * Edits event types on top of RecordEditorWindow, together with the set of activity-locations that
 * belongs to the type shown. Plain fields go through the bindings, while the set lives in one
 * SetEdits object shared by the window and the store table in Parts. AfterLoad and the table's
 * saved callback both refill it through ReloadSet; the add and remove buttons change it in memory,
 * redraw the list and mark the form as edited. Scheduling works from the stored set, so pending
 * set changes must be saved first.
 */
#include "ui/supportdata/frmEType.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "data/WaitCursor.h"
#include "session/Globals.h"
#include "supportdata/SetScheduling.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/DisabledWhileRunning.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/dialogs/SelectRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QWidget* MakeETypeStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The default for PickActLocs. An empty optional means that the choice was cancelled, which
// cmdAddToSet_Action tells apart from a list of ids.
std::optional<QList<qint64>> PickActivityLocations() { return Data::PickRecords(ItemType::ActActLoc); }

// The fields the form shows as they are (the parent is the type itself).
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // The sign-up style is bound as a key, and its text is simply the number: style 3 is shown as
    // "3", not as the caption in the popup. SignupDisplayOrder is a text field that passes through
    // ETypes::SignupDisplayOrderValue. ParentETypeID is left to FillForm and ReadForm.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("NameOnBunkSched"), QStringLiteral("txtNameOnBunkSched"), K::Text},
        {QStringLiteral("Description"), QStringLiteral("txtDesc"), K::Text},
        {QStringLiteral("SchedCampersForGroup"), QStringLiteral("chSchedCampersForGroup"), K::YesNo},
        {QStringLiteral("CamperSignup"), QStringLiteral("chCamperSignup"), K::YesNo},
        {QStringLiteral("Overlay"), QStringLiteral("chOverlay"), K::YesNo},
        {QStringLiteral("NoStaffRequired"), QStringLiteral("chNoStaff"), K::YesNo},
        {QStringLiteral("MinGenderMixedCampers"), QStringLiteral("txtMinGenderMixedCampers"), K::Number},
        {.Column = QStringLiteral("SignupStyle"), .Control = QStringLiteral("cbxSignupStyle"), .Is = K::Key,
         .Shown = [](qint64 style) { return QString::number(style); }},
        {QStringLiteral("SignupDescription"), QStringLiteral("txtSignupDesc"), K::Text},
        {QStringLiteral("SignupDisplayOrder"), QStringLiteral("txtSignupDisplayOrder"), K::Text,
         ETypes::SignupDisplayOrderValue},
    };
}

}  // namespace

// The store table, made before the base that keeps a reference to it.
struct frmEType::Parts {
    // Members are initialised in the order of declaration, so Set has to stand before Table, whose
    // initialiser passes it on.
    std::shared_ptr<ETypes::SetEdits> Set = std::make_shared<ETypes::SetEdits>();
    std::function<void(qint64)> OnSaved;
    // The callback holds the address of this Parts, so the object must stay where it was built.
    // Moving the unique_ptr that owns it is fine, as only the pointer moves. OnSaved is looked up
    // at the time of the call, which lets the window fill it in after the table exists.
    RecordEditor::RecordTable Table = ETypes::MakeTable(Set, [this](qint64 key) {
        if (OnSaved) OnSaved(key);
    });
};

const FormDesign& frmEType::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Two labels are both named StaticText1; the last number in their rows, 1 or 2, tells them
    // apart, and the constructor passes it to Control. The captions with <bunk> and <> are
    // placeholders, replaced by the constructor and by ShowDayRange. The style popup ends at 200 +
    // 345 = 545, just short of the event set column at 552, so it has no room to grow.
    static const FormDesign design{
        QStringLiteral("frmEType"),
        QStringLiteral("Event Types"),
        QSize(820, 490),
        QSize(820, 490),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 380, 157, 51), LB, {}, {}, -1, -1, MakeETypeStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 389, 145, 34), LB, {}, QStringLiteral("RectUpdate")},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select Event Type:")},
            {QStringLiteral("lstEType"), K::Tree, QRect(20, 25, 157, 334), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(200, 7, 100, 17), TR, QStringLiteral("Name:")},
            {QStringLiteral("txtName"), K::Edit, QRect(200, 25, 261, 22), TR, {}, {}, 4},
            {QStringLiteral("Label3"), K::Label, QRect(200, 52, 210, 17), TR, QStringLiteral("Name on <bunk> schedules:")},
            {QStringLiteral("txtNameOnBunkSched"), K::Edit, QRect(200, 70, 261, 22), TR, {}, {}, 6},
            {QStringLiteral("StaticText3"), K::Label, QRect(200, 98, 100, 17), TR, QStringLiteral("Description:")},
            {QStringLiteral("txtDesc"), K::Edit, QRect(200, 115, 261, 22), TR, {}, {}, 8},
            {QStringLiteral("cbxParent"), K::Combo, QRect(200, 414, 261, 20), TR, {}, {}, 10},
            {QStringLiteral("StaticText1"), K::Label, QRect(200, 417, 96, 17), TR, QStringLiteral("Sub-Type of:"), {}, -1, 1},
            {QStringLiteral("chSchedCampersForGroup"), K::Check, QRect(200, 145, 261, 20), TR,
             QStringLiteral("Schedule campers for event group"), {}, 11},
            {QStringLiteral("chCamperSignup"), K::Check, QRect(200, 165, 261, 20), TR,
             QStringLiteral("Campers signup for these events"), {}, 12},
            {QStringLiteral("chOverlay"), K::Check, QRect(200, 185, 261, 21), TR,
             QStringLiteral("Precedence (over other events)"), {}, 13},
            {QStringLiteral("chNoStaff"), K::Check, QRect(200, 205, 261, 21), TR, QStringLiteral("Staff not required"), {},
             14},
            {QStringLiteral("Labels"), K::Label, QRect(200, 230, 217, 52), TR,
             QStringLiteral("Minimum each gender in mixed events:\r\n(Set to 0 or 1 to disable this rule)"), {}, -1, 26},
            {QStringLiteral("txtMinGenderMixedCampers"), K::Edit, QRect(426, 230, 35, 22), TR, {}, {}, 16},
            {QStringLiteral("Label1"), K::Label, QRect(200, 335, 210, 17), TR, QStringLiteral("Signup Description:")},
            {QStringLiteral("txtSignupDesc"), K::Edit, QRect(200, 355, 261, 22), TR, {}, {}, 18},
            {QStringLiteral("Label2"), K::Label, QRect(200, 385, 196, 17), TR, QStringLiteral("Signup Display Order:")},
            {QStringLiteral("txtSignupDisplayOrder"), K::Edit, QRect(401, 385, 60, 22), TR, {}, {}, 20},
            {QStringLiteral("lblSelect1"), K::Label, QRect(552, 7, 151, 17), TR, QStringLiteral("Event Set:")},
            {QStringLiteral("lstEventSet"), K::List, QRect(552, 26, 248, 319), TRB, {}, {}, 22},
            {QStringLiteral("cmdAddToSet"), K::Button, QRect(552, 354, 90, 22), RB, QStringLiteral("Add to Set"), {}, 23},
            {QStringLiteral("cmdRemoveFromSet"), K::Button, QRect(660, 354, 140, 22), RB,
             QStringLiteral("Remove from Set"), {}, 24},
            {QStringLiteral("cmdScheduleSet"), K::Button, QRect(552, 384, 248, 22), RB, QStringLiteral("Schedule Set <>"),
             {}, 25},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 448, 65, 22), LB, QStringLiteral("Add"), {}, 26},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 448, 65, 22), LB, QStringLiteral("Delete"), {}, 27},
            {QStringLiteral("cmdOK"), K::Button, QRect(356, 448, 80, 22), LB, QStringLiteral("OK"), {}, 28},
            {QStringLiteral("cmdApply"), K::Button, QRect(473, 448, 80, 22), LB, QStringLiteral("Apply"), {}, 29},
            {QStringLiteral("cmdCancel"), K::Button, QRect(590, 448, 80, 22), LB, QStringLiteral("Cancel"), {}, 30},
            {QStringLiteral("cbxSignupStyle"), K::Combo, QRect(200, 305, 345, 20), TR, {}, {}, 31},
            {QStringLiteral("StaticText1"), K::Label, QRect(200, 285, 96, 17), TR, QStringLiteral("Signup Style:"), {}, -1, 2},
            {QStringLiteral("cmdShowSet"), K::Button, QRect(552, 414, 248, 22), RB,
             QStringLiteral("Show Activities in Set"), {}, 33},
        }};
    return design;
}

frmEType* frmEType::Instance() { return SingleWindow<frmEType>::Instance(); }

frmEType* frmEType::OpenInstance() { return SingleWindow<frmEType>::OpenInstance(); }

// Delegates so that the Parts exist before the base class is built. Base classes are initialised
// ahead of members, so a table reached through parts_ would not be there yet when
// RecordEditorWindow needs it.
frmEType::frmEType(QWidget* parent) : frmEType(std::make_unique<Parts>(), parent) {}

// Defined here because Parts is complete only in this file, and destroying a unique_ptr needs the
// complete type.
frmEType::~frmEType() = default;

// The base reads the table through the parameter, and only afterwards is the parameter moved into
// parts_. The Parts stay at the same address, so the reference given to the base remains valid.
frmEType::frmEType(std::unique_ptr<Parts> parts, QWidget* parent)
    : RecordEditorWindow(DesignTable(), parts->Table, QStringLiteral("lstEType"), parent),
      PickActLocs(PickActivityLocations),
      parts_(std::move(parts))
{
    // Shares the very object that the store table was made with. Putting a new SetEdits into set_
    // would cut the table off from the changes made in this window.
    set_ = parts_->Set;
    // After a save the set is read again from the store. The key passed in is ignored, since
    // ReloadSet goes by State.Key.
    parts_->OnSaved = [this](qint64) { ReloadSet(); };

    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtNameOnBunkSched = Control<QLineEdit>(QStringLiteral("txtNameOnBunkSched"));
    txtDesc = Control<QLineEdit>(QStringLiteral("txtDesc"));
    cbxParent = Control<QComboBox>(QStringLiteral("cbxParent"));
    chSchedCampersForGroup = Control<QCheckBox>(QStringLiteral("chSchedCampersForGroup"));
    chCamperSignup = Control<QCheckBox>(QStringLiteral("chCamperSignup"));
    chOverlay = Control<QCheckBox>(QStringLiteral("chOverlay"));
    chNoStaff = Control<QCheckBox>(QStringLiteral("chNoStaff"));
    txtMinGenderMixedCampers = Control<QLineEdit>(QStringLiteral("txtMinGenderMixedCampers"));
    cbxSignupStyle = Control<QComboBox>(QStringLiteral("cbxSignupStyle"));
    txtSignupDesc = Control<QLineEdit>(QStringLiteral("txtSignupDesc"));
    txtSignupDisplayOrder = Control<QLineEdit>(QStringLiteral("txtSignupDisplayOrder"));
    lstEventSet = Control<QListWidget>(QStringLiteral("lstEventSet"));
    cmdAddToSet = Control<QPushButton>(QStringLiteral("cmdAddToSet"));
    cmdRemoveFromSet = Control<QPushButton>(QStringLiteral("cmdRemoveFromSet"));
    cmdScheduleSet = Control<QPushButton>(QStringLiteral("cmdScheduleSet"));
    cmdShowSet = Control<QPushButton>(QStringLiteral("cmdShowSet"));

    // Kept but never shown: the parent type, and the minimum of each gender.
    cbxParent->setToolTip(QStringLiteral("Used for more flexible schedules, normally should be set to itself"));
    // The number picks one of several controls with the same name: StaticText1 with 1 is the
    // parent's caption, while the one with 2 belongs to the sign-up style and stays visible.
    for (QWidget* hidden : {static_cast<QWidget*>(cbxParent), Control(QStringLiteral("StaticText1"), 1),
                            Control(QStringLiteral("Labels"), 26), static_cast<QWidget*>(txtMinGenderMixedCampers)})
        hidden->hide();
    cbxParent->setEnabled(false);
    Control<QLabel>(QStringLiteral("Labels"), 26)->setWordWrap(true);
    txtMinGenderMixedCampers->setAlignment(Qt::AlignCenter);

    const QString shortTip = QStringLiteral("Short name or abbreviation, up to 15 characters");
    const QString longTip = QStringLiteral("Up to 50 characters");
    for (QLineEdit* field : {txtName, txtNameOnBunkSched}) {
        // The box itself enforces the limit that the tooltip states: a 16th character cannot be
        // typed, and a longer text set by code is cut to 15.
        field->setMaxLength(15);
        field->setToolTip(shortTip);
    }
    for (QLineEdit* field : {txtDesc, txtSignupDesc, txtSignupDisplayOrder}) {
        field->setMaxLength(50);
        field->setToolTip(longTip);
    }
    // cmdRemoveFromSet_Action removes one entry, taken from the current row, so more than one
    // selected row would have no meaning.
    lstEventSet->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEventSet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Control<QLabel>(QStringLiteral("Label3"))
        ->setText(QStringLiteral("Name on ") + Data::BunkWord + QStringLiteral(" schedules:"));
    // The style number is stored with the row as a 64-bit value, which SetSignupStyle searches
    // for. The row's position is not the style, so the order of the rows may change freely.
    for (const auto& [caption, style] : ETypes::SignupStyles())
        cbxSignupStyle->addItem(caption, QVariant::fromValue<qlonglong>(style));
    // A combo box makes the first item added to it current; this takes that back, so no style
    // looks chosen before a record is loaded.
    cbxSignupStyle->setCurrentIndex(-1);

    Bind(FieldBindings());
    WatchEdits(cbxParent);
    connect(cmdAddToSet, &QPushButton::clicked, this, &frmEType::cmdAddToSet_Action);
    connect(cmdRemoveFromSet, &QPushButton::clicked, this, &frmEType::cmdRemoveFromSet_Action);
    connect(cmdShowSet, &QPushButton::clicked, this, &frmEType::cmdShowSet_Action);
    connect(cmdScheduleSet, &QPushButton::clicked, this, &frmEType::cmdScheduleSet_Action);
    // Runs last because it dereferences the controls looked up above.
    EnableForm(false);
}

void frmEType::ShowDayRange()
{
    // The days of camp are known only with a database.
    if (!Data::DBConnected) return;
    // Replaces the whole caption, including the <> placeholder from the design table. Without a
    // database the caption stays as it was.
    cmdScheduleSet->setText(QStringLiteral("Schedule Set ") + Data::DayRangeText(0, 0));
}

void frmEType::changeEvent(QEvent* event)
{
    // The active day range may have changed elsewhere.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowDayRange();
    // The base gets the event in either case, so its own handling is not cut off.
    RecordEditorWindow::changeEvent(event);
}

void frmEType::SetSignupStyle(qint64 style) { cbxSignupStyle->setCurrentIndex(cbxSignupStyle->findData(style)); }

void frmEType::SetParent(qint64 eTypeId)
{
    const int row = cbxParent->findData(QVariant::fromValue<qlonglong>(eTypeId));
    // Unlike SetSignupStyle, a key without a row leaves the current choice alone instead of
    // clearing it.
    if (row >= 0) cbxParent->setCurrentIndex(row);
}

void frmEType::FillForm(const RecordEditor::LoadedRecord& record)
{
    // This only sets the hidden popup. The parent that is saved comes from ReadForm, which does
    // not look at the popup.
    SetParent(record.Column(QStringLiteral("ParentETypeID")).toLongLong());
}

// Writes the record's own key as its parent, whatever was loaded: type 7 stored with parent 3 is
// handed back with ParentETypeID 7 and the text "7".
RecordEditor::Values frmEType::ReadForm() const
{
    // Every type is its own parent.
    return {{QStringLiteral("ParentETypeID"),
             RecordEditor::FieldValue::OfKey(State.Key, QString::number(State.Key))}};
}

void frmEType::EnableForm(bool enabled)
{
    // cbxParent is left out on purpose of the list, so it keeps the disabled state that the
    // constructor gave it.
    for (QWidget* field : std::initializer_list<QWidget*>{
             txtName, txtNameOnBunkSched, txtDesc, chSchedCampersForGroup, chCamperSignup, chOverlay, chNoStaff,
             txtMinGenderMixedCampers, lstEventSet, cmdAddToSet, cmdRemoveFromSet, cmdShowSet, cbxSignupStyle,
             txtSignupDesc, txtSignupDisplayOrder})
        field->setEnabled(enabled);
    // Scheduling creates events, so this button also needs the update privilege. With a record
    // loaded but no privilege, the fields are enabled and this button is not.
    cmdScheduleSet->setEnabled(enabled && Data::UpdatePriv);
}

QString frmEType::ShownName() const { return txtName->text(); }

void frmEType::ReleaseInstance() { SingleWindow<frmEType>::Release(this); }

void frmEType::AfterLoad() { ReloadSet(); }

void frmEType::ReloadSet()
{
    // Loads into the existing object, which the store table shares. When the load fails the list
    // is not redrawn.
    if (!ETypes::LoadSet(State.Key, *set_)) return;
    UpdateSetList();
}

void frmEType::UpdateSetList()
{
    // Keeps the list's own signals quiet while it is cleared and refilled, so the passing changes
    // of row reach nobody. They are let through again when the function returns.
    const QSignalBlocker quiet(lstEventSet);
    lstEventSet->clear();
    // Rows are added in the order of the entries with none left out; cmdRemoveFromSet_Action
    // relies on this when it uses a row number as an entry index.
    for (const ETypes::SetEntry& entry : set_->Entries) lstEventSet->addItem(ETypes::SetListText(entry));
}

// Changes only the set in memory, then redraws the list and marks the form as edited; the store is
// not written here.
void frmEType::cmdAddToSet_Action()
{
    // PickActLocs is a replaceable function, and calling an empty one would throw, so that case is
    // stopped here along with a form that has no record.
    if (!State.Loaded || !PickActLocs) return;
    const std::optional<QList<qint64>> chosen = PickActLocs();
    if (!chosen) return;
    ETypes::AddToSet(*set_, *chosen);
    UpdateSetList();
    Edited();
}

void frmEType::cmdRemoveFromSet_Action()
{
    if (!State.Loaded) return;
    // The selection is tested and not just the current row, because a list can have a current row
    // with nothing selected.
    if (lstEventSet->selectedItems().isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select an entry in the list"), QString(), QString(), QString(), QString(),
                   1);
        return;
    }
    // When nothing was removed, the form is not marked as edited.
    if (!ETypes::RemoveFromSet(*set_, lstEventSet->currentRow())) return;
    UpdateSetList();
    Edited();
}

void frmEType::cmdShowSet_Action()
{
    // Works from the set held in the window and asks for no save, unlike cmdScheduleSet_Action.
    MainWindowSeam::ShowRecordTabs(ItemType::ActActLoc, ETypes::ShownMembers(*set_));
}

// Runs in steps, each of which can stop it: save pending set changes, confirm, schedule, report.
void frmEType::cmdScheduleSet_Action()
{
    if (!State.Loaded) return;
    // ScheduleSet receives the type's key and the days but not the set in memory, so entries not
    // yet saved would be missed. Only set changes ask for the save; an edited name alone does not.
    if (set_->Changed) {
        // The answer 1 is the first button, Save; every other answer leaves without saving or
        // scheduling.
        if (MessageBox(kIconQuestion,
                       QStringLiteral("You must save this record before scheduling. Do you want to save this record?"),
                       QString(), QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1) != 1)
            return;
        // A save that did not go through leaves the stored set unchanged: stop.
        if (!SaveRecord()) return;
    }
    if (MessageBox(kIconQuestion, QStringLiteral("Really schedule events for this set?"), QString(),
                   QStringLiteral("Schedule"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return;
    // Declared outside the block so that it outlives the two guards, which end before the closing
    // message opens.
    SetScheduling::Result result;
    {
        const DisabledWhileRunning running{cmdScheduleSet};
        const Globals::WaitCursor waiting;
        result = SetScheduling::ScheduleSet(State.Key, Data::DayBegin, Data::DayEnd);
    }
    // Any outcome other than Done ends here without the completion message.
    if (result.Outcome != SetScheduling::Outcome::Done) return;
    QString skipped;
    // With nothing skipped the text stays empty and the message reports only the events added. The
    // words passed to Plural begin with a space, which separates them from the number: 1 skipped
    // event begins with "1 event".
    if (result.Skipped > 0)
        skipped = QString::number(result.Skipped) + Plural(QStringLiteral(" event"), result.Skipped) +
                  QStringLiteral(" left out: another user changed the set or its events meanwhile.");
    MessageBox(kIconNote,
               QStringLiteral("Complete, added ") + QString::number(result.Made) +
                   Plural(QStringLiteral(" event"), result.Made) + QStringLiteral("."),
               skipped, QString(), QString(), QString(), 1);
}
