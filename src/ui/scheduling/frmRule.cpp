/*
 * Supplies the rule-specific half of a record editor whose list, loading and saving are handled by
 * RecordEditorWindow. The constructor hands the base its design, table and list name, then fills
 * the type menu and binds table columns to controls. The base works back through the overrides at
 * the end, which enable fields, give the shown name, release the window and set the focus after an
 * add. Running a rule bypasses the fields: only the selected key goes to RuleStore.
 */
#include "ui/scheduling/frmRule.h"

#include "scheduling/RuleStore.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QWidget* MakeRuleStrip(QWidget* parent) { return new RoundedStrip(parent); }

// Ties each table column to a control by name, so the names must match rows of DesignTable. The
// type is bound as a key, which is why the menu entries carry item data, and the statement has
// RuleStore::StatementValue attached to its binding.
std::vector<RecordBinding::Binding> RuleFieldBindings()
{
    using K = RecordBinding::Kind;
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("Enabled"), QStringLiteral("chEnabled"), K::YesNo},
        {QStringLiteral("RuleRecordType"), QStringLiteral("cbxRecType"), K::Key},
        {QStringLiteral("Description"), QStringLiteral("txtDesc"), K::Text},
        {QStringLiteral("SQL_Statement"), QStringLiteral("txtSQL"), K::Text, RuleStore::StatementValue},
    };
}

}  // namespace

// Built once and returned by reference. Rectangles count from the window even for a nested
// control: UpdateInfo starts at (26, 163) inside RectUpdate at (20, 154), an inset of 6 and 9.
const FormDesign& frmRule::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmRule"),
        QStringLiteral("Custom Rules"),
        QSize(550, 300),
        QSize(500, 300),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 154, 157, 51), LB, {}, {}, -1, -1, MakeRuleStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 163, 145, 34), LB, {}, QStringLiteral("RectUpdate")},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select:"), {}},
            {QStringLiteral("lstRules"), K::Tree, QRect(20, 25, 157, 116), LTB, {}, {}, 1},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 100, 17), LT, QStringLiteral("Name:"), {}},
            {QStringLiteral("txtName"), K::Edit, QRect(308, 25, 114, 22), LT, {}, {}, 2},
            {QStringLiteral("cmdOK"), K::Button, QRect(55, 258, 80, 22), LB, QStringLiteral("OK"), {}, 7},
            {QStringLiteral("cmdApply"), K::Button, QRect(172, 258, 80, 22), LB, QStringLiteral("Apply"), {}, 8},
            {QStringLiteral("cmdCancel"), K::Button, QRect(289, 258, 80, 22), LB, QStringLiteral("Cancel"), {}, 9},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 224, 65, 22), LB, QStringLiteral("Add"), {}, 10},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 224, 65, 22), LB, QStringLiteral("Delete"), {}, 11},
            {QStringLiteral("txtSQL"), K::PlainTextEdit, QRect(204, 135, 326, 111), AnchorAll, {}, {}, 6},
            {QStringLiteral("Label1"), K::Label, QRect(204, 115, 255, 17), LTR, QStringLiteral("SQL Statement:"), {}},
            {QStringLiteral("txtDesc"), K::Edit, QRect(308, 85, 222, 22), LTR, {}, {}, 5},
            {QStringLiteral("Label2"), K::Label, QRect(204, 85, 100, 17), LT, QStringLiteral("Description:"), {}},
            {QStringLiteral("cbxRecType"), K::Combo, QRect(308, 55, 222, 22), LT, {}, {}, 4},
            {QStringLiteral("Label3"), K::Label, QRect(204, 55, 100, 17), LT, QStringLiteral("Type:"), {}},
            {QStringLiteral("chEnabled"), K::Check, QRect(434, 25, 96, 20), LT, QStringLiteral("Enabled"), {}, 3},
            {QStringLiteral("cmdRunRule"), K::Button, QRect(450, 258, 80, 22), RB, QStringLiteral("Run Rule"), {}, 12},
        }};
    return design;
}

frmRule* frmRule::Instance() { return SingleWindow<frmRule>::Instance(); }

frmRule* frmRule::OpenInstance() { return SingleWindow<frmRule>::OpenInstance(); }

// Has to run before anything opens WindowId::Rule through Windows. The second argument is ignored,
// so a caller cannot preselect a rule, and Instance() makes a repeated request bring up the window
// already open.
void frmRule::RegisterOpener()
{
    Windows::SetOpener(WindowId::Rule, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

frmRule::frmRule(QWidget* parent)
    : RecordEditorWindow(DesignTable(), RuleStore::Table(), QStringLiteral("lstRules"), parent)
{
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    chEnabled = Control<QCheckBox>(QStringLiteral("chEnabled"));
    cbxRecType = Control<QComboBox>(QStringLiteral("cbxRecType"));
    txtDesc = Control<QLineEdit>(QStringLiteral("txtDesc"));
    txtSQL = Control<QPlainTextEdit>(QStringLiteral("txtSQL"));
    cmdRunRule = Control<QPushButton>(QStringLiteral("cmdRunRule"));

    // Tab moves on to the next control instead of putting a tab character into the statement.
    txtSQL->setTabChangesFocus(true);
    txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The menu's items carry the item type a rule's findings name.
    for (const RuleStore::RecordType& type : RuleStore::RecordTypes())
        cbxRecType->addItem(type.Caption, QVariant::fromValue<qlonglong>(type.ItemType));
    // Adding entries can select the first one; -1 leaves the type blank until a record is shown.
    cbxRecType->setCurrentIndex(-1);

    Bind(RuleFieldBindings());
    connect(cmdRunRule, &QPushButton::clicked, this, &frmRule::cmdRunRule_Action);
    // Inside this constructor the virtual call reaches frmRule's own version, which needs the
    // field pointers set above. It never turns Run Rule off, hence the separate line after it.
    EnableForm(false);
    cmdRunRule->setEnabled(false);
}

void frmRule::cmdRunRule_Action()
{
    // The button can stay enabled with no row selected, so a key of 0 has to end here without a
    // run.
    if (const qint64 key = SelectedKey()) RuleStore::RunRule(key);
}

void frmRule::EnableForm(bool enabled)
{
    // The casts give the braced list one common element type, which the loop needs to deduce it
    // from different widget classes.
    for (QWidget* field : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(cbxRecType),
                           static_cast<QWidget*>(txtDesc), static_cast<QWidget*>(txtSQL)})
        field->setEnabled(enabled);
    // Once a rule was shown Run Rule stays: it runs whatever row is selected.
    if (enabled) cmdRunRule->setEnabled(true);
}

// Reads the edit field, so a name typed but not yet saved is what the base class gets.
QString frmRule::ShownName() const { return txtName->text(); }

void frmRule::ReleaseInstance() { SingleWindow<frmRule>::Release(this); }

void frmRule::AfterAdd() { txtName->setFocus(); }
