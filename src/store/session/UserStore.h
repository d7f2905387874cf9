#pragma once
// The user accounts as their two windows change them: a user's own password
// (any logged-in user, on his own row only) and the accounts editor (an
// administrator with the update right). Rows of table user only; every value
// is bound, every write is one transaction with its journal row, re-reads the
// row and refuses when another user saved it since it was loaded.

#include "recordeditor/RecordEditor.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace UserStore {

// ---------------------------------------------------------------- the keeper rule

// Every account write needs the administrator and the update right, so an
// enabled account keeps both: a save, disabling, deletion or undo that would
// leave none is refused with this text. Each such write locks, first in its
// transaction, the accounts the rule counts (FOR UPDATE, in key order) and
// counts them as committed after writing, so two workstations taking the
// rights at once wait for each other and the second is refused.
inline const QString kLastKeeper =
    QStringLiteral("At least one active account must keep both the Data Administrator and the Update privilege.");

// For an undo of journal entries, inside its transaction before it locks the
// entries' rows: when any entry is of an account, locks the rows the rule
// counts with those accounts' rows; accounts says whether any is. False
// after a failed query (reported).
bool LockKeepersForUndo(const std::vector<qint64>& logIds, bool& accounts);
// After the writes, in the same transaction: whether an enabled account keeps
// both rights. False after a failed query (reported).
bool KeeperRemains(bool& remains);

// ---------------------------------------------------------------- own password

// The logged-in user's row as the password window shows it.
struct OwnAccount {
    qint64 UserID = 0;   // 0: nobody logged in, or the row is gone
    qint64 Seq = 0;
    QString Username;
    QString Fullname;
};

// Loads the row of Data::CurrentUserID. False after a failed query (reported);
// true with UserID 0 when nobody is logged in or the row is gone.
bool LoadOwnAccount(OwnAccount& account);

struct PasswordChange {
    QString OldPassword;
    QString NewPassword;     // both empty: the password stays, the row is still stamped
    QString VerifyPassword;
};

enum class PasswordOutcome {
    Saved,       // committed; account.Seq is one higher
    WrongOld,    // "Old password is not correct"
    Mismatch,    // the new password and its verification differ (compared exactly)
    Refused,     // another user's save, the row gone, or its user no longer logged in
    Failed,      // a database failure (reported)
};

// Stores a new digest (method 3, salted with the user name) in the loaded row,
// stamped and journalled, in one transaction: the row is read again, its Seq
// compared, then the old password proved (with the row's own method), then the
// new pair. Only the row that was loaded, and only while its user is the one
// logged in. Every refusal is told after the transaction; nothing is written then.
PasswordOutcome ChangeOwnPassword(OwnAccount& account, const PasswordChange& change);

// ---------------------------------------------------------------- accounts

// Whether the logged-in user may change accounts (the administrator and the
// update right); every write below checks it itself.
bool MayKeepAccounts();

// The accounts table of the record editor: the change text ("Updated <full
// name>; Username: ...; Password Changed; Enabled: True; ..."), the checks of
// a save and, in its transaction, that the user name is no other account's and
// that an enabled administrator remains.
const RecordEditor::RecordTable& AccountTable();

// Start screens.
constexpr qint64 kStartScheduling = 0;
constexpr qint64 kStartMedical = 49;
constexpr qint64 kStartCheckIn = 54;

// The form of one account as the window shows it.
struct AccountForm {
    QString Username;
    // The user name as it was stored when the account was loaded into the
    // form (empty for none): a name that differs from it only by blanks
    // around it is the same name.
    QString LoadedUsername;
    QString Fullname;
    QString NewPassword;
    QString VerifyPassword;
    bool Enabled = true;
    qint64 DeptID = 0;        // 0: "(None)" or no row chosen
    QString DeptName;         // as the popup shows it
    bool AdminPriv = false, PrintPriv = false, UpdatePriv = false, StaffPriv = false, ActivityPriv = false,
         PermissionPriv = false, BankerPriv = false, MedicalPriv = false, SetWeeksPriv = false, MealPrepPriv = false;
    qint64 StartScreen = kStartScheduling;
};

// The record editor's values of the form; a new password goes in as its
// digest (method 3, salted with the form's user name) when the pair matches.
RecordEditor::Values AccountValues(const AccountForm& form);

// The accounts, by full name; only enabled ones when activeOnly.
bool LoadAccountList(bool activeOnly, std::vector<RecordEditor::ListRow>& rows);

// Saves the form into the account of state (RecordEditor::Save over the table).
RecordEditor::SaveResult SaveAccount(RecordEditor::EditorState& state, const AccountForm& form);

// A new account with the defaults ("[New]", enabled, print and update rights);
// its key, 0 after a refusal or failure (told).
qint64 AddAccount();

// Deletes the account of state after the question "Really delete <name>?".
// Refused (told): no account loaded, one's own account, an account that
// tagged any record (UpdateBy of any item table, or a Slack message sent), the
// last enabled administrator, a row another user changed or deleted meanwhile.
RecordEditor::Outcome DeleteAccount(RecordEditor::EditorState& state, const QString& fullname);

// The first table that holds a record tagged by the user ("slackmsg" for a
// sent message); empty when none. False after a failed query (reported).
bool FindTaggingTable(qint64 userId, QString& table);

// Whether a sign-up automatic-login section may be written for the account:
// only by an administrator, and only for an account whose stored digest is
// not empty (such an account never logs in). On true, digest holds the
// account's stored digest as it is now; on false the user has been told.
bool MayWriteSignupSection(qint64 userId, QString& digest);

// The four lines of a sign-up computer's automatic-login section for the
// account: its user name, its stored digest and the validation digest of the
// sign-up computers' name (Data::SignupComputerName), each value in Base64.
QByteArray SignupAutoLoginSection(const QString& username, const QString& storedDigest);

// "Signup AutoLogin": after MayWriteSignupSection, asks for a file (proposed
// "Signup") and appends the section to it, the earlier content kept and the
// file replaced whole. False when refused, cancelled or not written (the user
// has been told, except after a cancel).
bool AppendSignupAutoLogin(qint64 userId, const QString& shownUsername);

// User names that more than one account holds (by the column's collation).
bool DuplicateUsernames(QStringList& names);
// Warns of them ("The following Usernames are not unique:"); nothing when none.
void WarnDuplicateUsernames();

}  // namespace UserStore
