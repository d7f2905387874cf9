/*
 * Loads, compares, saves and deletes the rows behind form editors, steered by a RecordTable of
 * fields, rights and hooks. ChangeText, CheckFits and ColumnsToWrite walk the same field list with
 * matching skip rules, so that the journal text, the fit check and the UPDATE agree. Save makes
 * its checks first, then hands SaveGuarded callbacks that compare the form with the stored row.
 * Add, WithdrawAdded and Delete open their own transaction, and leaving its scope without a commit
 * undoes the work. EditorState carries the key and Seq from one call to the next; Save and Delete
 * update it only once they succeed.
 */
#include "recordeditor/RecordEditor.h"

#include "data/ChangeFeed.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/GuardedSave.h"
#include "data/Journal.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"

#include <QStringList>

namespace RecordEditor {

namespace {

// Ends the heading and each fragment alike; ChangeText chops the last one off by this constant's
// size.
const QString kFragmentEnd = QStringLiteral("; ");

void TellRefusal(const Refusal& refusal)
{
    MessageBox(kIconStop, refusal.Message, refusal.Explanation, QString(), QString(), QString(), 1);
}

// A field without a MayWrite function counts as writable.
bool FieldWritable(const Field& field) { return !field.MayWrite || field.MayWrite(); }

// Whether the form's value differs from the stored one, and the text the
// fragment shows.
bool FieldDiffers(const Field& field, const Data::DatabaseField& stored, const FieldValue& form, QString& shown)
{
    shown = form.Text;
    switch (field.Kind) {
    case Compare::Text: return stored.StringValue().compare(form.Text, Qt::CaseInsensitive) != 0;
    case Compare::Digits: {
        // A stored NULL becomes an empty text, so an empty box equals NULL but differs from a
        // stored 0.
        const QString digits = stored.IsNull() ? QString() : QString::number(stored.IntegerValue());
        return digits.compare(form.Text, Qt::CaseInsensitive) != 0;
    }
    case Compare::Leading: return Data::LeadingNumber(form.Text) != stored.DoubleValue();
    case Compare::Boolean:
        shown = form.Value.toBool() ? field.TrueText : field.FalseText;
        return form.Value.toBool() != stored.BooleanValue();
    // A value that is not set converts to 0 here, so against a stored 5 it differs, unless
    // Write::WhenSet made ChangeText skip the field before.
    case Compare::Key: return form.Value.toLongLong() != stored.IntegerValue();
    // Without a Differs function the field counts as unchanged.
    case Compare::Custom: return field.Differs && field.Differs(stored.Value(), form);
    case Compare::Never: return false;
    }
    return false;
}

// Binds the key to every "?" of a guard's query.
QVariantList KeyParams(const QString& sql, qint64 key)
{
    QVariantList params;
    // Counts characters, not parsed placeholders: a guard with two "?" and key 7 gets {7, 7}. A
    // "?" inside a quoted text of the query would be counted too.
    for (const QChar c : sql)
        if (c == QLatin1Char('?')) params << Data::Id(key);
    return params;
}

// The refusal of the first guard that finds rows; nothing when none does.
// False after a failed query (reported).
bool FindGuardRefusal(const RecordTable& table, qint64 key, std::optional<Refusal>& refusal)
{
    refusal.reset();
    for (const DeleteGuard& guard : table.Guards) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, guard.Sql, KeyParams(guard.Sql, key))) return false;
        if (rows.AfterLastRow()) continue;
        QString message = guard.Refusal ? guard.Refusal() : QString();
        QString explanation;
        // Names wins over NamesColumn when both are set. Either one starts at the first row found,
        // since testing AfterLastRow has not moved the row set.
        if (!guard.NamesColumn.isEmpty() || guard.Names) {
            QStringList names;
            if (guard.Names) {
                names = guard.Names(rows);
            } else {
                for (; !rows.AfterLastRow(); rows.MoveNext()) names << rows.Column(guard.NamesColumn).StringValue();
            }
            QString joined = names.join(QStringLiteral(", "));
            // A list of exactly NamesCut characters stays whole. CutMark is added after the cut,
            // so it comes on top of that limit.
            if (guard.NamesCut > 0 && joined.size() > guard.NamesCut)
                joined = Data::FitToColumn(joined, guard.NamesCut) + guard.CutMark;
            (guard.NamesInExplanation ? explanation : message) += joined;
        }
        refusal = Refusal{message, explanation};
        return true;
    }
    return true;
}

bool DefaultConfirm(const RecordTable& table, const QString& name)
{
    // Only an answer of 1, the "Delete" button, counts as a yes.
    return MessageBox(kIconQuestion,
                      QStringLiteral("Really delete ") + table.RecordWord + QStringLiteral(" ") + name +
                          QStringLiteral("?"),
                      QString(), QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) == 1;
}

const QString kGone = QStringLiteral("This record no longer exists.");

}  // namespace

// ---------------------------------------------------------------- values

FieldValue FieldValue::OfText(const QString& text) { return FieldValue{text, text, true}; }

FieldValue FieldValue::OfNumber(const QString& text)
{
    // The number is what gets written, while the text stays as typed: "07" writes 7, yet
    // Compare::Digits, which looks at the text, still sees a change from a stored 7.
    return FieldValue{QVariant::fromValue<qlonglong>(Data::LeadingInteger(text)), text, true};
}

FieldValue FieldValue::OfDecimal(const QString& text) { return FieldValue{Data::LeadingNumber(text), text, true}; }

FieldValue FieldValue::OfKey(qint64 key, const QString& shown)
{
    return FieldValue{QVariant::fromValue<qlonglong>(key), shown, true};
}

FieldValue FieldValue::OfBoolean(bool value)
{
    return FieldValue{QVariant::fromValue<qlonglong>(value ? 1 : 0), value ? QStringLiteral("True") : QStringLiteral("False"),
                      true};
}

// Set is what holds the column back, and only for Write::WhenSet; a Write::Always field would be
// written with this empty QVariant.
FieldValue FieldValue::Unset() { return FieldValue{QVariant(), QString(), false}; }

// Matches names without regard to case and returns the first hit. The pointer leads into values,
// so it holds only while that vector lives unchanged. Null means the form does not supply the
// column; the field loops then skip it, and the stored value stays.
const FieldValue* Find(const Values& values, const QString& column)
{
    for (const auto& [name, value] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0) return &value;
    return nullptr;
}

std::function<QString()> Label(const QString& text)
{
    return [text] { return text; };
}

QString FieldCaption(const Field& field)
{
    if (!field.Caption.isEmpty()) return field.Caption;
    // Trimmed before the colon is looked for, as labels end in a space: "Name: " becomes "Name:",
    // then "Name". The second trim below handles a space before the colon, and a label with
    // nothing left falls back to the column name.
    QString label = field.Label ? field.Label().trimmed() : QString();
    if (label.endsWith(QLatin1Char(':'))) label.chop(1);
    label = label.trimmed();
    return label.isEmpty() ? field.Column : label;
}

QVariant LoadedRecord::Column(const QString& name) const
{
    for (const auto& [column, value] : Columns)
        if (column.compare(name, Qt::CaseInsensitive) == 0) return value;
    // An unknown column gives an invalid QVariant, not an error.
    return QVariant();
}

// ---------------------------------------------------------------- reading

bool LoadList(const RecordTable& table, std::vector<ListRow>& rows)
{
    Data::RowSet result;
    if (!Data::SQLSelect(result, table.ListSql)) return false;
    // Cleared only after the query has succeeded, so a failed reload leaves the caller's old list
    // in place.
    rows.clear();
    for (; !result.AfterLastRow(); result.MoveNext()) {
        QStringList extra;
        for (const QString& column : table.ListExtraColumns) extra << result.Column(column).StringValue();
        rows.push_back({result.Column(table.KeyColumn).IntegerValue(), result.Column(table.NameColumn).StringValue(),
                        extra});
    }
    return true;
}

bool LoadRecord(const RecordTable& table, qint64 key, LoadedRecord& record)
{
    // Emptied first, so that neither a failed query nor a missing row leaves the previous record's
    // values behind.
    record = LoadedRecord();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM ") + Data::BackQuoted(table.Table) + QStringLiteral(" WHERE ") +
                             Data::BackQuoted(table.KeyColumn) + QStringLiteral("=?"),
                         {Data::Id(key)}))
        return false;
    if (rows.AfterLastRow()) return true;
    record.Key = key;
    record.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
    for (int i = 0; i < int(rows.Columns().size()); ++i)
        record.Columns.emplace_back(rows.Columns()[size_t(i)].Name, rows.Column(i).Value());
    record.UpdatedBy = UpdatedByText(rows.Column(QStringLiteral("UpdateBy")).IntegerValue(),
                                     rows.Column(QStringLiteral("UpdateDate")).DateTimeValue());
    return true;
}

// ---------------------------------------------------------------- the change text

ChangeTextResult ChangeText(const RecordTable& table, const Data::RowSet& stored, const Values& form)
{
    ChangeTextResult result;
    // The heading comes from the stored row, so a renamed record is journalled under its old name:
    // stored "Morning", form "Early" and label "Name: " give "Updated Morning; Name: Early".
    result.Text = QStringLiteral("Updated ") +
                  (table.ChangeHeading ? table.ChangeHeading(stored) : stored.Column(table.NameColumn).StringValue()) +
                  kFragmentEnd;
    for (const Field& field : table.Fields) {
        if (!FieldWritable(field) || field.Kind == Compare::Never) continue;
        const FieldValue* value = Find(form, field.Column);
        if (!value) continue;
        if (field.Writes == Write::WhenSet && !value->Set) continue;
        QString shown;
        if (!FieldDiffers(field, stored.Column(field.Column), *value, shown)) continue;
        // The label is used untrimmed, as its own trailing space separates it from the value.
        result.Text += (field.Label ? field.Label() : QString()) + shown + field.Unit + kFragmentEnd;
        result.Changed = true;
        if (field.Refills) result.Refill = true;
    }
    // Works with no fragments as well, because the heading ends in the separator too: "Updated
    // Morning; " becomes "Updated Morning".
    result.Text.chop(kFragmentEnd.size());
    return result;
}

Data::ColumnValues ColumnsToWrite(const RecordTable& table, const Values& form)
{
    // Takes values whether or not they differ from the stored ones; Compare plays no part. The
    // skip rules must stay the same as in CheckFits, or a save could write a value that was not
    // checked, or be refused over one it does not write.
    Data::ColumnValues columns;
    for (const Field& field : table.Fields) {
        if (field.Writes == Write::Never || !FieldWritable(field)) continue;
        const FieldValue* value = Find(form, field.Column);
        if (!value) continue;
        if (field.Writes == Write::WhenSet && !value->Set) continue;
        columns.emplace_back(field.Column, value->Value);
    }
    return columns;
}

// ---------------------------------------------------------------- writing

bool MayChange(const RecordTable& table, qint64 key)
{
    const bool right = table.Right ? table.Right() : Data::UpdatePriv;
    if (!right) return false;
    // A key of 0 or less means a record still to be added, which no rule per record can judge; the
    // general right alone decides then.
    return key <= 0 || !table.RecordRight || table.RecordRight(key);
}

Outcome CheckFits(const RecordTable& table, const Values& form)
{
    std::vector<Data::FieldToFit> fields;
    for (const Field& field : table.Fields) {
        if (field.Writes == Write::Never || !FieldWritable(field)) continue;
        const FieldValue* value = Find(form, field.Column);
        if (!value) continue;
        if (field.Writes == Write::WhenSet && !value->Set) continue;
        fields.push_back({field.Column, value->Value, FieldCaption(field)});
    }
    switch (Data::CheckValuesFit(table.Table, fields)) {
    case Data::FitResult::Fits: return Outcome::Done;
    case Data::FitResult::Refused: return Outcome::Refused;
    case Data::FitResult::Failed: return Outcome::Failed;
    }
    return Outcome::Failed;
}

bool SessionEnded(quint64 session)
{
    if (session == 0 || Data::SessionLasts(session)) return false;
    TellRefusal({QStringLiteral("This window belongs to a session that has ended; nothing was saved."),
                 QStringLiteral("Close the window and open it again.")});
    return true;
}

SaveResult Save(const RecordTable& table, EditorState& state, const Values& form)
{
    SaveResult result;
    // With no edits or no record loaded, the result stays Outcome::Nothing and no message is
    // shown.
    if ((!state.Modified && !state.ChildrenModified) || !state.Loaded) return result;
    // Asked before the rights and the table's checks, since the key and Seq were read in that
    // earlier session.
    if (SessionEnded(state.Session)) {
        result.Result = Outcome::Refused;
        return result;
    }
    if (!MayChange(table, state.Key)) {
        TellRefusal({table.RightRefusal, QString()});
        result.Result = Outcome::Refused;
        return result;
    }
    // The table's own checks (narrower ranges, names in use) speak first;
    // then no value may be one its column cannot hold.
    if (table.Check && !table.Check(state, form)) {
        result.Result = Outcome::Refused;
        return result;
    }
    if (const Outcome fits = CheckFits(table, form); fits != Outcome::Done) {
        result.Result = fits;
        return result;
    }

    bool rowWritten = false;
    Data::GuardedSave save;
    save.ItemType = table.ItemType;
    save.Table = table.Table;
    save.KeyColumn = table.KeyColumn;
    save.Key = state.Key;
    save.Seq = state.Seq;
    // The callbacks capture locals of Save by reference, which holds because SaveGuarded runs them
    // before Save returns. The form is compared with the row handed in here, not with the values
    // loaded into the window.
    save.Build = [&](const Data::RowSet& stored, Data::GuardedRowChange& change, Data::SaveRefusal&) {
        const ChangeTextResult text = ChangeText(table, stored, form);
        // Decides whether the row is written at all. Child edits alone with ChildOnlyWritesRow
        // false leave the row untouched; edits typed back to the stored values, with no child
        // changes, still write it.
        const bool childrenChanged =
            state.ChildrenModified || (table.ChildrenChanged && table.ChildrenChanged());
        change.Text = text.Text;
        change.Values = ColumnsToWrite(table, form);
        // Child edits flagged beside edits of the fields write the row too.
        change.WriteRow = text.Changed || !childrenChanged || table.ChildOnlyWritesRow ||
                          (state.ChildrenModified && state.Modified);
        rowWritten = change.WriteRow;
        result.Refill = text.Refill;
        return true;
    };
    if (table.LockFirst) save.LockFirst = [&] { return table.LockFirst(state.Key); };
    // WriteChildren runs on every save that gets this far, even with no child edits, and comes
    // before the table's Within, which can therefore rely on the child rows being written.
    save.Within = [&](Data::SaveRefusal& refusal) {
        SaveContext context{table, state.Key, form, refusal};
        if (table.WriteChildren && !table.WriteChildren(context)) return false;
        if (table.Within && !table.Within(context)) return false;
        return true;
    };
    Data::SaveRefusal refusal;
    const Data::GuardedSaveResult saved = Data::SaveGuarded(save, refusal);
    if (table.Ended) table.Ended();
    switch (saved) {
    case Data::GuardedSaveResult::Saved: break;
    case Data::GuardedSaveResult::Refused:
        refusal.Show();
        result.Result = Outcome::Refused;
        // Build may have set Refill before the save was turned down, so it is taken back here and
        // in the failure case.
        result.Refill = false;
        return result;
    case Data::GuardedSaveResult::Failed:
        result.Result = Outcome::Failed;
        result.Refill = false;
        return result;
    }
    // Follows the Seq=Seq+1 of the UPDATE without reloading: loaded at 4, the state moves to 5 and
    // the next save from this window matches. If only child rows were written, the stored Seq did
    // not move, and counting up would make that next save miss its row.
    if (rowWritten) state.Seq += 1;
    state.Modified = false;
    state.ChildrenModified = false;
    result.Result = Outcome::Done;
    result.UpdatedBy = UpdatedByText(Data::CurrentUserID, QDateTime::currentDateTime());
    if (table.AfterSave) table.AfterSave(state.Key);
    return result;
}

qint64 Add(const RecordTable& table)
{
    // Key 0 asks for the table's general right only.
    if (!MayChange(table, 0)) {
        TellRefusal({table.RightRefusal, QString()});
        return 0;
    }
    qint64 key = 0;
    {
        // The new row and what Added writes into it stand or fall together.
        Data::Transaction transaction;
        if (transaction.Failed()) return 0;
        key = Data::NewRecord(table.ItemType);
        // Returning before Commit rolls back, so neither a failed insert nor a failing Added hook
        // leaves a half-filled row.
        if (key <= 0) return 0;
        if (table.Added && !table.Added(key)) return 0;
        if (!transaction.Commit()) return 0;
    }
    // Reported outside the transaction's scope, so that whoever reads the record on hearing of it
    // finds the committed row.
    Data::RecordChanged(table.ItemType, key);
    return key;
}

bool WithdrawAdded(const RecordTable& table, qint64 key, qint64 seq)
{
    if (key <= 0 || !MayChange(table, key)) return false;
    bool withdrawn = false;
    {
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        std::optional<Refusal> refusal;
        // A failed query and a guard that finds rows both keep the record, and no refusal is
        // shown.
        if (!FindGuardRefusal(table, key, refusal) || refusal) return false;
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM ") + Data::BackQuoted(table.Table) + QStringLiteral(" WHERE ") +
                                  Data::BackQuoted(table.KeyColumn) + QStringLiteral("=? AND `Seq`=?"),
                              {key, seq}))
            return false;
        // The Seq in the WHERE clause detects a save made meanwhile: added at 1 and since saved to
        // 2, the DELETE matches no row, the count is 0 and the record stays. The commit below then
        // merely ends the transaction.
        withdrawn = Data::DB && Data::DB->AffectedRows() == 1;
        if (!transaction.Commit()) return false;
    }
    if (withdrawn) Data::RecordChanged(table.ItemType, key);
    return withdrawn;
}

Outcome Delete(const RecordTable& table, EditorState& state, const QString& name)
{
    if (SessionEnded(state.Session)) return Outcome::Refused;
    if (!state.Loaded || state.Key <= 0) {
        TellRefusal({table.SelectFirst ? table.SelectFirst() : QStringLiteral("Select a record to delete first."),
                     QString()});
        return Outcome::Refused;
    }
    // Copied because state.Clear() resets state.Key before AfterDelete needs the key.
    const qint64 key = state.Key;
    if (!MayChange(table, key)) {
        TellRefusal({table.RightRefusal, QString()});
        return Outcome::Refused;
    }
    std::optional<Refusal> refusal;
    // Asked before the question, so that the user does not confirm a deletion that is already
    // blocked.
    if (!FindGuardRefusal(table, key, refusal)) return Outcome::Failed;
    if (refusal) {
        TellRefusal(*refusal);
        return Outcome::Refused;
    }
    const bool confirmed = table.Confirm ? table.Confirm(key, name) : DefaultConfirm(table, name);
    if (!confirmed) return Outcome::Nothing;

    {
        // Opened only after the answer, so that no transaction stays open while the question
        // waits.
        Data::Transaction transaction;
        if (transaction.Failed()) return Outcome::Failed;
        // Another user may have started to use the record since the question.
        if (!FindGuardRefusal(table, key, refusal)) return Outcome::Failed;
        if (!refusal) {
            // Looks for the row before any child is removed or the journal is written, so a record
            // that is already gone is refused with nothing to undo.
            Data::RowSet rows;
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT ") + Data::BackQuoted(table.KeyColumn) +
                                     QStringLiteral(" FROM ") + Data::BackQuoted(table.Table) +
                                     QStringLiteral(" WHERE ") + Data::BackQuoted(table.KeyColumn) +
                                     QStringLiteral("=?"),
                                 {Data::Id(key)}))
                return Outcome::Failed;
            if (rows.AfterLastRow()) refusal = Refusal{kGone, QString()};
        }
        if (refusal) transaction.NothingToDo();  // nothing written yet
        if (!refusal) {
            if (table.RemoveChildren && !table.RemoveChildren(key)) return Outcome::Failed;
            WriteLog(11, table.ItemType, QStringLiteral("D"), key, name + QStringLiteral(" Deleted"));
            // WriteLog hands back no result here; a failed journal entry is caught through the
            // transaction, before the row is deleted.
            if (transaction.Failed()) return Outcome::Failed;
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM ") + Data::BackQuoted(table.Table) +
                                      QStringLiteral(" WHERE ") + Data::BackQuoted(table.KeyColumn) +
                                      QStringLiteral("=?"),
                                  {Data::Id(key)}))
                return Outcome::Failed;
            // The row can still vanish between the SELECT and the DELETE. Skipping the commit then
            // also undoes the child removals and the journal entry.
            if (Data::DB->AffectedRows() != 1) {
                refusal = Refusal{kGone, QString()};
            } else if (!transaction.Commit()) {
                return Outcome::Failed;
            }
        }
        // A refusal leaves the scope uncommitted: everything is rolled back.
    }
    // Told only now that the scope above has closed the transaction.
    if (refusal) {
        TellRefusal(*refusal);
        return Outcome::Refused;
    }
    state.Clear();
    if (table.AfterDelete) table.AfterDelete(key);
    return Outcome::Done;
}

}  // namespace RecordEditor
