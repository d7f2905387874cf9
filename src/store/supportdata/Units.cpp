/*
 * Describes the unit table to the record editor as data: its columns, labels, save check, deletion
 * guards and callbacks. Table() builds that description once and hands out the same object.
 * FormValues() supplies the form's contents under the same column names, which is how the check
 * finds the display order. For a deletion, AskDeletion() only asks and reads, while
 * RemoveSignupUnits() does the journalling and deleting of the dependent rows.
 */
#include "supportdata/Units.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"

namespace Units {

namespace {

using RecordEditor::Compare;
using RecordEditor::FieldValue;
using RecordEditor::Write;

// False covers both a refusal and a failed query, so a deletion goes ahead only when the lookup
// worked and each question shown was answered with Delete (result 1).
bool AskDeletion(qint64 unitId, const QString& name)
{
    if (MessageBox(kIconQuestion, QStringLiteral("Really delete ") + Data::UnitWord + QLatin1Char(' ') + name + QLatin1Char('?'),
                   QString(), QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT SignupUnitID FROM signupunit WHERE `UnitID`=? LIMIT 1"),
                         {Data::Id(unitId)}))
        return false;
    if (rows.AfterLastRow()) return true;
    // Closes the result first, so that no query stays open while the box waits for the user.
    rows.Close();
    return MessageBox(kIconQuestion,
                      QStringLiteral("This ") + Data::UnitWord + QStringLiteral(" will be also be removed from event signups."),
                      QStringLiteral("Delete this ") + Data::UnitWord + QStringLiteral(" anyway?"), QStringLiteral("Delete"),
                      QString(), QStringLiteral("Cancel"), 1) == 1;
}

RecordEditor::RecordTable MakeUnitTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Unit;
    table.Table = QStringLiteral("unit");
    table.KeyColumn = QStringLiteral("UnitID");
    table.ListSql = QStringLiteral("SELECT UnitID,`Name` FROM unit ORDER BY DisplayOrder");
    // The table is built only once, so the labels with UnitWord are lambdas: they read the word
    // whenever a label is asked for, not just when the table is made.
    table.Fields = {
        {QStringLiteral("Name"), RecordEditor::Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("LeaderStaffID"), [] { return Data::UnitWord + QStringLiteral(" Leader: "); }, Compare::Key},
        {QStringLiteral("AsstLeaderStaffID"),
         [] { return QStringLiteral("Assistant ") + Data::UnitWord + QStringLiteral(" Leader: "); }, Compare::Key},
        {QStringLiteral("DefaultStaffID"), RecordEditor::Label(QStringLiteral("Default Staff: ")), Compare::Key},
        {QStringLiteral("DisplayOrder"), RecordEditor::Label(QStringLiteral("Display Order: ")), Compare::Digits,
         Write::Always, true},
    };
    // A form without a DisplayOrder value passes; there is nothing to check then.
    table.Check = [](const RecordEditor::EditorState&, const RecordEditor::Values& form) {
        const FieldValue* order = RecordEditor::Find(form, QStringLiteral("DisplayOrder"));
        return !order || CheckDisplayOrder(order->Text);
    };
    // One row found is enough to refuse, hence LIMIT 1. The messages are lambdas for the same
    // reason as the labels.
    table.Guards = {
        {QStringLiteral("SELECT BunkID FROM bunk WHERE `UnitID`=? LIMIT 1"),
         [] {
             return QStringLiteral("This ") + Data::UnitWord + QStringLiteral(" cannot be deleted because there are ") +
                    Data::BunkWordPlural + QStringLiteral(" in it.");
         }},
        {QStringLiteral("SELECT StaffID FROM staff WHERE `UnitID`=? LIMIT 1"),
         [] {
             return QStringLiteral("This ") + Data::UnitWord +
                    QStringLiteral(" cannot be deleted because there are people in it.");
         }},
    };
    table.Confirm = AskDeletion;
    table.RemoveChildren = RemoveSignupUnits;
    return table;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    static const RecordEditor::RecordTable table = MakeUnitTable();
    return table;
}

RecordEditor::Values FormValues(const QString& name, qint64 leaderId, const QString& leaderName, qint64 asstId,
                                const QString& asstName, qint64 defaultId, const QString& defaultName,
                                const QString& displayOrder)
{
    // The names must match those in the table's Fields exactly; a column renamed in one place has
    // to be renamed in the other.
    return {
        {QStringLiteral("Name"), FieldValue::OfText(name)},
        {QStringLiteral("LeaderStaffID"), FieldValue::OfKey(leaderId, leaderName)},
        {QStringLiteral("AsstLeaderStaffID"), FieldValue::OfKey(asstId, asstName)},
        {QStringLiteral("DefaultStaffID"), FieldValue::OfKey(defaultId, defaultName)},
        {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(displayOrder)},
    };
}

bool CheckDisplayOrder(const QString& text)
{
    // For example "0" and "99" pass and "100" is refused. UnitWord makes the field's name in the
    // message match the one the user sees.
    return Data::ValidateWholeNumber(text, Data::UnitWord + QStringLiteral(" Display Order"), 0, 99);
}

bool RemoveSignupUnits(qint64 unitId)
{
    Data::RowSet unit;
    if (!Data::SQLSelect(unit, QStringLiteral("SELECT `Name` FROM unit WHERE `UnitID`=?"), {Data::Id(unitId)})) return false;
    // A missing unit row is no failure: the name is left empty and the sign-up units are still
    // removed.
    const QString unitName = unit.AfterLastRow() ? QString() : unit.Column(QStringLiteral("Name")).StringValue();
    unit.Close();

    // FOR UPDATE holds the rows until the transaction ends, so another connection can't change or
    // delete them between their journalling and the DELETE.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM signupunit WHERE `UnitID`=? ORDER BY SignupUnitID FOR UPDATE"),
                         {Data::Id(unitId)}))
        return false;
    // Nothing to remove counts as success, so the unit's own deletion can go on.
    if (rows.AfterLastRow()) return true;
    QList<qint64> events;
    // This first pass only collects the event keys, so that one lookup serves all rows. It adds
    // one key per row, which is why the size of events is also the number of journal entries
    // reserved below.
    for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(QStringLiteral("EventID")).IntegerValue();
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(events, false);

    // With UnitWord "Unit" and a unit named "Pine", each text starts "Removed Signup Unit Pine
    // from Event " and ends with that event's description.
    const QString prefix = QStringLiteral("Removed Signup ") + Data::UnitWord + QLatin1Char(' ') + unitName +
                           QStringLiteral(" from Event ");
    std::vector<Batch::LogEntry> entries;
    entries.reserve(size_t(events.size()));
    // The first pass left the cursor past the last row, so it has to be moved back. An event
    // without a description gives an empty ending, as QHash::value() returns an empty string for
    // an unknown key.
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        entries.push_back({kLogDelete, ItemType::SignupUnit, rows.Column(QStringLiteral("SignupUnitID")).IntegerValue(),
                           prefix + descriptions.value(rows.Column(QStringLiteral("EventID")).IntegerValue()),
                           JournalRecord(rows)});
    rows.Close();
    // The journal comes first: if it can't be written, the function returns before any sign-up
    // unit is deleted.
    if (!Batch::WriteLogEntries(entries)) return false;
    return Data::SQLExecute(QStringLiteral("DELETE FROM signupunit WHERE `UnitID`=?"), {Data::Id(unitId)});
}

}  // namespace Units
