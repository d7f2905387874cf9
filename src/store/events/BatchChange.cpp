// Changing many events together: the plan of the chosen values, its journal
// text, and the change of a piece of events with a few statements.

#include "events/BatchPieces.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Events.h"
#include "session/Globals.h"

#include <QHash>
#include <QSet>

#include <map>

namespace BatchEvents {

// A negative Index means nothing has been chosen in that list. Index 0 is itself a choice, the one
// that leaves the value as it is, so it does not count as missing. The words follow the order of
// the table below, whatever order the user worked in. CheckChoices uses the same text as its first
// refusal.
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

// Turns the nine choices into column values, journal pieces and a continuation. The tests are for
// Index != 0, so a negative Index would count as a value to write. CheckedPlan therefore runs
// CheckChoices, which refuses missing choices, before the plan that is written is made.
ChangePlan PlanChange(const ChangeChoices& c, qint64 actIdOfActLoc)
{
    ChangePlan plan;
    auto add = [&plan](const char* column, qint64 value, const QString& piece) {
        plan.Columns.emplace_back(QLatin1String(column), value);
        plan.Pieces << piece;
    };
    // One choice sets two columns but gives one journal piece, so Columns and Pieces do not run in
    // parallel and must not be paired by position.
    if (c.ActLoc.Index != 0) {
        plan.Columns.emplace_back(QStringLiteral("ActID"), actIdOfActLoc);
        add("ActLocID", c.ActLoc.Tag, QStringLiteral("Activity/Location: ") + c.ActLocText);
    }
    if (c.EType.Index != 0) add("ETypeID", c.EType.Tag, QStringLiteral("Event Type: ") + c.ETypeText);
    // Week and Day write the position in the list, which is the number itself. The other columns
    // write the entry's Tag.
    if (c.Week.Index != 0) add("Week", c.Week.Index, QStringLiteral("Week: ") + c.WeekText);
    if (c.Day.Index != 0) add("Day", c.Day.Index, QStringLiteral("Day: ") + c.DayText);
    if (c.Period.Index != 0) add("PeriodID", c.Period.Tag, QStringLiteral("PeriodID: ") + c.PeriodText);
    if (c.Hidden.Index != 0)
        add("HiddenEvent", c.Hidden.Tag, QStringLiteral("Hidden Event: ") + Globals::YesNo(c.Hidden.Tag == 1));
    // Continuing is no plain column value: it is kept apart from Columns, and ChangeTogether
    // carries it out through Events::SetEventContinues. It adds no journal piece either.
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
    // With only the continuation chosen there are no pieces, and the text ends after the
    // description.
    QString text = QStringLiteral("Updated Event ") + description;
    for (const QString& piece : plan.Pieces) text += QStringLiteral("; ") + piece;
    return text;
}

bool Moves(const ChangeChoices& c, qint64 week, qint64 day, qint64 periodId)
{
    // Only a real difference counts. For an event in week 2, choosing week 2 again is no move,
    // while choosing week 3 is one. Index 0 leaves that part of the time alone and so never makes
    // a move.
    return (c.Week.Index > 0 && c.Week.Index != week) || (c.Day.Index > 0 && c.Day.Index != day) ||
           (c.Period.Index > 0 && c.Period.Tag != periodId);
}

namespace Detail {

namespace {

// An event's row as ChangeTogether read it before any change. The old week, day and day of camp
// are needed again after the UPDATE. EndLinksOfMoved sets ChainEventID to 0 as it plans the end of
// a link.
struct EventTime {
    qint64 Week = 0, Day = 0, DayOfCamp = 0, PeriodID = 0, ChainEventID = 0;
};

}  // namespace

// Ids without a row simply get no entry in images, and ResetEvents relies on that to count events
// as gone. On false, images may hold the pieces read so far.
bool ReadImages(const QList<qint64>& ids, QHash<qint64, QString>& images)
{
    // Each id is bound once, so a piece may use the whole allowance of bound values.
    for (const QList<qint64>& piece : Batch::Chunks(ids, Batch::kMaxBoundValues)) {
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
    // All the ids go into one statement, so the caller has to keep the list within the bound
    // values a statement allows.
    return Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN ") + InList(ids), Batch::IdParams(ids));
}

bool EndLinks(const QList<qint64>& ids)
{
    // The ids travel as one bound array joined like a table, so their number does not count
    // against the bound values. That matters because several events may continue into one moved
    // event. The array stands first in the statement text and so comes first among the values.
    return Data::SQLExecute(QStringLiteral("UPDATE ") + QLatin1String(Batch::kIdArrayTable) +
                                QStringLiteral(" AS ids INNER JOIN event ON event.EventID=ids.Id SET event.ChainEventID=0, "
                                               "event.UpdateBy=?, event.UpdateDate=?, event.Seq=event.Seq+1"),
                            {Batch::IdArray(Batch::Distinct(ids)), Data::Id(Data::CurrentUserID), Data::SQLNow()});
}

namespace {

// A moved event keeps no link to or from the events of its old time: the
// events that continue into it and its own link are ended, journalled as
// Events::EndChain and Events::SetEventContinues journal them, in the order
// they would end them one event after the other. Each event's link ends once,
// so its image is its row as it stands now.
bool EndLinksOfMoved(const QList<qint64>& moved, QHash<qint64, EventTime>& times)
{
    if (moved.isEmpty()) return true;
    Data::RowSet rows;
    // An event that names itself in ChainEventID is left out here. If it has moved, its link is
    // ended below as its own link, so it is not ended twice.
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
    // The links to end, in their order: an event that continues into a moved
    // one (true), or a moved event's own link.
    std::vector<std::pair<qint64, bool>> endings;
    QList<qint64> ended, into;
    // The order of moved decides how a link is told, and clearing ChainEventID keeps it from
    // ending twice. Take 10 continuing into 20, both moved. In the order 10, 20 the link ends as
    // 10's own, and at 20 the previous event 10 is skipped because its ChainEventID is now 0. In
    // the order 20, 10 it ends as an event continuing into 20, and 10 has no link left.
    for (qint64 id : moved) {
        for (qint64 previous : before[id]) {
            // A moved event of this piece whose own link has been ended already.
            if (times.contains(previous) && times[previous].ChainEventID != id) continue;
            endings.emplace_back(previous, true);
            ended << previous;
            into << previous;
            // The contains test also keeps operator[] from adding an event of another piece to
            // times.
            if (times.contains(previous)) times[previous].ChainEventID = 0;
        }
        if (times[id].ChainEventID != 0) {
            endings.emplace_back(id, false);
            ended << id;
            times[id].ChainEventID = 0;
        }
    }
    if (endings.empty()) return true;
    QHash<qint64, QString> images;
    // The images are read before EndLinks runs, so they still show the links about to be ended.
    if (!ReadImages(ended, images)) return false;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(into, true);
    // The descriptions come back without a success flag, so a failure while reading them has to be
    // asked of the transaction.
    if (TransactionBroken()) return false;
    std::vector<Batch::LogEntry> entries;
    for (const auto& [id, continuesInto] : endings)
        entries.push_back({kLogUpdate, ItemType::Event, id,
                           continuesInto ? QStringLiteral("Updated Event ") + descriptions.value(id) +
                                               QStringLiteral("; Event does not continue")
                                         : QStringLiteral("Event does not Continue to next Period; "),
                           images.value(id)});
    // The journal goes first; if it fails, no link is touched.
    return Batch::WriteLogEntries(entries) && EndLinks(ended);
}

}  // namespace

// Changes one piece of events inside the caller's transaction. The order matters: links of moved
// events end first, then the continuation of those that stay, the journal, the UPDATE, the day of
// camp, and last the continuation of the moved ones. After false, earlier statements may already
// have run, so the caller must not commit. With a continuation chosen, ChangeAll passes one event
// at a time.
bool ChangeTogether(const QList<qint64>& piece, const ChangeChoices& choices, const ChangePlan& plan, qint64& written,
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
    // A piece whose events are all gone is a success with nothing written, and the statements
    // below never get an empty list.
    if (present.isEmpty()) return true;

    // This comes before the images further down are read, so the journal shows a moved event with
    // its link already ended.
    if (!EndLinksOfMoved(moved, times)) return false;
    // The continuation of an event that stays is looked for before the change;
    // that of a moved one at its new time, after it.
    const QSet<qint64> movedSet(moved.begin(), moved.end());
    // -1 leaves links alone. For 0, a moved event needs nothing more, since EndLinksOfMoved has
    // already ended its link.
    if (plan.Continue >= 0) {
        for (qint64 id : present) {
            if (movedSet.contains(id)) continue;
            Events::SetEventContinues(id, plan.Continue == 1);
            if (TransactionBroken()) return false;
        }
    }

    // The journal first, with the rows as they now stand.
    QHash<qint64, QString> images;
    if (!ReadImages(present, images)) return false;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(present, true);
    if (TransactionBroken()) return false;
    std::vector<Batch::LogEntry> entries;
    for (qint64 id : present)
        entries.push_back({kLogUpdate, ItemType::Event, id, ChangeJournalText(descriptions.value(id), plan), images.value(id)});
    if (!Batch::WriteLogEntries(entries)) return false;
    if (!ClearQuality(present)) return false;
    // The values must follow the placeholders: the plan's columns, then user and time, then the
    // ids. The plan has nine columns at most, so the statement binds up to 11 values besides the
    // ids. With no columns it still marks the events as updated.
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
        // Only events whose day of camp really differs are collected; the others get neither a
        // second journal entry nor another step of Seq.
        std::vector<std::pair<qint64, qint64>> newDays;  // event, its new day of camp
        QList<qint64> changed;
        for (qint64 id : present) {
            const EventTime& t = times[id];
            // A part that was not chosen comes from the row as first read. For an event in week 2,
            // day 1 with only day 3 chosen, the day of camp is worked out from week 2, day 3.
            const qint64 week = choices.Week.Index > 0 ? choices.Week.Index : t.Week;
            const qint64 day = choices.Day.Index > 0 ? choices.Day.Index : t.Day;
            const qint64 dayOfCamp = Data::DayOfCampFromWeekDay(week, day);
            if (dayOfCamp == t.DayOfCamp) continue;
            newDays.emplace_back(id, dayOfCamp);
            changed << id;
        }
        if (!changed.isEmpty()) {
            QHash<qint64, QString> after;
            // Read after the UPDATE, so these images hold the new week and day but still the old
            // DayOfCamp.
            if (!ReadImages(changed, after)) return false;
            const QHash<qint64, QString> names = Events::EventDescriptions(changed, false);
            if (TransactionBroken()) return false;
            std::vector<Batch::LogEntry> dayEntries;
            for (qint64 id : changed)
                dayEntries.push_back({kLogUpdate, ItemType::Event, id,
                                      QStringLiteral("Updated Event DayOfCamp ") + names.value(id), after.value(id)});
            if (!Batch::WriteLogEntries(dayEntries)) return false;
            // One statement for all the new days.
            if (!Data::SQLExecute(QStringLiteral("UPDATE ") + QLatin1String(Batch::kPairArrayTable) +
                                      QStringLiteral(" AS days INNER JOIN event ON event.EventID=days.PairKey SET "
                                                     "event.DayOfCamp=days.PairValue, event.Seq=event.Seq+1"),
                                  {Batch::PairArray(newDays)}))
                return false;
        }
    }

    // By now the UPDATE has given the moved events their new time, which is where the continuation
    // has to be looked for.
    if (plan.Continue == 1) {
        for (qint64 id : moved) {
            Events::SetEventContinues(id, true);
            if (TransactionBroken()) return false;
        }
    }
    // Counted only when every step has succeeded, unlike gone, which grows as the rows are read.
    written += present.size();
    return true;
}

namespace {

// The row of a chosen entry, read with a shared lock: found, not found, or
// nullopt after a failure (reported). column receives its first column.
std::optional<bool> ChosenRowExists(const char* sql, qint64 tag, qint64* column = nullptr)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QLatin1String(sql), {Data::Id(tag)})) return std::nullopt;
    const bool found = !rows.AfterLastRow();
    // When no row is found, column keeps what the caller put there.
    if (found && column) *column = rows.Column(0).IntegerValue();
    rows.Close();
    return found;
}

// "The period chosen (Lunch) no longer exists.", without the brackets when no text was shown.
QString NoLongerThere(const char* what, const QString& text, const char* verb)
{
    QString message = QStringLiteral("The ") + QLatin1String(what) + QStringLiteral(" chosen");
    if (!text.trimmed().isEmpty()) message += QStringLiteral(" (") + text.trimmed() + QLatin1Char(')');
    return message + QStringLiteral(" no longer ") + QLatin1String(verb) + QLatin1Char('.');
}

}  // namespace

// Gives nullopt after a failed read, an empty text when the choices hold, and otherwise the first
// refusal met. It belongs inside the transaction: the shared locks keep the chosen rows from being
// deleted before the events are written. actId stays 0 when no activity and location is chosen.
std::optional<QString> CheckChoices(const ChangeChoices& c, qint64& actId)
{
    actId = 0;
    const QString missing = MissingChoicesMessage(c);
    // Past this point each Index is 0 or more, so the tests below need only tell unchanged from
    // chosen.
    if (!missing.isEmpty()) return missing;
    if (c.ActLoc.Index > 0) {
        const std::optional<bool> found = ChosenRowExists(
            "SELECT ActID FROM actloc WHERE ActLocID=? LOCK IN SHARE MODE", c.ActLoc.Tag, &actId);
        if (!found) return std::nullopt;
        if (!*found) return NoLongerThere("activity and location", c.ActLocText, "exist");
    }
    // "[Regular Event]" (0) is no row of its own.
    if (c.EType.Index > 0 && c.EType.Tag != 0) {
        const std::optional<bool> found =
            ChosenRowExists("SELECT ETypeID FROM etype WHERE ETypeID=? LOCK IN SHARE MODE", c.EType.Tag);
        if (!found) return std::nullopt;
        if (!*found) return NoLongerThere("event type", c.ETypeText, "exists");
    }
    if (c.Week.Index > Data::MaxWeek)
        return QStringLiteral("Week ") + QString::number(c.Week.Index) + QStringLiteral(" is outside the camp.");
    if (c.Day.Index > 7)
        return QStringLiteral("Day ") + QString::number(c.Day.Index) + QStringLiteral(" is not a day of the week.");
    if (c.Period.Index > 0) {
        const std::optional<bool> found =
            ChosenRowExists("SELECT PeriodID FROM period WHERE PeriodID=? LOCK IN SHARE MODE", c.Period.Tag);
        if (!found) return std::nullopt;
        if (!*found) return NoLongerThere("period", c.PeriodText, "exists");
    }
    return QString();
}

// Returns in the same three ways as CheckChoices, but runs before the job's lock and the
// transaction, so a value that cannot fit is declined without holding anything up.
std::optional<QString> PlanMisfit(const ChangeChoices& choices)
{
    // The lists as the window names them, by the column they write.
    static const std::pair<const char*, const char*> kLists[] = {
        {"ActID", "Activity & Location"}, {"ActLocID", "Activity & Location"}, {"ETypeID", "Event Type"},
        {"Week", "Week"},                 {"Day", "Day"},                      {"PeriodID", "Period"},
        {"HiddenEvent", "Hidden"},        {"SecretSignup", "Signup"},          {"GenderCamper", "Gender"},
    };
    std::vector<Data::FieldToFit> fields;
    // The activity follows the activity-location inside the run; it fits as any row's key does.
    const ChangePlan plan = PlanChange(choices, 0);
    for (const auto& [column, value] : plan.Columns) {
        // A column without an entry in the table is named by its own name.
        QString label = column;
        for (const auto& [listColumn, list] : kLists)
            if (column == QLatin1String(listColumn)) label = QLatin1String(list);
        fields.push_back({column, Data::Id(value), label});
    }
    Data::Misfit misfit;
    switch (Data::FirstMisfit(QStringLiteral("event"), fields, misfit)) {
    case Data::FitResult::Fits: return QString();
    case Data::FitResult::Refused: return misfit.Message;
    case Data::FitResult::Failed: return std::nullopt;
    }
    // Reached only by a result outside the three cases, which then counts as a failure.
    return std::nullopt;
}

}  // namespace Detail
}  // namespace BatchEvents
