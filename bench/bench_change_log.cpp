// The change-log window over a large journal: a generated camp whose log holds
// --entries rows (100,000 unless told) spread over the season, listed for
// "All" and "Everyone" as the window lists them, then sorted by Description.
// Prints the time and SQL round trips of the store's read and of the window's
// whole list (read, model, view), and of undoing --undo journalled skill
// changes (3,000 unless told) chosen at once, against the server named by
// BRELLWICK_DB_*.
//
//   bench_change_log [--entries=100000] [--undo=3000] [--scale=0.25] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "session/LogStore.h"
#include "ui/app/Windows.h"
#include "ui/setup/frmLog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QTextStream>
#include <QTreeView>

#include <vector>

namespace {

// Fills the journal with count rows, a thousand to a statement, every value
// bound: updates of staff rows by users 1 and 2, one a minute back from now.
bool FillChangeLog(qint64 count)
{
    constexpr qint64 kRowsPerStatement = 1000;
    const QDateTime now = QDateTime::currentDateTime();
    for (qint64 first = 0; first < count; first += kRowsPerStatement) {
        const qint64 rows = std::min(kRowsPerStatement, count - first);
        QString sql = QStringLiteral("INSERT INTO `log` (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo) VALUES ");
        QVariantList values;
        for (qint64 i = 0; i < rows; ++i) {
            const qint64 n = first + i;
            if (i > 0) sql += QLatin1Char(',');
            sql += QStringLiteral("(1,?,?,0,?,?,?)");
            values << static_cast<qint64>(ItemType::Staff) << (n % 500) + 1 << (n % 2) + 1
                   << now.addSecs(-60 * (count - n))
                   << QStringLiteral("Update Staff %1; Notes changed; Entry %2").arg((n * 7919) % 500).arg(n);
        }
        if (!Data::SQLExecute(sql, values)) return false;
    }
    return true;
}

// count skill rows, each journalled and then changed as an editor would;
// their journal entries' LogIDs.
bool ChangeSkills(qint64 count, std::vector<qint64>& logIds)
{
    Data::RowSet people, acts;
    if (!Data::SQLSelect(people, QStringLiteral("SELECT StaffID FROM staff ORDER BY StaffID"), {}) ||
        !Data::SQLSelect(acts, QStringLiteral("SELECT ActID FROM act ORDER BY ActID"), {}) || people.RowCount() == 0 ||
        acts.RowCount() == 0)
        return false;
    std::vector<QVariantList> rows;
    for (qint64 i = 0; i < count; ++i) {
        people.MoveTo(i % people.RowCount());
        acts.MoveTo((i / people.RowCount()) % acts.RowCount());
        rows.push_back({people.Column(0).Value(), acts.Column(0).Value(), 0});
    }
    QList<qint64> keys;
    {
        Data::Transaction transaction;
        if (!Batch::InsertRowsWithKeys(ItemType::Skill, {QStringLiteral("StaffID"), QStringLiteral("ActID"),
                                                          QStringLiteral("Permission")},
                                       rows, keys) ||
            !transaction.Commit())
            return false;
    }
    std::vector<Batch::LogEntry> entries;
    if (!Data::SQLSelectInChunks(QStringLiteral("SELECT * FROM skill WHERE SkillID IN (%IN%)"), keys,
                                 [&](Data::RowSet& found) {
                                     entries.push_back({kLogUpdate, ItemType::Skill,
                                                        found.Column(QStringLiteral("SkillID")).IntegerValue(),
                                                        QStringLiteral("Updated Skill"), JournalRecord(found)});
                                 }))
        return false;
    Data::RowSet last;
    if (!Data::SQLSelect(last, QStringLiteral("SELECT COALESCE(MAX(LogID), 0) AS Last FROM log"), {})) return false;
    const qint64 after = last.Column(0).IntegerValue();
    if (!Batch::WriteLogEntries(entries)) return false;
    for (const QList<qint64>& chunk : Batch::Chunks(keys))
        if (!Data::SQLExecute(QStringLiteral("UPDATE skill SET Permission=1, Seq=Seq+1 WHERE SkillID IN (") +
                                  Batch::Marks(chunk.size()) + QLatin1Char(')'),
                              Batch::IdParams(chunk)))
            return false;
    Data::RowSet ids;
    if (!Data::SQLSelect(ids, QStringLiteral("SELECT LogID FROM log WHERE LogID>? ORDER BY LogID"), {after}))
        return false;
    for (; !ids.AfterLastRow(); ids.MoveNext()) logIds.push_back(ids.Column(0).IntegerValue());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qint64 entries = BenchSupport::Option(args, QStringLiteral("entries"), QStringLiteral("100000")).toLongLong();
    QStringList campArgs = args;
    if (!BenchSupport::Option(args, QStringLiteral("scale"), QString()).size())
        campArgs << QStringLiteral("--scale=0.25");  // the camp's size does not matter here; the journal's does
    const QString database = QStringLiteral("bw_bench_change_log");
    bool keep = false;
    if (const int code = BenchSupport::StartOnGeneratedCamp(campArgs, database, keep); code != 0) return code;
    Data::AdminPriv = true;  // "Everyone" is offered to data administrators

    {
        BenchSupport::Measure m;
        if (!FillChangeLog(entries)) return 1;
        out << "Journal filled with " << entries << " entries: " << m.Text() << Qt::endl;
    }

    int listed = 0;
    qint64 storeMs = 0;
    {
        std::vector<LogStore::Entry> rows;
        BenchSupport::Measure m;
        LogStore::LoadEntries(LogStore::Period::All, 0, QDateTime::currentDateTime(), rows);
        storeMs = m.Ms();
        listed = static_cast<int>(rows.size());
        out << "Store: \"All\", \"Everyone\", " << listed << " entries read:           " << m.Text() << Qt::endl;
    }

    qint64 windowMs = 0;
    {
        frmLog::RegisterOpener();
        Windows::Open(WindowId::Log);
        frmLog* window = frmLog::OpenInstance();
        if (window == nullptr) return 1;
        const int everyone = window->cbxWho->findData(QVariant::fromValue<qlonglong>(0));
        window->cbxWho->setCurrentIndex(everyone);
        BenchSupport::Measure m;
        window->cbxWhen->setCurrentIndex(window->cbxWhen->findData(static_cast<int>(LogStore::Period::All)));
        QApplication::processEvents();
        windowMs = m.Ms();
        out << "Window: \"All\" chosen, " << window->lstLog->model()->rowCount() << " rows listed:      " << m.Text()
            << Qt::endl;
        BenchSupport::Measure sort;
        window->lstLog->sortByColumn(2, Qt::AscendingOrder);
        QApplication::processEvents();
        out << "Window: sorted by Description:                  " << sort.Text() << Qt::endl;
        window->close();
        QApplication::processEvents();
    }

    bool undone = false;
    {
        const qint64 count = BenchSupport::Option(args, QStringLiteral("undo"), QStringLiteral("3000")).toLongLong();
        std::vector<qint64> logIds;
        Data::UpdatePriv = true;
        if (!ChangeSkills(count, logIds)) return 1;
        BenchSupport::Measure m;
        const LogStore::UndoResult result = LogStore::UndoEntries(logIds);
        undone = result.Outcome == LogStore::UndoOutcome::Undone;
        out << "Undo of " << logIds.size() << " chosen skill entries (" << (undone ? "undone" : "NOT undone")
            << "):    " << m.Text() << Qt::endl;
    }

    // Every entry listed and the undo done are results; the times are goals.
    const bool right = listed == entries && undone;
    if (listed != entries) out << "Listed " << listed << " of " << entries << " entries" << Qt::endl;
    const bool storeMet = BenchSupport::CheckGoal(
        out, storeMs <= 1000,
        QStringLiteral("\"All\" read from the store in %1 (goal: within 1 s)").arg(BenchSupport::Seconds(storeMs)));
    const bool windowMet = BenchSupport::CheckGoal(
        out, windowMs <= 1000,
        QStringLiteral("\"All\" listed in the window in %1 (goal: within 1 s)").arg(BenchSupport::Seconds(windowMs)));
    const bool met = storeMet && windowMet;
    out << "Goal (\"All\" over " << entries << " entries listed within 1 s): " << (met ? "met" : "NOT met") << Qt::endl;
    BenchSupport::DropUnlessKept(out, database, args);
    return right ? 0 : 1;
}
