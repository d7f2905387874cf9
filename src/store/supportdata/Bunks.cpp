/*
 * Keeps bunks together with what depends on them: their sessions, their event tickets and the
 * people in them. Table() describes the bunk to the record editor, which calls back into this code
 * for the checks, the session rows and the removal of tickets, while Copy and Merge work beside
 * that editor, each in a transaction of its own. Wherever tickets are added, moved or removed, the
 * evq rows of the events concerned are deleted as well. Removed session rows and tickets are read
 * under lock, journalled and then deleted, in that order.
 */
#include "supportdata/Bunks.h"

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QSet>

namespace Bunks {

namespace {

using RecordEditor::Compare;
using RecordEditor::FieldValue;
using RecordEditor::Outcome;
using RecordEditor::Write;

// Names the form value that carries the list of session ids: OwnFormValues writes it and
// WriteSessions looks it up. It is no column of the bunk, so the table's Fields have no entry for
// it.
const QString kSessions = QStringLiteral("Sessions");
const QString kCopySuffix = QStringLiteral(" - Copy");

void Tell(const QString& message, const QString& explanation = QString())
{
    MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
}

// Tells the user itself when the update right is lacking, so a caller that gets false returns
// without a message of its own.
bool MayWrite()
{
    if (Data::UpdatePriv) return true;
    Tell(QStringLiteral("You are not allowed to change this record."));
    return false;
}

// Keeps the row order and repeated values, so a caller that needs each id once passes the result
// through Batch::Distinct. It rewinds first and leaves the cursor behind the last row: whoever
// reads the set again has to call MoveFirst.
QList<qint64> Ids(Data::RowSet& rows, const QString& column)
{
    QList<qint64> ids;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(column).IntegerValue();
    return ids;
}

// The sessions of the form against the stored ones, inside the save's
// transaction: removed ones journalled and deleted, new ones inserted with
// one statement; rows of sessions still listed are left alone.
bool WriteSessions(RecordEditor::SaveContext& context)
{
    // A form without this entry did not carry the sessions, and the stored rows stay as they are.
    const FieldValue* listed = RecordEditor::Find(context.Form, kSessions);
    if (!listed) return true;
    QList<qint64> wanted;
    for (const QVariant& id : listed->Value.toList()) wanted << id.toLongLong();
    wanted = Batch::Distinct(wanted);
    const qint64 bunkId = context.Key;

    Data::RowSet stored;
    if (!Data::SQLSelect(stored, QStringLiteral("SELECT * FROM bunksession WHERE `BunkID`=? ORDER BY BSID FOR UPDATE"),
                         {Data::Id(bunkId)}))
        return false;
    QSet<qint64> present;
    QList<qint64> removed;
    QList<qint64> removedSessions;
    for (; !stored.AfterLastRow(); stored.MoveNext()) {
        const qint64 session = stored.Column(QStringLiteral("SessionID")).IntegerValue();
        // A second row for the same session counts as removed, so one row per session remains.
        // With sessions 3 and 5 wanted and rows 10, 11 and 12 holding sessions 3, 3 and 7, row 10
        // stays, rows 11 and 12 go, and session 5 is left to be added further down.
        if (wanted.contains(session) && !present.contains(session)) {
            present.insert(session);
        } else {
            removed << stored.Column(QStringLiteral("BSID")).IntegerValue();
            removedSessions << session;
        }
    }

    if (!removed.isEmpty()) {
        QHash<qint64, QString> names;
        Data::RowSet sessions;
        const QList<qint64> distinct = Batch::Distinct(removedSessions);
        if (!Data::SQLSelect(sessions,
                             QStringLiteral("SELECT SessionID, `Name` FROM session WHERE SessionID IN (") +
                                 Batch::Marks(distinct.size()) + QLatin1Char(')'),
                             Batch::IdParams(distinct)))
            return false;
        for (; !sessions.AfterLastRow(); sessions.MoveNext())
            names.insert(sessions.Column(QStringLiteral("SessionID")).IntegerValue(),
                         sessions.Column(QStringLiteral("Name")).StringValue());
        const FieldValue* name = RecordEditor::Find(context.Form, QStringLiteral("Name"));
        const QString prefix = Data::BunkWord + QLatin1Char(' ') + (name ? name->Text : QString()) +
                               QStringLiteral(" Removed Session ");
        std::vector<Batch::LogEntry> entries;
        qsizetype index = 0;
        // This second pass sees the rows in the same order as the first, so removedSessions can be
        // read in step: index moves on only at a removed row. A session whose own row is gone has
        // no name in the hash, and its journal text ends after the prefix.
        for (stored.MoveFirst(); !stored.AfterLastRow(); stored.MoveNext()) {
            const qint64 bsid = stored.Column(QStringLiteral("BSID")).IntegerValue();
            if (!removed.contains(bsid)) continue;
            entries.push_back({kLogDelete, ItemType::BunkSession, bsid, prefix + names.value(removedSessions[index++]),
                               JournalRecord(stored)});
        }
        if (!Batch::WriteLogEntries(entries)) return false;
        // Deletes by row key, not by bunk and session, because that pair would also match the row
        // kept when a session was stored twice.
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM bunksession WHERE BSID IN (") + Batch::Marks(removed.size()) +
                                  QLatin1Char(')'),
                              Batch::IdParams(removed)))
            return false;
    }
    stored.Close();

    QList<qint64> added;
    for (qint64 session : wanted)
        if (!present.contains(session)) added << session;
    if (added.isEmpty()) return true;
    // Only sessions that still exist are added.
    Data::RowSet existing;
    if (!Data::SQLSelect(existing,
                         QStringLiteral("SELECT SessionID FROM session WHERE SessionID IN (") +
                             Batch::Marks(added.size()) + QLatin1Char(')'),
                         Batch::IdParams(added)))
        return false;
    const QList<qint64> found = Ids(existing, QStringLiteral("SessionID"));
    std::vector<QVariantList> rows;
    for (qint64 session : added)
        if (found.contains(session)) rows.push_back({Data::Id(bunkId), Data::Id(session)});
    return Batch::InsertRows(ItemType::BunkSession, {QStringLiteral("BunkID"), QStringLiteral("SessionID")}, rows);
}

// The events the bunk holds tickets on, for the change feed.
bool EventsOf(qint64 bunkId, QList<qint64>& events)
{
    // Reads the tickets as they stand at the moment of the call, so Merge has to call it before
    // the tickets change their bunk and Copy after the new ones are inserted. After a failed query
    // the caller's list is unchanged.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DISTINCT EventID FROM btkt WHERE `BunkID`=?"), {Data::Id(bunkId)}))
        return false;
    events = Ids(rows, QStringLiteral("EventID"));
    return true;
}

void ReportEvents(const QList<qint64>& events)
{
    for (qint64 event : events) Data::RecordChanged(ItemType::Event, event, ItemType::Btkt);
}

bool AskDeletion(qint64, const QString& name)
{
    return MessageBox(kIconQuestion,
                      QStringLiteral("Really delete ") + Data::BunkWord + QLatin1Char(' ') + name + QLatin1Char('?'),
                      QString(), QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) == 1;
}

// Turns the rows of the staff guard into the names shown with its refusal. The names come back in
// a hash, which has no order, so they are put into row order again; an id without a name gives an
// empty entry.
QStringList PeopleNames(Data::RowSet& rows)
{
    const QList<qint64> ids = Ids(rows, QStringLiteral("StaffID"));
    const QHash<qint64, QString> names = People::PersonNames(ids);
    QStringList shown;
    for (qint64 id : ids) shown << names.value(id);
    return shown;
}

QString InSessionsRefusal(const QString& verb)
{
    return QStringLiteral("This ") + Data::BunkWord + QStringLiteral(" cannot be ") + verb +
           QStringLiteral(" because it is in one or more Sessions.");
}

RecordEditor::RecordTable MakeBunkTable()
{
    // The table is filled once, through Table(). Texts that contain the words for bunk or unit are
    // therefore given as functions, which read Data::BunkWord and Data::UnitWord when the text is
    // needed and not when the table is built.
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Bunk;
    table.Table = QStringLiteral("bunk");
    table.KeyColumn = QStringLiteral("BunkID");
    table.ListSql = QStringLiteral("SELECT BunkID,`Name`,`Description` FROM bunk ORDER BY DisplayOrder");
    table.ListExtraColumns = {QStringLiteral("Description")};
    RecordEditor::Field gender{QStringLiteral("Gender"), RecordEditor::Label(QStringLiteral("Gender: ")), Compare::Key};
    table.Fields = {
        {QStringLiteral("Name"), RecordEditor::Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("Description"), RecordEditor::Label(QStringLiteral("Description: ")), Compare::Text,
         Write::Always, true},
        {QStringLiteral("ExternalName"), RecordEditor::Label(QStringLiteral("ExternalName: ")), Compare::Text},
        gender,
        {QStringLiteral("UnitID"), [] { return Data::UnitWord + QStringLiteral(": "); }, Compare::Key, Write::WhenSet},
        {QStringLiteral("DisplayOrder"), RecordEditor::Label(QStringLiteral("Order: ")), Compare::Digits,
         Write::Always, true},
        {QStringLiteral("Trainee"), RecordEditor::Label(QStringLiteral("Trainees: ")), Compare::Key},
    };
    // A form that carries no DisplayOrder passes, as there is nothing to check.
    table.Check = [](const RecordEditor::EditorState&, const RecordEditor::Values& form) {
        const FieldValue* order = RecordEditor::Find(form, QStringLiteral("DisplayOrder"));
        // The texts' lengths are the record-editor base's to check.
        return !order || CheckDisplayOrder(order->Text);
    };
    table.WriteChildren = WriteSessions;
    table.SelectFirst = SelectABunk;
    // The session guard only has to know whether a row exists, hence its LIMIT 1. The staff guard
    // has no limit because PeopleNames lists the people it finds.
    table.Guards = {
        {QStringLiteral("SELECT BSID FROM bunksession WHERE `BunkID`=? LIMIT 1"),
         [] { return InSessionsRefusal(QStringLiteral("deleted")); }},
        {QStringLiteral("SELECT StaffID FROM staff WHERE `BunkID`=?"),
         [] {
             return QStringLiteral("This ") + Data::BunkWord +
                    QStringLiteral(" cannot be deleted because the following people are in it.");
         },
         QString(), 0, QString(), PeopleNames, true},
    };
    table.Confirm = AskDeletion;
    // A lambda, because a pointer to RemoveTickets would lose the default of its second parameter
    // and not fit a call with the key alone.
    table.RemoveChildren = [](qint64 key) { return RemoveTickets(key); };
    return table;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    static const RecordEditor::RecordTable table = MakeBunkTable();
    return table;
}

RecordEditor::Values FormValues(const QString& name, const QString& description, const QString& externalName,
                                qint64 gender, std::optional<qint64> unitId, const QString& unitShown,
                                const QString& displayOrder, qint64 trainee, const QString& traineeShown,
                                const std::optional<QList<qint64>>& sessions)
{
    // A missing unitId becomes an Unset value, the counterpart of Write::WhenSet on the table's
    // UnitID field. A given unit is a set key even when it is 0, so the two cases must not be
    // folded into one number.
    RecordEditor::Values values{
        {QStringLiteral("Name"), FieldValue::OfText(name)},
        {QStringLiteral("Description"), FieldValue::OfText(description)},
        {QStringLiteral("ExternalName"), FieldValue::OfText(externalName)},
        {QStringLiteral("UnitID"), unitId ? FieldValue::OfKey(*unitId, unitShown) : FieldValue::Unset()},
        {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(displayOrder)},
    };
    // The temporary returned by OwnFormValues lives until the loop ends, so its values can be
    // moved out instead of copied.
    for (auto& value : OwnFormValues(gender, trainee, traineeShown, sessions)) values.push_back(std::move(value));
    return values;
}

RecordEditor::Values OwnFormValues(qint64 gender, qint64 trainee, const QString& traineeShown,
                                   const std::optional<QList<qint64>>& sessions)
{
    RecordEditor::Values values{
        {QStringLiteral("Gender"), FieldValue::OfKey(gender, GenderText(gender, true))},
        {QStringLiteral("Trainee"), FieldValue::OfKey(trainee, traineeShown)},
    };
    // A missing list and an empty one must stay apart: the first adds no entry, and a save leaves
    // the sessions alone; the second adds an entry without ids, and WriteSessions then removes
    // each stored session row.
    if (sessions) {
        QVariantList ids;
        for (qint64 id : *sessions) ids << Data::Id(id);
        values.emplace_back(kSessions, FieldValue{ids, QString(), true});
    }
    return values;
}

bool LoadSessions(qint64 bunkId, std::vector<std::pair<qint64, QString>>& sessions)
{
    // Cleared before the query, so a failed read leaves an empty list and not the sessions of the
    // bunk shown before. The inner join passes over rows whose session no longer exists.
    sessions.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT session.SessionID, session.`Name` FROM bunksession INNER JOIN session ON "
                                        "bunksession.SessionID=session.SessionID WHERE bunksession.`BunkID`=? ORDER BY "
                                        "session.DisplayOrder"),
                         {Data::Id(bunkId)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        sessions.emplace_back(rows.Column(QStringLiteral("SessionID")).IntegerValue(),
                              rows.Column(QStringLiteral("Name")).StringValue());
    return true;
}

bool CheckDisplayOrder(const QString& text)
{
    return Data::ValidateWholeNumber(text, QStringLiteral("Display Order"), 0, 9999);
}

QString SelectABunk() { return QStringLiteral("Select a ") + Data::BunkWord; }

// Journals and deletes the bunk's tickets: all of them, or with onEventsOf above 0 just those on
// events where that other bunk holds a ticket too. It opens no transaction itself, yet its locked
// read and its deletes belong together, so it needs the caller's, as in Merge. Having no tickets
// counts as success.
bool RemoveTickets(qint64 bunkId, qint64 onEventsOf)
{
    Data::RowSet bunk;
    if (!Data::SQLSelect(bunk, QStringLiteral("SELECT `Name` FROM bunk WHERE `BunkID`=?"), {Data::Id(bunkId)}))
        return false;
    // A bunk that is already gone does not stop the removal; its name is simply missing from the
    // journal texts.
    const QString bunkName = bunk.AfterLastRow() ? QString() : bunk.Column(QStringLiteral("Name")).StringValue();
    bunk.Close();

    // The tickets concerned, as one condition on btkt.
    QString where = QStringLiteral("`BunkID`=?");
    // The condition and its parameters serve the locked read and both deletes, so they have to
    // grow together: bunkId answers the first question mark, the other bunk the second.
    QVariantList params{Data::Id(bunkId)};
    // MySQL does not let a DELETE select directly from its own target table in a subquery; the
    // extra level named held makes the same condition usable there. With bunk 4 on events 1 and 2
    // and onEventsOf 9 on events 2 and 3, only bunk 4's ticket on event 2 matches.
    if (onEventsOf > 0) {
        where += QStringLiteral(" AND EventID IN (SELECT EventID FROM (SELECT EventID FROM btkt WHERE `BunkID`=?) AS held)");
        params << Data::Id(onEventsOf);
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM btkt WHERE ") + where + QStringLiteral(" ORDER BY BtktID FOR UPDATE"),
                         params))
        return false;
    if (rows.AfterLastRow()) return true;
    // Holds one id per ticket, repeats included. The descriptions and the change feed take each
    // event once, while the journal gets an entry for each ticket.
    const QList<qint64> events = Ids(rows, QStringLiteral("EventID"));
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(Batch::Distinct(events), false);
    const QString prefix =
        QStringLiteral("Removed ") + Data::BunkWord + QLatin1Char(' ') + bunkName + QStringLiteral(" from Event ");
    std::vector<Batch::LogEntry> entries;
    entries.reserve(size_t(events.size()));
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        entries.push_back({kLogDelete, ItemType::Btkt, rows.Column(QStringLiteral("BtktID")).IntegerValue(),
                           prefix + descriptions.value(rows.Column(QStringLiteral("EventID")).IntegerValue()),
                           JournalRecord(rows)});
    rows.Close();
    if (!Batch::WriteLogEntries(entries)) return false;
    // Has to come before the tickets are deleted, because the subquery finds the events through
    // them; afterwards it would match nothing.
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM btkt WHERE ") + where +
                              QLatin1Char(')'),
                          params))
        return false;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM btkt WHERE ") + where, params)) return false;
    for (qint64 event : Batch::Distinct(events)) Data::RecordChanged(ItemType::Event, event, ItemType::Btkt);
    return true;
}

qint64 Copy(qint64 sourceId)
{
    if (sourceId <= 0) {
        Tell(SelectABunk());
        return 0;
    }
    if (!MayWrite()) return 0;
    qint64 copyId = 0;
    bool gone = false;
    QList<qint64> events;
    {
        Data::Transaction transaction;
        if (transaction.Failed()) return 0;
        // The shared lock keeps others from changing or deleting the source row until the
        // transaction ends, while its values and tickets are being copied.
        Data::RowSet source;
        if (!Data::SQLSelect(source, QStringLiteral("SELECT * FROM bunk WHERE `BunkID`=? LOCK IN SHARE MODE"),
                             {Data::Id(sourceId)}))
            return 0;
        if (source.AfterLastRow()) {
            gone = true;
            transaction.NothingToDo();
        } else {
            const QString name = source.Column(QStringLiteral("Name")).StringValue();
            const auto column = [&](const char* name) { return source.Column(QString::fromLatin1(name)).Value(); };
            // The suffix has 7 characters, so the source name is cut to kNameLength minus 7 and
            // the new name stays within kNameLength. ExternalName starts empty instead of being
            // taken over. A source with order 12 gives a copy with order 13, which the list,
            // sorted by DisplayOrder, shows after it.
            copyId = Batch::InsertRow(
                ItemType::Bunk,
                {{QStringLiteral("Name"), name.left(kNameLength - kCopySuffix.size()) + kCopySuffix},
                 {QStringLiteral("Description"), column("Description")},
                 {QStringLiteral("ExternalName"), QString()},
                 {QStringLiteral("Gender"), column("Gender")},
                 {QStringLiteral("UnitID"), column("UnitID")},
                 {QStringLiteral("Trainee"), column("Trainee")},
                 {QStringLiteral("DisplayOrder"),
                  Data::Id(source.Column(QStringLiteral("DisplayOrder")).IntegerValue() + 1)}});
            source.Close();
            if (copyId == 0) return 0;
            // One statement gives the copy a ticket for each ticket of the source, in BtktID
            // order. Seq starts at 0, and the stamp is the current user and time, not the source
            // ticket's.
            if (!Data::SQLExecute(QStringLiteral("INSERT INTO btkt (EventID, BunkID, UpdateBy, UpdateDate, Seq) SELECT "
                                                 "EventID, ?, ?, ?, 0 FROM btkt WHERE `BunkID`=? ORDER BY BtktID"),
                                  {Data::Id(copyId), Data::Id(Data::CurrentUserID), Data::SQLNow(), Data::Id(sourceId)}))
                return 0;
            // Selects by the copy's key and so must follow the insert: these are the events that
            // have just gained a ticket.
            if (!Data::SQLExecute(
                    QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM btkt WHERE `BunkID`=?)"),
                    {Data::Id(copyId)}))
                return 0;
            if (!EventsOf(copyId, events) || !transaction.Commit()) return 0;
        }
    }
    // Stands after the transaction block, so whoever reads an event again on this notice finds
    // committed tickets. When the source was gone, the list is empty and nothing is announced.
    ReportEvents(events);
    if (gone) {
        Tell(QStringLiteral("This ") + Data::BunkWord + QStringLiteral(" no longer exists."));
        return 0;
    }
    return copyId;
}

bool MayMerge(qint64 bunkId)
{
    if (bunkId <= 0) {
        Tell(SelectABunk());
        return false;
    }
    if (!MayWrite()) return false;
    // Merge asks this again at its start and repeats the session test inside its transaction,
    // because the bunk may be put into a session between the first question and the merge itself.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT BSID FROM bunksession WHERE `BunkID`=? LIMIT 1"),
                         {Data::Id(bunkId)}))
        return false;
    if (rows.AfterLastRow()) return true;
    Tell(InSessionsRefusal(QStringLiteral("merged")));
    return false;
}

// Moves the bunk's people and tickets to the target and then deletes the bunk, all in one
// transaction. Failed stands for a statement or commit that did not succeed; Refused also covers a
// failed query in MayMerge, which returns false for both. The name is used for the journal text
// only and comes from the caller, not from the row.
Outcome Merge(qint64 bunkId, const QString& name, qint64 targetId)
{
    if (!MayMerge(bunkId)) return Outcome::Refused;
    // Without this test a bunk merged into itself would lose everything: RemoveTickets would match
    // each of its tickets, and the last DELETE would remove the very row its people had just been
    // assigned to.
    if (targetId == bunkId) {
        Tell(QStringLiteral("A ") + Data::BunkWord + QStringLiteral(" cannot be merged into itself."));
        return Outcome::Refused;
    }
    QString refusal;
    QList<qint64> events;
    {
        Data::Transaction transaction;
        if (transaction.Failed()) return Outcome::Failed;
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT BunkID, UnitID FROM bunk WHERE `BunkID` IN (?,?) FOR UPDATE"),
                             {Data::Id(bunkId), Data::Id(targetId)}))
            return Outcome::Failed;
        // The query yields at most two rows in no promised order, so each is recognised by its
        // key. The unit is optional so that a target whose UnitID reads as 0 is not mistaken for a
        // target that is gone.
        bool mergedThere = false;
        std::optional<qint64> targetUnit;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 id = rows.Column(QStringLiteral("BunkID")).IntegerValue();
            if (id == bunkId) mergedThere = true;
            if (id == targetId) targetUnit = rows.Column(QStringLiteral("UnitID")).IntegerValue();
        }
        rows.Close();
        Data::RowSet sessions;
        if (!Data::SQLSelect(sessions, QStringLiteral("SELECT BSID FROM bunksession WHERE `BunkID`=? LIMIT 1"),
                             {Data::Id(bunkId)}))
            return Outcome::Failed;
        if (!mergedThere)
            refusal = QStringLiteral("This ") + Data::BunkWord + QStringLiteral(" no longer exists.");
        else if (!targetUnit)
            refusal = QStringLiteral("The ") + Data::BunkWord + QStringLiteral(" to merge into no longer exists.");
        else if (!sessions.AfterLastRow())
            refusal = InSessionsRefusal(QStringLiteral("merged"));
        sessions.Close();
        // The reason is only noted inside the block and told after it, so that no message box
        // waits for the user while the bunk rows are locked.
        if (!refusal.isEmpty()) {
            transaction.NothingToDo();
        } else {
            // The target is on those events already: the merged bunk's tickets there go.
            if (!RemoveTickets(bunkId, targetId)) return Outcome::Failed;
            // The moved people and tickets are changed rows like any other:
            // stamped, and their Seq moves on, so that an editor holding one
            // of them refuses to write the old bunk back.
            const QVariantList stamp{Data::Id(Data::CurrentUserID), Data::SQLNow()};
            // People take over the target's unit together with its bunk, so that the two columns
            // go on matching. The joined lists must follow the question marks: target, unit, user,
            // time, and the old bunk last.
            if (!Data::SQLExecute(QStringLiteral("UPDATE staff SET `BunkID`=?,`UnitID`=?,`UpdateBy`=?,`UpdateDate`=?,"
                                                 "`Seq`=`Seq`+1 WHERE `BunkID`=?"),
                                  QVariantList{Data::Id(targetId), Data::Id(*targetUnit)} + stamp +
                                      QVariantList{Data::Id(bunkId)}))
                return Outcome::Failed;
            // This list and the evq deletion after it both find the events through the old bunk's
            // tickets, so they have to run before the UPDATE of btkt; after it no ticket names the
            // old bunk any more.
            if (!EventsOf(bunkId, events)) return Outcome::Failed;
            if (!Data::SQLExecute(
                    QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM btkt WHERE `BunkID`=?)"),
                    {Data::Id(bunkId)}))
                return Outcome::Failed;
            // With bunk 4 on events 1 and 2 merged into bunk 9 on events 2 and 3, the ticket of 4
            // on event 2 was removed above and the one on event 1 moves here. Bunk 9 is then on
            // events 1, 2 and 3, without a second ticket on event 2.
            if (!Data::SQLExecute(QStringLiteral("UPDATE btkt SET `BunkID`=?,`UpdateBy`=?,`UpdateDate`=?,`Seq`=`Seq`+1 "
                                                 "WHERE `BunkID`=?"),
                                  QVariantList{Data::Id(targetId)} + stamp + QVariantList{Data::Id(bunkId)}))
                return Outcome::Failed;
            WriteLog(11, ItemType::Bunk, QStringLiteral("D"), bunkId, name + QStringLiteral(" Deleted"));
            // WriteLog's result is not looked at, so the transaction is asked instead, and before
            // the DELETE: the bunk must not go without its journal entry.
            if (transaction.Failed()) return Outcome::Failed;
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM bunk WHERE `BunkID`=?"), {Data::Id(bunkId)}))
                return Outcome::Failed;
            if (!transaction.Commit()) return Outcome::Failed;
        }
    }
    if (!refusal.isEmpty()) {
        Tell(refusal);
        return Outcome::Refused;
    }
    // Both bunks are announced, the one that is gone and the one that gained people and tickets.
    // The events list covers the moved tickets only, since RemoveTickets has already reported the
    // events of those it deleted.
    Data::RecordChanged(ItemType::Bunk, bunkId);
    Data::RecordChanged(ItemType::Bunk, targetId);
    ReportEvents(events);
    return Outcome::Done;
}

}  // namespace Bunks
