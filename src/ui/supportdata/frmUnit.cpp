/*
 * Edits unit records through the shared record editor, which is handed the control table, the
 * Units table and the name of the list control. Name and display order travel by bindings, while
 * the three people travel by hand: FillForm turns stored StaffIDs into IDs plus shown names, and
 * ReadForm hands both back. The ID members hold the real choice and the read-only fields just show
 * it, so ChoosePerson and ClearPerson change the two together and then call Edited(). Both do
 * nothing until a record is loaded.
 */
#include "ui/supportdata/frmUnit.h"

#include "data/Data.h"
#include "model/People.h"
#include "supportdata/Units.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/dialogs/SelectPeople.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A plain function rather than a lambda in the table, named there as the maker of RectUpdate,
// whose Custom kind does not say which widget to build.
QWidget* MakeUnitStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The default for PickPerson. No pick comes back as nullopt and not as 0, because 0 stands for
// nobody and would wipe the person already shown.
std::optional<qint64> PickStaffMember()
{
    const std::optional<People::PeoplePick> picked = People::PickPeople({false, People::kPickStaff, false});
    if (!picked) return std::nullopt;
    return picked->StaffID();
}

// The fields the form shows as they are.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // Pairs a column with the control that shows it. The three staff columns are left out because
    // their controls show a name while the record holds an ID; FillForm and ReadForm carry those.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("DisplayOrder"), QStringLiteral("txtLevel"), K::Number},
    };
}

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid for the
// life of the program. Captions with words in angle brackets are placeholders that the constructor
// overwrites with the camp's own words.
const FormDesign& frmUnit::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmUnit"),
        QStringLiteral("<Units>"),
        QSize(485, 400),
        QSize(485, 400),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 254, 157, 51), LB, {}, {}, 0, -1, MakeUnitStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 263, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select <unit>"), {}, 1},
            {QStringLiteral("lstUnit"), K::Tree, QRect(20, 25, 157, 216), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 100, 17), TR, QStringLiteral("Name:"), {}, 3},
            {QStringLiteral("txtName"), K::Edit, QRect(204, 42, 261, 22), TR, {}, {}, 4},
            {QStringLiteral("lblLeader"), K::Label, QRect(204, 75, 261, 17), TR, QStringLiteral("<unit> Leader:"), {}, 5},
            {QStringLiteral("cmdOK"), K::Button, QRect(91, 358, 80, 22), RB, QStringLiteral("OK"), {}, 19},
            {QStringLiteral("cmdApply"), K::Button, QRect(208, 358, 80, 22), RB, QStringLiteral("Apply"), {}, 20},
            {QStringLiteral("cmdCancel"), K::Button, QRect(325, 358, 80, 22), RB, QStringLiteral("Cancel"), {}, 21},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 324, 65, 22), LB, QStringLiteral("Add"), {}, 22},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 324, 65, 22), LB, QStringLiteral("Delete"), {}, 23},
            {QStringLiteral("txtHeadName"), K::Edit, QRect(204, 92, 209, 22), TR, {}, {}, 6},
            {QStringLiteral("lblAsst"), K::Label, QRect(204, 125, 261, 17), TR, QStringLiteral("Assistant <unit> ldr"),
             {}, 9},
            {QStringLiteral("txtAsstName"), K::Edit, QRect(204, 142, 209, 22), TR, {}, {}, 10},
            {QStringLiteral("txtLevel"), K::Edit, QRect(417, 275, 48, 22), TR, {}, {}, 18},
            {QStringLiteral("lblLevel"), K::Label, QRect(204, 275, 201, 75), TR,
             QStringLiteral("Display Order:\r\n(Use a number to keep the <unit>..."), {}, 17},
            {QStringLiteral("cmdDelLdr"), K::Button, QRect(417, 92, 22, 22), TR, QStringLiteral("X"), {}, 7},
            {QStringLiteral("cmdSelectLdr"), K::Button, QRect(438, 92, 27, 22), TR, QStringLiteral("..."), {}, 8},
            {QStringLiteral("cmdSelectAsst"), K::Button, QRect(438, 142, 27, 22), TR, QStringLiteral("..."), {}, 12},
            {QStringLiteral("cmdDelAsst"), K::Button, QRect(417, 142, 22, 22), TR, QStringLiteral("X"), {}, 11},
            {QStringLiteral("lblDefault"), K::Label, QRect(204, 175, 261, 55), TR,
             QStringLiteral("Default:\r\nIf this person is scheduled for an event,\r\nthe event will appear on all "
                            "schedules."),
             {}, 13},
            {QStringLiteral("txtDefaultName"), K::Edit, QRect(204, 235, 209, 22), TR, {}, {}, 14},
            {QStringLiteral("cmdSelectDefault"), K::Button, QRect(438, 235, 27, 22), TR, QStringLiteral("..."), {}, 16},
            {QStringLiteral("cmdDelDefault"), K::Button, QRect(417, 235, 22, 22), TR, QStringLiteral("X"), {}, 15},
        }};
    return design;
}

frmUnit* frmUnit::Instance() { return SingleWindow<frmUnit>::Instance(); }

frmUnit* frmUnit::OpenInstance() { return SingleWindow<frmUnit>::OpenInstance(); }

// The base class is constructed first from the design table, so the controls exist by the time
// they are looked up by name here. A name changed in the table must be changed here, in
// FieldBindings and in the list name passed to the base as well.
frmUnit::frmUnit(QWidget* parent)
    : RecordEditorWindow(DesignTable(), Units::Table(), QStringLiteral("lstUnit"), parent), PickPerson(PickStaffMember)
{
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtHeadName = Control<QLineEdit>(QStringLiteral("txtHeadName"));
    txtAsstName = Control<QLineEdit>(QStringLiteral("txtAsstName"));
    txtDefaultName = Control<QLineEdit>(QStringLiteral("txtDefaultName"));
    txtLevel = Control<QLineEdit>(QStringLiteral("txtLevel"));
    cmdSelectLdr = Control<QPushButton>(QStringLiteral("cmdSelectLdr"));
    cmdDelLdr = Control<QPushButton>(QStringLiteral("cmdDelLdr"));
    cmdSelectAsst = Control<QPushButton>(QStringLiteral("cmdSelectAsst"));
    cmdDelAsst = Control<QPushButton>(QStringLiteral("cmdDelAsst"));
    cmdSelectDefault = Control<QPushButton>(QStringLiteral("cmdSelectDefault"));
    cmdDelDefault = Control<QPushButton>(QStringLiteral("cmdDelDefault"));

    // The camp's words for a unit and for units.
    setWindowTitle(Data::UnitWordPlural);
    // With UnitWord "Village" this reads "Select Village:", and the two captions below become
    // "Village Leader:" and "Assistant Village Leader:".
    Control<QLabel>(QStringLiteral("lblSelect"))->setText(QStringLiteral("Select ") + Data::UnitWord + QLatin1Char(':'));
    Control<QLabel>(QStringLiteral("lblLeader"))->setText(Data::UnitWord + QStringLiteral(" Leader:"));
    Control<QLabel>(QStringLiteral("lblAsst"))
        ->setText(QStringLiteral("Assistant ") + Data::UnitWord + QStringLiteral(" Leader:"));
    auto* level = Control<QLabel>(QStringLiteral("lblLevel"));
    level->setWordWrap(true);
    // Replaces the whole placeholder from the table. The line break sets the heading apart, and
    // word wrap, switched on above, fits the rest into the label whatever the length of the camp's
    // word.
    level->setText(QStringLiteral("Display Order:\n(Use a number to have the ") + Data::UnitWordPlural +
                   QStringLiteral(" appear in the order you want.)"));
    Control<QLabel>(QStringLiteral("lblDefault"))->setWordWrap(true);

    // The people are chosen with the buttons, never typed.
    for (QLineEdit* field : {txtHeadName, txtAsstName, txtDefaultName}) field->setReadOnly(true);
    txtLevel->setAlignment(Qt::AlignCenter);
    // Without a focus policy the buttons are passed over by Tab, and a click on one leaves the
    // keyboard focus in the field that had it.
    for (QPushButton* button : {cmdSelectLdr, cmdDelLdr, cmdSelectAsst, cmdDelAsst, cmdSelectDefault, cmdDelDefault})
        button->setFocusPolicy(Qt::NoFocus);
    for (QPushButton* button : {cmdSelectLdr, cmdSelectAsst, cmdSelectDefault}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }

    Bind(FieldBindings());
    // The rule for a valid display order lives in Units; the window just supplies the text when
    // the field is left.
    CheckOnLeaving(txtLevel, [](const QString& text) { return Units::CheckDisplayOrder(text); });
    connect(cmdSelectLdr, &QPushButton::clicked, this, &frmUnit::cmdSelectLdr_Action);
    connect(cmdSelectAsst, &QPushButton::clicked, this, &frmUnit::cmdSelectAsst_Action);
    connect(cmdSelectDefault, &QPushButton::clicked, this, &frmUnit::cmdSelectDefault_Action);
    connect(cmdDelLdr, &QPushButton::clicked, this, &frmUnit::cmdDelLdr_Action);
    connect(cmdDelAsst, &QPushButton::clicked, this, &frmUnit::cmdDelAsst_Action);
    connect(cmdDelDefault, &QPushButton::clicked, this, &frmUnit::cmdDelDefault_Action);
    // Comes last because it uses the control pointers set above. Although virtual, the call runs
    // this class's version, since the base part is already complete; the same call made from the
    // base constructor would not reach it.
    EnableForm(false);
}

// One method serves all three people: the ID member comes in by reference together with the field
// that shows its name, and the caller must pass a matching pair.
void frmUnit::ChoosePerson(qint64& id, QLineEdit* nameField)
{
    // PickPerson can be replaced from outside, and calling an empty std::function would throw, so
    // an unset one counts as no pick.
    if (!State.Loaded || !PickPerson) return;
    const std::optional<qint64> picked = PickPerson();
    if (!picked) return;
    // The ID is stored before the name is looked up from it, so field and member describe the same
    // person when Edited() reports the change.
    id = *picked;
    nameField->setText(People::PersonName(id, false, false));
    Edited();
}

// Sets the ID to 0, the value for nobody, and empties the name beside it. Nothing is written to
// the database here; the change waits in the form like any other edit.
void frmUnit::ClearPerson(qint64& id, QLineEdit* nameField)
{
    if (!State.Loaded) return;
    id = 0;
    nameField->clear();
    Edited();
}

void frmUnit::FillForm(const RecordEditor::LoadedRecord& record)
{
    // A null column converts to 0, so a unit without a leader loads as nobody. All three IDs are
    // replaced on each fill, which keeps a person of the previously shown unit from being saved
    // with this one.
    LeaderID = record.Column(QStringLiteral("LeaderStaffID")).toLongLong();
    AsstID = record.Column(QStringLiteral("AsstLeaderStaffID")).toLongLong();
    DefaultID = record.Column(QStringLiteral("DefaultStaffID")).toLongLong();
    txtHeadName->setText(People::PersonName(LeaderID, false, false));
    txtAsstName->setText(People::PersonName(AsstID, false, false));
    txtDefaultName->setText(People::PersonName(DefaultID, false, false));
}

// Supplies the values the bindings cannot. The key and the name shown beside it go together: after
// ClearPerson on the leader, for example, the pair is 0 and an empty text.
RecordEditor::Values frmUnit::ReadForm() const
{
    using RecordEditor::FieldValue;
    return {
        {QStringLiteral("LeaderStaffID"), FieldValue::OfKey(LeaderID, txtHeadName->text())},
        {QStringLiteral("AsstLeaderStaffID"), FieldValue::OfKey(AsstID, txtAsstName->text())},
        {QStringLiteral("DefaultStaffID"), FieldValue::OfKey(DefaultID, txtDefaultName->text())},
    };
}

void frmUnit::EnableForm(bool enabled)
{
    // The three name fields are missing from the list because they are read-only either way. The
    // casts are needed since a braced list must have one element type, and it mixes line edits
    // with buttons.
    for (QWidget* field : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtLevel),
                           static_cast<QWidget*>(cmdSelectLdr), static_cast<QWidget*>(cmdDelLdr),
                           static_cast<QWidget*>(cmdSelectAsst), static_cast<QWidget*>(cmdDelAsst),
                           static_cast<QWidget*>(cmdSelectDefault), static_cast<QWidget*>(cmdDelDefault)})
        field->setEnabled(enabled);
}

// Reads the field and not the stored record, so a name still being typed is the one given.
QString frmUnit::ShownName() const { return txtName->text(); }

// The base class cannot name the SingleWindow of its derived class, so the derived class gives up
// its own slot here.
void frmUnit::ReleaseInstance() { SingleWindow<frmUnit>::Release(this); }
