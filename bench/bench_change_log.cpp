// The change-log window over a large journal, on a generated camp whose log
// holds --entries rows (100,000 unless told) spread over the season, and again
// with twice the entries on a camp twice the size (--no-double leaves it out):
// "All" and "Everyone" read by the store and listed by the window (read,
// model, view), then sorted by Description and then by User; and --undo
// journalled skill changes (3,000 unless told) chosen at once and undone,
// against the server
// named by BRELLWICK_DB_*. Goal: each within 1 s, and no more round trips
// with twice the entries. The lists (the store's, the window's in each of
// its orders) and the skills the undo leaves can be saved
// (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_change_log [--entries=100000] [--undo=3000] [--scale=0.25] [--seed=1] [--weeks=8] [--keep]
//                    [--no-double] [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "session/LogStore.h"
#include "ui/app/Windows.h"
#include "ui/setup/frmLog.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QTextStream>
#include <QTreeView>

#include <vector>

namespace {

using BenchSupport::Goal;

// The moment the filled journal ends at: fixed, so that two runs list the
// same texts.
QDateTime FilledUntil() { return QDateTime(QDate(2026, 6, 30), QTime(12, 0)); }

// Fills the journal with count rows, a thousand to a statement, every value
// bound: updates of staff rows by users 1 and 2, one a minute back from
// FilledUntil().
bool FillChangeLog(qint64 count)
{
    constexpr qint64 kRowsPerStatement = 1000;
    const QDateTime now = FilledUntil();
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

// The entries as the store lists them, one a line, with the stamps of the
// run itself (the administrator's login) masked.
QByteArray EntriesText(const std::vector<LogStore::Entry>& entries)
{
    QString text;
    for (const LogStore::Entry& entry : entries) {
        const bool filled = entry.LogDate.isValid() && entry.LogDate <= FilledUntil();
        text += QString::number(entry.LogID) + QLatin1Char('|') +
                (filled ? LogStore::SortKey(entry) : QStringLiteral("<now>")) + QLatin1Char('|') +
                QString::number(entry.AllowUndo) + QLatin1Char('|') + entry.Fullname + QLatin1Char('|') +
                entry.UndoFullname + QLatin1Char('|') + Data::SQLDateTimeText(entry.UndoDate) + QLatin1Char('|') +
                entry.Info + QLatin1Char('\n');
    }
    return text.toUtf8();
}

// The window's list in the order it shows it: each row's LogID and its three
// cells, with the stamps of the run itself masked.
QByteArray ShownText(frmLog* window)
{
    const QAbstractItemModel* shown = window->lstLog->model();
    QString text;
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QModelIndex first = shown->index(row, 0);
        const auto proxy = qobject_cast<const QAbstractProxyModel*>(shown);
        const LogStore::Entry& entry = window->Model()->EntryAt(proxy != nullptr ? proxy->mapToSource(first).row() : row);
        const bool filled = entry.LogDate.isValid() && entry.LogDate <= FilledUntil();
        text += QString::number(entry.LogID) + QLatin1Char('|') +
                (filled ? first.data().toString() : QStringLiteral("<now>")) + QLatin1Char('|') +
                shown->index(row, 1).data().toString() + QLatin1Char('|') + shown->index(row, 2).data().toString() +
                QLatin1Char('\n');
    }
    return text.toUtf8();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qint64 baseEntries =
        BenchSupport::Option(args, QStringLiteral("entries"), QStringLiteral("100000")).toLongLong();
    const qint64 undoCount = BenchSupport::Option(args, QStringLiteral("undo"), QStringLiteral("3000")).toLongLong();
    const bool scaleGiven = !BenchSupport::Option(args, QStringLiteral("scale"), QString()).isEmpty();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;
    frmLog::RegisterOpener();

    const int code = BenchSupport::RunOnBothCamps(
        args, QStringLiteral("bw_bench_change_log"),
        [&](int camp) {
            BenchSupport::ActAsUpdater();
            Data::AdminPriv = true;  // "Everyone" is offered to data administrators
            const qint64 entries = baseEntries * (camp + 1);
            {
                BenchSupport::Measure m;
                if (!FillChangeLog(entries)) return false;
                out << "Journal filled with " << entries << " entries: " << m.Text() << Qt::endl;
            }
            // With the entry of the administrator's login.
            const qint64 journalRows = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM log"));

            size_t listed = 0;
            std::vector<LogStore::Entry> lastRead;
            const BenchSupport::StepFigures store = BenchSupport::TimeStep(3, [&] {
                std::vector<LogStore::Entry> rows;
                LogStore::LoadEntries(LogStore::Period::All, 0, QDateTime::currentDateTime(), rows);
                listed = rows.size();
                lastRead.swap(rows);
                return QString();
            });
            table.Note(camp, QStringLiteral("\"All\", \"Everyone\" read by the store"), Goal::CampWork, store);
            same = options.Keep(out, camp, QStringLiteral("entries.txt"), EntriesText(lastRead)) && same;
            lastRead.clear();

            Windows::Open(WindowId::Log);
            frmLog* window = frmLog::OpenInstance();
            if (window == nullptr) return false;
            window->cbxWho->setCurrentIndex(window->cbxWho->findData(QVariant::fromValue<qlonglong>(0)));
            BenchSupport::StepRuns chosen;
            chosen.Begin();
            window->cbxWhen->setCurrentIndex(window->cbxWhen->findData(static_cast<int>(LogStore::Period::All)));
            QApplication::processEvents();
            chosen.End();
            const int shown = window->lstLog->model()->rowCount();
            table.Note(camp, QStringLiteral("\"All\" chosen in the window"), Goal::CampWork, chosen.Figures());
            same = options.Keep(out, camp, QStringLiteral("shown.txt"), ShownText(window)) && same;
            // A click on a heading: the sort and its redraw, and the rows in their new order.
            auto sortBy = [&](int column, Qt::SortOrder order, const QString& step, const QString& result) {
                BenchSupport::StepRuns sorted;
                sorted.Begin();
                window->lstLog->sortByColumn(column, order);
                QApplication::processEvents();
                sorted.End();
                table.Note(camp, step, Goal::CampWork, sorted.Figures());
                same = options.Keep(out, camp, result, ShownText(window)) && same;
            };
            sortBy(2, Qt::AscendingOrder, QStringLiteral("the window's list sorted by Description"),
                   QStringLiteral("sorted.txt"));
            // Then by User, whose equal texts keep the order they had.
            sortBy(1, Qt::DescendingOrder, QStringLiteral("the window's list then sorted by User, descending"),
                   QStringLiteral("by-user.txt"));
            window->close();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            out << "Listed " << listed << " entries by the store, " << shown << " rows in the window, of "
                << journalRows << Qt::endl;

            std::vector<qint64> logIds;
            Data::UpdatePriv = true;
            if (!ChangeSkills(undoCount, logIds)) return false;
            BenchSupport::StepRuns undo;
            undo.Begin();
            const LogStore::UndoResult result = LogStore::UndoEntries(logIds);
            undo.End(result.Outcome == LogStore::UndoOutcome::Undone ? QString() : QStringLiteral("not undone"));
            table.Note(camp, QStringLiteral("undo of %1 chosen skill entries").arg(logIds.size()), Goal::CampWork,
                       undo.Figures());
            same = options.Keep(out, camp, QStringLiteral("skills.txt"),
                                BenchSupport::RowsText(QStringLiteral(
                                    "SELECT SkillID, StaffID, ActID, Permission FROM skill ORDER BY SkillID"))) &&
                   same;
            // Every entry listed and the undo done are results; the times are goals.
            return listed == size_t(journalRows) && shown == journalRows &&
                   result.Outcome == LogStore::UndoOutcome::Undone;
        },
        [scaleGiven](CampGen::CampSpec& spec) {
            if (!scaleGiven) spec.Scale = 0.25;  // the camp's size does not matter here; the journal's does
        });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
