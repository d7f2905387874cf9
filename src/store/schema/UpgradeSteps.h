#pragma once
// The steps of the schema upgrade and the guarded operations they are made of.
//
// Every operation that changes the structure looks first at what is there: a
// column is added only when it is missing, a column renamed only while it has
// its old name, an index added only when no index of that name or on those
// columns exists, a table created only when it is absent. So a step that is
// run again after it stopped halfway does only what is still missing, and the
// overlaps between steps (a table created with its current layout by one step
// and extended again by a later one) pass quietly.
//
// Every operation returns false after a failure that has been shown to the
// user (by the SQL routines); a step stops at its first failure.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace Data::Upgrade {

class StepContext {
public:
    explicit StepContext(QDateTime start) : start_(std::move(start)) {}

    // When the upgrade began, as the identity of the database uses it.
    const QDateTime& Start() const { return start_; }

    // One statement, sent as it stands.
    bool Execute(const QString& sql, const QVariantList& params = {});
    // A text of several statements.
    bool Script(const QString& sql);

    // Runs sql (an ALTER TABLE that adds column, possibly with others after it)
    // only when the table has no column of that name, nor any of the columns
    // that a later step puts in its place.
    bool AddColumn(const QString& table, const QString& column, const QString& sql,
                   const QStringList& replacedBy = {});
    // Runs sql only while the table still has the column from.
    bool RenameColumn(const QString& table, const QString& from, const QString& sql);
    // Drops those of the columns that the table has, in one statement.
    bool DropColumns(const QString& table, const QStringList& columns);
    // Runs sql only when the table has neither an index of that name nor one
    // on exactly these columns.
    bool AddIndex(const QString& table, const QString& index, const QStringList& columns, const QString& sql);
    // Creates the item type's table from the column definitions when it is absent.
    bool CreateTable(qint64 itemType);
    // Runs sql only when the table is absent.
    bool CreateTableFrom(const QString& table, const QString& sql);
    // Stores a db parameter and reads it back.
    bool SetParam(const QString& name, const QString& value);

    // Looks at the schema of the open database. False when the query failed.
    bool TableExists(const QString& table, bool& exists);
    bool ColumnExists(const QString& table, const QString& column, bool& exists);
    // True when a query of one row and column "n" gave a number above 0.
    bool Any(const QString& sql, const QVariantList& params, bool& found);

    // A notice with the single button OK.
    void Notice(const QString& message, const QString& explanation = QString());

private:
    QDateTime start_;
};

struct Step {
    qint64 Bound;             // runs when the stored version is below it
    bool RebuildFunctions;    // asks for the stored functions to be made anew
    bool RebuildViews;        // asks for the views to be made anew
    bool (*Body)(StepContext&);
};

// Every step, in ascending order of bound: the steps up to version 27 and
// those after it.
const std::vector<Step>& Steps();
std::vector<Step> StepsTo27();
std::vector<Step> StepsFrom28();

// The identity of a database: the digest of its title salted with the time.
QString DatabaseIdentity(const QDateTime& start);
// The identity of a database made new: the same digest of its title, salted with
// the time and a random part, so two databases made in one second differ.
QString NewDatabaseIdentity(const QString& title, const QDateTime& start);

// The warnings the upgrade stores, which a new database holds as well.
QString MedPrepWarningText();
QString MealPrepWarningText();

}  // namespace Data::Upgrade
