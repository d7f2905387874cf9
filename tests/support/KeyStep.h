#pragma once
// A session of Data::DB whose new keys step as those of a replicated or
// multi-primary server do (auto_increment_increment and _offset), for the
// life of the scope; the server's usual step of one comes back after it.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QtGlobal>

namespace TestDB {

class ScopedKeyStep {
public:
    ScopedKeyStep(qint64 increment, qint64 offset) { Set(increment, offset); }
    ~ScopedKeyStep() { Set(1, 1); }
    ScopedKeyStep(const ScopedKeyStep&) = delete;
    ScopedKeyStep& operator=(const ScopedKeyStep&) = delete;

private:
    static void Set(qint64 increment, qint64 offset)
    {
        Data::DB->Execute(QStringLiteral("SET SESSION auto_increment_increment=?, auto_increment_offset=?"),
                          {Data::Id(increment), Data::Id(offset)});
    }
};

}  // namespace TestDB
