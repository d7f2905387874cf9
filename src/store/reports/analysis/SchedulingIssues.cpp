// The bunk and staff scheduling issue reports.

#include "reports/analysis/SchedulingIssues.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/Quality.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace Reports {

namespace {

// Staff kinds are below this StaffType; campers and trainees are not.
constexpr qint64 kFirstNonStaffType = 10;
constexpr qint64 kReasonsTab = 20;

// A subject to check, with its label.
struct Subject {
    qint64 Id = 0;
    QString Label;
};

// What differs between the two reports.
struct SchedulingReport {
    QString Heading;
    qint64 ItemType = 0;
    Events::ScheduleBatch::Subject Kind = Events::ScheduleBatch::Subject::Bunk;
    // Reads the subjects in the report's order; false after a failed query.
    std::function<bool(qint64 first, qint64 last, QList<Subject>& subjects)> ReadSubjects;
    std::function<qint64(qint64 id, const Events::ScheduleBatch& batch)> Check;
};

// The reasons of a check as lines: every reason, then an empty piece, so
// that the subject's block ends with a blank line. A text whose last reason
// lacks its line end, or a check that named no reason at all, is closed the
// same way.
QStringList ReasonPieces(QString reasons)
{
    const QString end = Events::PlatformLineEnd();
    if (!reasons.endsWith(end)) reasons += end;
    return reasons.split(end);
}

bool PrintSchedulingIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues,
                           const SchedulingReport& report)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, report.Heading, false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
    const Globals::WaitCursor wait;

    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    QList<Subject> subjects;
    if (!report.ReadSubjects(first, last, subjects)) return false;

    const std::unique_ptr<ProgressRun> progress = BeginProgress(report.Heading, QStringLiteral("Checking schedules..."));
    const qint64 total = subjects.size();
    if (!progress->Report(0, total)) return false;
    QList<qint64> ids;
    for (const Subject& subject : subjects) ids << subject.Id;
    Events::ScheduleBatch batch;
    if (!batch.Load(report.Kind, ids, first, last)) return false;

    qint64 done = 0;
    for (const Subject& subject : subjects) {
        if (!progress->Report(done++, total)) return false;
        if (report.Check(subject.Id, batch) == Events::kQualityGood) continue;
        const QStringList pieces = ReasonPieces(Events::CheckMessage);
        orvo::AddIssueLines(issues, report.ItemType, subject.Id, subject.Label, pieces);
        // A line a reason, the subject's name on the first (an empty name
        // cell on the others: a CSV record's first field).
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            orvo::Print(g, i == 0 ? subject.Label : QString());
            orvo::Tab(g, kReasonsTab);
            orvo::Print(g, pieces[i]);
            orvo::NewLine(g, 1);
        }
    }
    if (!progress->Report(total, total)) return false;

    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

// Every bunk of a session that overlaps the days, once, by display order.
bool ReadBunks(qint64 first, qint64 last, QList<Subject>& subjects)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral(
                             "SELECT DISTINCT bunk.BunkID, bunk.`Name`, bunk.DisplayOrder FROM (bunk INNER JOIN "
                             "bunksession ON bunk.BunkID = bunksession.BunkID) INNER JOIN session ON "
                             "bunksession.SessionID = session.SessionID WHERE session.DayBegin<=? AND "
                             "session.DayEnd>=? ORDER BY bunk.DisplayOrder, bunk.BunkID"),
                         {Data::Id(last), Data::Id(first)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        subjects.push_back({rows.Column(QStringLiteral("BunkID")).IntegerValue(),
                            rows.Column(QStringLiteral("Name")).StringValue()});
    rows.Close();
    return true;
}

// Every active staff member (campers and trainees left out), by name.
bool ReadStaff(qint64, qint64, QList<Subject>& subjects)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT StaffID, Lastname, Firstname FROM staff WHERE Active<>0 AND "
                                        "StaffType<? ORDER BY Lastname, Firstname, StaffID"),
                         {Data::Id(kFirstNonStaffType)}))
        return false;
    QList<qint64> ids;
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("StaffID")).IntegerValue();
    rows.Close();
    bool read = true;
    const QHash<qint64, QString> names = People::PersonNames(ids, false, false, &read);
    if (!read) return false;
    for (const qint64 id : ids) subjects.push_back({id, names.value(id)});
    return true;
}

}  // namespace

bool PrintBunkSchedulingIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    SchedulingReport report;
    report.Heading = Data::BunkWord + QStringLiteral(" Scheduling Issues");
    report.ItemType = ItemType::Bunk;
    report.Kind = Events::ScheduleBatch::Subject::Bunk;
    report.ReadSubjects = ReadBunks;
    report.Check = [](qint64 id, const Events::ScheduleBatch& batch) { return Events::BunkScheduleQuality(id, batch); };
    return PrintSchedulingIssues(g, params, issues, report);
}

bool PrintStaffSchedulingIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    SchedulingReport report;
    report.Heading = QStringLiteral("Staff Scheduling Issues");
    report.ItemType = ItemType::Staff;
    report.Kind = Events::ScheduleBatch::Subject::Staff;
    report.ReadSubjects = ReadStaff;
    report.Check = [](qint64 id, const Events::ScheduleBatch& batch) { return Events::StaffScheduleQuality(id, batch); };
    return PrintSchedulingIssues(g, params, issues, report);
}

}  // namespace Reports
