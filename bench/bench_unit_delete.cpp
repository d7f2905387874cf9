// Deleting a unit that many events let sign up, on a generated camp and on
// one twice its size (with twice the sign-ups), against the server named by
// BRELLWICK_DB_*: the unit editor's deletion for three sizes (a fortieth, a
// quarter and all of --signups), each within 1 s with no more round trips on
// the camp twice the size; its journal rows are compared with those of
// removing the sign-up units one at a time (Events::RemoveSignupUnit), which
// runs inside a transaction that is rolled back and is timed for comparison
// only. The journal rows can be saved (--save-results=folder) and compared
// with saved ones (--compare-results=folder).
//
//   bench_unit_delete [--scale=1.0] [--seed=1] [--weeks=8] [--signups=4000] [--keep] [--no-double]
//                     [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/EventChanges.h"
#include "recordeditor/RecordEditor.h"
#include "supportdata/Units.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

// A new unit that the first n events (by key) let sign up.
qint64 SeedUnit(const QString& name, qint64 n)
{
    const qint64 unit = Data::NewRecord(ItemType::Unit);
    Data::SQLExecute(QStringLiteral("UPDATE unit SET `Name`=? WHERE UnitID=?"), {name, Data::Id(unit)});
    Data::RowSet events;
    Data::SQLSelect(events, QStringLiteral("SELECT EventID FROM event ORDER BY EventID LIMIT ?"), {Data::Id(n)});
    std::vector<QVariantList> rows;
    for (; !events.AfterLastRow(); events.MoveNext()) rows.push_back({events.Column(0).Value(), Data::Id(unit)});
    Batch::InsertRows(ItemType::SignupUnit, {QStringLiteral("EventID"), QStringLiteral("UnitID")}, rows);
    return unit;
}

// The journal rows after the key given, without their keys and times.
QStringList JournalAfter(qint64 logId)
{
    Data::RowSet rows;
    Data::SQLSelect(rows, QStringLiteral("SELECT FN, ItemType, RecordID, LogInfo, JournalBI FROM log WHERE LogID>? ORDER BY LogID"),
                    {Data::Id(logId)});
    QStringList lines;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        lines << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(rows.Column(0).IntegerValue())
                     .arg(rows.Column(1).IntegerValue())
                     .arg(rows.Column(2).IntegerValue())
                     .arg(rows.Column(3).StringValue(), rows.Column(4).StringValue());
    return lines;
}

qint64 Count(const QString& sql, qint64 key)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Data::Id(key)}) || rows.AfterLastRow()) return -1;
    return rows.Column(0).IntegerValue();
}

qint64 LastLogId() { return BenchSupport::FirstValue(QStringLiteral("SELECT IFNULL(MAX(LogID),0) FROM log")); }

// The one-at-a-time path, rolled back: its journal rows.
QStringList RowByRow(qint64 unit, const QString& name, QString& measure)
{
    const qint64 before = LastLogId();
    QStringList journal;
    Data::Transaction transaction;
    BenchSupport::Measure m;
    Data::RowSet rows;
    Data::SQLSelect(rows, QStringLiteral("SELECT SignupUnitID FROM signupunit WHERE `UnitID`=? ORDER BY SignupUnitID"),
                    {Data::Id(unit)});
    for (; !rows.AfterLastRow(); rows.MoveNext()) Events::RemoveSignupUnit(rows.Column(0).IntegerValue());
    WriteLog(11, ItemType::Unit, QStringLiteral("D"), unit, name + QStringLiteral(" Deleted"));
    Data::SQLExecute(QStringLiteral("DELETE FROM unit WHERE UnitID=?"), {Data::Id(unit)});
    measure = m.Text();
    journal = JournalAfter(before);
    return journal;  // the transaction is left uncommitted: everything rolls back
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qint64 signups = BenchSupport::Option(args, QStringLiteral("signups"), QStringLiteral("4000")).toLongLong();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_unit_delete"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        out << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM unit")) << " units" << Qt::endl;
        const qint64 most = signups * (camp + 1);
        const std::pair<const char*, qint64> sizes[] = {
            {"few", most / 40}, {"more", most / 4}, {"most", most}};
        bool ok = true;
        for (const auto& [size, n] : sizes) {
            const QString name = QStringLiteral("Bench %1").arg(n);
            const qint64 unit = SeedUnit(name, n);
            const QString signupsOf = QStringLiteral("SELECT COUNT(*) FROM signupunit WHERE UnitID=?");
            const qint64 seeded = Count(signupsOf, unit);

            QString slow;
            const QStringList expected = RowByRow(unit, name, slow);
            const bool rolledBack = Count(signupsOf, unit) == seeded;

            const qint64 before = LastLogId();
            RecordEditor::EditorState state;
            state.Key = unit;
            state.Loaded = true;
            BenchSupport::StepRuns run;
            run.Begin();
            const RecordEditor::Outcome outcome = RecordEditor::Delete(Units::Table(), state, name);
            run.End(outcome == RecordEditor::Outcome::Done ? QString() : QStringLiteral("not deleted"));
            table.Note(camp, QStringLiteral("delete a unit, %1 sign-ups").arg(QLatin1String(size)), Goal::CampWork,
                       run.Figures());
            const QStringList journal = JournalAfter(before);
            const bool sameRows = journal == expected;
            const bool gone = Count(signupsOf, unit) == 0 &&
                              Count(QStringLiteral("SELECT COUNT(*) FROM unit WHERE UnitID=?"), unit) == 0;
            out << "    " << seeded << " sign-up units; one at a time (rolled back, for comparison): " << slow
                << Qt::endl
                << "    " << journal.size() << " journal rows, " << (sameRows ? "the same as" : "DIFFERENT FROM")
                << " one at a time; " << (gone ? "unit and sign-up units gone" : "ROWS LEFT")
                << (rolledBack ? "" : "; THE ROLLBACK LEFT CHANGES") << Qt::endl;
            same = options.Keep(out, camp, QStringLiteral("journal-%1.txt").arg(QLatin1String(size)),
                                BenchSupport::JournalSince(before)) &&
                   same;
            ok = ok && outcome == RecordEditor::Outcome::Done && sameRows && gone && rolledBack && seeded == n;
        }
        return ok;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
