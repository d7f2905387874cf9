#pragma once
// The change-log viewer's data: the journal entries of a period and an author,
// the authors to choose from, and the undo of chosen entries in one
// transaction. No widgets; the window (frmLog) shows what these return.

#include <QDateTime>
#include <QString>

#include <vector>

namespace LogStore {

// The period choices of the viewer, in the order it offers them.
enum class Period { Today = 1, YesterdayAndToday = 2, LastSevenDays = 3, All = 4 };

// The first moment the period shows on the clock now: 00:00:00 of today, of
// yesterday, of seven days ago, or 2000-01-01 00:00:00 for All. No period has
// an upper bound.
QDateTime PeriodStart(Period period, const QDateTime& now);

struct Author {
    qint64 UserID = 0;
    QString Fullname;
};

// The users who have at least one journal entry, by full name. False after a
// failed query (reported); authors then holds none.
bool LoadAuthors(std::vector<Author>& authors);

struct Entry {
    qint64 LogID = 0;
    QDateTime LogDate;
    QString Info;           // LogInfo as written: the items joined by "; "
    bool AllowUndo = false;
    QString Fullname;       // the author; empty when that user is gone
    QString UndoFullname;   // who undid it; empty when not undone, or that user is gone
    QDateTime UndoDate;
};

// The entries from the period's start on the clock now, oldest first (by
// LogID). author 0 means everyone's; a user who is no data administrator only
// ever gets their own entries, whatever author asks for. False after a failed
// query (reported); entries then holds none.
bool LoadEntries(Period period, qint64 author, const QDateTime& now, std::vector<Entry>& entries);

// What the description pane shows for one entry: its items on lines of their
// own, then, for an undone entry whose undoer still exists, a line
// "Undo by <name>  <date and time>".
QString DescriptionText(const Entry& entry);

// The text the Date/Time column sorts by: the fixed-width SQL form of LogDate.
QString SortKey(const Entry& entry);

enum class UndoOutcome {
    Undone,     // the chosen entries are undone (or were before), but for any left with their reasons; committed
    NotUndone,  // every chosen entry was left not undone, each for its reason; nothing changed
    Refused,    // a right is missing; message says which; nothing changed
    Failed,     // an entry could not be undone; message says why (empty: reported already); nothing changed
    Cancelled,  // the user stopped it (a question's Cancel, the progress's Cancel); nothing changed
};

// What the undo tells the user when it has ended, as it is to be shown:
// Undone: "Undo complete."; with entries left not undone, the explanation
// says how many of the chosen entries were undone, then names each of the
// others with its reason, a line each. NotUndone: "Nothing was undone.", the
// explanation each entry with its reason, a line each. Refused and Failed:
// the message says why (empty when it has been told already). Cancelled:
// nothing to tell.
struct UndoResult {
    UndoOutcome Outcome = UndoOutcome::Undone;
    QString Message;
    QString Explanation = QString();
};

// Undoes the entries, newest LogID first whatever order they come in, all in
// one transaction, then empties the event-quality cache. It needs the update
// right; a user who is no data administrator may undo only their own entries,
// and never an entry of a user account (it could give back revoked rights).
// A refused image, a statement the server refuses or any other failure undoes
// none of them. Before the transaction it asks, for each entry whose row a
// later change wrote other values into, whether to overwrite that change
// (Overwrite, Skip, or Cancel for the whole undo); an entry whose row is gone
// and a skipped one stay not undone and are named in the result. Any number
// of entries; from a few hundred on it shows progress, whose Cancel undoes
// nothing. When every entry is left not undone nothing is written and the
// cache stays. Call it outside any transaction; tell the result afterwards.
UndoResult UndoEntries(const std::vector<qint64>& logIds);

}  // namespace LogStore
