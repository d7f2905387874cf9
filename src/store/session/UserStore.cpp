// The user accounts: a user's own password and the accounts editor's table,
// list, additions and deletions.

#include "session/UserStore.h"

#include "data/Batch.h"
#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/FileChooser.h"
#include "data/GuardedSave.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/SQL.h"
#include "session/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace UserStore {

namespace {

using RecordEditor::Compare;
using RecordEditor::Field;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

const QString kUserTable = QStringLiteral("user");
const QString kUserKey = QStringLiteral("UserID");
const QString kUserNotAllowed = QStringLiteral("You are not allowed to change user accounts.");
const QString kUserGone = QStringLiteral("Cannot save this record because it no longer exists");
const QString kUserChangedBy = QStringLiteral("Cannot save this record because it has been changed by ");
// Values of the form that are no column: the typed pair, for the checks.
const QString kFormNewPassword = QStringLiteral("NewPassword");
// Neither name is among the Fields of MakeAccountTable: the typed pair only reaches
// CheckAccountForm, while the columns Pwd and PwdMethod get their values separately in
// AccountValues.
const QString kFormVerifyPassword = QStringLiteral("VerifyPassword");

void TellUserStop(const QString& message, const QString& explanation = QString())
{
    MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
}

// Gives Enabled and the rights one kind of field: compared as a boolean, with the two states
// worded True and False.
Field UserFlag(const QString& column, const QString& label)
{
    Field field{column, Label(label), Compare::Boolean};
    field.TrueText = QStringLiteral("True");
    field.FalseText = QStringLiteral("False");
    return field;
}

// A column missing from the form reads as an empty string, so the checks cannot tell it from an
// empty entry: a form without the password pair counts as one without a new password.
QString FormText(const RecordEditor::Values& form, const QString& column)
{
    const FieldValue* value = RecordEditor::Find(form, column);
    return value ? value->Text : QString();
}

// A missing or unset value counts as 0, which the checks read as off: without MedicalPriv the
// medical start screen is refused, and without Enabled the user name check is skipped.
qint64 FormKey(const RecordEditor::Values& form, const QString& column)
{
    const FieldValue* value = RecordEditor::Find(form, column);
    return value && value->Set ? value->Value.toLongLong() : 0;
}

// For statements whose first column is a number, such as SELECT EXISTS. The return value only says
// whether the query ran; the answer is in found, which a failed query leaves untouched.
bool ExistsRow(const QString& sql, const QVariantList& params, bool& found)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    found = !rows.AfterLastRow() && rows.Column(0).IntegerValue() != 0;
    return true;
}

// The rows the keeper rule counts, the enabled accounts with both the
// administrator and the update right (the rights that every account write
// needs, so that the accounts can always be changed again), and the accounts
// `others` a write is about to change, locked in key order inside the
// writing transaction. Every write that may take those rights locks them
// first, so two workstations taking them from each other wait for each
// other, and the second counts what the first committed.
bool LockKeepers(const QList<qint64>& others)
{
    // The rows are never read; the statement runs for its locks alone.
    Data::RowSet rows;
    // IN needs at least one mark, so an empty list is sent as one mark bound to 0, the ID that
    // stands for nobody. The count of marks and the parameters must change together: two accounts
    // give two marks and two IDs.
    return Data::SQLSelect(rows,
                           QStringLiteral("SELECT UserID FROM user WHERE (AdminPriv<>0 AND UpdatePriv<>0 AND "
                                          "Enabled<>0) OR UserID IN (") +
                               Batch::Marks(std::max<qsizetype>(1, others.size())) +
                               QStringLiteral(") ORDER BY UserID FOR UPDATE"),
                           others.isEmpty() ? QVariantList{Data::Id(0)} : Batch::IdParams(others));
}

// Whether an enabled account other than `except` (0: any) keeps both rights.
// Inside the writing transaction it is read as committed (a locking read, on
// the rows LockKeepers holds); a check before a question reads plainly.
bool AnotherKeeperRemains(qint64 except, bool& remains, bool writing = true)
{
    Data::RowSet rows;
    // One row answers the question, hence LIMIT 1. FOR UPDATE is left out when writing is false,
    // as DeleteAccount then still has its question to ask and no transaction open that could hold
    // the lock.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT UserID FROM user WHERE AdminPriv<>0 AND UpdatePriv<>0 AND Enabled<>0 "
                                        "AND UserID<>? ORDER BY UserID LIMIT 1") +
                             (writing ? QStringLiteral(" FOR UPDATE") : QString()),
                         {Data::Id(except)}))
        return false;
    remains = !rows.AfterLastRow();
    return true;
}

// The form's checks before the save's transaction: the medical start
// screen, the typed password pair (exactly), then a new user name for an
// enabled account without a new password. The stored name is compared only
// while the row is the one loaded: otherwise its Seq refuses the save.
bool CheckAccountForm(const RecordEditor::EditorState& state, const RecordEditor::Values& form)
{
    // Judged on the form alone, because both columns are saved together: taking the medical right
    // from a user whose start screen is the medical one is refused until the start screen is
    // changed too.
    if (FormKey(form, QStringLiteral("StartScreen")) == kStartMedical &&
        FormKey(form, QStringLiteral("MedicalPriv")) == 0) {
        TellUserStop(QStringLiteral("Medical Start Screen is not valid without Medical Privilege"));
        return false;
    }
    // One entry filled and the other empty is a mismatch as well. Past this comparison, typed is
    // either empty or the confirmed new password, the same condition under which AccountValues
    // makes a new digest.
    const QString typed = FormText(form, kFormNewPassword);
    const QString verify = FormText(form, kFormVerifyPassword);
    if (typed != verify) {
        TellUserStop(QStringLiteral("Passwords do not match, please re-enter the new password and verification"));
        return false;
    }
    // With a new password the name may change freely, since AccountValues salts the new digest
    // with the new name. Only an enabled account that keeps its old digest goes on to the
    // comparison with the stored name.
    if (!typed.isEmpty() || FormKey(form, QStringLiteral("Enabled")) == 0) return true;
    Data::RowSet stored;
    if (!Data::SQLSelect(stored, QStringLiteral("SELECT Seq, Username FROM user WHERE UserID=?"),
                         {Data::Id(state.Key)}))
        return false;
    if (stored.AfterLastRow() || stored.Column(QStringLiteral("Seq")).IntegerValue() != state.Seq) return true;
    // The exact stored name: the server's comparison ignores letter case and
    // trailing blanks, and any other name needs a digest of its own.
    if (stored.Column(QStringLiteral("Username")).StringValue() != FormText(form, QStringLiteral("Username"))) {
        TellUserStop(QStringLiteral("The password must be reset when changing the username"));
        return false;
    }
    return true;
}

// In the save's transaction, after the row is written: no other account has
// the user name, and an enabled account with both rights remains.
bool CheckAccountRules(RecordEditor::SaveContext& context)
{
    // The server compares the names here, without regard to letter case, so "anna" is refused when
    // another account is "Anna". The account's own row, already written, is left out by its key.
    const QString name = FormText(context.Form, QStringLiteral("Username"));
    bool taken = false;
    if (!ExistsRow(QStringLiteral("SELECT EXISTS(SELECT 1 FROM user WHERE Username=? AND UserID<>?) AS found"),
                   {name, Data::Id(context.Key)}, taken))
        return false;
    if (taken) {
        // A false return with the refusal set means a broken rule; a false return without it means
        // a failed query. Keep the two apart when adding a rule.
        context.Refusal.Set(QStringLiteral("Another account already has the user name ") + name +
                            QStringLiteral("."));
        return false;
    }
    bool remains = false;
    // Passing 0 leaves no account out: the saved row is already written and counts with its new
    // rights. Taking AdminPriv from the only keeper therefore finds no row and is refused, while a
    // second keeper lets it pass.
    if (!AnotherKeeperRemains(0, remains)) return false;
    if (!remains) {
        context.Refusal.Set(kLastKeeper);
        return false;
    }
    return true;
}

// Describes the user table to the record editor: each field joins a column to its label, the way a
// change is noticed and the time it is written. The form's values are looked up by column name, so
// a column added here needs an entry of the same name in AccountValues.
RecordEditor::RecordTable MakeAccountTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::User;
    table.Table = kUserTable;
    table.KeyColumn = kUserKey;
    table.NameColumn = QStringLiteral("Fullname");
    table.ListSql = QStringLiteral("SELECT UserID, Fullname FROM user ORDER BY Fullname");
    // Compared exactly: a new letter case is a new name as well.
    Field username{QStringLiteral("Username"), Label(QStringLiteral("Username: ")), Compare::Custom};
    username.Differs = [](const QVariant& stored, const FieldValue& form) { return stored.toString() != form.Text; };
    username.Caption = QStringLiteral("Username");
    Field fullname{QStringLiteral("Fullname"), Label(QStringLiteral("Full name: ")), Compare::Text, Write::Always,
                   true};
    fullname.Caption = QStringLiteral("Full name");
    // A new password accepted: its digest, named without a value.
    Field password{QStringLiteral("Pwd"), Label(QStringLiteral("Password Changed")), Compare::Custom, Write::WhenSet};
    // The stored digest plays no part: a set value is a change, even when the same password is
    // typed again, and an unset one is none.
    password.Differs = [](const QVariant&, const FieldValue& form) { return form.Set; };
    password.Caption = QStringLiteral("Password");
    // Raises no change of its own and has no label; it accompanies Pwd, as AccountValues sets both
    // or neither. A digest stored without its method could not be checked later, because
    // ChangeOwnPassword computes with the stored PwdMethod.
    Field method{QStringLiteral("PwdMethod"), Label(QString()), Compare::Never, Write::WhenSet};
    Field start{QStringLiteral("StartScreen"), Label(QStringLiteral("Start Screen: ")), Compare::Key};
    table.Fields = {
        username,
        fullname,
        password,
        method,
        UserFlag(QStringLiteral("Enabled"), QStringLiteral("Enabled: ")),
        {QStringLiteral("DeptID"), Label(QStringLiteral("Department: ")), Compare::Key},
        UserFlag(QStringLiteral("AdminPriv"), QStringLiteral("Data Administrator: ")),
        UserFlag(QStringLiteral("PrintPriv"), QStringLiteral("Print: ")),
        UserFlag(QStringLiteral("UpdatePriv"), QStringLiteral("Update: ")),
        UserFlag(QStringLiteral("StaffPriv"), QStringLiteral("Staff: ")),
        UserFlag(QStringLiteral("ActivityPriv"), QStringLiteral("Activities: ")),
        UserFlag(QStringLiteral("PermissionPriv"), QStringLiteral("Camper Qualifications: ")),
        UserFlag(QStringLiteral("BankerPriv"), QStringLiteral("Banker: ")),
        UserFlag(QStringLiteral("MedicalPriv"), QStringLiteral("Medical: ")),
        UserFlag(QStringLiteral("SetWeeksPriv"), QStringLiteral("Set Weeks: ")),
        UserFlag(QStringLiteral("MealPrepPriv"), QStringLiteral("Meal Prep: ")),
        start,
    };
    // A function and not a stored answer, because the table is built once while the rights of the
    // current user can differ from one call to the next.
    table.Right = [] { return MayKeepAccounts(); };
    table.RightRefusal = kUserNotAllowed;
    table.Check = CheckAccountForm;
    // The account being saved is locked along with the keepers even if it is none itself. One
    // statement then takes the locks in key order; locking the row first and the keepers later
    // could deadlock two saves.
    table.LockFirst = [](qint64 key) { return LockKeepers({key}); };
    table.Within = CheckAccountRules;
    // Looks through the whole table and not just the saved account. CheckAccountRules has already
    // refused a name taken by another account, so this serves to report duplicates among the other
    // rows.
    table.AfterSave = [](qint64) { WarnDuplicateUsernames(); };
    table.RecordWord = QString();
    return table;
}

}  // namespace

// ---------------------------------------------------------------- the keeper rule

bool LockKeepersForUndo(const std::vector<qint64>& logIds, bool& accounts)
{
    // Set before the first query, so that accounts is false after a failure too. The caller learns
    // from it whether the undo touches user accounts and the keeper rule has to be checked after
    // the writes.
    accounts = false;
    QList<qint64> users;
    // Limits the parameters of one statement: 2500 entries are read in three queries of 1000, 1000
    // and 500. Only the reading is split; the accounts found are collected and locked together
    // below.
    for (const QList<qint64>& chunk : Batch::Chunks(QList<qint64>(logIds.begin(), logIds.end()), 1000)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT RecordID FROM log WHERE ItemType=? AND LogID IN (") +
                                 Batch::Marks(chunk.size()) + QLatin1Char(')'),
                             QVariantList{Data::Id(ItemType::User)} + Batch::IdParams(chunk)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) users << rows.Column(0).IntegerValue();
    }
    // No entry concerns an account: nothing is locked, and accounts stays false.
    if (users.isEmpty()) return true;
    accounts = true;
    // Several entries may belong to one account, so repeats are dropped. A single call for the
    // users of all chunks keeps the locks in key order, which one call for each chunk would not.
    return LockKeepers(Batch::Distinct(users));
}

// Uses the locking read, so it belongs inside the writing transaction, after LockKeepersForUndo
// and after the writes whose result it is to judge.
bool KeeperRemains(bool& remains) { return AnotherKeeperRemains(0, remains); }

// ---------------------------------------------------------------- own password

bool LoadOwnAccount(OwnAccount& account)
{
    // Emptied first, so a failed query, a missing row or nobody logged in leaves UserID 0, which
    // ChangeOwnPassword refuses. The last two still return true, because no query failed.
    account = OwnAccount();
    if (Data::CurrentUserID == 0) return true;
    Data::RowSet row;
    if (!Data::SQLSelect(row, QStringLiteral("SELECT UserID, Seq, Username, Fullname FROM user WHERE UserID=?"),
                         {Data::Id(Data::CurrentUserID)}))
        return false;
    if (row.AfterLastRow()) return true;
    account.UserID = row.Column(kUserKey).IntegerValue();
    account.Seq = row.Column(QStringLiteral("Seq")).IntegerValue();
    account.Username = row.Column(QStringLiteral("Username")).StringValue();
    account.Fullname = row.Column(QStringLiteral("Fullname")).StringValue();
    return true;
}

PasswordOutcome ChangeOwnPassword(OwnAccount& account, const PasswordChange& change)
{
    // The account was loaded earlier, and another user may have logged in since; the comparison
    // with the current user stops a change to the wrong account.
    if (account.UserID == 0 || account.UserID != Data::CurrentUserID) {
        TellUserStop(QStringLiteral("The password can only be changed while its user is logged in."));
        return PasswordOutcome::Refused;
    }
    // Build replaces this start value when it refuses, so that the caller can tell a wrong old
    // password from a mismatch. If it still says Failed after a refusal, the refusal came from the
    // save itself, a changed or missing row for instance, and is returned as Refused.
    PasswordOutcome outcome = PasswordOutcome::Failed;
    Data::GuardedSave save;
    save.ItemType = ItemType::User;
    save.Table = kUserTable;
    save.KeyColumn = kUserKey;
    save.Key = account.UserID;
    save.Seq = account.Seq;
    save.ChangedBy = kUserChangedBy;
    save.Gone = kUserGone;
    // Works on the stored row handed in by the save, not on what LoadOwnAccount read. It captures
    // locals by reference, so it must not outlive this call.
    save.Build = [&](const Data::RowSet& stored, Data::GuardedRowChange& row, Data::SaveRefusal& refusal) {
        const QString digest = stored.Column(QStringLiteral("Pwd")).StringValue();
        const QString username = stored.Column(QStringLiteral("Username")).StringValue();
        const qint64 method = stored.Column(QStringLiteral("PwdMethod")).IntegerValue();
        // The typed password is digested with the method and the user name stored in the row, so a
        // digest made by another method than the current one can still be checked. An account
        // without a digest is refused whatever is typed.
        if (digest.isEmpty() || Data::PasswordDigest(method, change.OldPassword, username) != digest) {
            outcome = PasswordOutcome::WrongOld;
            refusal.Set(QStringLiteral("Old password is not correct"));
            return false;
        }
        // Both entries empty mean no new password: the old one is still checked, and the save goes
        // on without any column values. One filled entry is enough to count as an attempt and then
        // fails the comparison.
        const bool newPassword = !change.NewPassword.isEmpty() || !change.VerifyPassword.isEmpty();
        if (newPassword && change.NewPassword != change.VerifyPassword) {
            outcome = PasswordOutcome::Mismatch;
            refusal.Set(QStringLiteral("Passwords do not match, please re-enter the new password and verification"));
            return false;
        }
        row.Text = QStringLiteral("Updated ") + stored.Column(QStringLiteral("Fullname")).StringValue();
        if (newPassword) {
            row.Text += QStringLiteral("; Password Changed");
            // Method and digest are written together, since the next check reads the method from
            // the row. The salt is the stored user name, which this save leaves as it is.
            row.Values = {{QStringLiteral("PwdMethod"), Data::Id(Data::kCurrentPasswordMethod)},
                          {QStringLiteral("Pwd"),
                           Data::PasswordDigest(Data::kCurrentPasswordMethod, change.NewPassword, username)}};
        }
        return true;
    };
    Data::SaveRefusal refusal;
    switch (Data::SaveGuarded(save, refusal)) {
    // Each write moves the row's Seq one on, so the copy held by the caller follows: loaded at 4,
    // it is 5 after the save. Without this a second change from the same account data would be
    // refused as changed by somebody else.
    case Data::GuardedSaveResult::Saved: account.Seq += 1; return PasswordOutcome::Saved;
    case Data::GuardedSaveResult::Refused:
        refusal.Show();
        return outcome == PasswordOutcome::Failed ? PasswordOutcome::Refused : outcome;
    case Data::GuardedSaveResult::Failed: break;
    }
    return PasswordOutcome::Failed;
}

// ---------------------------------------------------------------- accounts

bool MayKeepAccounts() { return Data::CurrentUserID != 0 && Data::AdminPriv && Data::UpdatePriv; }

// Built at the first call and kept until the program ends, so the returned reference stays valid
// and every caller shares one description.
const RecordEditor::RecordTable& AccountTable()
{
    static const RecordEditor::RecordTable table = MakeAccountTable();
    return table;
}

// Turns the form into values keyed by column name, as the fields of MakeAccountTable expect them.
// Nothing is refused here: a mismatched pair is passed on as typed, with Pwd and PwdMethod unset,
// and CheckAccountForm stops the save.
RecordEditor::Values AccountValues(const AccountForm& form)
{
    using RecordEditor::FieldValue;
    // User names are kept without leading or trailing blanks, as the login
    // looks them up; the digest is salted with the name as it is stored. A
    // name an earlier version stored with blanks around it is the same name
    // as without them: it stays as stored, so that its digest still fits,
    // until a new password is set, which stores it without them.
    const bool newPassword = !form.NewPassword.isEmpty() && form.NewPassword == form.VerifyPassword;
    const QString typed = form.Username.trimmed();
    const bool sameAsLoaded = !form.LoadedUsername.isEmpty() && form.LoadedUsername.trimmed() == typed;
    // Loaded as " lake" and shown unchanged, the name stays " lake"; with a new password it
    // becomes "lake", and the digest is salted with "lake". Typing "Lake" is another name, because
    // this comparison heeds letter case, and CheckAccountForm then asks an enabled account for a
    // new password.
    const QString username = sameAsLoaded && !newPassword ? form.LoadedUsername : typed;
    RecordEditor::Values values = {
        {QStringLiteral("Username"), FieldValue::OfText(username)},
        {QStringLiteral("Fullname"), FieldValue::OfText(form.Fullname)},
        {kFormNewPassword, FieldValue::OfText(form.NewPassword)},
        {kFormVerifyPassword, FieldValue::OfText(form.VerifyPassword)},
        {QStringLiteral("Enabled"), FieldValue::OfBoolean(form.Enabled)},
        {QStringLiteral("DeptID"), FieldValue::OfKey(form.DeptID, form.DeptName)},
        {QStringLiteral("AdminPriv"), FieldValue::OfBoolean(form.AdminPriv)},
        {QStringLiteral("PrintPriv"), FieldValue::OfBoolean(form.PrintPriv)},
        {QStringLiteral("UpdatePriv"), FieldValue::OfBoolean(form.UpdatePriv)},
        {QStringLiteral("StaffPriv"), FieldValue::OfBoolean(form.StaffPriv)},
        {QStringLiteral("ActivityPriv"), FieldValue::OfBoolean(form.ActivityPriv)},
        {QStringLiteral("PermissionPriv"), FieldValue::OfBoolean(form.PermissionPriv)},
        {QStringLiteral("BankerPriv"), FieldValue::OfBoolean(form.BankerPriv)},
        {QStringLiteral("MedicalPriv"), FieldValue::OfBoolean(form.MedicalPriv)},
        {QStringLiteral("SetWeeksPriv"), FieldValue::OfBoolean(form.SetWeeksPriv)},
        {QStringLiteral("MealPrepPriv"), FieldValue::OfBoolean(form.MealPrepPriv)},
        {QStringLiteral("StartScreen"), FieldValue::OfKey(form.StartScreen, QString::number(form.StartScreen))},
    };
    if (newPassword) {
        // The text beside the digest stays empty, so that the digest has no wording that could be
        // shown. The digest must be made from username as chosen above, the very name that is
        // saved.
        values.push_back({QStringLiteral("Pwd"),
                          FieldValue{Data::PasswordDigest(Data::kCurrentPasswordMethod, form.NewPassword, username),
                                     QString(), true}});
        values.push_back({QStringLiteral("PwdMethod"),
                          FieldValue::OfKey(Data::kCurrentPasswordMethod,
                                            QString::number(Data::kCurrentPasswordMethod))});
    } else {
        // Both fields are written only when set, so an unset pair leaves the stored digest and its
        // method as they are.
        values.push_back({QStringLiteral("Pwd"), FieldValue::Unset()});
        values.push_back({QStringLiteral("PwdMethod"), FieldValue::Unset()});
    }
    return values;
}

bool LoadAccountList(bool activeOnly, std::vector<RecordEditor::ListRow>& rows)
{
    Data::RowSet result;
    if (!Data::SQLSelect(result, activeOnly ? QStringLiteral("SELECT UserID, Fullname FROM user WHERE Enabled<>0 "
                                                             "ORDER BY Fullname")
                                            : AccountTable().ListSql))
        return false;
    // Cleared only after the query has succeeded, so a failed load leaves the caller's previous
    // list in place.
    rows.clear();
    for (; !result.AfterLastRow(); result.MoveNext())
        rows.push_back({result.Column(kUserKey).IntegerValue(), result.Column(QStringLiteral("Fullname")).StringValue(),
                        {}});
    return true;
}

// The form's values are computed first; the record editor then applies the rules of AccountTable:
// CheckAccountForm before the transaction, the keeper locks at its start, and CheckAccountRules
// once the row is written. The state brings the key and the Seq that the save is held against.
RecordEditor::SaveResult SaveAccount(RecordEditor::EditorState& state, const AccountForm& form)
{
    return RecordEditor::Save(AccountTable(), state, AccountValues(form));
}

qint64 AddAccount() { return RecordEditor::Add(AccountTable()); }

// Names the first table found with a record that carries this user, and stops there. An empty
// table with a true return means there is none; false means a query failed, which must not be
// taken for permission to delete.
bool FindTaggingTable(qint64 userId, QString& table)
{
    table.clear();
    // Every table of a kind of record carries UpdateBy; the names come from
    // the program's own item-type table, never from input.
    for (qint64 code = ItemType::Dept; code <= ItemTypeTempEvents; ++code) {
        // Codes in this range without a table of their own give an empty name or one that begins
        // with "<"; either would make an invalid statement.
        const QString name = Data::GetTableName(code);
        if (name.isEmpty() || name.startsWith(QLatin1Char('<'))) continue;
        bool found = false;
        // A table name cannot be bound as a parameter, so it is quoted and joined into the text;
        // the user ID is bound.
        if (!ExistsRow(QStringLiteral("SELECT EXISTS(SELECT 1 FROM ") + Data::BackQuoted(name) +
                           QStringLiteral(" WHERE UpdateBy=?) AS found"),
                       {Data::Id(userId)}, found))
            return false;
        if (found) {
            table = name;
            return true;
        }
    }
    // Asked separately because slackmsg names its user in SentByUserID, not in UpdateBy.
    bool sent = false;
    if (!ExistsRow(QStringLiteral("SELECT EXISTS(SELECT 1 FROM slackmsg WHERE SentByUserID=?) AS found"),
                   {Data::Id(userId)}, sent))
        return false;
    if (sent) table = QStringLiteral("slackmsg");
    return true;
}

namespace {

// Why the account may not be deleted now; empty when it may. writing: inside
// the deletion's transaction. False after a failed query (reported).
bool DeleteRefusal(qint64 key, const QString& fullname, RecordEditor::Refusal& refusal, bool writing)
{
    // Callers decide by the message, so it has to start empty: DeleteAccount passes the same
    // object before the question and again inside the transaction.
    refusal = RecordEditor::Refusal();
    QString table;
    if (!FindTaggingTable(key, table)) return false;
    if (!table.isEmpty()) {
        refusal = {fullname + QStringLiteral(" cannot be deleted"),
                   QStringLiteral("There are records tagged by this user.")};
        return true;
    }
    bool remains = false;
    // The account is still in the table at both checks, so it is left out by its key. With keepers
    // 3 and 8, deleting 3 is allowed because 8 remains; with 3 alone it is refused.
    if (!AnotherKeeperRemains(key, remains, writing)) return false;
    if (!remains) refusal = {kLastKeeper, QString()};
    return true;
}

}  // namespace

// Checks everything twice: first without locks, to spare the user a pointless question, then
// inside the transaction, whose answer counts. A refusal found there is shown only after the
// transaction has ended.
RecordEditor::Outcome DeleteAccount(RecordEditor::EditorState& state, const QString& fullname)
{
    using RecordEditor::Outcome;
    if (!MayKeepAccounts()) {
        TellUserStop(kUserNotAllowed);
        return Outcome::Refused;
    }
    if (!state.Loaded || state.Key <= 0) {
        TellUserStop(QStringLiteral("Select a user to delete first."));
        return Outcome::Refused;
    }
    const qint64 key = state.Key;
    if (key == Data::CurrentUserID) {
        TellUserStop(QStringLiteral("You cannot delete your own account."));
        return Outcome::Refused;
    }
    RecordEditor::Refusal refusal;
    if (!DeleteRefusal(key, fullname, refusal, false)) return Outcome::Failed;
    if (!refusal.Message.isEmpty()) {
        TellUserStop(refusal.Message, refusal.Explanation);
        return Outcome::Refused;
    }
    // Asked before the transaction opens, so no other workstation waits for locks while the dialog
    // is up. Only the first button, Delete, goes on.
    if (MessageBox(kIconQuestion, QStringLiteral("Really delete ") + fullname + QStringLiteral("?"), QString(),
                   QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return Outcome::Nothing;

    // Declared outside the block so that the message appears after the transaction is closed; a
    // dialog inside it would hold the locks until somebody answers.
    Data::SaveRefusal changed;
    {
        Data::Transaction transaction;
        if (transaction.Failed()) return Outcome::Failed;
        // The account's own row is locked along with the keepers before its Seq is read, so no
        // other write can slip in between that reading and the deletion.
        if (!LockKeepers({key})) return Outcome::Failed;
        Data::RowSet row;
        if (!Data::SQLSelect(row, QStringLiteral("SELECT Seq FROM user WHERE UserID=?"), {Data::Id(key)}))
            return Outcome::Failed;
        if (row.AfterLastRow()) {
            changed.Set(kUserGone);
        } else if (row.Column(QStringLiteral("Seq")).IntegerValue() != state.Seq) {
            changed.SetChangedRow(kUserTable, kUserKey, key, kUserChangedBy, kUserGone);
        } else {
            // Somebody may have used the account or changed the rights since the question.
            if (!DeleteRefusal(key, fullname, refusal, true)) return Outcome::Failed;
            if (!refusal.Message.isEmpty()) changed.Set(refusal.Message, refusal.Explanation);
        }
        if (changed.IsSet()) {
            // So far the transaction has only read and locked, so there is nothing to take back.
            transaction.NothingToDo();
        } else {
            // Logged in the same transaction and before the DELETE, while the row can still be
            // read. The call's own result is not looked at, so the transaction is asked right
            // after it whether something failed.
            WriteLog(11, ItemType::User, QStringLiteral("D"), key, fullname + QStringLiteral(" Deleted"));
            if (transaction.Failed()) return Outcome::Failed;
            Data::BeforeGuardedWrite(kUserTable, key);
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM user WHERE UserID=? AND Seq=?"),
                                  {Data::Id(key), Data::Id(state.Seq)}))
                return Outcome::Failed;
            // No row deleted means that the key and Seq no longer matched. The block then ends
            // without Commit, so that no log entry tells of a deletion that did not happen.
            if (Data::DB->AffectedRows() != 1) {
                changed.SetChangedRow(kUserTable, kUserKey, key, kUserChangedBy, kUserGone);
            } else if (!transaction.Commit()) {
                return Outcome::Failed;
            }
        }
    }
    if (changed.IsSet()) {
        changed.Show();
        return Outcome::Refused;
    }
    // The state still holds the key and Seq of the deleted row; both must go before the editor is
    // used again.
    state.Clear();
    return Outcome::Done;
}

// Asks for the administrator right but not for UpdatePriv, unlike MayKeepAccounts, as no account
// row is changed here. Whenever it returns false the digest is empty.
bool MayWriteSignupSection(qint64 userId, QString& digest)
{
    digest.clear();
    if (Data::CurrentUserID == 0 || !Data::AdminPriv) {
        TellUserStop(kUserNotAllowed);
        return false;
    }
    Data::RowSet row;
    if (!Data::SQLSelect(row, QStringLiteral("SELECT Pwd FROM user WHERE UserID=?"), {Data::Id(userId)}))
        return false;
    if (row.AfterLastRow()) {
        TellUserStop(QStringLiteral("Select a user first."));
        return false;
    }
    digest = row.Column(QStringLiteral("Pwd")).StringValue();
    // The section consists of the stored digest under the user's name, so an account without one
    // has nothing to write.
    if (digest.isEmpty()) {
        TellUserStop(QStringLiteral("This account has no password yet: set one before writing its automatic login."));
        return false;
    }
    return true;
}

// Builds a heading line and three lines of a word, a tab and a value. Digest and validation are in
// Base64, which contains neither tabs nor line ends and so cannot break this layout; the user name
// goes in as plain UTF-8.
QByteArray SignupAutoLoginSection(const QString& username, const QString& storedDigest)
{
#ifdef Q_OS_WIN
    const QByteArray end = "\r\n";
#else
    const QByteArray end = "\n";
#endif
    const QString name = username.trimmed();
    // The digest of the fixed computer name, salted with the user name, so it differs from user to
    // user. The method is given outright and does not follow kCurrentPasswordMethod: a new
    // password method leaves this line's form unchanged.
    const QByteArray validation =
        Data::PasswordDigest(3, Data::SignupComputerName, name).toUtf8().toBase64();
    return QByteArray("[Autologin]") + end + "Username\t" + name.toUtf8() + end + "Password\t" +
           storedDigest.toUtf8().toBase64() + end + "Validation\t" + validation + end;
}

bool AppendSignupAutoLogin(qint64 userId, const QString& shownUsername)
{
    QString digest;
    // The right and the digest come before the file dialog, so nobody picks a file for a section
    // that cannot be written.
    if (!MayWriteSignupSection(userId, digest)) return false;
    FileRequest request;
    request.Saving = true;
    request.ProposedName = QStringLiteral("Signup");
    request.FileType = QStringLiteral("Database Connection");
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return false;

    const QString fileName = QFileInfo(path).fileName();
    QByteArray bytes;
    QFile old(path);
    // Appending is done in memory: the old content is read, the section added and the whole
    // written back, so earlier sections stay in front. An existing file that cannot be opened must
    // stop here, or the write would replace its content with the new section alone. A new file
    // starts empty.
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly)) {
            TellUserStop(QStringLiteral("Cannot read ") + fileName, old.errorString());
            return false;
        }
        bytes = old.readAll();
        old.close();
    }
    bytes += SignupAutoLoginSection(shownUsername, digest);
    if (!Globals::WriteFileWhole(path, bytes)) {
        TellUserStop(QStringLiteral("Cannot write ") + fileName,
                     QStringLiteral("The automatic login information was not appended."));
        return false;
    }
    MessageBox(kIconNote, QStringLiteral("Automatic login information appended to ") + fileName, QString(),
               QStringLiteral("OK"), QString(), QString(), 1);
    return true;
}

// The server groups the names, without regard to letter case, so "Anna" and "anna" form one group
// of two and give one entry in the list.
bool DuplicateUsernames(QStringList& names)
{
    names.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT Username, COUNT(*) AS c FROM user GROUP BY Username "
                                              "HAVING c > 1 ORDER BY Username")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) names << rows.Column(QStringLiteral("Username")).StringValue();
    return true;
}

void WarnDuplicateUsernames()
{
    QStringList names;
    // A failed query ends as quietly as a list without duplicates, as SQLSelect has already
    // reported it. The function returns nothing, so it cannot hold up the save it follows.
    if (!DuplicateUsernames(names) || names.isEmpty()) return;
    MessageBox(kIconCaution, QStringLiteral("The following Usernames are not unique:"),
               names.join(QStringLiteral(", ")), QString(), QString(), QString(), 1);
}

}  // namespace UserStore
