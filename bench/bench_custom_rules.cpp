// The custom rules report into an issue list on a generated camp, against the
// server named by BRELLWICK_DB_*: three enabled rules whose rows add up to
// 5,000 issues, each rule on a read-only session of its own. Goal: under 1 s
// for the run. Prints the time, the rows listed and the round trips on the
// shared connection and on the rules' sessions (connecting included).
//
//   bench_custom_rules [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/analysis/RuleRunner.h"
#include "reports/launchers/Routines.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

constexpr qint64 kGoalMs = 1000;
constexpr qint64 kRows = 5000;

// An issue list that only counts its rows.
struct CountingIssues : orvo::IssueList {
    qint64 Rows = 0;
    void AddRow(const QString&, qint64, qint64) override { ++Rows; }
    void SetTitle(const QString&) override {}
    void HideControls(bool, bool) override {}
    void ClearRows() override { Rows = 0; }
};

struct IssueOutput : BenchSupport::FileOutput {
    std::vector<std::unique_ptr<CountingIssues>> Lists;
    orvo::IssueList* NewIssueList() override
    {
        Lists.push_back(std::make_unique<CountingIssues>());
        return Lists.back().get();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_custom_rules");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep); code != 0) return code;
    BenchSupport::UseReportOptions();
    auto output = std::make_shared<IssueOutput>();
    orvo::InstallOutputDialogs(output);

    // Three rules over the whole season, the rows split between them.
    const qint64 share = kRows / 3;
    const struct {
        const char* Name;
        qint64 Type;
        QString Sql;
    } rules[] = {
        {"Events", ItemType::Event,
         QStringLiteral("SELECT EventID AS ID, CONCAT('Event ', EventID, ' on day ', DayOfCamp) AS Info FROM event "
                        "WHERE DayOfCamp BETWEEN %DAYBEGIN% AND %DAYEND% ORDER BY EventID LIMIT %1")
             .arg(share)},
        {"Camper tickets", ItemType::Camper,
         QStringLiteral("SELECT ctkt.CamperStaffID AS ID, CONCAT('Ticket ', ctkt.CtktID) AS Info FROM ctkt "
                        "INNER JOIN event ON event.EventID = ctkt.EventID "
                        "WHERE event.DayOfCamp BETWEEN %DAYBEGIN% AND %DAYEND% ORDER BY ctkt.CtktID LIMIT %1")
             .arg(share)},
        {"Staff tickets", ItemType::Staff,
         QStringLiteral("SELECT stkt.StaffID AS ID, CONCAT('Staff ticket ', stkt.StktID) AS Info FROM stkt "
                        "INNER JOIN event ON event.EventID = stkt.EventID "
                        "WHERE event.DayOfCamp BETWEEN %DAYBEGIN% AND %DAYEND% ORDER BY stkt.StktID LIMIT %1")
             .arg(kRows - 2 * share)},
    };
    for (const auto& rule : rules) {
        const qint64 id = Data::NewRecord(ItemType::Rule);
        if (id == 0 ||
            !Data::SQLExecute(QStringLiteral("UPDATE rule SET `Name`=?, Enabled=1, RuleRecordType=?, SQL_Statement=?, "
                                             "Seq=Seq+1 WHERE RuleID=?"),
                              {QString::fromLatin1(rule.Name), Data::Id(rule.Type), rule.Sql, Data::Id(id)}))
            return 1;
    }

    orvo::ReportParams params;
    params.SetCallback(Reports::FindRoutine(QStringLiteral("PrintCustomRules")));
    params.Insert(orvo::kDayBeginKey, qint64(0));
    params.Insert(orvo::kDayEndKey, Data::MaxDay);

    out << "Custom rules into an issue list: 3 rules, " << kRows << " rows wanted, days 0-" << Data::MaxDay
        << Qt::endl;
    qint64 best = -1;
    for (int round = 0; round < 3; ++round) {
        const quint64 ruleTrips = Reports::RuleRoundTrips();
        BenchSupport::Measure measure;
        const bool ran = orvo::RunIssueReport(QStringLiteral("Custom Rules"), params, true);
        const qint64 ms = measure.Ms();
        const qint64 rows = output->Lists.empty() ? 0 : output->Lists.back()->Rows;
        out << "  run " << (round + 1) << ": " << measure.Text() << " on the shared connection, "
            << (Reports::RuleRoundTrips() - ruleTrips) << " on the rules' sessions, " << rows << " rows"
            << (ran ? "" : " (did not finish)") << (ms > kGoalMs ? "  (over the goal)" : "") << Qt::endl;
        if (best < 0 || ms < best) best = ms;
    }
    out << "Best run " << BenchSupport::Seconds(best) << " (goal " << BenchSupport::Seconds(kGoalMs) << ")"
        << Qt::endl;

    BenchSupport::DropUnlessKept(out, database, args);
    return 0;
}
