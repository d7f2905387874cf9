/*
 * Edits departments on top of RecordEditorWindow: the constructor looks up the controls that
 * DesignTable lays out, binds the plain fields to columns by name and wires the person buttons.
 * The two people travel apart from those bindings: FillForm puts their staff ids in HeadID and
 * AsstHeadID and shows the names, the buttons change id and name together, and ReadForm hands both
 * back. The control lookups must come before anything that uses the member pointers, which start
 * as null.
 */
#include "ui/supportdata/frmDept.h"

#include "model/People.h"
#include "supportdata/DeptRecords.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/dialogs/SelectPeople.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QWidget* MakeDeptStrip(QWidget* parent) { return new RoundedStrip(parent); }

// A small square button with a caption that never takes the focus.
std::function<QWidget*(QWidget*)> Bevel(const QString& caption, bool bold)
{
    // The caption is captured by value because the returned function is kept in the static design
    // table and runs after this call has ended.
    return [caption, bold](QWidget* parent) {
        auto* button = new QToolButton(parent);
        button->setText(caption);
        button->setFocusPolicy(Qt::NoFocus);
        if (bold) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        return static_cast<QWidget*>(button);
    };
}

// The fields the form shows as they are.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // Each row ties a column to a control by name, so a control renamed in DesignTable must be
    // renamed here and in the constructor too. The head and assistant head are absent because each
    // needs an id as well as a text; FillForm and ReadForm carry them.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("Description"), QStringLiteral("txtDescription"), K::Text},
        {QStringLiteral("EventRosterSpacing"), QStringLiteral("txtEventRosterSpacing"), K::Number},
        {QStringLiteral("PrintDeptRosters"), QStringLiteral("chPrintDeptRosters"), K::YesNo},
        {QStringLiteral("ShowRecurring"), QStringLiteral("chShowRecurring"), K::YesNo},
    };
}

}  // namespace

const FormDesign& frmDept::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    const QString x = QStringLiteral("X");
    const QString dots = QStringLiteral("...");
    // Built on the first call and shared afterwards. The person rows are fitted by hand:
    // txtHeadName ends at 204 + 209 = 413, its clear button starts at 417, and the select button
    // ends at 438 + 27 = 465, the same right edge as txtName (276 + 189). Moving one of these
    // controls means moving its neighbours.
    static const FormDesign design{
        QStringLiteral("frmDept"),
        QStringLiteral("Departments"),
        QSize(485, 342),
        QSize(485, 342),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 156, 157, 51), LB, {}, {}, 0, -1, MakeDeptStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 165, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("StaticText1"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select Department:"),
             {}, 1},
            {QStringLiteral("lstDept"), K::Tree, QRect(20, 25, 157, 113), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 67, 17), TR, QStringLiteral("Name:"), {}, 3},
            {QStringLiteral("txtName"), K::Edit, QRect(276, 20, 189, 22), TR, {}, {}, 4},
            {QStringLiteral("StaticText6"), K::Label, QRect(204, 48, 100, 17), TR, QStringLiteral("Description:"), {},
             5},
            {QStringLiteral("txtDescription"), K::Edit, QRect(204, 65, 261, 22), TR, {}, {}, 6},
            {QStringLiteral("StaticText3"), K::Label, QRect(204, 99, 261, 17), TR, QStringLiteral("Department Head:"),
             {}, 7},
            {QStringLiteral("chPrintDeptRosters"), K::Check, QRect(204, 245, 261, 20), TR,
             QStringLiteral("Print Department Rosters"), {}, 8},
            {QStringLiteral("cmdOK"), K::Button, QRect(91, 300, 80, 22), RB, QStringLiteral("OK"), {}, 10},
            {QStringLiteral("cmdApply"), K::Button, QRect(208, 300, 80, 22), RB, QStringLiteral("Apply"), {}, 11},
            {QStringLiteral("cmdCancel"), K::Button, QRect(325, 300, 80, 22), RB, QStringLiteral("Cancel"), {}, 12},
            {QStringLiteral("cmdAdd"), K::Button, QRect(58, 226, 80, 22), LB, QStringLiteral("Add"), {}, 13},
            {QStringLiteral("cmdDelete"), K::Button, QRect(58, 260, 80, 22), LB, QStringLiteral("Delete"), {}, 14},
            {QStringLiteral("txtHeadName"), K::Edit, QRect(204, 116, 209, 22), TR, {}, {}, 15},
            {QStringLiteral("StaticText4"), K::Label, QRect(204, 150, 261, 17), TR,
             QStringLiteral("Assistant Department Head:"), {}, 16},
            {QStringLiteral("txtAsstHeadName"), K::Edit, QRect(204, 167, 209, 22), TR, {}, {}, 17},
            {QStringLiteral("txtEventRosterSpacing"), K::Edit, QRect(357, 207, 63, 22), TR, {}, {}, 18},
            {QStringLiteral("StaticText7"), K::Label, QRect(204, 207, 147, 32), TR,
             QStringLiteral("Event Roster Spacing:\r\n(0 for no rosters)"), {}, 19},
            {QStringLiteral("cmdDelDeptHd"), K::Custom, QRect(417, 116, 22, 22), TR, {}, {}, 20, -1, Bevel(x, false)},
            {QStringLiteral("cmdSelectDeptHd"), K::Custom, QRect(438, 116, 27, 22), TR, {}, {}, 21, -1,
             Bevel(dots, true)},
            {QStringLiteral("cmdSelectDeptAsst"), K::Custom, QRect(438, 167, 27, 22), TR, {}, {}, 22, -1,
             Bevel(dots, true)},
            {QStringLiteral("cmdDelDeptAsst"), K::Custom, QRect(417, 167, 22, 22), TR, {}, {}, 23, -1,
             Bevel(x, false)},
            {QStringLiteral("chShowRecurring"), K::Check, QRect(204, 265, 261, 20), TR,
             QStringLiteral("Show Recurring Bunks"), {}, 9},
        }};
    return design;
}

frmDept* frmDept::Instance() { return SingleWindow<frmDept>::Instance(); }

frmDept* frmDept::OpenInstance() { return SingleWindow<frmDept>::OpenInstance(); }

frmDept::frmDept(QWidget* parent) : RecordEditorWindow(DesignTable(), DeptRecords::Table(), QStringLiteral("lstDept"), parent)
{
    // The names must match DesignTable exactly; the calls below and EnableForm dereference these
    // pointers.
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtDescription = Control<QLineEdit>(QStringLiteral("txtDescription"));
    txtHeadName = Control<QLineEdit>(QStringLiteral("txtHeadName"));
    txtAsstHeadName = Control<QLineEdit>(QStringLiteral("txtAsstHeadName"));
    txtEventRosterSpacing = Control<QLineEdit>(QStringLiteral("txtEventRosterSpacing"));
    chPrintDeptRosters = Control<QCheckBox>(QStringLiteral("chPrintDeptRosters"));
    chShowRecurring = Control<QCheckBox>(QStringLiteral("chShowRecurring"));
    cmdSelectDeptHd = Control<QToolButton>(QStringLiteral("cmdSelectDeptHd"));
    cmdDelDeptHd = Control<QToolButton>(QStringLiteral("cmdDelDeptHd"));
    cmdSelectDeptAsst = Control<QToolButton>(QStringLiteral("cmdSelectDeptAsst"));
    cmdDelDeptAsst = Control<QToolButton>(QStringLiteral("cmdDelDeptAsst"));
    // The caption carries a second line about 0 and has only 147 pixels of width.
    Control<QLabel>(QStringLiteral("StaticText7"))->setWordWrap(true);
    // The people are shown, never typed: only the buttons change them.
    txtHeadName->setReadOnly(true);
    txtAsstHeadName->setReadOnly(true);

    Bind(FieldBindings());
    for (QLineEdit* field : {txtHeadName, txtAsstHeadName}) WatchEdits(field);
    // The same check as in txtEventRosterSpacing_LostFocus, so both ways of leaving the field
    // accept the same texts.
    CheckOnLeaving(txtEventRosterSpacing, [](const QString& text) { return DeptRecords::CheckSpacing(text); });
    connect(cmdSelectDeptHd, &QToolButton::clicked, this, &frmDept::cmdSelectDeptHd_Action);
    connect(cmdSelectDeptAsst, &QToolButton::clicked, this, &frmDept::cmdSelectDeptAsst_Action);
    connect(cmdDelDeptHd, &QToolButton::clicked, this, &frmDept::cmdDelDeptHd_Action);
    connect(cmdDelDeptAsst, &QToolButton::clicked, this, &frmDept::cmdDelDeptAsst_Action);
    // Starts with the fields disabled. This has to come after the lookups, since EnableForm
    // dereferences the controls, and it has to be in this constructor, since a virtual call made
    // by the base constructor would not reach this class's override.
    EnableForm(false);
}

bool frmDept::txtEventRosterSpacing_LostFocus()
{
    // An accepted text leaves the focus alone; a refused one stays in the field for the user to
    // correct.
    if (DeptRecords::CheckSpacing(txtEventRosterSpacing->text())) return true;
    txtEventRosterSpacing->setFocus();
    return false;
}

// Shared by the head and the assistant head: the caller passes the id and the box that belong
// together, and both are changed here so that they cannot drift apart.
void frmDept::PickPerson(qint64& staffId, QLineEdit* shown)
{
    const std::optional<People::PeoplePick> pick = People::PickPeople({false, People::kPickStaff, false});
    // A cancelled pick and a pick without a positive staff id both end here, before anything is
    // written. With HeadID at 12, a pick whose StaffID is 0 leaves 12 and its name in place and
    // does not mark the form as edited.
    if (!pick || pick->StaffID() <= 0) return;
    staffId = pick->StaffID();
    // The name is looked up from the new id, as FillForm does it, so a person reads the same after
    // a pick as after a load.
    shown->setText(People::PersonName(staffId));
    Edited();
}

// Sets the id to 0, the value for nobody, and empties the box with it. Clearing the box alone
// would not remove the person, because ReadForm takes the key from the id.
void frmDept::ClearPerson(qint64& staffId, QLineEdit* shown)
{
    staffId = 0;
    shown->clear();
    Edited();
}

void frmDept::cmdSelectDeptHd_Action() { PickPerson(HeadID, txtHeadName); }

void frmDept::cmdSelectDeptAsst_Action() { PickPerson(AsstHeadID, txtAsstHeadName); }

void frmDept::cmdDelDeptHd_Action() { ClearPerson(HeadID, txtHeadName); }

void frmDept::cmdDelDeptAsst_Action() { ClearPerson(AsstHeadID, txtAsstHeadName); }

// Loads the two people; the remaining fields come through the bindings. A column that holds no
// number converts to 0, so a department without a head gets HeadID 0. Both ids are overwritten on
// each call, so none is left over from the department shown before.
void frmDept::FillForm(const RecordEditor::LoadedRecord& record)
{
    HeadID = record.Column(QStringLiteral("HeadStaffID")).toLongLong();
    txtHeadName->setText(People::PersonName(HeadID));
    AsstHeadID = record.Column(QStringLiteral("AsstHeadStaffID")).toLongLong();
    txtAsstHeadName->setText(People::PersonName(AsstHeadID));
}

// Returns just the two columns that FieldBindings leaves out. Each value pairs the staff id as the
// key with the name on screen as its text.
RecordEditor::Values frmDept::ReadForm() const
{
    using RecordEditor::FieldValue;
    return {
        {QStringLiteral("HeadStaffID"), FieldValue::OfKey(HeadID, txtHeadName->text())},
        {QStringLiteral("AsstHeadStaffID"), FieldValue::OfKey(AsstHeadID, txtAsstHeadName->text())},
    };
}

void frmDept::EnableForm(bool enabled)
{
    // The list type is spelled out because the controls are of different widget classes and a
    // plain braced list could not deduce a common one. The two name boxes are left out: they are
    // read-only, and the buttons that change them are switched here.
    for (QWidget* field : std::initializer_list<QWidget*>{txtName, txtDescription, txtEventRosterSpacing,
                                                          chPrintDeptRosters, chShowRecurring, cmdSelectDeptHd,
                                                          cmdDelDeptHd, cmdSelectDeptAsst, cmdDelDeptAsst})
        field->setEnabled(enabled);
}

// Built from the texts now in the form, so it follows unsaved changes to the name or the
// description.
QString frmDept::ShownName() const { return DeptRecords::ShownName(txtName->text(), txtDescription->text()); }

void frmDept::ReleaseInstance() { SingleWindow<frmDept>::Release(this); }
