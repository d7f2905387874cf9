/*
 * Keeps one event's bunk, staff and camper tickets as rows in memory for the editor's three panes.
 * Each Load reads the stored tickets with their display data and hands records and update times to
 * Replace as two lists in step. Adding, applying and removing then touch only those rows, setting
 * Modified and Deleted as marks for a later save; the SQL here only reads. Restore goes the other
 * way, reading the stored values again by ticket key and clearing the marks. Rows are addressed by
 * index, so a removed row is marked and stays in place.
 */
#include "events/TicketRows.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "model/Departments.h"
#include "model/People.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace Events {

namespace {

using Data::Id;

// Reads the row the set currently stands on, so the loops below copy everything they need into a
// record before MoveNext or Close.
qint64 RowInt(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QString::fromLatin1(column)).IntegerValue();
}

bool RowFlag(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QString::fromLatin1(column)).BooleanValue();
}

QString RowText(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QString::fromLatin1(column)).StringValue();
}

// Relies on the query having selected a column named UpdateDate; a new query whose rows are passed
// here must select it too.
QDateTime When(const Data::RowSet& rows) { return rows.Column(QStringLiteral("UpdateDate")).DateTimeValue(); }

// The name a staff row shows: the nickname alone when the person goes by it.
QString StaffRowName(const Data::RowSet& rows)
{
    if (RowFlag(rows, "UseNickname")) return RowText(rows, "Nickname");
    return RowText(rows, "Firstname") + QLatin1Char(' ') + RowText(rows, "Lastname");
}

// True when a department restriction keeps the user away from the person.
bool OutsideUserDept(const Data::RowSet& rows) { return !Departments::PersonRowInUserDept(rows); }

// One skill column of a person for an activity given by an expression. A
// person may hold more than one skill row for an activity (a qualification is
// a row of its own), so the row with the highest level is taken, the oldest of
// equals; both columns of a pair come from the same row.
QString SkillColumn(const char* column, const char* person, const QString& activity, const char* alias)
{
    // The arguments are pasted into the SQL text, so they must be column names or expressions from
    // the code and not typed values; a placeholder inside the activity expression is bound once
    // for each call. SkillID as second sort key makes the choice repeatable: with levels 2
    // (SkillID 5), 3 (SkillID 9) and 3 (SkillID 7), both the Level and the Interest subquery pick
    // SkillID 7. Without a matching skill row the column is NULL.
    return QStringLiteral("(SELECT s.`%1` FROM skill s WHERE s.StaffID=%2 AND s.ActID=%3 "
                          "ORDER BY s.`Level` DESC, s.SkillID LIMIT 1) AS %4")
        .arg(QLatin1String(column), QLatin1String(person), activity, QLatin1String(alias));
}

// The indexes in use, without repeats, in the order given.
QList<qint64> Distinct(const QList<qint64>& indexes, qint64 count)
{
    // Out-of-range indexes are dropped silently, so the callers can use At without a further
    // check. For example 4, 1, 4, 9 with a count of 5 gives 4, 1. Rows already marked Deleted are
    // not filtered out.
    QList<qint64> result;
    QSet<qint64> seen;
    for (qint64 index : indexes) {
        if (index < 0 || index >= count || seen.contains(index)) continue;
        seen.insert(index);
        result.append(index);
    }
    return result;
}

// The stored tickets with the given keys, read in chunks so that a statement
// never binds too many values; each row handed to take. False after a failure.
template <typename Take>
bool ReadStored(const char* table, const char* key, const char* columns, const QList<qint64>& keys, Take&& take)
{
    // QString::arg replaces only numbered markers, so %IN% passes through untouched for
    // SQLSelectInChunks to fill in. A key that is no longer stored produces no row, which Restore
    // notices as a missing hash entry.
    return Data::SQLSelectInChunks(QStringLiteral("SELECT %1, %2, UpdateBy, UpdateDate FROM %3 WHERE %1 IN (%IN%)")
                                       .arg(QLatin1String(key), QLatin1String(columns), QLatin1String(table)),
                                   keys, take);
}

}  // namespace

// ---------------------------------------------------------------- bunks

bool BunkTicketRows::Load(qint64 eventId)
{
    Data::RowSet rows;
    // The inner join leaves out a ticket whose bunk row no longer exists. When the query fails the
    // method returns before Replace, so the rows already in the pane are kept.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT btkt.BtktID, btkt.BunkID, btkt.UpdateBy, btkt.UpdateDate, bunk.`Name` "
                                        "FROM btkt INNER JOIN bunk ON btkt.BunkID=bunk.BunkID "
                                        "WHERE btkt.EventID=? ORDER BY bunk.DisplayOrder, btkt.BtktID"),
                         {Id(eventId)}))
        return false;
    // The update times travel beside the records instead of in them; entry i of one list belongs
    // to entry i of the other, so both must be appended to in the same pass.
    std::vector<BtktRecord> loaded;
    std::vector<QDateTime> updated;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        BtktRecord row;
        row.BtktID = RowInt(rows, "BtktID");
        row.BunkID = RowInt(rows, "BunkID");
        row.UpdateBy = RowInt(rows, "UpdateBy");
        row.SetName(RowText(rows, "Name"));
        loaded.push_back(row);
        updated.push_back(When(rows));
    }
    rows.Close();
    Replace(std::move(loaded), std::move(updated));
    return true;
}

qint64 BunkTicketRows::AppendNew(qint64 bunkId, const QString& name)
{
    // Unlike Add for staff and campers, this makes no Find call first, so a caller that must not
    // list a bunk twice has to check beforehand. BtktID is left at the record's default, since no
    // stored ticket exists yet.
    BtktRecord row;
    row.BunkID = bunkId;
    row.SetName(name);
    row.Modified = true;
    row.UpdateBy = Data::CurrentUserID;
    return Append(row, QDateTime::currentDateTime());
}

qint64 BunkTicketRows::Remove(const QList<qint64>& indexes)
{
    // Only marks the rows, so the indexes of the others stay valid. The result counts distinct
    // valid indexes, including rows that were already marked.
    const QList<qint64> chosen = Distinct(indexes, Count());
    for (qint64 i : chosen) {
        At(i).Modified = true;
        At(i).Deleted = true;
    }
    return chosen.size();
}

// ---------------------------------------------------------------- staff

bool StaffTicketRows::Load(qint64 eventId)
{
    // Builds four skill subqueries: one pair for the event's own activity and one for that
    // activity's AltSkillActID. The left joins keep a ticket in the list even when the event has
    // no activity; its skill columns are then NULL. Nothing below reads the Dept columns by name,
    // but the whole row goes to Departments::PersonRowInUserDept, so look there before dropping
    // them.
    const QString sql =
        QStringLiteral("SELECT stkt.StktID, stkt.StaffID, stkt.`Level`, stkt.Flagged, stkt.UpdateBy, stkt.UpdateDate, "
                       "staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, staff.StaffType, "
                       "staff.Dept1ID, staff.Dept2ID, staff.Dept3ID, ") +
        SkillColumn("Level", "stkt.StaffID", QStringLiteral("event.ActID"), "SkillLevel") + QStringLiteral(", ") +
        SkillColumn("Interest", "stkt.StaffID", QStringLiteral("event.ActID"), "SkillInterest") + QStringLiteral(", ") +
        SkillColumn("Level", "stkt.StaffID", QStringLiteral("act.AltSkillActID"), "AltSkillLevel") + QStringLiteral(", ") +
        SkillColumn("Interest", "stkt.StaffID", QStringLiteral("act.AltSkillActID"), "AltSkillInterest") +
        QStringLiteral(" FROM stkt INNER JOIN staff ON stkt.StaffID=staff.StaffID "
                       "LEFT JOIN event ON event.EventID=stkt.EventID "
                       "LEFT JOIN act ON act.ActID=event.ActID "
                       "WHERE staff.Active<>0 AND stkt.EventID=? "
                       "ORDER BY stkt.`Level`, staff.Lastname, staff.Firstname, stkt.StktID");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(eventId)})) return false;
    std::vector<StktRecord> loaded;
    std::vector<QDateTime> updated;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        StktRecord row;
        row.StktID = RowInt(rows, "StktID");
        row.StaffID = RowInt(rows, "StaffID");
        row.Level = RowInt(rows, "Level");
        row.Flagged = RowInt(rows, "Flagged");
        row.StaffType = RowInt(rows, "StaffType");
        row.UpdateBy = RowInt(rows, "UpdateBy");
        row.SetName(StaffRowName(rows));
        // The alternative-skill activity's pair wins unless its level is lower.
        const qint64 level = RowInt(rows, "SkillLevel");
        const qint64 altLevel = RowInt(rows, "AltSkillLevel");
        // Level and interest are taken together from one activity, never mixed. Own level 3
        // against alternative 1 keeps the own pair; 2 against 2 takes the alternative interest.
        if (altLevel < level) {
            row.SkillLevel = level;
            row.SkillInterest = RowInt(rows, "SkillInterest");
        } else {
            row.SkillLevel = altLevel;
            row.SkillInterest = RowInt(rows, "AltSkillInterest");
        }
        // Worked out once at load and kept on the row; ApplyToRows and Remove skip rows that have
        // it set.
        row.OutsideDept = OutsideUserDept(rows);
        loaded.push_back(row);
        updated.push_back(When(rows));
    }
    rows.Close();
    Replace(std::move(loaded), std::move(updated));
    return true;
}

qint64 StaffTicketRows::Add(qint64 staffId, qint64 eventId, qint64 level, bool flagged)
{
    // A result of -1 stands for three cases here: the person is already listed, the query failed,
    // or no staff row has this id. In each of them the pane is unchanged.
    if (Find(staffId) >= 0) return -1;
    // The event's own activity only; each skill column binds the event once.
    const QString activity = QStringLiteral("(SELECT ActID FROM event WHERE EventID=?)");
    const QString sql = QStringLiteral("SELECT Firstname, Lastname, UseNickname, Nickname, StaffType, ") +
                        SkillColumn("Level", "staff.StaffID", activity, "SkillLevel") + QStringLiteral(", ") +
                        SkillColumn("Interest", "staff.StaffID", activity, "SkillInterest") +
                        QStringLiteral(" FROM staff WHERE staff.StaffID=?");
    Data::RowSet rows;
    // The values follow the order of the placeholders in the text: one event id inside each skill
    // subquery, then the staff id in the WHERE clause. Adding another SkillColumn with this
    // activity needs another event id before the staff id.
    if (!Data::SQLSelect(rows, sql, {Id(eventId), Id(eventId), Id(staffId)})) return -1;
    if (rows.AfterLastRow()) {
        rows.Close();
        return -1;
    }
    StktRecord row;
    row.StaffID = staffId;
    row.SetName(StaffRowName(rows));
    row.StaffType = RowInt(rows, "StaffType");
    // A level outside 1 to 3 falls back to 1, because a new row has no earlier level to keep.
    row.Level = (level >= 1 && level <= 3) ? level : 1;
    row.SkillLevel = RowInt(rows, "SkillLevel");
    row.SkillInterest = RowInt(rows, "SkillInterest");
    row.Flagged = flagged ? 1 : 0;
    row.Modified = true;
    row.UpdateBy = Data::CurrentUserID;
    rows.Close();
    return Append(row, QDateTime::currentDateTime());
}

bool StaffTicketRows::Apply(qint64 index, qint64 level, bool flagged)
{
    // Refuses an index that is not in use and changes nothing then. The department test is made in
    // ApplyToRows, not here.
    if (!InUse(index)) return false;
    StktRecord& row = At(index);
    row.Flagged = flagged ? 1 : 0;
    // An out-of-range level leaves the row's own in place: passing 0 to a row at level 2 changes
    // the flag and keeps 2.
    if (level >= 1 && level <= 3) row.Level = level;
    row.Modified = true;
    row.UpdateBy = Data::CurrentUserID;
    UpdatedAt(index) = QDateTime::currentDateTime();
    return true;
}

qint64 StaffTicketRows::ApplyToRows(const QList<qint64>& indexes, qint64 level, bool flagged)
{
    // Returns the last index handed to Apply, or -1 if there was none. With 2, 5 and 7 chosen and
    // row 7 outside the user's department, the result is 5.
    qint64 last = -1;
    for (qint64 i : Distinct(indexes, Count())) {
        if (At(i).OutsideDept) continue;
        Apply(i, level, flagged);
        last = i;
    }
    return last;
}

qint64 StaffTicketRows::Remove(const QList<qint64>& indexes)
{
    qint64 marked = 0;
    // Taken once before the loop so that all rows removed together carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    for (qint64 i : Distinct(indexes, Count())) {
        StktRecord& row = At(i);
        // Skipped rows are not counted, so the result can be smaller than the number of rows
        // chosen.
        if (row.OutsideDept) continue;
        row.Deleted = true;
        row.Modified = true;
        row.UpdateBy = Data::CurrentUserID;
        UpdatedAt(i) = now;
        ++marked;
    }
    return marked;
}

bool StaffTicketRows::Restore(const QList<qint64>& indexes)
{
    // Works in two passes: first the stored values of all chosen tickets are collected by key,
    // then the rows are changed. A key of 0 means the ticket was never stored, so there is nothing
    // to read for it.
    const QList<qint64> chosen = Distinct(indexes, Count());
    QList<qint64> keys;
    for (qint64 i : chosen)
        if (At(i).StktID != 0) keys.append(At(i).StktID);
    // Filled by position in the braces below. The three numbers share one type, so a changed field
    // order would still compile and mix up the values.
    struct Stored {
        qint64 Level, Flagged, UpdateBy;
        QDateTime UpdateDate;
    };
    QHash<qint64, Stored> stored;
    // Rows are touched only after the whole read has succeeded, so a failure leaves the pane and
    // its marks as they were.
    if (!ReadStored("stkt", "StktID", "`Level`, Flagged", keys, [&](const Data::RowSet& rows) {
            stored.insert(RowInt(rows, "StktID"),
                          {RowInt(rows, "Level"), RowInt(rows, "Flagged"), RowInt(rows, "UpdateBy"), When(rows)});
        }))
        return false;
    for (qint64 i : chosen) {
        StktRecord& row = At(i);
        if (row.StktID == 0) {
            row.Deleted = true;  // never stored: stays Modified, so the save passes it over
            continue;
        }
        const auto it = stored.constFind(row.StktID);
        // The row keeps its edited values and its marks.
        if (it == stored.constEnd()) continue;  // deleted meanwhile
        row.Level = it->Level;
        row.Flagged = it->Flagged;
        row.UpdateBy = it->UpdateBy;
        // The row now equals what is stored, so both marks are cleared, which also undoes an
        // earlier Remove.
        row.Modified = false;
        row.Deleted = false;
        UpdatedAt(i) = it->UpdateDate;
    }
    return true;
}

// ---------------------------------------------------------------- campers

bool CamperTicketRows::Load(qint64 eventId)
{
    Data::RowSet rows;
    // Both joins are inner, so a camper without a matching bunk row does not appear, and neither
    // does an inactive one.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT ctkt.CtktID, ctkt.CamperStaffID, ctkt.Choice, ctkt.Hidden, ctkt.NoShow, "
                                        "ctkt.AutoSched, ctkt.UpdateBy, ctkt.UpdateDate, "
                                        "staff.Firstname, staff.Lastname, bunk.`Name` AS BunkName "
                                        "FROM ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID "
                                        "INNER JOIN bunk ON staff.BunkID=bunk.BunkID "
                                        "WHERE staff.Active<>0 AND ctkt.EventID=? "
                                        "ORDER BY staff.Lastname, staff.Firstname, ctkt.CtktID"),
                         {Id(eventId)}))
        return false;
    std::vector<CtktRecord> loaded;
    std::vector<QDateTime> updated;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        CtktRecord row;
        row.CtktID = RowInt(rows, "CtktID");
        row.CamperStaffID = RowInt(rows, "CamperStaffID");
        row.Choice = RowInt(rows, "Choice");
        row.UpdateBy = RowInt(rows, "UpdateBy");
        row.AutoSched = RowInt(rows, "AutoSched");
        // The bunk is part of the display name, with only the bunk's own outer blanks trimmed: a
        // bunk stored as " 4 " shows as "(4)" after the first and last name.
        row.SetName(RowText(rows, "Firstname") + QLatin1Char(' ') + RowText(rows, "Lastname") + QStringLiteral(" (") +
                    RowText(rows, "BunkName").trimmed() + QLatin1Char(')'));
        row.Hidden = RowFlag(rows, "Hidden");
        row.NoShow = RowFlag(rows, "NoShow");
        loaded.push_back(row);
        updated.push_back(When(rows));
    }
    rows.Close();
    Replace(std::move(loaded), std::move(updated));
    return true;
}

qint64 CamperTicketRows::Add(qint64 camperStaffId, qint64 choice, bool hidden, bool noShow)
{
    // A camper already found in the pane is refused with -1, so an existing ticket is changed
    // through Apply instead.
    if (Find(camperStaffId) >= 0) return -1;
    CtktRecord row;
    row.CamperStaffID = camperStaffId;
    row.SetName(People::PersonName(camperStaffId, false, false));
    // Choices run from 1 to 3; anything else, such as 0 or 4, becomes 1 for a new ticket.
    row.Choice = (choice >= 1 && choice <= 3) ? choice : 1;
    row.Hidden = hidden;
    row.NoShow = noShow;
    row.AutoSched = 0;
    row.Modified = true;
    row.UpdateBy = Data::CurrentUserID;
    return Append(row, QDateTime::currentDateTime());
}

bool CamperTicketRows::Apply(qint64 index, qint64 choice, bool hidden, bool noShow)
{
    if (!InUse(index)) return false;
    CtktRecord& row = At(index);
    row.Hidden = hidden;
    row.NoShow = noShow;
    // As with staff levels, a choice outside 1 to 3 keeps the present one while Hidden and NoShow
    // are still set. AutoSched is not touched.
    if (choice >= 1 && choice <= 3) row.Choice = choice;
    row.Modified = true;
    row.UpdateBy = Data::CurrentUserID;
    UpdatedAt(index) = QDateTime::currentDateTime();
    return true;
}

qint64 CamperTicketRows::ApplyToRows(const QList<qint64>& indexes, qint64 choice, bool hidden, bool noShow)
{
    // Camper rows have no department test here, so each distinct valid index is handed to Apply,
    // and -1 comes back only when there was none.
    qint64 last = -1;
    for (qint64 i : Distinct(indexes, Count())) {
        Apply(i, choice, hidden, noShow);
        last = i;
    }
    return last;
}

qint64 CamperTicketRows::Remove(const QList<qint64>& indexes)
{
    // Counts each row once even if its index was given twice; keys and edited values stay on the
    // marked rows.
    const QList<qint64> chosen = Distinct(indexes, Count());
    const QDateTime now = QDateTime::currentDateTime();
    for (qint64 i : chosen) {
        CtktRecord& row = At(i);
        row.Deleted = true;
        row.Modified = true;
        row.UpdateBy = Data::CurrentUserID;
        UpdatedAt(i) = now;
    }
    return chosen.size();
}

bool CamperTicketRows::Restore(const QList<qint64>& indexes)
{
    const QList<qint64> chosen = Distinct(indexes, Count());
    QList<qint64> keys;
    for (qint64 i : chosen)
        if (At(i).CtktID != 0) keys.append(At(i).CtktID);
    // Hidden and NoShow are both bool and filled by position, so their order must match the braces
    // in the callback.
    struct Stored {
        qint64 Choice;
        bool Hidden, NoShow;
        qint64 UpdateBy;
        QDateTime UpdateDate;
    };
    QHash<qint64, Stored> stored;
    // The columns named here must cover what the callback reads; the key, UpdateBy and UpdateDate
    // are added by ReadStored.
    if (!ReadStored("ctkt", "CtktID", "Choice, Hidden, NoShow", keys, [&](const Data::RowSet& rows) {
            stored.insert(RowInt(rows, "CtktID"), {RowInt(rows, "Choice"), RowFlag(rows, "Hidden"), RowFlag(rows, "NoShow"),
                                                RowInt(rows, "UpdateBy"), When(rows)});
        }))
        return false;
    for (qint64 i : chosen) {
        CtktRecord& row = At(i);
        if (row.CtktID == 0) {
            // A ticket that was never stored has no values to go back to, so restoring it means
            // dropping it; Modified stays as it was.
            row.Deleted = true;
            continue;
        }
        const auto it = stored.constFind(row.CtktID);
        // No stored row came back for this key, so the edits and marks remain.
        if (it == stored.constEnd()) continue;
        row.Choice = it->Choice;
        row.Hidden = it->Hidden;
        row.NoShow = it->NoShow;
        row.UpdateBy = it->UpdateBy;
        row.Modified = false;
        row.Deleted = false;
        UpdatedAt(i) = it->UpdateDate;
    }
    return true;
}

}  // namespace Events
