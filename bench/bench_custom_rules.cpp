// The custom rules report into an issue list on a generated camp and on one
// twice its size, against the server named by BRELLWICK_DB_*: three enabled
// rules whose rows add up to 5,000 issues, each rule run as the camp's rule
// account on a read-only session of its own. The administrator is logged in,
// so the first run makes the account (timed apart); the middle of three more
// runs is the figure. Goal: within 1 s, and no more round trips on the camp
// twice the size. Prints the time, the rows listed and the round trips on the
// shared connection and on the rules' sessions (connecting included); a run
// that lists other than the 5,000 rows fails the benchmark.
//
//   bench_custom_rules [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]

#include "BenchSupport.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/analysis/RuleAccount.h"
#include "reports/analysis/RuleRunner.h"
#include "reports/launchers/Routines.h"

#include <QApplication>
#include <QTextStream>

namespace {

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

// Three rules over the whole season, the rows split between them.
bool AddRules()
{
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
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    BenchSupport::CampTable table(out);

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_custom_rules"), [&](int camp) {
        BenchSupport::UseReportOptions();
        auto output = std::make_shared<IssueOutput>();
        orvo::InstallOutputDialogs(output);
        if (!AddRules()) {
            out << "The rules could not be written." << Qt::endl;
            orvo::InstallOutputDialogs(nullptr);
            return false;
        }
        orvo::ReportParams params;
        params.SetCallback(Reports::FindRoutine(QStringLiteral("PrintCustomRules")));
        params.Insert(orvo::kDayBeginKey, qint64(0));
        params.Insert(orvo::kDayEndKey, Data::MaxDay);
        out << "Custom rules into an issue list: 3 rules, " << kRows << " rows wanted, days 0-" << Data::MaxDay
            << Qt::endl;

        // The rules run as the rule account, which the administrator's first run makes.
        const auto run = [&] {
            const quint64 ruleTrips = Reports::RuleRoundTrips();
            const bool ran = orvo::RunIssueReport(QStringLiteral("Custom Rules"), params, true);
            const qint64 rows = output->Lists.empty() ? 0 : output->Lists.back()->Rows;
            out << "    " << rows << " rows listed, " << (Reports::RuleRoundTrips() - ruleTrips)
                << " round trips on the rules' sessions" << Qt::endl;
            if (!ran) return QStringLiteral("the report did not finish");
            return rows == kRows ? QString() : QStringLiteral("%1 rows listed, not %2").arg(rows).arg(kRows);
        };
        const BenchSupport::StepFigures first = BenchSupport::TimeStep(1, run);
        table.Note(camp, QStringLiteral("custom rules, first run (the rule account made)"), BenchSupport::Goal::CampWork,
                   first);
        const BenchSupport::StepFigures again = BenchSupport::TimeStep(3, run);
        table.Note(camp, QStringLiteral("custom rules, 3 rules listing 5,000 issues"), BenchSupport::Goal::CampWork,
                   again);
        orvo::InstallOutputDialogs(nullptr);
        Reports::DropRuleAccount(*Data::DB, Data::DB->Settings.DatabaseName);
        return first.Error.isEmpty() && again.Error.isEmpty();
    });
    return BenchSupport::BothCampsExit(code, table.Print(), true);
}
