// The change-log viewer's queries and its undo run.

#include "session/LogStore.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "session/Journal.h"

#include <QSet>

#include <algorithm>

namespace LogStore {

namespace {

bool LogStoreMaySeeEveryone() { return Data::AdminPriv; }

QString LogStorePlaceholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Checks the chosen entries against the user's rights, inside the undo's
// transaction (the rows are locked until it ends). Empty: all may be undone.
QString LogStoreRefusal(const std::vector<qint64>& ids, bool& failed)
{
    failed = false;
    QVariantList params;
    for (qint64 id : ids) params << QVariant::fromValue<qlonglong>(id);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT LogID, UserID, ItemType, AllowUndo FROM log WHERE LogID IN (") +
                             LogStorePlaceholders(ids.size()) + QStringLiteral(") FOR UPDATE"),
                         params)) {
        failed = true;
        return {};
    }
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        if (!Data::AdminPriv && rows.Column(QStringLiteral("UserID")).IntegerValue() != Data::CurrentUserID)
            return QStringLiteral("You can only undo your own changes.");
        if (!Data::AdminPriv && rows.Column(QStringLiteral("AllowUndo")).BooleanValue() &&
            rows.Column(QStringLiteral("ItemType")).IntegerValue() == ItemType::User)
            return QStringLiteral("Only a data administrator can undo changes of user accounts.");
    }
    return {};
}

}  // namespace

QDateTime PeriodStart(Period period, const QDateTime& now)
{
    const QDate today = now.date();
    switch (period) {
    case Period::Today:
        return QDateTime(today, QTime(0, 0));
    case Period::YesterdayAndToday:
        return QDateTime(today.addDays(-1), QTime(0, 0));
    case Period::LastSevenDays:
        return QDateTime(today.addDays(-7), QTime(0, 0));
    case Period::All:
        break;
    }
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

bool LoadAuthors(std::vector<Author>& authors)
{
    authors.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DISTINCT user.UserID, user.Fullname FROM log INNER JOIN user "
                                              "ON log.UserID = user.UserID ORDER BY user.Fullname"),
                         {}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        authors.push_back({rows.Column(QStringLiteral("UserID")).IntegerValue(),
                           rows.Column(QStringLiteral("Fullname")).StringValue()});
    return true;
}

bool LoadEntries(Period period, qint64 author, const QDateTime& now, std::vector<Entry>& entries)
{
    entries.clear();
    if (!LogStoreMaySeeEveryone()) author = Data::CurrentUserID;
    QString sql = QStringLiteral(
        "SELECT LogID, LogDate, LogInfo, AllowUndo, U1.Fullname, U2.Fullname AS UndoFullname, UndoDate FROM log "
        "LEFT JOIN user U1 ON log.UserID=U1.UserID LEFT JOIN user U2 ON log.UndoUserID=U2.UserID "
        "WHERE LogDate >= ?");
    QVariantList params{Data::SQLDateTimeText(PeriodStart(period, now))};
    if (author != 0) {
        sql += QStringLiteral(" AND log.UserID=?");
        params << QVariant::fromValue<qlonglong>(author);
    }
    sql += QStringLiteral(" ORDER BY LogID");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    entries.reserve(static_cast<size_t>(rows.RowCount()));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Entry entry;
        entry.LogID = rows.Column(QStringLiteral("LogID")).IntegerValue();
        entry.LogDate = rows.Column(QStringLiteral("LogDate")).DateTimeValue();
        entry.Info = rows.Column(QStringLiteral("LogInfo")).StringValue();
        entry.AllowUndo = rows.Column(QStringLiteral("AllowUndo")).BooleanValue();
        entry.Fullname = rows.Column(QStringLiteral("Fullname")).StringValue();
        entry.UndoFullname = rows.Column(QStringLiteral("UndoFullname")).StringValue();
        entry.UndoDate = rows.Column(QStringLiteral("UndoDate")).DateTimeValue();
        entries.push_back(std::move(entry));
    }
    return true;
}

QString DescriptionText(const Entry& entry)
{
    QString text = entry.Info;
    text.replace(QStringLiteral("; "), QStringLiteral("\n"));
    if (!entry.UndoFullname.isEmpty())
        text += QStringLiteral("\nUndo by ") + entry.UndoFullname + QStringLiteral("  ") + DateTimeText(entry.UndoDate);
    return text;
}

QString SortKey(const Entry& entry) { return Data::SQLDateTimeText(entry.LogDate); }

UndoResult UndoEntries(const std::vector<qint64>& logIds)
{
    if (Data::CurrentUserID == 0 || !Data::UpdatePriv)
        return {UndoOutcome::Refused, QStringLiteral("You do not have the right to undo changes.")};
    std::vector<qint64> ids = logIds;
    std::sort(ids.begin(), ids.end(), std::greater<>());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty()) return {};

    {
        Data::Transaction transaction;
        if (transaction.Failed()) return {UndoOutcome::Failed, {}};
        bool failed = false;
        const QString refusal = LogStoreRefusal(ids, failed);
        if (failed) return {UndoOutcome::Failed, {}};
        if (!refusal.isEmpty()) return {UndoOutcome::Refused, refusal};
        try {
            // Newest first, so that several changes of one record are taken
            // back to the state before the oldest of them.
            for (qint64 id : ids)
                if (!UndoLogEntry(id)) return {UndoOutcome::Failed, {}};
        } catch (const UndoError& error) {
            return {UndoOutcome::Failed, QStringLiteral("Nothing was undone: ") + error.Message()};
        } catch (const Data::DatabaseError& error) {
            return {UndoOutcome::Failed, QStringLiteral("Nothing was undone: ") + error.Message()};
        }
        if (!transaction.Commit()) return {UndoOutcome::Failed, {}};
    }
    Events::ClearEventQuality(ItemType::Event, 0);
    return {};
}

}  // namespace LogStore
