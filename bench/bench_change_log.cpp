// The change-log window over a large journal: a generated camp whose log holds
// --entries rows (100,000 unless told) spread over the season, listed for
// "All" and "Everyone" as the window lists them, then sorted by Description.
// Prints the time and SQL round trips of the store's read and of the window's
// whole list (read, model, view), against the server named by BRELLWICK_DB_*.
//
//   bench_change_log [--entries=100000] [--scale=0.25] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"

#include "app/Windows.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "session/LogStore.h"
#include "setup/frmLog.h"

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

    const bool met = storeMs <= 2000 && windowMs <= 2000 && listed == entries;
    out << "Goal (\"All\" over " << entries << " entries listed within 2 s): " << (met ? "met" : "NOT met") << Qt::endl;
    BenchSupport::DropUnlessKept(out, database, args);
    return met ? 0 : 1;
}
