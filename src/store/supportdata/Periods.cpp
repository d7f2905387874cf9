/*
 * Describes the period table to the record editor, with the hooks that run around a save or a
 * deletion. Before a save the order is checked; after it the cached period names are refreshed and
 * shared orders are looked for. Shared orders are only warned about, since by then the record has
 * been saved. The remaining functions supply wording and checks that can also be called on their
 * own.
 */
#include "supportdata/Periods.h"

#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"

#include <QStringList>

namespace Periods {

namespace {

using RecordEditor::Compare;
using RecordEditor::Field;
using RecordEditor::FieldValue;
using RecordEditor::Label;

RecordEditor::RecordTable MakePeriodTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Period;
    table.Table = QStringLiteral("period");
    table.KeyColumn = QStringLiteral("PeriodID");
    table.ListSql = QStringLiteral("SELECT `PeriodID`,`Name` FROM period ORDER BY `DisplayOrder`");
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, RecordEditor::Write::Always, true},
        {QStringLiteral("DisplayOrder"), Label(QStringLiteral("Order: ")), Compare::Digits,
         RecordEditor::Write::Always, true},
        // The button of the stored type is on unless the user chose the other
        // one; a type without a button (0) stays until a button is chosen.
        {QStringLiteral("PeriodType"), Label(QStringLiteral("Period Type: ")), Compare::Custom,
         RecordEditor::Write::WhenSet, false,
         [](const QVariant& stored, const FieldValue& form) {
             // A form without a chosen type counts as unchanged, whatever is stored. With 2 stored
             // and 1 chosen the field is listed as a change; with 2 chosen it is not.
             return form.Set && stored.toLongLong() != form.Value.toLongLong();
         }},
        {QStringLiteral("MedicationTime"), Label(QStringLiteral("Medication Time: ")), Compare::Key,
         RecordEditor::Write::WhenSet},
    };
    // Adds Header1 to Header5, so the table must have a column for each number the loop reaches.
    for (int line = 1; line <= 5; ++line)
        table.Fields.push_back({QStringLiteral("Header%1").arg(line),
                                Label(QStringLiteral("Header line %1: ").arg(line)), Compare::Text});
    table.Check = [](const RecordEditor::EditorState&, const RecordEditor::Values& form) {
        const FieldValue* order = RecordEditor::Find(form, QStringLiteral("DisplayOrder"));
        // A form that carries no DisplayOrder passes, so the range is enforced only where the
        // field is present. CheckOrder has already told the user when it returns false.
        return !order || CheckOrder(order->Text);
    };
    table.AfterSave = [](qint64) {
        Events::UpdatePeriodNameCache();
        CheckDups();
    };
    table.RecordWord = QStringLiteral("Period");
    // UNION ALL puts the events and the time off entries into one result, so a row from either
    // table is enough to make it non-empty. The period's key is marked twice, once for each
    // SELECT.
    table.Guards = {{QStringLiteral("SELECT EventID FROM event WHERE PeriodID=? UNION ALL "
                                    "SELECT TimeOffEntryID FROM timeoffentry WHERE PeriodID=?"),
                     [] {
                         return QStringLiteral(
                             "This Period cannot be deleted because there are Events and/or Time Off Plans on it.");
                     }}};
    // Unlike a save, a deletion needs no look at shared orders, since taking a row away cannot
    // create a new duplicate.
    table.AfterDelete = [](qint64) { Events::UpdatePeriodNameCache(); };
    return table;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    static const RecordEditor::RecordTable table = MakePeriodTable();
    return table;
}

QString PeriodTypeText(qint64 type)
{
    if (type == 1) return QStringLiteral("Activity");
    if (type == 2) return QStringLiteral("Meal");
    return QString();
}

QStringList MedicationTimeTexts()
{
    return {QStringLiteral("None"), QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Dinner"),
            QStringLiteral("Bedtime")};
}

bool CheckOrder(const QString& text) { return Data::ValidateWholeNumber(text, QStringLiteral("Period Order"), 0, 99); }

void CheckDups()
{
    // The query returns one row for each order held by several periods: orders 3, 3 and 5 give a
    // single row for 3. A failed query ends the check without this warning.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT DisplayOrder, COUNT(*) c FROM period GROUP BY DisplayOrder HAVING c > 1")))
        return;
    if (rows.AfterLastRow()) return;
    // Closed before the message, so that no result stays open while the user reads it.
    rows.Close();
    MessageBox(kIconCaution,
               QStringLiteral("Period Orders are not unique, more than one period has the same Order.  This can cause "
                              "unpredictable results."),
               QString(), QString(), QString(), QString(), 1);
}

}  // namespace Periods
