#pragma once
// What the season-maintenance tests share: a user with the rights, rows made
// from defaults, counts, the journal's bulk lines, a progress display that
// cancels, and a trigger that makes a statement fail.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace SeasonFixture {

inline qint64 Make(qint64 itemType, const Data::ColumnValues& values = {})
{
    const qint64 id = TestDB::InsertRecord(itemType, values);
    EXPECT_GT(id, 0) << Data::GetTableName(itemType).toStdString();
    return id;
}

inline qint64 Count(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
    return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
}

// Every row of a table as text, in key order: a before/after comparison.
inline QStringList TableText(const QString& table)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(table)));
    QStringList lines;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < static_cast<int>(rows.Columns().size()); ++c) cells << rows.Column(c).StringValue();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// The texts of the journal's bulk lines (FN 101), in order.
inline QStringList BulkLines()
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT LogInfo FROM log WHERE FN=101 ORDER BY LogID")));
    QStringList lines;
    for (; !rows.AfterLastRow(); rows.MoveNext()) lines << rows.Column(QStringLiteral("LogInfo")).StringValue();
    return lines;
}

// Cancels at the report numbered cancelAt (1 the first); counts the reports.
class CancellingDisplay : public ProgressDisplay {
public:
    explicit CancellingDisplay(int cancelAt) : cancelAt_(cancelAt) {}
    int Reports() const { return reports_; }
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
    {
        class Run : public ProgressRun {
        public:
            explicit Run(CancellingDisplay& display) : display_(display) {}
            bool Report(qint64, qint64) override { return ++display_.reports_ != display_.cancelAt_; }

        private:
            CancellingDisplay& display_;
        };
        return std::make_unique<Run>(*this);
    }

private:
    int cancelAt_;
    int reports_ = 0;
};

class ScopedDisplay {
public:
    explicit ScopedDisplay(std::shared_ptr<ProgressDisplay> display) : previous_(InstallProgressDisplay(display)) {}
    ~ScopedDisplay() { InstallProgressDisplay(previous_); }

private:
    std::shared_ptr<ProgressDisplay> previous_;
};

// A statement on the table fails while it lives (timing "BEFORE DELETE" ...).
class SeasonFailingTrigger {
public:
    SeasonFailingTrigger(const QString& timing, const QString& table)
    {
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER bw_season_failure %1 ON `%2` FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected failure'")
                                 .arg(timing, table));
    }
    ~SeasonFailingTrigger() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_season_failure")); }
};

// The database tests with an administrator who may change data and
// medications and is restricted to no department.
class SeasonTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 1;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
        Data::MedicalPriv = true;
        Data::UserDeptID = 0;
    }
};

}  // namespace SeasonFixture
