/*
 * Supplies what editors of records with just a name have in common: the layout, the binding of the
 * name to its edit field, and the switching of that field. MakeDesign takes the window name,
 * title, caption and list name from its caller, and the constructor hands the finished design to
 * RecordEditorWindow before it looks up any control.
 */
#include "ui/supportdata/NameEditorWindow.h"

#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"

#include <QLineEdit>

namespace {

QWidget* MakeNameStrip(QWidget* parent) { return new RoundedStrip(parent); }

// The fields the form shows as they are.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
    };
}

}  // namespace

FormDesign NameEditorWindow::MakeDesign(const Names& names)
{
    using K = ControlKind;
    using namespace Controls;
    // UpdateInfo names RectUpdate as its container, yet its position is measured from the form: x
    // 26 to 171 lies within the strip's 20 to 177.
    return FormDesign{
        names.Window,
        names.Title,
        QSize(425, 272),
        QSize(425, 272),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 126, 157, 51), LB, {}, {}, 0, -1, MakeNameStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 135, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, names.Select, {}, 1},
            {names.List, K::Tree, QRect(20, 25, 157, 88), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 100, 17), TR, QStringLiteral("Name:"), {}, 3},
            {QStringLiteral("txtName"), K::Edit, QRect(204, 42, 201, 22), TR, {}, {}, 4},
            {QStringLiteral("cmdOK"), K::Button, QRect(55, 230, 80, 22), LB, QStringLiteral("OK"), {}, 15},
            {QStringLiteral("cmdApply"), K::Button, QRect(172, 230, 80, 22), LB, QStringLiteral("Apply"), {}, 16},
            {QStringLiteral("cmdCancel"), K::Button, QRect(289, 230, 80, 22), LB, QStringLiteral("Cancel"), {}, 17},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 196, 65, 22), LB, QStringLiteral("Add"), {}, 18},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 196, 65, 22), LB, QStringLiteral("Delete"), {}, 19},
        }};
}

NameEditorWindow::NameEditorWindow(const FormDesign& design, const RecordEditor::RecordTable& table,
                                   const QString& listName, QWidget* parent)
    : RecordEditorWindow(design, table, listName, parent)
{
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    Bind(FieldBindings());
    // txtName has to be set by now, since EnableForm dereferences it. Called from a constructor,
    // this runs this class's EnableForm, even when a derived window has its own.
    EnableForm(false);
}

void NameEditorWindow::EnableForm(bool enabled) { txtName->setEnabled(enabled); }

// Reads the edit field, so typing not yet saved is included, untrimmed.
QString NameEditorWindow::ShownName() const { return txtName->text(); }
