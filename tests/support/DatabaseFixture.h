#pragma once
// Database tests run on a private server (BRELLWICK_DB_HOST, _PORT, _USER,
// _PASSWORD). Each test program gets its own database, made once by the
// program's own schema code and dropped at the end; every test starts on it
// with empty tables (the starting rows of db and user restored), the module
// state at its initial values and the database connected.
// Without a server the tests fail; they never skip.

#include "data/Connect.h"
#include "data/Connection.h"
#include "data/Records.h"

#include <gtest/gtest.h>

#include <QString>

namespace TestDB {

struct ServerSettings {
    QString Host, Port, User, Password;
    bool Valid() const { return !Host.isEmpty(); }
};
ServerSettings ServerFromEnvironment();

// Name of this test program's database.
QString DatabaseName();
// The connection entry of the test database (for App().DatabaseConnection).
Data::ConnectionEntry Entry();
// A second, independent session on the test database (for killing, racing ...).
std::unique_ptr<Data::Connection> OpenSecondConnection();

// Runs one statement on a second session, outside the program's SQL helpers.
void AdminExecute(const QString& sql);

// Gives columns of an existing row of the item type new values (bound);
// false after a failure the SQL helpers have reported.
bool SetColumns(qint64 itemType, qint64 id, const Data::ColumnValues& values);

}  // namespace TestDB

class DatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
};
