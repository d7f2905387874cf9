#pragma once
// The program's own definition of its database schema: the column definitions of
// the record tables (held in App().Fields), the creation of their tables, and the
// creation of a new, empty database with its views and stored functions.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <span>

namespace BackupRestore {

// The schema version this program writes and upgrades to (db parameter DBVersion).
inline constexpr qint64 kSchemaVersion = 44;

// An index beyond the one-column indexes the column definitions mark, in
// index order. The ticket tables are read both ways (an event's tickets, a
// holder's events); events are looked up by location and time and by
// activity and day, activities by whether they show on every calendar.
struct ExtraIndex {
    qint64 ItemType;
    const char* Name;
    std::initializer_list<const char*> Columns;
};
std::span<const ExtraIndex> ExtraIndexes();
// "KEY `Name` (`First`,`Second`)", as a table's definition lists it.
QString ExtraIndexText(const ExtraIndex& index);

// Enters the column definitions of every record table into App().Fields.
// Clears InUse of every entry first, so definitions that are not entered again
// read as unused. Runs once at start-up, before the first connection.
void DefineFields();

// Defines column fieldNumber (1..54) of the item type's table, replacing the entry
// whole. isKey and isIndexed count as true only when they are 1.
void AddField(qint64 itemType, qint64 fieldNumber, const QString& name, qint64 dataType, qint64 size,
              qint64 isKey, qint64 isIndexed, const QString& defaultValue);

// The DROP and CREATE text of the item type's table, built from App().Fields;
// with execute it is also run on the database. The text is returned either way.
QString CreateTableSQL(qint64 itemType, bool execute);

// Turns the database that Data::DB is open on into an empty database of this
// schema version: drops and creates every table, writes the starting parameters,
// makes the administrator account "Admin" (with the given password when one is
// given, else with none) and then the views and stored functions.
// True only when every statement succeeded, the views and stored functions
// included; creation goes on after a failure, but not after the connection's
// session was lost: Data::DB is never reconnected while it runs (its next
// session could be on another database), and the first statement that meets
// the loss ends the creation as failed. Nor after the creation gave up its
// claim of the name for a message (Data::CreationClaimGivenUp): another
// creation may have the name by then.
bool CreateDatabase(const QString& adminPassword = QString());

// What CreateDatabase makes, by name: what a failed creation takes away
// again, and nothing else.
struct SchemaObjects {
    QStringList Tables;
    QStringList Views;
    QStringList Functions;
    QStringList Procedures;
};
SchemaObjects CreatedObjects();

// The steps of CreateDatabase, in the order they run.
enum class CreationStep { Tables, StartingRows, Views, Routines };
// Called as each step of CreateDatabase begins (tests make a step fail there);
// an empty hook, the initial one, does nothing.
using CreationStepHook = std::function<void(CreationStep)>;
void SetCreationStepHook(CreationStepHook hook);

// Drops and creates the views; true when every view was made. Not silent, it
// ends with "Database Views Reset", or with a message that says how many views
// failed (each failure has been shown by the SQL routines before it).
bool CreateViews(bool silent);
// The names of the views CreateViews makes.
QStringList ViewNames();
// The names of the stored functions, or of the procedures, CreateFunctions makes.
QStringList RoutineNames(bool procedures);
// Drops and creates the stored functions and procedures; true when every
// routine was made. Not silent, it ends with "Database Procedures Reset", or
// with a message that says how many routines failed.
bool CreateFunctions(bool silent);

// The SELECTs of the views medevents and eventpeople with a condition on
// `event` added to every branch: a bound condition on the view itself is not
// carried into its branches by the server, which then builds the whole view.
// The condition's values are bound once per branch, in order.
inline constexpr int kMedEventsBranches = 12;
inline constexpr int kEventPeopleBranches = 3;
QString MedEventsSelect(const QString& eventCondition);
QString EventPeopleSelect(const QString& eventCondition);

}  // namespace BackupRestore
