// The batch event editor's actions: change, copy, delete and reset many
// events in one transaction each.
//
// Change and Reset work set-based, a few statements for each piece of up to
// 500 events: the rows are read once for the journal images, the journal rows
// go in together, the cached quality goes in one statement and the events are
// updated in one. The per-event operations (Events::DuplicateEvent,
// Events::DeleteEvent, Events::SetEventContinues, Events::EndChain) do what
// only they can do: copies, deletions and continuation links.

#include "events/BatchActions.h"
#include "events/BatchDelete.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Events.h"
#include "session/Globals.h"
#include "session/Journal.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <map>
#include <optional>

namespace BatchEvents {

namespace {

bool Broken() { return Data::DB && Data::DB->TransactionFailed(); }

// The wait cursor for the whole action, put back on every way out; the
// operations it runs keep it meanwhile.
struct WaitCursor {
    WaitCursor()
    {
        Globals::SetWaitCursor();
        Globals::CursorLocked = true;
    }
    ~WaitCursor()
    {
        Globals::CursorLocked = wasLocked;
        Globals::SetPointerCursor();
    }
    bool wasLocked = Globals::CursorLocked;
};

// The first column of a select run for each piece of the ids; statement
// gives the text and the values for one piece.
using PieceStatement = std::function<std::pair<QString, QVariantList>(const QList<qint64>& piece)>;
std::optional<QSet<qint64>> SelectIds(const QList<qint64>& ids, const PieceStatement& statement)
{
    QSet<qint64> found;
    for (const QList<qint64>& piece : Batch::Chunks(Batch::Distinct(ids))) {
        const auto [sql, params] = statement(piece);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext()) found.insert(rows.Column(0).IntegerValue());
        rows.Close();
    }
    return found;
}

QString InList(const QList<qint64>& piece) { return QLatin1Char('(') + Batch::Marks(piece.size()) + QLatin1Char(')'); }

// The events whose activity lies in the user's department (all of them
// without a restriction), as the grid's menu decides it.
std::optional<QSet<qint64>> InUserDept(const QList<qint64>& ids)
{
    if (Data::UserDeptID == 0) return QSet<qint64>(ids.begin(), ids.end());
    return SelectIds(ids, [](const QList<qint64>& piece) {
        QVariantList params{Data::Id(Data::UserDeptID)};
        params << Batch::IdParams(piece);
        return std::pair{QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID "
                                        "INNER JOIN dept ON act.DeptID=dept.DeptID WHERE dept.DeptID=? AND "
                                        "event.EventID IN ") +
                             InList(piece),
                         params};
    });
}

// The events a restricted user may not delete: staff of other departments,
// or any bunk or camper on them (the rule of Events::DeleteEvent).
std::optional<QSet<qint64>> DeletionRefused(const QList<qint64>& ids)
{
    if (Data::UserDeptID == 0) return QSet<qint64>();
    return SelectIds(ids, [](const QList<qint64>& piece) {
        const QVariant dept = Data::Id(Data::UserDeptID);
        QVariantList params = Batch::IdParams(piece);
        params << dept << dept << dept << Batch::IdParams(piece) << Batch::IdParams(piece);
        return std::pair{QStringLiteral("SELECT stkt.EventID FROM stkt LEFT JOIN staff ON stkt.StaffID=staff.StaffID "
                                        "WHERE stkt.EventID IN ") +
                             InList(piece) +
                             QStringLiteral(" AND IFNULL(staff.Dept1ID,0)<>? AND IFNULL(staff.Dept2ID,0)<>? AND "
                                            "IFNULL(staff.Dept3ID,0)<>? UNION SELECT EventID FROM btkt WHERE EventID IN ") +
                             InList(piece) + QStringLiteral(" UNION SELECT EventID FROM ctkt WHERE EventID IN ") +
                             InList(piece),
                         params};
    });
}

// The ids in their order without those of the set (or only those, with keep).
QList<qint64> Filtered(const QList<qint64>& ids, const QSet<qint64>& set, bool keep)
{
    QList<qint64> result;
    for (qint64 id : Batch::Distinct(ids))
        if (set.contains(id) == keep) result << id;
    return result;
}

// One run: the transaction, the progress and the result, ended as the run ends.
class Run {
public:
    Run(const QString& caption, qint64 total) : progress_(BeginProgress(QStringLiteral("Events"), caption)), total_(total)
    {
    }
    Data::Transaction& Transaction() { return transaction_; }
    // Steps behind; false when the user asked to stop (the result says so).
    bool Step(qint64 steps, BatchResult& result)
    {
        done_ += steps;
        if (progress_->Report(done_, total_)) return true;
        result.Status = BatchStatus::Cancelled;
        return false;
    }
    bool Commit(BatchResult& result)
    {
        if (transaction_.Commit()) return true;
        result.Status = BatchStatus::Failed;
        return false;
    }

private:
    WaitCursor wait_;
    Data::Transaction transaction_;
    std::unique_ptr<ProgressRun> progress_;
    qint64 total_ = 0;
    qint64 done_ = 0;
};

BatchResult Failure(const QList<qint64>& events)
{
    BatchResult result;
    result.Status = BatchStatus::Failed;
    result.FailedEvents = events;
    return result;
}

// ---- change

struct EventTime {
    qint64 Week = 0, Day = 0, DayOfCamp = 0, PeriodID = 0, ChainEventID = 0;
};

// The journal images of the events (SELECT *), by EventID; false after a failure.
bool ReadImages(const QList<qint64>& ids, QHash<qint64, QString>& images)
{
    for (const QList<qint64>& piece : Batch::Chunks(ids)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM event WHERE EventID IN ") + InList(piece),
                             Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            images.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(), JournalRecord(rows));
        rows.Close();
    }
    return true;
}

bool ClearQuality(const QList<qint64>& ids)
{
    return Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN ") + InList(ids), Batch::IdParams(ids));
}

// A moved event keeps no link to or from the events of its old time: the
// events that continue into it and its own link are ended, journalled.
bool EndLinksOfMoved(const QList<qint64>& moved, QHash<qint64, EventTime>& times)
{
    if (moved.isEmpty()) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID, ChainEventID FROM event WHERE EventID<>ChainEventID AND "
                                        "ChainEventID IN ") +
                             InList(moved) + QStringLiteral(" ORDER BY EventID"),
                         Batch::IdParams(moved)))
        return false;
    std::map<qint64, QList<qint64>> before;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        before[rows.Column(QStringLiteral("ChainEventID")).IntegerValue()] << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    for (qint64 id : moved) {
        for (qint64 previous : before[id]) {
            // A moved event of this piece whose own link has been ended already.
            if (times.contains(previous) && times[previous].ChainEventID != id) continue;
            Events::EndChain(previous);
            if (times.contains(previous)) times[previous].ChainEventID = 0;
        }
        if (times[id].ChainEventID != 0) {
            Events::SetEventContinues(id, false);
            times[id].ChainEventID = 0;
        }
        if (Broken()) return false;
    }
    return true;
}

// Changes one piece of events (all in the user's department); the ids of the
// events no longer there are added to gone.
bool ChangePiece(const QList<qint64>& piece, const ChangeChoices& choices, const ChangePlan& plan, qint64& written,
                 qint64& gone)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID, Week, Day, DayOfCamp, PeriodID, ChainEventID FROM event WHERE "
                                        "EventID IN ") +
                             InList(piece) + QStringLiteral(" FOR UPDATE"),
                         Batch::IdParams(piece)))
        return false;
    QHash<qint64, EventTime> times;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        auto column = [&rows](const char* name) { return rows.Column(QLatin1String(name)).IntegerValue(); };
        times.insert(column("EventID"),
                     {column("Week"), column("Day"), column("DayOfCamp"), column("PeriodID"), column("ChainEventID")});
    }
    rows.Close();
    QList<qint64> present, moved;
    for (qint64 id : piece) {
        if (!times.contains(id)) {
            ++gone;
            continue;
        }
        present << id;
        const EventTime& t = times[id];
        if (Moves(choices, t.Week, t.Day, t.PeriodID)) moved << id;
    }
    if (present.isEmpty()) return true;

    if (!EndLinksOfMoved(moved, times)) return false;
    // The continuation of an event that stays is looked for before the change;
    // that of a moved one at its new time, after it.
    const QSet<qint64> movedSet(moved.begin(), moved.end());
    if (plan.Continue >= 0) {
        for (qint64 id : present) {
            if (movedSet.contains(id)) continue;
            Events::SetEventContinues(id, plan.Continue == 1);
            if (Broken()) return false;
        }
    }

    // The journal first, with the rows as they now stand.
    QHash<qint64, QString> images;
    if (!ReadImages(present, images)) return false;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(present, true);
    if (Broken()) return false;
    std::vector<Batch::LogEntry> entries;
    for (qint64 id : present)
        entries.push_back({kLogUpdate, ItemType::Event, id, ChangeJournalText(descriptions.value(id), plan), images.value(id)});
    if (!Batch::WriteLogEntries(entries)) return false;
    if (!ClearQuality(present)) return false;
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : plan.Columns) {
        sets << column + QStringLiteral("=?");
        params << Data::Id(value);
    }
    // Seq moves on, so that an editor that read an event before refuses to
    // save over the change.
    sets << QStringLiteral("UpdateBy=?") << QStringLiteral("UpdateDate=?") << QStringLiteral("Seq=Seq+1");
    params << Data::Id(Data::CurrentUserID) << Data::SQLNow() << Batch::IdParams(present);
    if (!Data::SQLExecute(QStringLiteral("UPDATE event SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE EventID IN ") + InList(present),
                          params))
        return false;

    // The day of camp follows a new week or day, with its own entry.
    if (plan.WeekOrDay) {
        std::map<qint64, QList<qint64>> byDay;
        QList<qint64> changed;
        for (qint64 id : present) {
            const EventTime& t = times[id];
            const qint64 week = choices.Week.Index > 0 ? choices.Week.Index : t.Week;
            const qint64 day = choices.Day.Index > 0 ? choices.Day.Index : t.Day;
            const qint64 dayOfCamp = Data::DayOfCampFromWeekDay(week, day);
            if (dayOfCamp == t.DayOfCamp) continue;
            byDay[dayOfCamp] << id;
            changed << id;
        }
        if (!changed.isEmpty()) {
            QHash<qint64, QString> after;
            if (!ReadImages(changed, after)) return false;
            const QHash<qint64, QString> names = Events::EventDescriptions(changed, false);
            if (Broken()) return false;
            std::vector<Batch::LogEntry> dayEntries;
            for (qint64 id : changed)
                dayEntries.push_back({kLogUpdate, ItemType::Event, id,
                                      QStringLiteral("Updated Event DayOfCamp ") + names.value(id), after.value(id)});
            if (!Batch::WriteLogEntries(dayEntries)) return false;
            for (const auto& [dayOfCamp, ids] : byDay) {
                QVariantList dayParams{Data::Id(dayOfCamp)};
                dayParams << Batch::IdParams(ids);
                if (!Data::SQLExecute(QStringLiteral("UPDATE event SET DayOfCamp=? WHERE EventID IN ") + InList(ids),
                                      dayParams))
                    return false;
            }
        }
    }

    if (plan.Continue == 1) {
        for (qint64 id : moved) {
            Events::SetEventContinues(id, true);
            if (Broken()) return false;
        }
    }
    written += present.size();
    return true;
}

qint64 ActIdOfActLoc(qint64 actLocId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), {Data::Id(actLocId)})) return 0;
    const qint64 actId = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("ActID")).IntegerValue();
    rows.Close();
    return actId;
}

// Changes the events (already in the user's department) inside the run.
bool ChangeAll(Run& run, const QList<qint64>& ids, const ChangeChoices& choices, BatchResult& result)
{
    const ChangePlan plan = PlanChange(choices, choices.ActLoc.Index > 0 ? ActIdOfActLoc(choices.ActLoc.Tag) : 0);
    // A continuation is looked for among the events as the changes before it
    // left them: with one chosen the events go one at a time.
    for (const QList<qint64>& piece : Batch::Chunks(ids, plan.Continue >= 0 ? 1 : 500)) {
        if (!ChangePiece(piece, choices, plan, result.Written, result.Gone)) {
            result = Failure(piece);
            return false;
        }
        if (!run.Step(piece.size(), result)) return false;
    }
    return true;
}

}  // namespace

// ---- plans and texts

bool MayChangeEvents() { return Data::UpdatePriv || Data::AdminPriv; }

QString MissingChoicesMessage(const ChangeChoices& c)
{
    const std::pair<const Choice*, const char*> lists[] = {
        {&c.ActLoc, "Activity and Location"}, {&c.EType, "Event Type"}, {&c.Week, "Week"},
        {&c.Day, "Day"},                      {&c.Period, "Period"},    {&c.Hidden, "Hidden"},
        {&c.Continue, "Continues"},           {&c.Signup, "Signup"},    {&c.Gender, "Gender"},
    };
    QStringList missing;
    for (const auto& [choice, word] : lists)
        if (choice->Index < 0) missing << QLatin1String(word);
    if (missing.isEmpty()) return QString();
    return QStringLiteral("Change or Copy, Select from the list: ") + missing.join(QStringLiteral(", "));
}

ChangePlan PlanChange(const ChangeChoices& c, qint64 actIdOfActLoc)
{
    ChangePlan plan;
    auto add = [&plan](const char* column, qint64 value, const QString& piece) {
        plan.Columns.emplace_back(QLatin1String(column), value);
        plan.Pieces << piece;
    };
    if (c.ActLoc.Index != 0) {
        plan.Columns.emplace_back(QStringLiteral("ActID"), actIdOfActLoc);
        add("ActLocID", c.ActLoc.Tag, QStringLiteral("Activity/Location: ") + c.ActLocText);
    }
    if (c.EType.Index != 0) add("ETypeID", c.EType.Tag, QStringLiteral("Event Type: ") + c.ETypeText);
    if (c.Week.Index != 0) add("Week", c.Week.Index, QStringLiteral("Week: ") + c.WeekText);
    if (c.Day.Index != 0) add("Day", c.Day.Index, QStringLiteral("Day: ") + c.DayText);
    if (c.Period.Index != 0) add("PeriodID", c.Period.Tag, QStringLiteral("PeriodID: ") + c.PeriodText);
    if (c.Hidden.Index != 0)
        add("HiddenEvent", c.Hidden.Tag, QStringLiteral("Hidden Event: ") + Globals::YesNo(c.Hidden.Tag == 1));
    if (c.Continue.Index != 0) plan.Continue = c.Continue.Tag == 1 ? 1 : 0;
    if (c.Signup.Index != 0)
        add("SecretSignup", c.Signup.Tag, QStringLiteral("Secret Signup: ") + Globals::YesNo(c.Signup.Tag == 1));
    if (c.Gender.Index != 0)
        add("GenderCamper", c.Gender.Tag, QStringLiteral("Camper Gender: ") + GenderText(c.Gender.Tag, true));
    plan.WeekOrDay = c.Week.Index != 0 || c.Day.Index != 0;
    return plan;
}

QString ChangeJournalText(const QString& description, const ChangePlan& plan)
{
    QString text = QStringLiteral("Updated Event ") + description;
    for (const QString& piece : plan.Pieces) text += QStringLiteral("; ") + piece;
    return text;
}

bool Moves(const ChangeChoices& c, qint64 week, qint64 day, qint64 periodId)
{
    return (c.Week.Index > 0 && c.Week.Index != week) || (c.Day.Index > 0 && c.Day.Index != day) ||
           (c.Period.Index > 0 && c.Period.Tag != periodId);
}

Confirmation ConfirmationOf(BatchAction action)
{
    switch (action) {
    case BatchAction::Change: return {QStringLiteral("Really change all the selected events?"), QStringLiteral("Change Events")};
    case BatchAction::Delete: return {QStringLiteral("Really delete all the selected events?"), QStringLiteral("Delete")};
    case BatchAction::Copy:
        return {QStringLiteral("Really copy/change the selected events?"), QStringLiteral("Copy/Change Events")};
    case BatchAction::Reset:
        return {QStringLiteral("Really reset Minimum, Target and Maximum campers on all the selected events?"),
                QStringLiteral("Reset")};
    }
    return {};
}

// ---- the actions

BatchResult ChangeEvents(const QList<qint64>& eventIds, const ChangeChoices& choices)
{
    BatchResult result;
    if (!MayChangeEvents()) {
        result.Status = BatchStatus::Refused;
        return result;
    }
    const std::optional<QSet<qint64>> inside = InUserDept(eventIds);
    if (!inside) return Failure({});
    const QList<qint64> ids = Filtered(eventIds, *inside, true);
    result.OutsideDept = Batch::Distinct(eventIds).size() - ids.size();
    Run run(QStringLiteral("Changing events..."), ids.size());
    if (run.Transaction().Failed()) return Failure({});
    if (!ChangeAll(run, ids, choices, result)) return result;
    run.Commit(result);
    return result;
}

BatchResult CopyEvents(const QList<qint64>& eventIds, const ChangeChoices& choices)
{
    BatchResult result;
    if (!MayChangeEvents()) {
        result.Status = BatchStatus::Refused;
        return result;
    }
    const std::optional<QSet<qint64>> inside = InUserDept(eventIds);
    if (!inside) return Failure({});
    const QList<qint64> ids = Filtered(eventIds, *inside, true);
    result.OutsideDept = Batch::Distinct(eventIds).size() - ids.size();
    Run run(QStringLiteral("Copying events..."), 2 * ids.size());
    if (run.Transaction().Failed()) return Failure({});
    const std::optional<QSet<qint64>> sources = SelectIds(ids, [](const QList<qint64>& piece) {
        return std::pair{QStringLiteral("SELECT EventID FROM event WHERE EventID IN ") + InList(piece) +
                             QStringLiteral(" FOR UPDATE"),
                         Batch::IdParams(piece)};
    });
    if (!sources) return Failure({});
    QList<qint64> copies, copied;
    for (qint64 id : ids) {
        if (!sources->contains(id)) {
            ++result.Gone;  // deleted since it was listed
        } else {
            const qint64 copy = Events::DuplicateEvent(id);
            if (copy == 0 || Broken()) return Failure({id});
            copies << copy;
            copied << id;
        }
        if (!run.Step(1, result)) return result;
    }
    BatchResult changed = result;
    if (!ChangeAll(run, copies, choices, changed)) {
        // A failure on a copy is told as one on its source.
        if (changed.Status == BatchStatus::Failed) {
            QList<qint64> failedSources;
            for (qint64 copy : changed.FailedEvents) {
                const qsizetype at = copies.indexOf(copy);
                if (at >= 0) failedSources << copied.value(at);
            }
            changed.FailedEvents = failedSources;
        }
        return changed;
    }
    // The copies are the events written; a copy's change never finds it gone.
    changed.Written = copies.size();
    changed.Gone = result.Gone;
    run.Commit(changed);
    return changed;
}

BatchResult DeleteEvents(const QList<qint64>& eventIds)
{
    BatchResult result;
    if (!MayChangeEvents()) {
        result.Status = BatchStatus::Refused;
        return result;
    }
    const std::optional<QSet<qint64>> refused = DeletionRefused(eventIds);
    if (!refused) return Failure({});
    const QList<qint64> ids = Filtered(eventIds, *refused, false);
    result.OutsideDept = Batch::Distinct(eventIds).size() - ids.size();
    Run run(QStringLiteral("Deleting events..."), ids.size());
    if (run.Transaction().Failed()) return Failure({});
    for (const QList<qint64>& piece : Batch::Chunks(ids, 200)) {
        if (!Detail::DeleteTogether(piece, result.Written, result.Gone)) return Failure(piece);
        if (!run.Step(piece.size(), result)) return result;
    }
    run.Commit(result);
    return result;
}

BatchResult ResetEvents(const QList<qint64>& eventIds)
{
    BatchResult result;
    if (!MayChangeEvents()) {
        result.Status = BatchStatus::Refused;
        return result;
    }
    const std::optional<QSet<qint64>> inside = InUserDept(eventIds);
    if (!inside) return Failure({});
    const QList<qint64> ids = Filtered(eventIds, *inside, true);
    result.OutsideDept = Batch::Distinct(eventIds).size() - ids.size();
    Run run(QStringLiteral("Resetting events..."), ids.size());
    if (run.Transaction().Failed()) return Failure({});
    for (const QList<qint64>& piece : Batch::Chunks(ids)) {
        QHash<qint64, QString> images;
        if (!ReadImages(piece, images)) return Failure(piece);
        QList<qint64> present;
        std::vector<Batch::LogEntry> entries;
        for (qint64 id : piece) {
            if (!images.contains(id)) {
                ++result.Gone;
                continue;
            }
            present << id;
            entries.push_back({kLogUpdate, ItemType::Event, id, Events::ResetCamperLimitsText(), images.value(id)});
        }
        if (!present.isEmpty()) {
            if (!Batch::WriteLogEntries(entries) || !ClearQuality(present)) return Failure(present);
            QVariantList params{Data::Id(Data::CurrentUserID), Data::SQLNow()};
            params << Batch::IdParams(present);
            if (!Data::SQLExecute(QStringLiteral("UPDATE event INNER JOIN act ON event.ActID=act.ActID SET "
                                                 "event.MinCampers = act.MinCampers, event.MaxCampers = act.MaxCampers, "
                                                 "event.TargetCampers = act.TargetCampers, event.UpdateBy=?, "
                                                 "event.UpdateDate=?, event.Seq=event.Seq+1 WHERE event.EventID IN ") +
                                      InList(present),
                                  params))
                return Failure(present);
            result.Written += present.size();
        }
        if (!run.Step(piece.size(), result)) return result;
    }
    run.Commit(result);
    return result;
}

QString OutcomeMessage(BatchAction action, const BatchResult& result)
{
    const char* verb = "changed";
    switch (action) {
    case BatchAction::Change: verb = "changed"; break;
    case BatchAction::Copy: verb = "copied"; break;
    case BatchAction::Delete: verb = "deleted"; break;
    case BatchAction::Reset: verb = "reset"; break;
    }
    const QString nothing = QStringLiteral("No events were ") + QLatin1String(verb);
    switch (result.Status) {
    case BatchStatus::Refused: return QStringLiteral("You are not authorized to change events.");
    case BatchStatus::Cancelled: return QStringLiteral("Cancelled: ") + nothing.at(0).toLower() + nothing.mid(1) + '.';
    case BatchStatus::Failed: {
        if (result.FailedEvents.isEmpty()) return nothing + QLatin1Char('.');
        const QString first = Events::EventDescription(result.FailedEvents.first(), 1, true, true);
        if (result.FailedEvents.size() == 1)
            return nothing + QStringLiteral(": it failed on ") + first + QLatin1Char('.');
        return nothing + QStringLiteral(": it failed on one of ") + QString::number(result.FailedEvents.size()) +
               QStringLiteral(" events written together, the first of them ") + first + QLatin1Char('.');
    }
    case BatchStatus::Done: break;
    }
    QStringList lines;
    if (result.OutsideDept > 0) {
        const QString count = QString::number(result.OutsideDept) + QLatin1Char(' ') + Plural(QStringLiteral("Event"), result.OutsideDept);
        if (action == BatchAction::Delete)
            lines << count + QStringLiteral(" not deleted: they contain staff outside your department, or contain ") +
                         Data::BunkWordPlural + QStringLiteral(" or campers.");
        else
            lines << count + QStringLiteral(" left out: their activity is outside your department.");
    }
    if (result.Gone > 0)
        lines << QString::number(result.Gone) + QLatin1Char(' ') + Plural(QStringLiteral("Event"), result.Gone) +
                     QStringLiteral(" no longer there.");
    if (lines.isEmpty()) return QString();
    lines.prepend(QString::number(result.Written) + QLatin1Char(' ') + Plural(QStringLiteral("Event"), result.Written) +
                  QLatin1Char(' ') + QLatin1String(verb) + QLatin1Char('.'));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace BatchEvents
