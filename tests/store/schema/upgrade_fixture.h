#pragma once
// Databases of older schema versions for the upgrade tests. They are made from
// a database of the current version by undoing the upgrade steps one by one,
// newest first, so a database "at version V" has the tables, columns, types,
// indexes and parameters that the steps above V change back as they were.

#include "data/Connection.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UpgradeFixture {

// A session on the test server, on the named database (none when empty).
std::unique_ptr<Data::Connection> Open(const QString& database);
// Drops the database if it exists and creates it empty.
void CreateEmptyDatabase(const QString& name);
void DropDatabase(const QString& name);

// The statements that take a database from version bound back to bound - 1.
std::vector<QString> Downgrade(qint64 bound);
// Takes the current-version database of the session back to version, and
// stamps it so (no DBVersion parameter at all for version 0).
void DowngradeTo(Data::Connection& session, qint64 version);

// The schema of a database as attribute -> value: "table act" -> engine and
// collation, "column act.Name type" -> "varchar(20)", the same for position,
// nullable, default and extra, "index act.Name" -> columns and uniqueness,
// "view ..." and "routine ..." -> their definitions.
using Schema = std::map<std::string, std::string>;
Schema DescribeSchema(Data::Connection& session, const QString& database);

// Every attribute in which the two schemas differ, one line each.
std::vector<std::string> Differences(const Schema& upgraded, const Schema& created);

}  // namespace UpgradeFixture
