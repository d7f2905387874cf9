#pragma once
// Users for the login tests: a user row with a password digest, the journal
// rows, the remembered login the login dialog stores, and an account as the
// accounts editor loads it.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "session/UserStore.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace LoginFixture {

struct NewUser {
    QString Username{};
    qint64 Method = 3;
    QString Password{};        // digested with Method unless Digest is set
    std::optional<QString> Digest{};
    bool Enabled = true;
    bool PrintPriv = true;
    qint64 StartScreen = 0;
    QString Fullname = QStringLiteral("Test User");
    bool MedicalPriv = false;
};

inline qint64 AddUser(const NewUser& user)
{
    const QString digest = user.Digest ? *user.Digest : Data::PasswordDigest(user.Method, user.Password, user.Username);
    const qint64 id = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), user.Username},
                                                             {QStringLiteral("Fullname"), user.Fullname},
                                                             {QStringLiteral("PwdMethod"), user.Method},
                                                             {QStringLiteral("Pwd"), digest},
                                                             {QStringLiteral("Enabled"), user.Enabled ? 1 : 0},
                                                             {QStringLiteral("PrintPriv"), user.PrintPriv ? 1 : 0},
                                                             {QStringLiteral("StartScreen"), user.StartScreen},
                                                             {QStringLiteral("MedicalPriv"), user.MedicalPriv ? 1 : 0}});
    EXPECT_GT(id, 0);
    return id;
}

inline Data::RowSet Select(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params));
    return rows;
}

// The accounts editor's state with the account loaded and its form edited.
inline RecordEditor::EditorState Loaded(qint64 id)
{
    RecordEditor::EditorState state;
    state.Key = id;
    state.Seq = Select(QStringLiteral("SELECT Seq FROM user WHERE UserID=?"), {Data::Id(id)}).Column(0).IntegerValue();
    state.Loaded = true;
    state.Modified = true;
    return state;
}

// The form as the window would show the stored account.
inline UserStore::AccountForm FormOf(qint64 id)
{
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM user WHERE UserID=?"), {Data::Id(id)});
    auto flag = [&](const char* column) { return row.Column(QLatin1String(column)).BooleanValue(); };
    UserStore::AccountForm form;
    form.Username = row.Column(QStringLiteral("Username")).StringValue();
    form.LoadedUsername = form.Username;
    form.Fullname = row.Column(QStringLiteral("Fullname")).StringValue();
    form.Enabled = flag("Enabled");
    form.DeptID = row.Column(QStringLiteral("DeptID")).IntegerValue();
    form.AdminPriv = flag("AdminPriv");
    form.PrintPriv = flag("PrintPriv");
    form.UpdatePriv = flag("UpdatePriv");
    form.StaffPriv = flag("StaffPriv");
    form.ActivityPriv = flag("ActivityPriv");
    form.PermissionPriv = flag("PermissionPriv");
    form.BankerPriv = flag("BankerPriv");
    form.MedicalPriv = flag("MedicalPriv");
    form.SetWeeksPriv = flag("SetWeeksPriv");
    form.MealPrepPriv = flag("MealPrepPriv");
    form.StartScreen = row.Column(QStringLiteral("StartScreen")).IntegerValue();
    return form;
}

inline qint64 LogRows() { return Select(QStringLiteral("SELECT COUNT(*) AS n FROM log")).Column(0).IntegerValue(); }

inline QString Base64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// What the login dialog remembers: the user, the stored digest itself, and a
// digest of the computer's name (none when computer is null).
inline void Remember(const QString& user, const QString& digest, const QString& computer)
{
    Data::AutoLoginUsername = user;
    Data::AutoLoginPassword = Base64(digest);
    Data::AutoLoginValidation = computer.isNull() ? QString() : Base64(Data::PasswordDigest(3, computer, user));
}

}  // namespace LoginFixture
