#pragma once
// What a second workstation could lock while the program writes: right before
// every statement the program sends inside a transaction, a second connection
// tries the lock of each watched row without waiting, exclusively and in share
// mode, and notes whether it was free. Each try runs on its own (autocommit),
// so what it takes is let go at once and the program never waits on it.

#include "data/Data.h"
#include "data/Debug.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace TestDB {

struct WatchedRow {
    QString Table;
    QString Key;
    qint64 Id = 0;
};

class LockWatch {
public:
    // The rows' locks as found before one statement of the program's.
    struct Moment {
        QString Statement;
        std::vector<bool> Free;       // FOR UPDATE had at once
        std::vector<bool> ShareFree;  // LOCK IN SHARE MODE had at once
    };

    explicit LockWatch(std::vector<WatchedRow> rows)
        : rows_(std::move(rows)), other_(OpenSecondConnection()), tracing_(Data::DebugSQL)
    {
        Data::DebugSQL = true;
        previous_ = Debug::SetWindow([this](const QString& line) {
            if (previous_) previous_(line);
            if (line.startsWith(QLatin1String("Sql: ")) && Data::DB && Data::DB->TransactionDepth() > 0) Look(line.mid(5));
        });
    }
    ~LockWatch()
    {
        Debug::SetWindow(previous_);
        Data::DebugSQL = tracing_;
    }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    const std::vector<Moment>& Moments() const { return moments_; }

    // Whether the watched rows from..to (exclusive) were all held by the
    // program at that moment.
    static bool AllHeld(const Moment& moment, size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i)
            if (moment.Free[i]) return false;
        return true;
    }

private:
    void Look(const QString& statement)
    {
        Moment moment{statement, {}, {}};
        for (const WatchedRow& row : rows_) {
            const QString read = QStringLiteral("SELECT `%1` FROM `%2` WHERE `%1`=? ").arg(row.Key, row.Table);
            moment.Free.push_back(Had(read + QStringLiteral("FOR UPDATE NOWAIT"), row.Id));
            moment.ShareFree.push_back(Had(read + QStringLiteral("LOCK IN SHARE MODE NOWAIT"), row.Id));
        }
        moments_.push_back(std::move(moment));
    }
    bool Had(const QString& sql, qint64 id)
    {
        constexpr int kErrLockWait = 1205;
        try {
            other_->Select(sql, {QVariant::fromValue<qlonglong>(id)});
            return true;
        } catch (const Data::DatabaseError& error) {
            EXPECT_EQ(error.ErrorNumber(), kErrLockWait) << error.Message().toStdString();
            return false;
        }
    }

    std::vector<WatchedRow> rows_;
    std::unique_ptr<Data::Connection> other_;
    std::vector<Moment> moments_;
    bool tracing_ = false;
    Debug::Window previous_;
};

}  // namespace TestDB
