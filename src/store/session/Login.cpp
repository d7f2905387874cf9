// The login and the session it opens.

#include "session/Globals.h"

#include "data/Calendar.h"
#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/SQL.h"
#include "data/Session.h"

#include <QByteArray>

namespace Globals {

namespace {

constexpr qint64 kOutputScreen = 2;

// The callbacks live in a function-local static, created on first use. Any of them may be unset,
// so the code here tests each one before calling it.
LoginWindows& Windows()
{
    static LoginWindows windows;
    return windows;
}

void Refuse(int icon, const QString& message)
{
    MessageBox(icon, message, QString(), QString(), QString(), QString(), 1);
}

QString FromBase64(const QString& text) { return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1())); }

// The user's part of the session ends whole, rights and all.
void EndSession() { Data::EndLogin(); }

// Builds the new session from the user's row in a local copy and publishes it in one step at the
// end, so the globals are never seen with one user's name and another's rights. Starting from
// WithoutUser() keeps the parts of the session that do not belong to a user.
void OpenSession(const Data::RowSet& user)
{
    auto right = [&](const char* column) { return user.Column(QLatin1String(column)).BooleanValue(); };
    Data::Session next = Data::CurrentSession().WithoutUser();
    next.UserID = user.Column(QStringLiteral("UserID")).IntegerValue();
    next.UserName = user.Column(QStringLiteral("Username")).StringValue();
    next.FullName = user.Column(QStringLiteral("Fullname")).StringValue();
    next.DeptID = user.Column(QStringLiteral("DeptID")).IntegerValue();
    next.AdminPriv = right("AdminPriv");
    next.PrintPriv = right("PrintPriv");
    next.UpdatePriv = right("UpdatePriv");
    next.StaffPriv = right("StaffPriv");
    next.ActivityPriv = right("ActivityPriv");
    next.PermissionPriv = right("PermissionPriv");
    next.BankerPriv = right("BankerPriv");
    next.MedicalPriv = right("MedicalPriv");
    next.SetWeeksPriv = right("SetWeeksPriv");
    next.MealPrepPriv = right("MealPrepPriv");
    Data::ReplaceSession(std::move(next));
}

// Runs after OpenSession, because it reads the print right from the session just put in place.
void ApplyRights()
{
    if (!Data::PrintPriv) {
        // Output goes to the screen only, and the main window offers nothing else
        // that prints or writes a text file.
        Data::PrintTo = kOutputScreen;
        if (Windows().OutputHeldToScreen) Windows().OutputHeldToScreen();
    }
    Data::HoldActiveDays();
}

void ShowStartWindow(qint64 startScreen)
{
    if (Windows().ShowStartWindow) Windows().ShowStartWindow(startScreen);
}

}  // namespace

// The hook looks up Windows() when it runs and holds no copy of its own, so a later call here also
// changes what a log-out reaches.
void SetLoginWindows(LoginWindows windows)
{
    Windows() = std::move(windows);
    // A log-out made below the login code (connecting to another database)
    // reaches the same windows.
    Data::SetLoggedOutHook([] {
        if (Windows().LoggedOut) Windows().LoggedOut();
    });
}

// Whoever was logged in is logged out first, so a refused attempt leaves nobody in. Any mode other
// than typed or remembered therefore serves as a plain log-out. kLoginDone is also returned when
// the query fails, so it does not by itself mean that a user is in; Data::CurrentUserID tells
// that.
int Login(int mode, const QString& userName, const QString& password)
{
    EndSession();
    if (mode != kLoginTyped && mode != kLoginRemembered) return kLoginDone;
    // An empty typed password is turned down before the database is asked, and without a message.
    if (mode == kLoginTyped && password.isEmpty()) return kLoginBadPassword;

    Data::RowSet user;
    if (!Data::SQLSelect(user, QStringLiteral("SELECT * FROM user WHERE Username=?"), {userName.trimmed()}))
        return kLoginDone;
    if (user.AfterLastRow()) {
        Refuse(kIconStop, QStringLiteral("Username not found"));
        return kLoginBadUser;
    }

    const qint64 method = user.Column(QStringLiteral("PwdMethod")).IntegerValue();
    // A remembered login brings only a digest, so there is no plain password from which an older
    // account could be upgraded. The user has to type it once.
    if (mode == kLoginRemembered && method < Data::kCurrentPasswordMethod) {
        Refuse(kIconStop, QStringLiteral("Your password needs to be reset in order to work with automatic login"));
        return kLoginBadPassword;
    }
    // True only for typed logins, since a remembered one on an older method has returned above.
    // UpgradePassword can therefore count on having the plain password.
    const bool olderMethod = method < Data::kCurrentPasswordMethod;

    QString digest;
    if (mode == kLoginTyped) {
        // Salted with the name as stored, not as typed.
        digest = Data::PasswordDigest(method, password, user.Column(QStringLiteral("Username")).StringValue());
    } else {
        // A remembered login holds the digest itself, and works only on the
        // computer where it was remembered.
        const QString expected =
            Data::PasswordDigest(Data::kCurrentPasswordMethod, Data::ComputerName(), Data::AutoLoginUsername);
        // RememberLogin stored this value from the computer's name salted with the user name. On
        // another computer the recomputed digest differs and the login stops here.
        if (FromBase64(Data::AutoLoginValidation) != expected) {
            Refuse(kIconCaution, QStringLiteral("Automatic Login information is invalid"));
            return kLoginBadUser;
        }
        digest = FromBase64(Data::AutoLoginPassword);
    }

    int result = kLoginDone;
    const QString stored = user.Column(QStringLiteral("Pwd")).StringValue();
    // An account without a stored digest has no password yet: it never matches.
    if (stored.isEmpty() || digest != stored) {
        Refuse(kIconStop, QStringLiteral("Incorrect password"));
        result = kLoginBadPassword;
    } else if (!user.Column(QStringLiteral("Enabled")).BooleanValue()) {
        // Reached only once the digest has matched: a disabled account with a wrong password gets
        // "Incorrect password" instead.
        Refuse(kIconStop, QStringLiteral("You are not allowed to log in"));
        result = kLoginBadUser;
    } else {
        OpenSession(user);
        ApplyRights();
    }

    // A non-zero user is the sign that OpenSession ran. The log entry and start window still need
    // the row, so both come before Close.
    if (Data::CurrentUserID != 0) {
        WriteLog(0, ItemType::Login, QString(), 0, user.Column(QStringLiteral("Fullname")).StringValue());
        ShowStartWindow(user.Column(QStringLiteral("StartScreen")).IntegerValue());
    }
    user.Close();

    // The result is ignored on purpose: the login stands even if the upgrade fails. PwdMethod then
    // keeps its older value, and the next typed login tries again.
    if (olderMethod && Data::CurrentUserID != 0) UpgradePassword(Data::CurrentUserID, password);
    return result;
}

bool UpgradePassword(qint64 userId, const QString& password)
{
    // The journal entry and the new digest are saved together or not at all.
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    Data::RowSet user;
    if (!Data::SQLSelect(user, QStringLiteral("SELECT * FROM user WHERE `UserID`=?"),
                         {QVariant::fromValue<qlonglong>(userId)}) ||
        user.AfterLastRow())
        return false;

    // Salted with the stored name, exactly as Login does when it checks; any other spelling would
    // lock the user out.
    const QString digest = Data::PasswordDigest(Data::kCurrentPasswordMethod, password,
                                                user.Column(QStringLiteral("Username")).StringValue());
    const QString info = QStringLiteral("Updated ") + user.Column(QStringLiteral("Fullname")).StringValue() +
                         QStringLiteral("; (Changed Password)");
    WriteLog(1, ItemType::User, QStringLiteral("U"), userId, info);
    user.Edit();
    // Method and digest must change in the same save, because Login picks the digest method from
    // PwdMethod before comparing with Pwd.
    user.SetColumn(QStringLiteral("PwdMethod"), QVariant::fromValue<qlonglong>(Data::kCurrentPasswordMethod));
    user.SetColumn(QStringLiteral("Pwd"), digest);
    // Leaving here skips Commit, so the first journal entry is not kept without the new digest.
    if (!Data::SaveRecord(user)) return false;
    WriteLog(2, ItemType::User, QStringLiteral("U"), userId, info);
    user.Close();
    return transaction.Commit();
}

}  // namespace Globals
