#pragma once
// The session: who is logged in and which database is open, held together as
// one value. Login, log-out and connecting replace it whole (each replacement
// takes the next serial number); everybody reads it through CurrentSession().
// A window or writer that loads a record notes SessionSerial() and acts on
// the record only while that session lasts (SessionLasts).

#include <QString>

#include <functional>
#include <QtGlobal>

namespace Data {

struct Session {
    // Who is logged in; 0 while nobody is.
    qint64 UserID = 0;
    QString UserName;   // the account's Username
    QString FullName;   // its Fullname
    qint64 DeptID = 0;  // the user's department
    bool AdminPriv = false, UpdatePriv = false, PrintPriv = false, StaffPriv = false, ActivityPriv = false,
         PermissionPriv = false, BankerPriv = false, MedicalPriv = false, SetWeeksPriv = false, MealPrepPriv = false;

    // Which database is open.
    bool Connected = false;
    QString Server;    // host:port
    QString Database;  // the database's name on the server
    QString DBID;      // the database's own identity (parameter DBID)

    // Tells one session from the next; 0 before the first.
    quint64 Serial = 0;

    bool LoggedIn() const { return UserID != 0; }
    // The same database as `other` (server and name), whoever is logged in.
    bool SameDatabase(const Session& other) const
    {
        return Connected == other.Connected && Server == other.Server && Database == other.Database;
    }
    // This session with nobody logged in (the database part kept).
    Session WithoutUser() const;
};

const Session& CurrentSession();
quint64 SessionSerial();
// True while the session numbered `serial` is the current one.
bool SessionLasts(quint64 serial);
// Replaces the session whole; it gets the next serial number.
void ReplaceSession(Session next);
// No database, nobody logged in (start-up, tests).
void ResetSession();

// Ends the user's part of the session, the database part kept: the rights go
// with it. When somebody was logged in, the store's caches of the database
// are forgotten (data/DatabaseState.h), the log-out hook runs (the windows
// that follow a log-out at once) and the change feed tells the end.
void EndLogin();
// What runs when a login ends, set once at start-up by the login code.
void SetLoggedOutHook(std::function<void()> hook);

// The storage behind the compatibility names of data/Data.h (Data::CurrentUserID,
// Data::AdminPriv, Data::DBID ...): they name its fields. Everything else reads
// CurrentSession() and replaces the session whole.
extern Session SessionStorage;

}  // namespace Data
