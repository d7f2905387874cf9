#pragma once
// A table of the test database under another name for the object's lifetime,
// so that the statements reading it fail on the server.

#include "support/DatabaseFixture.h"

#include <QString>

namespace TestDB {

class TableAway {
public:
    explicit TableAway(QString table) : table_(std::move(table))
    {
        if (!table_.isEmpty()) AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table_));
    }
    ~TableAway()
    {
        if (!table_.isEmpty()) AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table_));
    }
    TableAway(const TableAway&) = delete;
    TableAway& operator=(const TableAway&) = delete;

private:
    QString table_;
};

}  // namespace TestDB
