#pragma once
// An account of its own on the test server with only some rights on one
// database, so that a test can make the server refuse work for real (views,
// stored routines) without touching the test account.

#include <QString>

namespace TestDB {

// Every right on a database's tables, but not the making of views or of
// stored routines.
extern const char* const kRightsWithoutViewsOrRoutines;

// Creates the account with the rights on the database and connects Data::DB as
// it; at the end Data::DB is closed and the account dropped (the next test
// connects as the test account again).
class LimitedAccount {
public:
    LimitedAccount(const QString& database, const QString& rights);
    ~LimitedAccount();
    LimitedAccount(const LimitedAccount&) = delete;
    LimitedAccount& operator=(const LimitedAccount&) = delete;

private:
    void Drop();
    QString name_;
};

}  // namespace TestDB
