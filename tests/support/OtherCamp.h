#pragma once
// A second camp database on the test server beside the test program's own,
// for tests of the program going from one camp to another: made by the
// program's own schema code under the test database's name and a suffix,
// made anew for each test that asks, and dropped at the program's end.

#include "schema/Connect.h"

#include <QString>

#include <functional>

namespace TestDB {

class OtherCamp {
public:
    // suffix: "_b", "_switch" ... (a test program's cases share one name per suffix)
    explicit OtherCamp(const char* suffix);

    QString Name() const;
    // Its connection entry, listed under `listed`.
    Data::ConnectionEntry Entry(const QString& listed) const;

    // Makes the database afresh (its admin's password given), with its
    // identity DBID. False, with the reason, when it could not be made.
    bool Make(const QString& adminPassword, const QString& dbid, QString& failure) const;

    // Runs work with this camp as the program's connection (the SQL helpers
    // and InsertRecord write there), the program's connection kept aside.
    void On(const std::function<void()>& work) const;

    // Drops the database now (also done at the program's end).
    void Drop() const;

private:
    QString name_;
};

}  // namespace TestDB
