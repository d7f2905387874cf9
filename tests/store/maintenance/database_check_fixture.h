#pragma once
// The database check on the events fixture's camp: the report engine writing
// a text file, the rights of a user who may repair, and a progress display
// that records every report and can cancel at a chosen progress point.

#include "reports/reports_fixture.h"

#include "data/Progress.h"
#include "maintenance/DatabaseCheck.h"
#include "model/Events.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace DatabaseCheckFixture {

// Records each report's point and status; a report at the point CancelAt (0:
// never) answers "stop". OnReport, when set, runs at every report first (a
// second user's change while the run waits at a point).
struct RecordedProgress {
    struct Entry {
        qint64 Done = 0;
        QString Status;
    };
    std::vector<Entry> Reports;
    qint64 CancelAt = 0;
    std::function<void(qint64 done)> OnReport;

    struct Run : ProgressRun {
        explicit Run(RecordedProgress* owner) : owner_(owner) {}
        bool Report(qint64 done, qint64 total) override { return Report(done, total, QString()); }
        bool Report(qint64 done, qint64, const QString& status) override
        {
            if (owner_->OnReport) owner_->OnReport(done);
            owner_->Reports.push_back({done, status});
            return owner_->CancelAt == 0 || done != owner_->CancelAt;
        }
        RecordedProgress* owner_;
    };
    struct Display : ProgressDisplay {
        explicit Display(RecordedProgress* owner) : owner_(owner) {}
        std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override
        {
            return std::make_unique<Run>(owner_);
        }
        RecordedProgress* owner_;
    };

    // The statuses reported, in order (progress-only reports left out).
    QStringList Statuses() const
    {
        QStringList statuses;
        for (const Entry& report : Reports)
            if (!report.Status.isEmpty()) statuses << report.Status;
        return statuses;
    }
};

class ScopedRecordedProgress {
public:
    ScopedRecordedProgress()
        : progress_(std::make_shared<RecordedProgress>()),
          previous_(InstallProgressDisplay(std::make_shared<RecordedProgress::Display>(progress_.get())))
    {
    }
    ~ScopedRecordedProgress() { InstallProgressDisplay(previous_); }
    RecordedProgress* operator->() const { return progress_.get(); }

private:
    std::shared_ptr<RecordedProgress> progress_;
    std::shared_ptr<ProgressDisplay> previous_;
};

}  // namespace DatabaseCheckFixture

class DatabaseCheckTestBase : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        Data::BunkWordPlural = QStringLiteral("Cabins");
        Data::CurrentUserID = 3;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
        Data::UserDeptID = 0;
        Events::UpdatePeriodNameCache();
    }

    // The report of a run as text; ran is what the report run returned.
    QString Check(bool repair, bool* ran = nullptr)
    {
        orvo::ReportParams params;
        params.SetCallback(Maintenance::CheckDatabase);
        params.Insert(Maintenance::kRepairKey, repair);
        QFile::remove(output->FileName);
        const bool done =
            orvo::RunReport(QStringLiteral("Database Errors"), orvo::kOrientationPortrait, false, params, false,
                            orvo::kTextFile);
        if (ran) *ran = done;
        return output->FileText();
    }
};
