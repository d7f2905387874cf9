#pragma once
// The server account custom rules run as, one per camp database. It may
// SELECT every table and view of the camp database (the camp's own among
// them) but what holds secrets: the parameters only through the view
// kRuleParamView, which leaves out every row whose name speaks of a key,
// token, password or secret (and no copy of them), the user table without
// its password columns, any table or view without its columns named as a
// secret (a password, token, secret or service key), and a view that reads
// with its definer's rights only where all it reads may be read whole. And
// it may EXECUTE the database's routines, which run as their definer (so
// GetEventQuality fills its cache). Nothing else: no other database, no
// FILE, no DDL, no account statements, no SET GLOBAL. The grants follow the
// database's tables: they are made again at an administrator's next run or
// save of a rule after the tables changed.
//
// Its password is made at random when the account is made and kept in the
// camp's parameter table db under kRuleAccountPasswordParam, a row the view
// leaves out, so the rule account itself can never read it. The program's
// statements give the server only the password's digest (IDENTIFIED BY
// PASSWORD), so neither they, the statements shown to a server administrator,
// nor any trace or log hold the password. It is read only to open a rule's
// session.

#include "data/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Reports {

inline const QString kRuleAccountPasswordParam = QStringLiteral("RuleAccountPassword");
// A digest of what the grants were made for (the tables, views and columns
// then granted): a database whose digest differs needs new grants.
inline const QString kRuleAccountGrantsParam = QStringLiteral("RuleAccountGrants");
// The parameters without their secret rows.
inline const QString kRuleParamView = QStringLiteral("dbpublic");

// The account's user name for the database: "bwrule_" and the database's
// name, shortened with a digest of it where that would be longer than 32
// characters (MySQL's limit). The host part is "%".
QString RuleAccountName(const QString& database);

enum class RuleAccountStatus {
    Ready,    // the account exists with grants for the database as it is
    Missing,  // it has not been made (or lacks its grants) and this caller may not make it
    Refused,  // the connected server account may not create accounts or grant: Statements says what to run
    Failed,   // the server failed otherwise: Error
};

struct RuleAccountOutcome {
    RuleAccountStatus Status = RuleAccountStatus::Failed;
    QString Error;
    // What the server's administrator must run (Refused): the account, its
    // password digest and its grants, one statement a line.
    QStringList Statements;
    // CreateRuleAccount made the account, and it is there now.
    bool Made = false;
};

// Makes the account, or brings it up to date, for the database (named
// explicitly in every statement) through the connection: its password (kept
// in db when new), its grants made afresh, the parameter view made. A
// connection that may not create accounts or grant gives Refused with the
// statements; nothing half made is left by a failure of the account itself.
RuleAccountOutcome CreateRuleAccount(Data::Connection& connection, const QString& database);

// Test seam: called with each statement that makes the account, its view or
// its grants, right before CreateRuleAccount sends it; a test fails that
// statement as the server would by throwing a Data::DatabaseError there. An
// empty function removes it.
void SetRuleAccountStatementHook(std::function<void(const QString& statement)> hook);

// Drops the database's rule account, if there is one (the view and the
// parameter rows stay with the database). True when none is left; a failure
// gives false and is not reported.
bool DropRuleAccount(Data::Connection& connection, const QString& database);

// Before rules run: Ready when the account's grants fit the database as it
// is (and, for an administrator, a session of it opens); otherwise an
// administrator makes or updates the account (CreateRuleAccount), anyone
// else gets Missing when the account was never made, and Ready (with the
// grants it has) when it was. Where an administrator's connection may not
// make it but a server administrator has made it since, Ready.
RuleAccountOutcome PrepareRuleAccount(Data::Connection& connection, const QString& database, bool administrator);

// What a rule the server refused to let read a table, view or column
// (errors 1142 and 1143, with the server's message) may read instead: the
// parameters through kRuleParamView, the columns of a table it may read, a
// table or view it may read once an administrator runs or saves a rule
// again, or that what it named holds secrets. Empty for any other error.
QString RuleReadRefusalText(Data::Connection& connection, const QString& database, int errorNumber,
                            const QString& message);

// The settings a rule session opens with: the connection's server, TLS and
// time-outs, as the database's rule account, on the database. Nothing when
// the account was never made. Throws DatabaseError.
std::optional<Data::ConnectionSettings> RuleSessionSettings(Data::Connection& connection, const QString& database);

}  // namespace Reports
