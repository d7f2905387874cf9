/*
 * Finds people for an event and puts the chosen ones on it. The event is first read into a Target,
 * which together with the Filters shapes a single SQL statement: a branch for free people and,
 * when wanted, one for people already working at that time, joined by UNION ALL. Both branches
 * must give the same columns in the same order, and their values are bound by position. Scheduling
 * asks its questions before it opens a transaction, then locks the event and writes the tickets.
 */
#include "grid/StaffFinder.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventLocks.h"
#include "model/Events.h"
#include "model/People.h"

#include <QRegularExpression>
#include <QSet>

namespace StaffFinder {

using Data::Id;

namespace {

// The columns every branch gives, in the same order.
const char kPersonColumns[] = "staff.StaffID, staff.LastName, staff.Firstname, staff.UnitID, staff.StaffType, "
                              "unit.`Name` AS UnitName, ";

// People who work a visible event at the day and period, with that event.
QString ScheduledBranch(bool skills)
{
    // A person with two visible events in the period gives two rows here, one for each event.
    QString sql = QStringLiteral("SELECT ") + QLatin1String(kPersonColumns) +
                  QStringLiteral("event.EventID, act.`Name` AS ActName, actloc.`Name` AS ActLocName, "
                                 "etype.`Name` AS ETypeName, ");
    // Without the skills join, constants fill the three columns, so the UNION keeps its shape and
    // the ordering by Level and Interest still has columns to sort on.
    sql += skills ? QStringLiteral("skills.Level, skills.Interest, skills.AltSkillActAbbrev ")
                  : QStringLiteral("0 AS Level, 0 AS Interest, '' AS AltSkillActAbbrev ");
    // The LEFT JOINs keep a person whose event lacks an activity, location or type, or who has no
    // unit; an inner join would drop the row.
    sql += QStringLiteral("FROM staff INNER JOIN stkt ON staff.StaffID = stkt.StaffID INNER JOIN event ON "
                          "stkt.EventID = event.EventID LEFT JOIN act ON event.ActID = act.ActID LEFT JOIN actloc ON "
                          "event.ActLocID = actloc.ActLocID LEFT JOIN etype ON event.ETypeID = etype.ETypeID "
                          "LEFT JOIN unit ON staff.UnitID = unit.UnitID ");
    // The inner join drops people without a skill row and repeats those with several; the
    // conditions on skills.ActID added later narrow this to the activity sought.
    if (skills) sql += QStringLiteral("INNER JOIN skills ON staff.StaffID = skills.StaffID ");
    sql += QStringLiteral("WHERE event.HiddenEvent=0 AND event.DayOfCamp=? AND event.PeriodID=?");
    return sql;
}

// People who work no visible event at the day and period.
QString FreeBranch(bool skills)
{
    QString sql = QStringLiteral("SELECT ") + QLatin1String(kPersonColumns) +
                  QStringLiteral("0 AS EventID, '' AS ActName, '' AS ActLocName, '' AS ETypeName, ");
    sql += skills ? QStringLiteral("skills.Level, skills.Interest, skills.AltSkillActAbbrev ")
                  : QStringLiteral("0 AS Level, 0 AS Interest, '' AS AltSkillActAbbrev ");
    sql += QStringLiteral("FROM staff LEFT JOIN unit ON staff.UnitID = unit.UnitID ");
    if (skills) sql += QStringLiteral("INNER JOIN skills ON staff.StaffID = skills.StaffID ");
    // The two marks are day and period, in the same order as in ScheduledBranch, so both branches
    // take the same leading values.
    sql += QStringLiteral("WHERE staff.StaffID NOT IN (SELECT StaffID FROM eventstaff WHERE HiddenEvent=0 AND "
                          "DayOfCamp=? AND PeriodID=?)");
    return sql;
}

// The skill and department conditions both branches share, with their values.
void AddSharedConditions(QString& sql, QVariantList& params, const Target& target, const Filters& filters)
{
    // The same SkillMode test decides whether the branches join skills; if the two differed, the
    // statement would name a table it does not have. With Interest set and a minimum of 0, the
    // level test lets level 0 pass and the interest decides.
    if (SkillMode(filters)) {
        sql += QStringLiteral(" AND skills.ActID=? AND skills.Level>=?");
        params << Id(target.ActID) << filters.MinLevel;
        if (filters.Interest) sql += QStringLiteral(" AND skills.Interest=1");
    }
    // When the activity has no department the filter is dropped rather than matched against 0, so
    // the list is not cut down.
    if (filters.InDept && target.DeptID != 0) {
        sql += QStringLiteral(" AND (staff.Dept1ID=? OR staff.Dept2ID=? OR staff.Dept3ID=?)");
        params << Id(target.DeptID) << Id(target.DeptID) << Id(target.DeptID);
    }
}

}  // namespace

std::optional<Target> ReadTarget(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.DayOfCamp, event.PeriodID, event.ActID, act.DeptID "
                                        "FROM event LEFT JOIN act ON event.ActID=act.ActID WHERE EventID=?"),
                         {Id(eventId)}))
        return std::nullopt;
    // No row means that the event is gone; the caller gets the same nullopt as for a failed query.
    if (rows.AfterLastRow()) return std::nullopt;
    Target target;
    target.EventID = eventId;
    target.DayOfCamp = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    target.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
    target.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
    target.DeptID = rows.Column(QStringLiteral("DeptID")).IntegerValue();
    return target;
}

double MinLevelOf(const QString& text)
{
    // Only the leading number counts: "3.5 and up" gives 3.5, " .5" gives 0.5 and "x4" gives 0. A
    // minus sign is accepted, and SkillMode treats a negative minimum like 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
}

QString Candidate::NameText() const { return FirstName + QLatin1Char(' ') + LastName; }

QString Candidate::TypeText() const { return People::StaffTypeName(StaffType) + QLatin1Char(' ') + UnitName; }

QString Candidate::ScheduleText() const { return ActName + ETypeName + QLatin1Char(' ') + ActLocName; }

QString Candidate::SkillText() const
{
    return QString::number(Level) + QLatin1Char('/') + People::InterestMark(Interest, 0);
}

std::optional<std::vector<Candidate>> Candidates(const Target& target, const Filters& filters)
{
    const bool skills = SkillMode(filters);
    QString sql;
    QVariantList params;
    // Values are appended in the order in which their marks appear in the text, so each branch's
    // text and values must be added together. With Available off, a minimum of 4 and a department,
    // each branch takes seven values (day, period, activity, level, department three times); the
    // two dates at the end make 16.
    if (!filters.Available) {
        sql = ScheduledBranch(skills);
        params << Id(target.DayOfCamp) << Id(target.PeriodID);
        AddSharedConditions(sql, params, target, filters);
        sql += QStringLiteral(" UNION ALL ");
    }
    sql += FreeBranch(skills);
    params << Id(target.DayOfCamp) << Id(target.PeriodID);
    AddSharedConditions(sql, params, target, filters);
    // The kind, dates and active flag bind the free people only.
    const QString date = Data::OpenDate.date().addDays(target.DayOfCamp).toString(QStringLiteral("yyyy-MM-dd"));
    // These conditions belong to the last SELECT, while the ORDER BY sorts the whole union, which
    // is why it uses the bare column names that both branches share.
    sql += QStringLiteral(" AND staff.StaffType<10 AND staff.StartDate<=? AND staff.EndDate>=? AND staff.Active<>0 "
                          "ORDER BY Level DESC, Interest DESC, LastName, Firstname");
    // One date serves both ends: the day must lie within the person's stay, with the first and
    // last day included.
    params << date << date;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
    std::vector<Candidate> candidates;
    candidates.reserve(static_cast<size_t>(rows.RowCount()));
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Candidate c;
        c.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        c.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        c.FirstName = rows.Column(QStringLiteral("Firstname")).StringValue();
        c.LastName = rows.Column(QStringLiteral("LastName")).StringValue();
        c.StaffType = rows.Column(QStringLiteral("StaffType")).IntegerValue();
        c.UnitName = rows.Column(QStringLiteral("UnitName")).StringValue();
        c.ActName = rows.Column(QStringLiteral("ActName")).StringValue();
        c.ActLocName = rows.Column(QStringLiteral("ActLocName")).StringValue();
        c.ETypeName = rows.Column(QStringLiteral("ETypeName")).StringValue();
        c.Level = rows.Column(QStringLiteral("Level")).IntegerValue();
        c.Interest = rows.Column(QStringLiteral("Interest")).IntegerValue();
        c.AltSkillActAbbrev = rows.Column(QStringLiteral("AltSkillActAbbrev")).StringValue();
        candidates.push_back(std::move(c));
    }
    return candidates;
}

QString CurrentEventInfo(qint64 eventId)
{
    const qint64 campers = Events::CamperCount(eventId);
    return Events::EventDescription(eventId, 3, false, true) + Events::PlatformLineEnd() + QString::number(campers) +
           Plural(QStringLiteral(" Camper"), campers);
}

qint64 MaxSkillLevel()
{
    bool ok = false;
    // Text that is not a whole number, such as "5.5" or an empty value, fails the conversion and
    // gives 99 as well.
    const qint64 level = Data::GetDBParam(QStringLiteral("MaxSkillLevel"), QStringLiteral("99")).trimmed().toLongLong(&ok);
    return ok ? level : 99;
}

// Result starts as NothingToDo and becomes Done only after the commit; the counters tell what
// became of the individual people.
Scheduled Schedule(qint64 eventId, const QList<qint64>& staffIds, qint64 level)
{
    Scheduled result;
    if (!Data::UpdatePriv) {
        result.Result = Events::Outcome::Refused;
        return result;
    }
    QSet<qint64> onEvent;
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffID FROM stkt WHERE EventID=?"), {Id(eventId)})) {
            result.Result = Events::Outcome::Failed;
            return result;
        }
        for (; !rows.AfterLastRow(); rows.MoveNext()) onEvent.insert(rows.Column(QStringLiteral("StaffID")).IntegerValue());
    }
    // Every question first, each person once.
    QList<qint64> chosen;
    for (const qint64 staffId : staffIds) {
        // An id given twice is counted here the second time, because the first pass puts it into
        // onEvent whatever the answer was. Nobody is asked about twice.
        if (onEvent.contains(staffId)) {
            ++result.AlreadyOn;
            continue;
        }
        onEvent.insert(staffId);
        // Skip and OutsideDept drop one person and go on; Refused and Failed end the call while
        // nothing has been written yet.
        switch (Events::DecideStaffTicket(eventId, staffId, false)) {
        case Events::StaffDecision::Schedule: chosen << staffId; break;
        case Events::StaffDecision::Skip: ++result.Skipped; break;
        case Events::StaffDecision::OutsideDept: ++result.OutsideDept; break;
        case Events::StaffDecision::Refused: result.Result = Events::Outcome::Refused; return result;
        case Events::StaffDecision::Failed: result.Result = Events::Outcome::Failed; return result;
        }
    }
    // With nobody left the result stays NothingToDo, and no transaction is opened.
    if (chosen.isEmpty()) return result;
    // Opened only now that every question is answered, so no transaction stays open while the user
    // thinks.
    Data::Transaction transaction;
    if (transaction.Failed()) {
        result.Result = Events::Outcome::Failed;
        return result;
    }
    // The event, locked for the tickets: deleted meanwhile, nobody is added
    // (told once, after the transaction).
    QSet<qint64> existing;
    if (!Events::LockEvents({eventId}, &existing)) {
        result.Result = Events::Outcome::Failed;
        return result;
    }
    if (existing.isEmpty()) {
        transaction.NothingToDo();
        TellWhenWorkEnds([] {
            MessageBox(kIconStop, QStringLiteral("Nobody was added: another user has deleted the event meanwhile."),
                       QString(), QString(), QString(), QString(), 1);
        });
        result.Result = Events::Outcome::Gone;
        // All the chosen people count as gone, since none of them was tried.
        result.Gone = chosen.size();
        return result;
    }
    for (const qint64 staffId : std::as_const(chosen)) {
        const Events::Outcome outcome = Events::InsertStaffTicket(eventId, staffId, level, false);
        // The department can still rule a person out at the insert; that person is counted and the
        // others go on.
        if (outcome == Events::Outcome::OutsideDept) {
            ++result.OutsideDept;
            continue;
        }
        // Deleted meanwhile by another user: skipped, told after the commit.
        if (outcome == Events::Outcome::Gone) {
            ++result.Gone;
            continue;
        }
        // Any other outcome ends the run before the commit: Refused is passed on, the rest become
        // Failed.
        if (outcome != Events::Outcome::Done) {
            result.Result = outcome == Events::Outcome::Refused ? outcome : Events::Outcome::Failed;
            return result;
        }
        ++result.Added;
    }
    // Three people chosen, one outside the department and two gone, leave Added at 0: there is
    // nothing to commit and the result is NothingToDo.
    if (result.Added == 0) {
        transaction.NothingToDo();
        return result;
    }
    if (!transaction.Commit()) {
        result.Result = Events::Outcome::Failed;
        // The tickets counted so far were not kept, so the count goes back to 0.
        result.Added = 0;
        return result;
    }
    // Done does not mean that everyone was added: of four chosen with one gone, Added is 3 and
    // Gone is 1.
    result.Result = Events::Outcome::Done;
    return result;
}

}  // namespace StaffFinder
