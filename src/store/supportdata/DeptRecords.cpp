/*
 * Describes the department rows to the shared record editor: the columns and how each is compared,
 * the wording of a change, the check before a save and the queries that block a delete. The
 * description is data plus small callbacks, built once and handed out by reference. Its callbacks
 * lead back to the two public helpers, so a spacing check or a department's wording is the same
 * whether it comes from the table or from a direct caller.
 */
#include "supportdata/DeptRecords.h"

#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"

namespace DeptRecords {

namespace {

using RecordEditor::Compare;
using RecordEditor::Field;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

const QString kDots = QStringLiteral("...");

// Sets both texts itself, because a Boolean field left without them reads Yes/No, as the event
// types' flags do.
Field Flag(const QString& column, const QString& label)
{
    Field field{column, Label(label), Compare::Boolean};
    field.TrueText = QStringLiteral("True");
    field.FalseText = QStringLiteral("False");
    return field;
}

RecordEditor::RecordTable MakeDeptTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Dept;
    table.Table = QStringLiteral("dept");
    table.KeyColumn = QStringLiteral("DeptID");
    // CONCAT gives NULL as soon as one part is NULL, so IFNULL keeps a department without a
    // description readable in the list. The sort names dept.`Name` in full because the bare alias
    // `Name` would mean the joined text.
    table.ListSql = QStringLiteral(
        "SELECT DeptID, CONCAT(IFNULL(`Name`,''),' - ',IFNULL(`Description`,'')) AS `Name` FROM dept "
        "ORDER BY dept.`Name`");
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("Description"), Label(QStringLiteral("Description: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("HeadStaffID"), Label(QStringLiteral("Department Head: ")), Compare::Key},
        {QStringLiteral("AsstHeadStaffID"), Label(QStringLiteral("Assistant Department Head: ")), Compare::Key},
        {QStringLiteral("EventRosterSpacing"), Label(QStringLiteral("Event Roster Spacing: ")), Compare::Digits},
        Flag(QStringLiteral("PrintDeptRosters"), QStringLiteral("Print Department Rosters: ")),
        Flag(QStringLiteral("ShowRecurring"), QStringLiteral("Show Recurring: ")),
    };
    // The heading is made from the stored row, so renaming "Arts" to "Crafts" is still headed with
    // "Arts".
    table.ChangeHeading = [](const Data::RowSet& stored) {
        return ShownName(stored.Column(QStringLiteral("Name")).StringValue(),
                         stored.Column(QStringLiteral("Description")).StringValue());
    };
    // Enter presses OK without the field losing the focus: checked again here.
    table.Check = [](const RecordEditor::EditorState&, const RecordEditor::Values& form) {
        // A form that does not carry the spacing field passes; only a text that is there is
        // checked.
        const FieldValue* spacing = RecordEditor::Find(form, QStringLiteral("EventRosterSpacing"));
        return !spacing || CheckSpacing(spacing->Text);
    };
    // The staff query has three placeholders for the same department, since a person can hold it
    // in any of three columns.
    table.Guards = {
        {QStringLiteral("SELECT `Name` FROM act WHERE `DeptID`=? ORDER BY ActID"),
         [] { return QStringLiteral("This Department cannot be deleted because there Activities are in it: "); },
         QStringLiteral("Name"), 50, kDots},
        {QStringLiteral("SELECT CONCAT(IFNULL(Firstname,''),' ',IFNULL(Lastname,'')) AS PersonName FROM staff "
                        "WHERE `Dept1ID`=? OR `Dept2ID`=? OR `Dept3ID`=? ORDER BY StaffID"),
         [] { return QStringLiteral("This Department cannot be deleted because these people are in it: "); },
         QStringLiteral("PersonName"), 75, kDots},
        {QStringLiteral("SELECT Fullname FROM user WHERE `DeptID`=? ORDER BY UserID"),
         [] { return QStringLiteral("This Department cannot be deleted because these users are restricted to it: "); },
         QStringLiteral("Fullname"), 75, kDots},
    };
    // Only the result 1 confirms the delete; every other result counts as no.
    table.Confirm = [](qint64, const QString& name) {
        return MessageBox(kIconQuestion, QStringLiteral("Really delete ") + name + QStringLiteral(" ?"), QString(),
                          QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) == 1;
    };
    return table;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const RecordEditor::RecordTable table = MakeDeptTable();
    return table;
}

bool CheckSpacing(const QString& text)
{
    return Data::ValidateWholeNumber(text, QStringLiteral("Event Roster Spacing"), 0, 5);
}

QString ShownName(const QString& name, const QString& description)
{
    // An empty description still leaves its brackets: "Arts" gives "Arts ()".
    return name + QStringLiteral(" (") + description + QStringLiteral(")");
}

}  // namespace DeptRecords
