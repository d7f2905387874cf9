/*
 * Puts a location editor on top of the shared record editor. A static table describes the
 * controls, and a list of bindings ties five columns to five of them. The constructor passes the
 * table to the base class and then looks the controls up by name, so the strings in the table, the
 * bindings and the lookups must agree. After each load the list of activities that use the
 * location is refilled for State.Key, and two pencil buttons lead on to the activity and area
 * editors.
 */
#include "ui/supportdata/frmLocation.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "supportdata/LocRecords.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/supportdata/frmArea.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace {

QWidget* MakeLocationStrip(QWidget* parent) { return new RoundedStrip(parent); }

// A picture button with its tooltip.
std::function<QWidget*(QWidget*)> PencilButton(const QString& tooltip)
{
    // The tooltip is captured by value because the returned function lives on in the static design
    // table, long after the argument of this call is gone.
    return [tooltip](QWidget* parent) {
        auto* button = new QToolButton(parent);
        button->setIcon(QIcon(Pictures::pencil_24()));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(tooltip);
        // A click on the button leaves the keyboard focus in the field where it was.
        button->setFocusPolicy(Qt::NoFocus);
        return static_cast<QWidget*>(button);
    };
}

// The fields the form shows as they are.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // Each entry pairs a column with the control that shows it. The list lstUsedBy has no entry,
    // since its rows come from LocRecords::LoadUsedBy and are not a column of the location.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        // An area that is gone (or none) leaves the popup with nothing chosen.
        {.Column = QStringLiteral("AreaID"), .Control = QStringLiteral("cbxArea"), .Is = K::Key, .ZeroIsNone = true},
        {QStringLiteral("MultipleEvents"), QStringLiteral("chMultiple"), K::YesNo},
        {QStringLiteral("MedsNeeded"), QStringLiteral("chMeds"), K::YesNo},
        {QStringLiteral("SpecialMeals"), QStringLiteral("chMeals"), K::YesNo},
    };
}

}  // namespace

// The table is a static local, built on the first call and shared afterwards, so the returned
// reference stays valid for the rest of the run.
const FormDesign& frmLocation::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // The entries are not in tab order; a number in each entry gives that, as with lblArea 5,
    // cbxArea 6 and cmdEditArea 7. The rectangles are read in the form's own coordinates: the
    // strip covers 20 to 177 across and 204 to 255 down, and UpdateInfo, at 26 to 171 and 213 to
    // 247, lies inside it.
    static const FormDesign design{
        QStringLiteral("frmLocation"),
        QStringLiteral("Locations"),
        QSize(485, 350),
        QSize(485, 350),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 204, 157, 51), LB, {}, {}, 0, -1, MakeLocationStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 213, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select Location:"), {},
             1},
            {QStringLiteral("lstLocation"), K::Tree, QRect(20, 25, 157, 166), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 100, 17), TR, QStringLiteral("Name:"), {}, 3},
            {QStringLiteral("txtName"), K::Edit, QRect(204, 42, 261, 22), TR, {}, {}, 4},
            {QStringLiteral("cmdOK"), K::Button, QRect(91, 308, 80, 22), RB, QStringLiteral("OK"), {}, 14},
            {QStringLiteral("cmdApply"), K::Button, QRect(208, 308, 80, 22), RB, QStringLiteral("Apply"), {}, 15},
            {QStringLiteral("cmdCancel"), K::Button, QRect(325, 308, 80, 22), RB, QStringLiteral("Cancel"), {}, 16},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 274, 65, 22), LB, QStringLiteral("Add"), {}, 17},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 274, 65, 22), LB, QStringLiteral("Delete"), {}, 18},
            {QStringLiteral("cbxArea"), K::Combo, QRect(204, 87, 225, 20), TR, {}, {}, 6},
            {QStringLiteral("lblArea"), K::Label, QRect(204, 70, 84, 17), TR, QStringLiteral("Area:"), {}, 5},
            {QStringLiteral("chMultiple"), K::Check, QRect(204, 120, 261, 20), TR,
             QStringLiteral("Allow multiple/simultaneous events"), {}, 8},
            {QStringLiteral("chMeds"), K::Check, QRect(204, 140, 261, 20), TR, QStringLiteral("Medications Needed"), {},
             9},
            {QStringLiteral("chMeals"), K::Check, QRect(204, 160, 261, 20), TR, QStringLiteral("Special Meals"), {}, 10},
            {QStringLiteral("lstUsedBy"), K::List, QRect(204, 210, 221, 85), TRB, {}, {}, 12},
            {QStringLiteral("Label1"), K::Label, QRect(204, 190, 100, 17), TR, QStringLiteral("In use by:"), {}, 11},
            {QStringLiteral("cmdEditAct"), K::Custom, QRect(437, 266, 30, 30), RB, {}, {}, 13, -1,
             PencilButton(QStringLiteral("Edit Selected Activity"))},
            {QStringLiteral("cmdEditArea"), K::Custom, QRect(437, 83, 30, 30), TR, {}, {}, 7, -1,
             PencilButton(QStringLiteral("Edit Areas"))},
        }};
    return design;
}

frmLocation* frmLocation::Instance() { return SingleWindow<frmLocation>::Instance(); }

frmLocation* frmLocation::OpenInstance() { return SingleWindow<frmLocation>::OpenInstance(); }

// The base class gets the name of the list control, lstLocation, together with the design table
// that defines it, so a renamed list has to be changed in both places.
frmLocation::frmLocation(QWidget* parent)
    : RecordEditorWindow(DesignTable(), LocRecords::Table(), QStringLiteral("lstLocation"), parent)
{
    // Each lookup has to ask for the widget type that belongs to the control's kind in the design
    // table, such as QLineEdit for an Edit entry.
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    cbxArea = Control<QComboBox>(QStringLiteral("cbxArea"));
    chMultiple = Control<QCheckBox>(QStringLiteral("chMultiple"));
    chMeds = Control<QCheckBox>(QStringLiteral("chMeds"));
    chMeals = Control<QCheckBox>(QStringLiteral("chMeals"));
    lstUsedBy = Control<QListWidget>(QStringLiteral("lstUsedBy"));
    cmdEditAct = Control<QToolButton>(QStringLiteral("cmdEditAct"));
    cmdEditArea = Control<QToolButton>(QStringLiteral("cmdEditArea"));
    // cmdEditAct_Pressed takes the first selected row, so at most one may be selected for that to
    // be the row the user means.
    lstUsedBy->setSelectionMode(QAbstractItemView::SingleSelection);
    lstUsedBy->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Bind(FieldBindings());
    connect(cmdEditAct, &QToolButton::clicked, this, &frmLocation::cmdEditAct_Pressed);
    connect(cmdEditArea, &QToolButton::clicked, this, &frmLocation::cmdEditArea_Pressed);
    // Comes after the lookups because EnableForm uses the field pointers. Called from a
    // constructor, it runs this class's own version.
    EnableForm(false);
}

// The refill function captures this, so it may only run while the window exists.
void frmLocation::AfterOpen()
{
    // An area added meanwhile (by the pencil button's editor) is offered at once.
    KeepPopupFilled(cbxArea, ItemType::Area, [this] { Lists::FillPopup(cbxArea, ItemType::Area, false, 0); });
}

// Runs through AfterLoad, so State.Key is already that of the location just loaded.
void frmLocation::UpdateUsedBy()
{
    // Clearing comes before the load: if LoadUsedBy fails, the list stays empty and does not go on
    // showing the activities of the previous location.
    lstUsedBy->clear();
    std::vector<LocRecords::UsedByRow> rows;
    if (!LocRecords::LoadUsedBy(State.Key, rows)) return;
    for (const LocRecords::UsedByRow& row : rows) {
        // Passing the list as parent appends the item and makes the list its owner, so the next
        // clear() deletes it.
        auto* item = new QListWidgetItem(row.Text, lstUsedBy);
        // The row keeps its ActID as a 64-bit number, which cmdEditAct_Pressed reads back with
        // toLongLong; the text is just for display.
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(row.ActID));
    }
}

// A refilled list has no selected row, so after each load the user must pick an activity before
// this goes further than the message.
void frmLocation::cmdEditAct_Pressed()
{
    const QList<QListWidgetItem*> selected = lstUsedBy->selectedItems();
    if (selected.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select an Activity"), QString(), QString(), QString(), QString(), 1);
        return;
    }
    // The activity editor selects the activity when it lists it, and shows itself either way.
    Windows::Open(WindowId::Activity, selected.front()->data(Qt::UserRole).toLongLong(), this);
}

// The area chosen in cbxArea is not passed along; the editor gets just this window.
void frmLocation::cmdEditArea_Pressed()
{
    frmArea::Instance()->ShowInFront(this);
}

// The list lstUsedBy and the two pencil buttons are not touched here, so disabling the fields does
// not disable them.
void frmLocation::EnableForm(bool enabled)
{
    // The list type is spelled out because the pointers have different classes, from which the
    // compiler could not deduce a common element type.
    for (QWidget* field : std::initializer_list<QWidget*>{txtName, cbxArea, chMultiple, chMeals})
        field->setEnabled(enabled);
    // Only a user with the medical right changes the medications flag.
    chMeds->setEnabled(enabled && Data::MedicalPriv);
}

// Gives the text as it stands in the field, including typing that has not been saved.
QString frmLocation::ShownName() const { return txtName->text(); }

// The holder is a template on the concrete window class, so the release is written here, where
// that class is known.
void frmLocation::ReleaseInstance() { SingleWindow<frmLocation>::Release(this); }
