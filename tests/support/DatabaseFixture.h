#pragma once
// Database tests run on a private server (BRELLWICK_DB_HOST, _PORT, _USER,
// _PASSWORD). Each test program gets its own database, made once by the
// program's own schema code; every test starts on it with empty tables (the
// starting rows of db and user restored), the module state at its initial
// values and the database connected, and ends with no connection to it left,
// named locks given back. At the program's end every database and account
// that carries the program's prefix (NamePrefix, or LookalikePrefix) is
// dropped, with the rule account of each such database, whichever test made
// them; one still there fails the program. What a test makes or takes on the
// server (databases, accounts, named locks) carries the prefix, or is named
// after the test database, so that copies of one program can share a server.
// Without a server the tests fail; they never skip.

#include "data/Connection.h"
#include "data/Records.h"
#include "schema/Connect.h"

#include <gtest/gtest.h>

#include <QString>

namespace TestDB {

struct ServerSettings {
    QString Host, Port, User, Password;
    bool Valid() const { return !Host.isEmpty(); }
};
ServerSettings ServerFromEnvironment();

// The start of every name this test program gives what it makes on the
// server for itself, its databases and its accounts: "bwtest_<pid>_". Test
// programs that share the server at one time never share it.
QString NamePrefix();
// A prefix of the form of another test program's (MadeByAnotherTestProgram
// takes what carries it for another program's) that is this program's own:
// "bwtest_0<pid>_". No program's prefix begins with a 0, and no other program
// runs with this pid. A test that shows how another program's names are told
// apart makes them under it, so that two copies of the program never make one
// name; the program's end drops them with its own.
QString LookalikePrefix();
// Name of this test program's database (the prefix and the program's name);
// its other databases are named after it.
QString DatabaseName();
// Whether a database or an account's user name is another test program's:
// it carries that program's prefix, or it is the rule account
// (Reports::RuleAccountName) of a database that does. A test that looks at
// the whole server leaves those out, since their programs make and drop them
// at any moment.
bool MadeByAnotherTestProgram(const QString& name);
// The connection entry of the test database (for App().DatabaseConnection).
Data::ConnectionEntry Entry();
// A second, independent session on the test database (for killing, racing ...).
// A test closes it before it ends; one that holds a named lock gives the lock
// back first when the test takes it again (the server ends a closed session a
// moment after the client has let it go).
std::unique_ptr<Data::Connection> OpenSecondConnection();
// Waits until the server lists no session on the test database (each test's
// end does); a session still open after a wide bound is killed and fails the
// test.
void AwaitNoSessions();

// Runs one statement on a second session, outside the program's SQL helpers.
void AdminExecute(const QString& sql);

// Makes a row of the item type in one INSERT: every column at its default,
// the given values (names in any letter case, the key, UpdateBy, UpdateDate
// and Seq among them) in their place; unstamped ones get the current user,
// now and Seq 0. A new row is no change of a row: the Seq check does not
// watch it. Returns the new key, 0 after a failure the SQL helpers reported.
qint64 InsertRecord(qint64 itemType, const Data::ColumnValues& values = {});

// Gives columns of an existing row of the item type new values (bound), as
// another user's change: the row's Seq moves on, unless values name Seq,
// which is then set to the value given. False after a failure the SQL helpers
// have reported.
bool SetColumns(qint64 itemType, qint64 id, const Data::ColumnValues& values);

}  // namespace TestDB

class DatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
};
