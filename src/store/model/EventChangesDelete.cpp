// Deleting an event with everything that hangs on it, duplicating an event with
// its tickets, and removing a sign-up unit.
//
// A deletion and a duplication each run in one transaction with all their
// journal rows: a failure anywhere leaves the database as it was.

#include "model/EventChanges.h"
#include "model/EventsInternal.h"

#include "data/App.h"
#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/EventChains.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "session/Globals.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

namespace Events {

using Internal::FailCallersTransaction;
using Internal::Id;
using Internal::InTransaction;
using Internal::MayWrite;

namespace {

// Runs the select and hands each row's key to remove, in the order the rows
// come. False when the select failed, a removal reported false or the
// transaction failed on the way.
bool ForEachKey(const QString& sql, qint64 eventId, const QString& keyColumn, const std::function<bool(qint64)>& remove)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(eventId)})) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        if (!remove(rows.Column(keyColumn).IntegerValue())) return false;
        if (Data::DB && Data::DB->TransactionFailed()) return false;
    }
    rows.Close();
    return true;
}

enum class DeletionGate { Allowed, Refused, Failed };

// A user restricted to a department may delete an event only when its staff all
// belong to that department and it holds no bunk and no camper. A staff ticket
// whose person no longer exists counts as outside. Decides only: the refusal is
// told by the caller once the transaction has ended.
DeletionGate DepartmentAllowsDeletion(qint64 eventId)
{
    if (Data::UserDeptID == 0) return DeletionGate::Allowed;
    const QVariant dept = Id(Data::UserDeptID);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT (SELECT COUNT(*) FROM stkt LEFT JOIN staff ON stkt.StaffID=staff.StaffID "
                                        "WHERE stkt.EventID=? AND IFNULL(staff.Dept1ID,0)<>? AND IFNULL(staff.Dept2ID,0)<>? "
                                        "AND IFNULL(staff.Dept3ID,0)<>?) + "
                                        "(SELECT COUNT(*) FROM btkt WHERE btkt.EventID=?) + "
                                        "(SELECT COUNT(*) FROM ctkt WHERE ctkt.EventID=?) AS Blocking"),
                         {Id(eventId), dept, dept, dept, Id(eventId), Id(eventId)}))
        return DeletionGate::Failed;
    const qint64 blocking = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("Blocking")).IntegerValue();
    rows.Close();
    return blocking == 0 ? DeletionGate::Allowed : DeletionGate::Refused;
}

// True when nothing names the event any more. A removal routine that declined
// quietly (or whose read failed) leaves its row behind; the event must not go
// then, or the row would point at nothing.
bool NothingAttached(qint64 eventId)
{
    static const char* const kTables[] = {"gowith", "request", "missingperson", "btkt", "stkt", "ctkt", "signupunit"};
    QStringList counts;
    QVariantList params;
    for (const char* table : kTables) {
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE EventID=?)").arg(QLatin1String(table));
        params << Id(eventId);
    }
    counts << QStringLiteral("(SELECT COUNT(*) FROM event WHERE ChainEventID=?)");
    params << Id(eventId);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")) + QStringLiteral(" AS Remaining"),
                         params))
        return false;
    const qint64 left = rows.AfterLastRow() ? -1 : rows.Column(QStringLiteral("Remaining")).IntegerValue();
    rows.Close();
    if (left != 0 && Data::DebugInfo)
        Debug::Print(QStringLiteral("DeleteEvent: ") + QString::number(left) + QStringLiteral(" rows still name event ") +
                     QString::number(eventId) + QStringLiteral("; nothing deleted"));
    return left == 0;
}

enum class Removal { Removed, Gone, Failed };

Removal RemoveSignupUnitSteps(qint64 signupUnitId)
{
    Data::RowSet rows;
    // A sign-up unit whose unit is gone is removed all the same, with an empty name.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT signupunit.EventID, unit.Name AS UnitName FROM signupunit LEFT JOIN unit "
                                        "ON signupunit.UnitID = unit.UnitID WHERE SignupUnitID=?"),
                         {Id(signupUnitId)}))
        return Removal::Failed;
    if (rows.AfterLastRow()) return Removal::Gone;
    const QString text = QStringLiteral("Removed Signup ") + Data::UnitWord + QLatin1Char(' ') +
                         rows.Column(QStringLiteral("UnitName")).StringValue() + QStringLiteral(" from Event ") +
                         EventDescription(rows.Column(QStringLiteral("EventID")).IntegerValue(), 1, false, true);
    rows.Close();
    WriteLog(11, ItemType::SignupUnit, QStringLiteral("D"), signupUnitId, text);

    Data::RowSet row;
    if (!Data::SQLSelect(row, QStringLiteral("SELECT * FROM signupunit WHERE `SignupUnitID`=?"), {Id(signupUnitId)}))
        return Removal::Failed;
    if (row.AfterLastRow()) return Removal::Failed;  // journalled above: the entry must not stay
    const bool deleted = Data::DeleteRecord(row);
    row.Close();
    return deleted ? Removal::Removed : Removal::Failed;
}

// A removal routine of a ticket that declined or failed leaves its row
// behind; NothingAttached then keeps the event.
bool Removed(Outcome outcome) { return outcome != Outcome::Failed; }

// The deletion in its transaction, decided and written; nothing is shown.
Outcome DeleteEventSteps(qint64 eventId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    switch (DepartmentAllowsDeletion(eventId)) {
    case DeletionGate::Failed: return Outcome::Failed;
    case DeletionGate::Refused: transaction.NothingToDo(); return Outcome::OutsideDept;
    case DeletionGate::Allowed: break;
    }
    Data::RowSet event;
    if (!Data::SQLSelect(event, QStringLiteral("SELECT * FROM event WHERE `EventID`=?"), {Id(eventId)}))
        return Outcome::Failed;
    if (event.AfterLastRow()) {
        transaction.NothingToDo();  // gone already
        return Outcome::NothingToDo;
    }
    if (!ClearEventQuality(ItemType::Event, eventId)) return Outcome::Failed;

    if (!ForEachKey(QStringLiteral("SELECT `GoWithID` FROM gowith WHERE `EventID`=?"), eventId,
                    QStringLiteral("GoWithID"), [](qint64 id) { return People::DeleteGoWith(id); }))
        return Outcome::Failed;
    if (!ForEachKey(QStringLiteral("SELECT `RequestID` FROM request WHERE `EventID`=?"), eventId,
                    QStringLiteral("RequestID"), [](qint64 id) { return People::DeleteRequest(id); }))
        return Outcome::Failed;

    // Missing-person reports: journalled one by one, deleted together.
    if (!ForEachKey(QStringLiteral("SELECT * FROM missingperson WHERE `EventID`=?"), eventId, QStringLiteral("MPID"),
                    [](qint64 id) {
                        WriteLog(11, ItemType::MissingPerson, QStringLiteral("D"), id,
                                 QStringLiteral("Missing Person Record"));
                        return true;
                    }))
        return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM missingperson WHERE `EventID`=?"), {Id(eventId)}))
        return Outcome::Failed;

    if (!ForEachKey(QStringLiteral("SELECT `BtktID` FROM btkt WHERE `EventID`=?"), eventId, QStringLiteral("BtktID"),
                    [](qint64 id) { return Removed(RemoveBunkTicket(id)); }))
        return Outcome::Failed;
    if (!ForEachKey(QStringLiteral("SELECT `StktID` FROM stkt WHERE `EventID`=?"), eventId, QStringLiteral("StktID"),
                    [](qint64 id) { return Removed(DeleteStaffTicket(id)); }))
        return Outcome::Failed;
    // Only the ticket on this event goes; the camper keeps the tickets on the
    // events this one continues into.
    if (!ForEachKey(QStringLiteral("SELECT `CtktID` FROM ctkt WHERE `EventID`=?"), eventId, QStringLiteral("CtktID"),
                    [](qint64 id) { return Removed(RemoveCamperTicket(id, false)); }))
        return Outcome::Failed;
    if (!ForEachKey(QStringLiteral("SELECT `SignupUnitID` FROM signupunit WHERE `EventID`=?"), eventId,
                    QStringLiteral("SignupUnitID"),
                    [](qint64 id) { return RemoveSignupUnitSteps(id) != Removal::Failed; }))
        return Outcome::Failed;
    // Events that continued into this one keep their rows and lose the link.
    if (!ForEachKey(QStringLiteral("SELECT `EventID` FROM event WHERE `ChainEventID`=?"), eventId,
                    QStringLiteral("EventID"), [](qint64 id) {
                        EndChain(id);
                        return true;
                    }))
        return Outcome::Failed;

    if (!Data::SQLExecute(QStringLiteral("DELETE FROM medprep WHERE `EventID`=?"), {Id(eventId)})) return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM livecheck WHERE `EventID`=?"), {Id(eventId)}))
        return Outcome::Failed;
    if (!NothingAttached(eventId)) return Outcome::Failed;

    // Journalled while the row still exists, so the deletion can be undone.
    WriteLog(11, ItemType::Event, QStringLiteral("D"), eventId,
             QStringLiteral("Deleted Event ") + EventDescription(eventId, 1, true, true));
    if (!Data::DeleteRecord(event)) return Outcome::Failed;
    event.Close();
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

// The column list and the select list of a copy of the item type's rows:
// every column in use but the key, EventID taken from eventValue (SQL), then
// the stamps: two values bound after eventValue's (the current user and now,
// kept as today's date) and Seq 0.
std::pair<QString, QString> CopyLists(qint64 itemType, const QString& eventValue)
{
    QStringList names, values;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const BackupRestore::FieldInfo& column = App().Fields.Entry(itemType - 10000, field);
        if (!column.InUse || column.IsKey) continue;
        const QString name = Data::BackQuoted(column.Name);
        names << name;
        values << (column.Name.compare(QLatin1String("EventID"), Qt::CaseInsensitive) == 0 ? eventValue : name);
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    values << QStringLiteral("?") << QStringLiteral("DATE(?)") << QStringLiteral("0");
    return {names.join(QLatin1Char(',')), values.join(QLatin1Char(','))};
}

// Copies the tickets of one kind from the event onto the copy, in key order, as
// row-by-row copies would: every column in use but the key, the copy's EventID,
// the current user, today's date and Seq 0. One statement.
bool CopyTickets(qint64 itemType, qint64 fromEventId, qint64 toEventId)
{
    const QString table = Data::BackQuoted(Data::GetTableName(itemType));
    const auto [names, values] = CopyLists(itemType, QStringLiteral("?"));
    return Data::SQLExecute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names +
                                QStringLiteral(") SELECT ") + values + QStringLiteral(" FROM ") + table +
                                QStringLiteral(" WHERE `EventID`=? ORDER BY ") +
                                Data::BackQuoted(Data::GetKeyField(itemType)),
                            {Id(toEventId), Id(Data::CurrentUserID), Data::SQLNow(), Id(fromEventId)});
}

// ---- Many events at once ------------------------------------------------------------

// The rows of the select for the events, in pieces as many as the bound values
// allow; every %IN% of the statement takes the piece's keys.
bool SelectForEvents(const QString& sql, const QList<qint64>& eventIds, const std::function<void(Data::RowSet&)>& take)
{
    const int marks = int(sql.count(QStringLiteral("%IN%")));
    for (const QList<qint64>& piece : Batch::Chunks(eventIds, Batch::kMaxBoundValues / std::max(marks, 1))) {
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), Batch::Marks(piece.size()));
        QVariantList params;
        for (int i = 0; i < marks; ++i) params << Batch::IdParams(piece);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, text, params)) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
        rows.Close();
    }
    return true;
}

bool ExecuteForEvents(const QString& sql, const QList<qint64>& eventIds)
{
    for (const QList<qint64>& piece : Batch::Chunks(eventIds, Batch::kMaxBoundValues)) {
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), Batch::Marks(piece.size()));
        if (!Data::SQLExecute(text, Batch::IdParams(piece))) return false;
    }
    return true;
}

// The events' rows as the journal keeps them (JournalRecord), by EventID; the
// events that do not exist have none.
bool EventImages(const QList<qint64>& eventIds, QHash<qint64, QString>& images)
{
    return SelectForEvents(QStringLiteral("SELECT * FROM event WHERE EventID IN (%IN%)"), eventIds, [&](Data::RowSet& rows) {
        images.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(), JournalRecord(rows));
    });
}

// Ends the events' links, stamped and Seq moving on, as a save of each would.
bool EndLinks(const QList<qint64>& eventIds)
{
    for (const QList<qint64>& piece : Batch::Chunks(eventIds, Batch::kMaxBoundValues)) {
        QVariantList params{Id(Data::CurrentUserID), Data::SQLNow()};
        params << Batch::IdParams(piece);
        if (!Data::SQLExecute(QStringLiteral("UPDATE event SET ChainEventID=0, UpdateBy=?, UpdateDate=?, Seq=Seq+1 WHERE "
                                             "EventID IN (") +
                                  Batch::Marks(piece.size()) + QLatin1Char(')'),
                              params))
            return false;
    }
    return true;
}

// One kind of row hanging on the events and journalled as it goes: its table,
// key, the column naming its person or bunk and that name's source.
struct Attached {
    const char* Table;
    const char* Key;
    qint64 Type;
    const char* NameSql;  // key, name; empty for rows journalled under a fixed text
};

struct AttachedRow {
    qint64 Id = 0;
    QString Name, Image;
};

// The links that deleting the events in their order ends, as DeleteEventSteps
// ends them: for each event, the events that then still continue into it, in
// EventID order. An event continuing into one deleted before it has gone
// itself by then, or has lost the link already.
struct EndedLinks {
    QHash<qint64, QList<qint64>> ByEvent;  // the deleted event -> the events whose link it ends
    QList<qint64> All;                     // every event whose link ends, each once
};

bool LinksEndedInTurn(const QList<qint64>& present, EndedLinks& ended)
{
    QHash<qint64, QList<qint64>> into;
    if (!SelectForEvents(QStringLiteral("SELECT EventID, ChainEventID FROM event WHERE ChainEventID IN (%IN%) ORDER BY "
                                        "EventID"),
                         present, [&](Data::RowSet& rows) {
                             into[rows.Column(1).IntegerValue()] << rows.Column(0).IntegerValue();
                         }))
        return false;
    QSet<qint64> gone;
    for (const qint64 event : present) {
        for (const qint64 previous : into.value(event))
            if (!gone.contains(previous)) {
                ended.ByEvent[event] << previous;
                ended.All << previous;
            }
        gone.insert(event);
    }
    return true;
}

// Deletes the events with their go-withs, requests, missing-person reports,
// tickets, sign-up units, medication-preparation and attendance marks, as
// DeleteEventSteps deletes each in their order: the journal rows of each event
// (go-withs, requests, reports, bunk, staff and camper tickets, sign-up units,
// the ended links of the events that continued into it, then the event) in
// the same order, and an event whose link ended before it went journalled as
// its row then stood. The count of events deleted, or -1 after a failure.
qint64 DeleteListedEvents(const QList<qint64>& eventIds)
{
    QHash<qint64, QString> eventImages;
    if (!EventImages(eventIds, eventImages)) return -1;
    QList<qint64> present;
    for (const qint64 id : eventIds)
        if (eventImages.contains(id)) present << id;
    if (present.isEmpty()) return 0;

    static const Attached kinds[] = {
        {"gowith", "GoWithID", ItemType::GoWith, ""},
        {"request", "RequestID", ItemType::Request, ""},
        {"missingperson", "MPID", ItemType::MissingPerson, ""},
        {"btkt", "BtktID", ItemType::Btkt,
         "SELECT btkt.BtktID, bunk.Name FROM btkt LEFT JOIN bunk ON btkt.BunkID = bunk.BunkID WHERE btkt.EventID IN "
         "(%IN%)"},
        {"stkt", "StktID", ItemType::Stkt,
         "SELECT stkt.StktID, staff.PName FROM stkt LEFT JOIN staff ON stkt.StaffID = staff.StaffID WHERE stkt.EventID "
         "IN (%IN%)"},
        {"ctkt", "CtktID", ItemType::Ctkt,
         "SELECT ctkt.CtktID, staff.PName FROM ctkt LEFT JOIN staff ON ctkt.CamperStaffID = staff.StaffID WHERE "
         "ctkt.EventID IN (%IN%)"},
        {"signupunit", "SignupUnitID", ItemType::SignupUnit,
         "SELECT signupunit.SignupUnitID, unit.Name FROM signupunit LEFT JOIN unit ON signupunit.UnitID = unit.UnitID "
         "WHERE signupunit.EventID IN (%IN%)"},
    };
    // For each kind, each event's rows in key order.
    std::vector<QHash<qint64, std::vector<AttachedRow>>> attached(std::size(kinds));
    for (size_t k = 0; k < std::size(kinds); ++k) {
        const Attached& kind = kinds[k];
        QHash<qint64, QString> names;
        if (*kind.NameSql && !SelectForEvents(QString::fromLatin1(kind.NameSql), present, [&](Data::RowSet& rows) {
                names.insert(rows.Column(0).IntegerValue(), rows.Column(1).StringValue());
            }))
            return -1;
        const QString key = QString::fromLatin1(kind.Key);
        if (!SelectForEvents(QStringLiteral("SELECT * FROM %1 WHERE EventID IN (%IN%) ORDER BY `%2`")
                                 .arg(QLatin1String(kind.Table), key),
                             present, [&](Data::RowSet& rows) {
                                 const qint64 id = rows.Column(key).IntegerValue();
                                 // A go-with names its camper, found below.
                                 const QString name = kind.Type == ItemType::GoWith
                                                          ? rows.Column(QStringLiteral("CamperStaffID")).StringValue()
                                                          : names.value(id);
                                 attached[k][rows.Column(QStringLiteral("EventID")).IntegerValue()].push_back(
                                     {id, name, JournalRecord(rows)});
                             }))
            return -1;
    }
    {
        QList<qint64> campers;
        for (const auto& rows : std::as_const(attached[0]))
            for (const AttachedRow& row : rows) campers << row.Name.toLongLong();
        const QHash<qint64, QString> names = People::PersonNames(Batch::Distinct(campers));
        for (auto& rows : attached[0])
            for (AttachedRow& row : rows) row.Name = names.value(row.Name.toLongLong());
    }
    EndedLinks ended;
    if (!LinksEndedInTurn(present, ended)) return -1;
    QHash<qint64, QString> linkImages;  // the rows whose link ends, as they stand before
    if (!EventImages(ended.All, linkImages)) return -1;
    const QHash<qint64, QString> titles = EventDescriptions(present + ended.All, true);
    const QHash<qint64, QString> texts = EventDescriptions(present, false);

    std::vector<Batch::LogEntry> entries;
    for (const qint64 event : present) {
        const QString from = QStringLiteral(" from Event ") + texts.value(event);
        for (size_t k = 0; k < std::size(kinds); ++k)
            for (const AttachedRow& row : attached[k].value(event)) {
                QString text;
                switch (kinds[k].Type) {
                case ItemType::GoWith: text = QStringLiteral(" Deleted GoWith ") + row.Name; break;
                case ItemType::Request: text = QStringLiteral("Deleted Request for  ") + titles.value(event); break;
                case ItemType::MissingPerson: text = QStringLiteral("Missing Person Record"); break;
                case ItemType::Btkt:
                    text = QStringLiteral("Removed ") + Data::BunkWord + QLatin1Char(' ') + row.Name + from;
                    break;
                case ItemType::Stkt: text = QStringLiteral("Removed Staff ") + row.Name + from; break;
                case ItemType::SignupUnit:
                    text = QStringLiteral("Removed Signup ") + Data::UnitWord + QLatin1Char(' ') + row.Name + from;
                    break;
                default: text = QStringLiteral("Removed Camper ") + row.Name + from; break;
                }
                entries.push_back({kLogDelete, kinds[k].Type, row.Id, text, row.Image});
            }
        for (const qint64 previous : ended.ByEvent.value(event))
            entries.push_back({kLogUpdate, ItemType::Event, previous,
                               QStringLiteral("Updated Event ") + titles.value(previous) +
                                   QStringLiteral("; Event does not continue"),
                               linkImages.value(previous)});
        entries.push_back(
            {kLogDelete, ItemType::Event, event, QStringLiteral("Deleted Event ") + titles.value(event), eventImages.value(event)});
    }

    for (const char* table : {"evq", "gowith", "request", "missingperson", "btkt", "stkt", "ctkt", "signupunit", "medprep", "livecheck"})
        if (!ExecuteForEvents(QStringLiteral("DELETE FROM %1 WHERE EventID IN (%IN%)").arg(QLatin1String(table)), present))
            return -1;
    // The ended links, stamped as a save stamps them; a deleted event whose
    // link ended first is journalled with its row as it then stood.
    if (!ended.All.isEmpty()) {
        if (!EndLinks(ended.All)) return -1;
        QList<qint64> deletedAfter;
        for (const qint64 id : ended.All)
            if (eventImages.contains(id)) deletedAfter << id;
        QHash<qint64, QString> after;
        if (!EventImages(deletedAfter, after)) return -1;
        for (Batch::LogEntry& entry : entries)
            if (entry.Function == kLogDelete && entry.ItemType == ItemType::Event && after.contains(entry.RecordID))
                entry.Image = after.value(entry.RecordID);
    }
    if (!Batch::WriteLogEntries(entries)) return -1;
    if (!ExecuteForEvents(QStringLiteral("DELETE FROM event WHERE EventID IN (%IN%)"), present)) return -1;
    // As one at a time: nothing may name an event that went.
    qint64 left = 0;
    if (!SelectForEvents(QStringLiteral("SELECT (SELECT COUNT(*) FROM gowith WHERE EventID IN (%IN%)) + (SELECT COUNT(*) "
                                        "FROM request WHERE EventID IN (%IN%)) + (SELECT COUNT(*) FROM signupunit WHERE "
                                        "EventID IN (%IN%)) + (SELECT COUNT(*) FROM event WHERE ChainEventID IN (%IN%)) "
                                        "AS Remaining"),
                         present, [&](Data::RowSet& rows) { left += rows.Column(0).IntegerValue(); }))
        return -1;
    if (left != 0) return -1;
    if (Data::DB && Data::DB->TransactionFailed()) return -1;
    return present.size();
}

// Copies the events' rows, each piece in one statement, in the sources' order
// as Data::DuplicateRecord copies each; copies receives the new keys.
bool InsertEventCopies(const QList<qint64>& sources, QList<qint64>& copies)
{
    const auto [names, values] = CopyLists(ItemType::Event, QString());
    const QString now = Data::SQLNow();
    for (const QList<qint64>& piece : Batch::Chunks(sources, Batch::kMaxBoundValues / 2)) {
        const QString marks = Batch::Marks(piece.size());
        QVariantList params{Id(Data::CurrentUserID), now};
        params << Batch::IdParams(piece) << Batch::IdParams(piece);
        if (!Data::SQLExecute(QStringLiteral("INSERT INTO event (") + names + QStringLiteral(") SELECT ") + values +
                                  QStringLiteral(" FROM event WHERE EventID IN (") + marks +
                                  QStringLiteral(") ORDER BY FIELD(EventID,") + marks + QLatin1Char(')'),
                              params))
            return false;
        if (!Batch::StatementKeys(ItemType::Event, piece.size(), copies)) return false;
    }
    // A rating cached for a key before its copy existed is no rating of the copy.
    return ClearEventQualityOfNewEvents(copies);
}

// Copies the tickets of one kind from each source onto its copy, as
// CopyTickets copies them event after event: in the sources' order, each
// source's in key order. One statement, the pairs of source and copy bound as
// one array.
bool CopyTicketsOfEvents(qint64 itemType, const QList<qint64>& sources, const QList<qint64>& copies)
{
    const QString table = Data::BackQuoted(Data::GetTableName(itemType));
    std::vector<std::pair<qint64, qint64>> pairs;
    for (qsizetype i = 0; i < sources.size(); ++i) pairs.emplace_back(sources[i], copies[i]);
    const auto [names, values] = CopyLists(itemType, QStringLiteral("pairs.PairValue"));
    return Data::SQLExecute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names +
                                QStringLiteral(") SELECT ") + values + QStringLiteral(" FROM ") +
                                QLatin1String(Batch::kPairArrayTable) + QStringLiteral(" AS pairs INNER JOIN ") + table +
                                QStringLiteral(" ON ") + table + QStringLiteral(".`EventID`=pairs.PairKey ORDER BY pairs.PairPos, ") +
                                table + QLatin1Char('.') + Data::BackQuoted(Data::GetKeyField(itemType)),
                            {Id(Data::CurrentUserID), Data::SQLNow(), Batch::PairArray(pairs)});
}

}  // namespace

void TellEventNotDeleted()
{
    MessageBox(kIconStop,
               QStringLiteral("Event cannot be deleted because it contains staff outside your department, or contains ") +
                   Data::BunkWordPlural + QStringLiteral(" or campers."),
               QString(), QString(), QString(), QString(), 1);
}

Outcome DeleteEvent(qint64 eventId)
{
    if (!MayWrite(QStringLiteral("DeleteEvent(") + QString::number(eventId) + QLatin1Char(')'))) {
        FailCallersTransaction();
        return Outcome::Refused;
    }
    // Inside a caller's transaction the caller tells the refusal, after it.
    const bool tellHere = !InTransaction();
    const Outcome outcome = DeleteEventSteps(eventId);
    if (outcome == Outcome::OutsideDept && tellHere) TellEventNotDeleted();
    return outcome;
}

Outcome DeleteEventsTogether(const QList<qint64>& eventIds, qint64* deleted)
{
    if (deleted) *deleted = 0;
    const QList<qint64> ids = Batch::Distinct(eventIds);
    if (ids.isEmpty()) return Outcome::NothingToDo;
    if (!MayWrite(QStringLiteral("DeleteEventsTogether(%1 events)").arg(ids.size()))) {
        FailCallersTransaction();
        return Outcome::Refused;
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    qint64 count = 0;
    bool outside = false;
    if (Data::UserDeptID == 0) {
        count = DeleteListedEvents(ids);
        if (count < 0) return Outcome::Failed;
    } else {
        // Each decided on its own under the department rule.
        for (const qint64 id : ids) {
            switch (DeleteEventSteps(id)) {
            case Outcome::Done: ++count; break;
            case Outcome::OutsideDept: outside = true; break;
            case Outcome::NothingToDo:
            case Outcome::Skipped:
            case Outcome::Gone: break;
            case Outcome::Failed:
            case Outcome::Refused:
            case Outcome::ChangedMeanwhile: return Outcome::Failed;
            }
        }
    }
    if (count == 0 && !outside) {
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    if (!transaction.Commit()) return Outcome::Failed;
    if (deleted) *deleted = count;
    return outside ? Outcome::OutsideDept : Outcome::Done;
}

qint64 DuplicateEvent(qint64 eventId)
{
    if (!MayWrite(QStringLiteral("DuplicateEvent(") + QString::number(eventId) + QLatin1Char(')'))) return 0;
    const Globals::WaitCursor waiting;

    Data::Transaction transaction;
    if (transaction.Failed()) return 0;
    // Every column but the key: place, activity, type, limits, hidden state, group and link.
    const qint64 copyId = Data::DuplicateRecord(ItemType::Event, eventId);
    if (copyId == 0) return 0;  // no copy, so no tickets to put on it
    // The copy continues into nothing (journalled when the source had a link).
    SetEventContinues(copyId, false);
    if (transaction.Failed()) return 0;
    for (qint64 itemType : {ItemType::Btkt, ItemType::Stkt, ItemType::Ctkt})
        if (!CopyTickets(itemType, eventId, copyId)) return 0;
    return transaction.Commit() ? copyId : 0;
}

bool DuplicateEvents(const QList<qint64>& eventIds, QList<qint64>& copies)
{
    copies.clear();
    const QList<qint64> sources = Batch::Distinct(eventIds);
    if (sources.isEmpty()) return true;
    if (!MayWrite(QStringLiteral("DuplicateEvents(%1 events)").arg(sources.size()))) return false;
    const Globals::WaitCursor waiting;

    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    QHash<qint64, qint64> links;
    if (!SelectForEvents(QStringLiteral("SELECT EventID, ChainEventID FROM event WHERE EventID IN (%IN%)"), sources,
                         [&](Data::RowSet& rows) { links.insert(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue()); }))
        return false;
    if (links.size() != sources.size()) return false;  // a source has gone: no copy of it
    if (!InsertEventCopies(sources, copies)) return false;

    // A copy continues into nothing: journalled where its source had a link.
    QList<qint64> linked;
    for (qsizetype i = 0; i < sources.size(); ++i)
        if (links.value(sources[i]) != 0) linked << copies[i];
    if (!linked.isEmpty()) {
        QHash<qint64, QString> images;
        if (!EventImages(linked, images)) return false;
        std::vector<Batch::LogEntry> entries;
        for (const qint64 copy : linked)
            entries.push_back({kLogUpdate, ItemType::Event, copy, QStringLiteral("Event does not Continue to next Period; "),
                               images.value(copy)});
        if (!Batch::WriteLogEntries(entries) || !EndLinks(linked)) return false;
    }
    for (qint64 itemType : {ItemType::Btkt, ItemType::Stkt, ItemType::Ctkt})
        if (!CopyTicketsOfEvents(itemType, sources, copies)) return false;
    if (!transaction.Commit()) {
        copies.clear();
        return false;
    }
    return true;
}

void RemoveSignupUnit(qint64 signupUnitId)
{
    if (!MayWrite(QStringLiteral("RemoveSignupUnit(") + QString::number(signupUnitId) + QLatin1Char(')'))) return;
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    switch (RemoveSignupUnitSteps(signupUnitId)) {
    case Removal::Removed: transaction.Commit(); break;
    case Removal::Gone: transaction.NothingToDo(); break;
    case Removal::Failed: break;
    }
}

}  // namespace Events
