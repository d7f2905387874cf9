// The change-log viewer's queries and its undo run.

#include "session/LogStore.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/EventQuality.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "session/Undo.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace LogStore {

namespace {

bool LogStoreMaySeeEveryone() { return Data::AdminPriv; }

// Checks the chosen entries against the user's rights (inside the undo's
// transaction the rows stay locked until it ends). Empty: all may be undone.
QString LogStoreRefusal(const std::vector<qint64>& ids, bool& failed)
{
    // Only the first refusal found is kept, and a chosen id without a row in log raises none here.
    // The query runs for an administrator too, so the rows are still locked and a failed query is
    // still noticed.
    QString refusal;
    const QList<qint64> chosen(ids.begin(), ids.end());
    failed = !Data::SQLSelectInChunks(
        QStringLiteral("SELECT LogID, UserID, ItemType, AllowUndo FROM log WHERE LogID IN (%IN%) FOR UPDATE"), chosen,
        [&refusal](Data::RowSet& rows) {
            if (!refusal.isEmpty() || Data::AdminPriv) return;
            // Ownership is tested first, so an entry of someone else gives that message whatever
            // its type. An own entry of a user account is refused only where AllowUndo is set.
            if (rows.Column(QStringLiteral("UserID")).IntegerValue() != Data::CurrentUserID)
                refusal = QStringLiteral("You can only undo your own changes.");
            else if (rows.Column(QStringLiteral("AllowUndo")).BooleanValue() &&
                     rows.Column(QStringLiteral("ItemType")).IntegerValue() == ItemType::User)
                refusal = QStringLiteral("Only a data administrator can undo changes of user accounts.");
        });
    // An empty text also comes back after a failed query, so callers must test failed before they
    // read the text as permission.
    return failed ? QString() : refusal;
}

// Above this many entries the undo shows its progress, with Cancel.
constexpr size_t kUndoProgressFrom = 200;

// What an undo run that went through tells: of the chosen entries, those
// named in notes (a note each) were left not undone.
UndoResult UndoTold(qint64 chosen, const QStringList& notes)
{
    // Each note stands for one entry left alone, so the count of notes gives the count of entries
    // not undone. With 5 chosen and 2 notes, 3 were undone.
    const qint64 left = notes.size();
    if (left >= chosen)
        return {UndoOutcome::NotUndone, QStringLiteral("Nothing was undone."), notes.join(QLatin1Char('\n'))};
    UndoResult result{UndoOutcome::Undone, QStringLiteral("Undo complete."), {}};
    if (left == 0) return result;
    const qint64 undone = chosen - left;
    // The noun follows the number chosen and the verb the number undone: with 5 chosen and 4 notes
    // the sentence takes "was", because one entry was undone.
    result.Explanation = QString::number(undone) + QStringLiteral(" of ") + QString::number(chosen) + QLatin1Char(' ') +
                         Plural(QStringLiteral("entry"), chosen) +
                         (undone == 1 ? QStringLiteral(" was undone.") : QStringLiteral(" were undone.")) +
                         QLatin1Char('\n') + notes.join(QLatin1Char('\n'));
    return result;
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
        // Going back seven whole days includes today as an eighth date: on 15 May at 14:30 the
        // period starts on 8 May at 00:00.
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
    // The inner join drops authors whose user row is gone, and DISTINCT reduces the many entries
    // of one user to a single row.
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
        "SELECT LogID, LogDate, LogInfo, AllowUndo, UserID, UndoUserID, UndoDate FROM log WHERE LogDate >= ?");
    QVariantList params{Data::SQLDateTimeText(PeriodStart(period, now))};
    if (author != 0) {
        sql += QStringLiteral(" AND log.UserID=?");
        params << QVariant::fromValue<qlonglong>(author);
    }
    sql += QStringLiteral(" ORDER BY LogID");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    // The names of the few users, read apart and looked up here (joined to
    // each of a large journal's rows they cost the server most of its time);
    // read after the entries, so every author of one has a row unless gone.
    Data::RowSet users;
    if (!Data::SQLSelect(users, QStringLiteral("SELECT UserID, Fullname FROM user"), {})) return false;
    QHash<qint64, QString> names;
    names.reserve(users.RowCount());
    for (; !users.AfterLastRow(); users.MoveNext())
        names.insert(users.Column(0).IntegerValue(), users.Column(1).StringValue());
    // These positions must follow the column order of the SELECT above; a column added or moved
    // there has to be changed here as well.
    enum { kLogID, kLogDate, kLogInfo, kAllowUndo, kUserID, kUndoUserID, kUndoDate };
    entries.reserve(static_cast<size_t>(rows.RowCount()));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Entry entry;
        entry.LogID = rows.Column(kLogID).IntegerValue();
        entry.LogDate = rows.Column(kLogDate).DateTimeValue();
        entry.Info = rows.Column(kLogInfo).StringValue();
        entry.AllowUndo = rows.Column(kAllowUndo).BooleanValue();
        // An id missing from the hash gives an empty string, which is how an entry of a deleted
        // user ends up without a name.
        entry.Fullname = names.value(rows.Column(kUserID).IntegerValue());
        const Data::DatabaseField undoUser = rows.Column(kUndoUserID);
        // A null UndoUserID leaves UndoFullname empty, and DescriptionText takes the empty name as
        // the sign to leave out its undo line.
        if (!undoUser.IsNull()) entry.UndoFullname = names.value(undoUser.IntegerValue());
        entry.UndoDate = rows.Column(kUndoDate).DateTimeValue();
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
    // Newest first, so that when several entries touch one record the later change is taken back
    // before the earlier one. The sort also puts duplicates side by side, which unique needs: 5,
    // 9, 5, 7 becomes 9, 7, 5. A duplicate left in would inflate the total that UndoTold reports.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty())
        return {UndoOutcome::NotUndone, QStringLiteral("Nothing was undone."), QStringLiteral("No entry was chosen.")};

    bool failed = false;
    // Checked before any question is asked, so nobody has to decide about later changes only to be
    // refused afterwards.
    const QString refusal = LogStoreRefusal(ids, failed);
    if (failed) return {UndoOutcome::Failed, {}};
    if (!refusal.isEmpty()) return {UndoOutcome::Refused, refusal};

    // Ask over later changes first, then write inside one transaction that
    // checks every row again; a row that changed between the two is checked
    // and asked about anew.
    QStringList notes;
    bool written = false;
    for (int attempt = 0; attempt < 3 && !written; ++attempt) {
        // Each attempt asks anew and collects its own notes. Notes kept from an earlier attempt
        // would name an entry twice and make UndoTold count too few as undone.
        notes.clear();
        bool cancelled = false;
        const Undo::Decide decide = Undo::AskOverLaterChanges(true, true, notes, cancelled);
        std::vector<Undo::Check> checks;
        try {
            // The questions are asked here, before the transaction opens, so its row locks are not
            // held while the user thinks. A Cancel shows only in the flag, which is therefore read
            // right after this call.
            if (!Undo::CheckEntries(ids, decide, checks)) return {UndoOutcome::Failed, {}};
            if (cancelled) return {UndoOutcome::Cancelled, {}};
            std::unique_ptr<ProgressRun> progress;
            // Below 200 entries the pointer stays null, and WriteEntries is handed that null.
            if (ids.size() >= kUndoProgressFrom)
                progress = BeginProgress(QStringLiteral("Undo"), QStringLiteral("Undoing changes..."));
            // Every return or exception before Commit leaves this scope and rolls the writes back.
            // Being declared after progress, the transaction is destroyed first, so the rollback
            // comes before the progress ends.
            Data::Transaction transaction;
            if (transaction.Failed()) return {UndoOutcome::Failed, {}};
            // The first check held no locks for this transaction, and time has passed over the
            // questions. This one locks the log rows until the transaction ends, so its answer
            // still holds during the writing.
            const QString lateRefusal = LogStoreRefusal(ids, failed);
            if (failed) return {UndoOutcome::Failed, {}};
            if (!lateRefusal.isEmpty()) return {UndoOutcome::Refused, lateRefusal};
            switch (Undo::WriteEntries(checks, progress.get())) {
            case Undo::WriteResult::Written:
                if (!transaction.Commit()) return {UndoOutcome::Failed, {}};
                // Set only after a successful commit, since this flag both ends the loop and lets
                // the success text be built.
                written = true;
                break;
            case Undo::WriteResult::Differs:
                break;  // the scope rolls back; check again
            case Undo::WriteResult::Failed:
                return {UndoOutcome::Failed, {}};
            case Undo::WriteResult::Cancelled:
                return {UndoOutcome::Cancelled, {}};
            }
        } catch (const UndoError& error) {
            return {UndoOutcome::Failed, QStringLiteral("Nothing was undone: ") + error.Message()};
        } catch (const Data::DatabaseError& error) {
            return {UndoOutcome::Failed, QStringLiteral("Nothing was undone: ") + error.Message()};
        }
    }
    // Reached when all three attempts ended in Differs; every other failure has returned from
    // inside the loop.
    if (!written)
        return {UndoOutcome::Failed,
                QStringLiteral("Nothing was undone: the records kept changing while they were undone. Try again.")};
    const UndoResult told = UndoTold(qint64(ids.size()), notes);
    // Done after the commit, so the cache is emptied only for changes that are really stored, and
    // kept when every entry was left alone.
    if (told.Outcome == UndoOutcome::Undone) Events::ClearEventQuality(ItemType::Event, 0);
    return told;
}

}  // namespace LogStore
