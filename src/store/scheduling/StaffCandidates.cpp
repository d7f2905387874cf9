// Staff candidates for one event: read in a fixed number of queries, scored
// by StaffScore, sorted by score as a number.

#include "scheduling/StaffCandidates.h"

#include "data/Data.h"
#include "data/DBParams.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/EventTickets.h"
#include "model/People.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace Scheduling {

using Data::Id;

namespace {

// Both candidate queries bind this as the upper bound in StaffType<?, so a person of type 10 or
// above is never listed, in the skilled list or in the fallback.
constexpr qint64 kFirstCamperType = 10;

// Cuts toward zero on both sides: 2.7 gives 2 and -2.7 gives -2, where a floor would give -3. The
// value must fit a qint64, as the conversion has no defined result beyond that range.
qint64 Trunc(double value) { return static_cast<qint64>(std::trunc(value)); }

// Placing staff changes the schedule: the update right; the administrator
// right alone does not do.
bool MayWrite() { return Data::UpdatePriv; }

// Reads the row the set stands on, so the caller must first have ruled out an empty result. Skill
// and Interest are read as doubles because they are multiplied by a level before anything is cut;
// the others enter the score as whole numbers.
StaffWeights WeightsOf(const Data::RowSet& row)
{
    StaffWeights w;
    w.Available = row.Column(QStringLiteral("Available")).IntegerValue();
    w.NoFree = row.Column(QStringLiteral("NoFree")).IntegerValue();
    w.Bunk = row.Column(QStringLiteral("Bunk")).IntegerValue();
    w.Unit = row.Column(QStringLiteral("Unit")).IntegerValue();
    w.AdjacentUnit = row.Column(QStringLiteral("AdjacentUnit")).IntegerValue();
    w.Dept = row.Column(QStringLiteral("Dept")).IntegerValue();
    w.Veteran = row.Column(QStringLiteral("Veteran")).IntegerValue();
    w.XCIT = row.Column(QStringLiteral("XCIT")).IntegerValue();
    w.Skill = row.Column(QStringLiteral("Skill")).DoubleValue();
    w.Interest = row.Column(QStringLiteral("Interest")).DoubleValue();
    return w;
}

// A candidate while the terms are gathered.
struct Candidate {
    qint64 StaffID = 0;
    qint64 UnitID = 0;
    qint64 BunkID = 0;
    qint64 Dept[3] = {0, 0, 0};
    QString Name;
    StaffTerms Terms;
};

// The number a database parameter's text stands for, cut toward zero; 0 when
// it is no number.
qint64 WholeNumberOf(const QString& text)
{
    // Surrounding blanks are ignored. "2.9" gives 2 and "-1.5" gives -1, while an empty text or a
    // word gives 0.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? Trunc(value) : 0;
}

}  // namespace

// ---------------------------------------------------------------- scoring

qint64 StaffScore(const StaffWeights& w, const StaffTerms& t)
{
    // Worked example: Available 100, Bunk 10, Dept 20, Skill 2.5, Interest 1.5, for a candidate
    // with one own-bunk ticket, level 3, interest 3 and a matching department. 100 + 10 = 110,
    // plus 7.5 is cut to 117, plus 20 is 137, plus 4.5 is cut to 141.
    qint64 score = w.Available;
    if (t.NoFree) score += w.NoFree;
    score += w.Bunk * t.OwnBunkTickets;
    if (t.InEventUnit) score += w.Unit;
    score += w.AdjacentUnit * t.AdjacentUnits;
    // The cut is made on the running sum, not on the skill product alone, which matters below
    // zero: a sum of -10 with a skill term of 7.5 gives -2.5 and so -2, where cutting 7.5 first
    // would give -3. The department and flag terms must stay after this step, since adding them
    // earlier could change the sign at the cut and with it the result by one.
    score = Trunc(static_cast<double>(t.Level) * w.Skill + static_cast<double>(score));
    if (t.InDept) score += w.Dept;
    if (t.Veteran) score += w.Veteran;
    if (t.XCIT) score += w.XCIT;
    return Trunc(static_cast<double>(t.Interest) * w.Interest + static_cast<double>(score));
}

// Once -1 is reached it stays. {3, 3} gives 3, {3, 5} gives -1, {0, 4} gives 4, but {3, 0} gives
// -1, because a 0 is passed over only while nothing else has been taken. The candidate list looks
// for neighbours only when the result is above 0.
qint64 ReferenceDisplayOrder(const std::vector<qint64>& unitDisplayOrders)
{
    qint64 reference = 0;
    for (qint64 order : unitDisplayOrders) {
        if (reference == 0)
            reference = order;
        else if (reference != -1 && order != reference)
            reference = -1;
    }
    return reference;
}

// With 6 activity periods and 2 free ones, 4 counted tickets fill the day (6 <= 6) and 3 do not (6
// > 5). Tickets are counted, not distinct periods, so two in the same period count twice.
bool DayIsFull(qint64 activityPeriods, qint64 countedTickets, qint64 freePeriods)
{
    return activityPeriods <= countedTickets + freePeriods;
}

// The digits are padded before the sign is put on, so the zeros follow the minus: 42 gives "0042",
// -7 gives "-0007", and 12345 keeps its five digits.
QString StaffScoreText(qint64 score)
{
    const QString digits = QString::number(score < 0 ? -score : score).rightJustified(4, QLatin1Char('0'));
    return score < 0 ? QLatin1Char('-') + digits : digits;
}

QString StaffSkillText(qint64 level, qint64 interest)
{
    return QString::number(level) + QStringLiteral(" / ") + People::InterestMark(interest, 0);
}

// ---------------------------------------------------------------- candidates

StaffCandidateList ListStaffCandidates(qint64 eventId, qint64 paramId, HowMany howMany)
{
    StaffCandidateList list;
    // The list leaves here as constructed: status NotAsked, empty label, no rows.
    if (eventId == 0 || paramId == 0) return list;
    // Failed is set in advance so that each early return after a failed query needs no status of
    // its own. Any new exit that is not a failure must set both Status and Label, or it will be
    // shown as one.
    list.Status = StaffListStatus::Failed;
    list.Label = QStringLiteral("Working...");

    Data::RowSet param;
    if (!Data::SQLSelect(param, QStringLiteral("SELECT * FROM param WHERE `ParamID`=?"), {Id(paramId)})) return list;
    if (param.AfterLastRow()) {
        list.Status = StaffListStatus::NoParameters;
        list.Label = QStringLiteral("No parameters selected.");
        return list;
    }
    // The weights are copied out because the row set is closed right after.
    const StaffWeights weights = WeightsOf(param);
    param.Close();

    // An activity without a department still gets candidates (no department term).
    Data::RowSet event;
    // The inner join on act means an event whose activity row is gone also comes back empty and
    // ends as NoEvent. DeptID is taken from dept, not from act, so a department number with no
    // dept row counts as no department.
    if (!Data::SQLSelect(event,
                         QStringLiteral("SELECT event.EventID, dept.DeptID, event.ActID, GetStaffCount(event.EventID) "
                                        "AS EventStaffCount, event.MinStaff, event.TargetStaff, event.MaxStaff, "
                                        "event.DayOfCamp, event.PeriodID FROM event INNER JOIN act ON "
                                        "event.ActID=act.ActID LEFT JOIN dept ON act.DeptID=dept.DeptID WHERE "
                                        "event.EventID=?"),
                         {Id(eventId)}))
        return list;
    if (event.AfterLastRow()) {
        list.Status = StaffListStatus::NoEvent;
        list.Label = QStringLiteral("No event selected.");
        return list;
    }
    const qint64 staffCount = event.Column(QStringLiteral("EventStaffCount")).IntegerValue();
    const qint64 dayOfCamp = event.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    const qint64 periodId = event.Column(QStringLiteral("PeriodID")).IntegerValue();
    const qint64 actId = event.Column(QStringLiteral("ActID")).IntegerValue();
    const qint64 deptId = event.Column(QStringLiteral("DeptID")).IntegerValue();
    // Stays 0 for HowMany::None, which therefore ends as NoStaffNeeded. With a target of 5 and 3
    // staff on the event it becomes 2; an overstaffed event gives a negative number and takes the
    // same exit as 0.
    qint64 needed = 0;
    switch (howMany) {
    case HowMany::Minimum: needed = event.Column(QStringLiteral("MinStaff")).IntegerValue() - staffCount; break;
    case HowMany::Target: needed = event.Column(QStringLiteral("TargetStaff")).IntegerValue() - staffCount; break;
    case HowMany::Maximum: needed = event.Column(QStringLiteral("MaxStaff")).IntegerValue() - staffCount; break;
    case HowMany::None: break;
    }
    event.Close();
    if (needed <= 0) {
        list.Status = StaffListStatus::NoStaffNeeded;
        list.Label = QStringLiteral("No staff needed for this event.");
        return list;
    }

    // Shared by the skilled query and the fallback, so the loop below can read either result by
    // the same column names; each query adds its own Level and Interest.
    const QString columns = QStringLiteral(
        "SELECT staff.StaffID, UnitID, BunkID, Dept1ID, Dept2ID, Dept3ID, Lastname, Firstname, Nickname, UseNickname, "
        "Veteran, XCIT, ");
    // Appended last in both queries, so the day and the period must be the last two bound values.
    // The test looks at every event in that slot, hidden ones included, and so also leaves out
    // staff who are already on this event.
    const QString busy = QStringLiteral(
        "staff.StaffID NOT IN (SELECT StaffID FROM event INNER JOIN stkt ON event.EventID=stkt.EventID WHERE "
        "event.DayOfCamp=? AND PeriodID=?)");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         columns + QStringLiteral("Level, Interest FROM staff INNER JOIN skill ON "
                                                  "staff.StaffID=skill.StaffID WHERE Active<>0 AND StaffType<? AND "
                                                  "skill.ActID=? AND ") + busy,
                         {Id(kFirstCamperType), Id(actId), Id(dayOfCamp), Id(periodId)}))
        return list;
    // The fallback runs when no skilled person is free, which includes the case where skilled
    // staff exist but are all busy. The second select refills the same row set, so the check after
    // it sees whichever result came last.
    if (rows.AfterLastRow() &&
        !Data::SQLSelect(rows,
                         columns + QStringLiteral("0 AS Level, 0 AS Interest FROM staff WHERE Active<>0 AND "
                                                  "StaffType<? AND ") + busy,
                         {Id(kFirstCamperType), Id(dayOfCamp), Id(periodId)}))
        return list;
    if (rows.AfterLastRow()) {
        list.Status = StaffListStatus::NoStaffAvailable;
        list.Label = QStringLiteral("No staff available.");
        return list;
    }

    std::vector<Candidate> candidates;
    // Holds positions in candidates rather than pointers, because the vector may move its elements
    // while it grows.
    QHash<qint64, std::vector<size_t>> byStaff;  // a person with two skill rows is two entries
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Candidate c;
        c.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        c.UnitID = rows.Column(QStringLiteral("UnitID")).IntegerValue();
        c.BunkID = rows.Column(QStringLiteral("BunkID")).IntegerValue();
        c.Dept[0] = rows.Column(QStringLiteral("Dept1ID")).IntegerValue();
        c.Dept[1] = rows.Column(QStringLiteral("Dept2ID")).IntegerValue();
        c.Dept[2] = rows.Column(QStringLiteral("Dept3ID")).IntegerValue();
        c.Terms.Veteran = rows.Column(QStringLiteral("Veteran")).BooleanValue();
        c.Terms.XCIT = rows.Column(QStringLiteral("XCIT")).BooleanValue();
        c.Terms.Level = rows.Column(QStringLiteral("Level")).IntegerValue();
        c.Terms.Interest = rows.Column(QStringLiteral("Interest")).IntegerValue();
        // Staff (not campers): the name without a bunk, from the row itself.
        c.Name = People::NameFromParts(rows.Column(QStringLiteral("Firstname")).StringValue(),
                                       rows.Column(QStringLiteral("Lastname")).StringValue(),
                                       rows.Column(QStringLiteral("Nickname")).StringValue(),
                                       rows.Column(QStringLiteral("UseNickname")).IntegerValue() != 0);
        // The test for 0 keeps an activity without a department from matching a candidate whose
        // department slot is 0.
        c.Terms.InDept = deptId != 0 && (c.Dept[0] == deptId || c.Dept[1] == deptId || c.Dept[2] == deptId);
        // The size before the push is the position the new entry will get, so this line must come
        // before the push_back.
        byStaff[c.StaffID].push_back(candidates.size());
        candidates.push_back(c);
    }
    rows.Close();

    // Activity periods of a day and the free periods every staff member keeps.
    Data::RowSet periods;
    if (!Data::SQLSelect(periods, QStringLiteral("SELECT Count(*) AS `PeriodCount` FROM period WHERE `PeriodType`=1")))
        return list;
    const qint64 periodCount = periods.AfterLastRow() ? 0 : periods.Column(QStringLiteral("PeriodCount")).IntegerValue();
    periods.Close();
    // A missing parameter falls back to an empty text and so to 0 free periods; the day is then
    // full only when counted tickets alone reach the period count.
    const qint64 freePeriods = WholeNumberOf(Data::GetDBParam(QStringLiteral("FreePeriods"), QString()));

    // Narrower than the busy test above: only visible events in periods of type 1, with an
    // activity that counts as scheduled, fill the day.
    Data::RowSet busyCounts;
    if (!Data::SQLSelect(busyCounts,
                         QStringLiteral("SELECT stkt.StaffID, Count(stkt.StaffID) AS BusyCount FROM ((stkt INNER JOIN "
                                        "event ON stkt.EventID=event.EventID) INNER JOIN period ON "
                                        "event.PeriodID=period.PeriodID) INNER JOIN act ON event.ActID=act.ActID WHERE "
                                        "act.CountAsSched<>0 AND event.HiddenEvent=0 AND period.PeriodType=1 AND "
                                        "event.DayOfCamp=? GROUP BY stkt.StaffID"),
                         {Id(dayOfCamp)}))
        return list;
    // A person without a counted ticket has no row here and keeps NoFree false, whatever the free
    // allowance is.
    for (; !busyCounts.AfterLastRow(); busyCounts.MoveNext()) {
        if (!DayIsFull(periodCount, busyCounts.Column(QStringLiteral("BusyCount")).IntegerValue(), freePeriods))
            continue;
        // The counts cover all staff with tickets that day, not just the candidates; for someone
        // not listed the lookup gives an empty vector and nothing happens. Both entries of a
        // person with two skill rows are marked.
        for (size_t i : byStaff.value(busyCounts.Column(QStringLiteral("StaffID")).IntegerValue()))
            candidates[i].Terms.NoFree = true;
    }
    busyCounts.Close();

    Data::RowSet bunks;
    if (!Data::SQLSelect(bunks, QStringLiteral("SELECT `BunkID` FROM btkt WHERE `EventID`=?"), {Id(eventId)}))
        return list;
    // Each bunk ticket row counts, so the Bunk weight is applied once per matching ticket and not
    // merely once per candidate.
    for (; !bunks.AfterLastRow(); bunks.MoveNext()) {
        const qint64 bunkId = bunks.Column(QStringLiteral("BunkID")).IntegerValue();
        for (Candidate& c : candidates)
            if (c.BunkID == bunkId) ++c.Terms.OwnBunkTickets;
    }
    bunks.Close();

    // DISTINCT gives one row per unit however many of its bunks are on the event. Tickets whose
    // bunk or unit row is gone drop out through the inner joins.
    Data::RowSet units;
    if (!Data::SQLSelect(units,
                         QStringLiteral("SELECT DISTINCT unit.UnitID, unit.DisplayOrder FROM (btkt INNER JOIN bunk ON "
                                        "btkt.BunkID=bunk.BunkID) INNER JOIN unit ON bunk.UnitID=unit.UnitID WHERE "
                                        "btkt.EventID=?"),
                         {Id(eventId)}))
        return list;
    std::vector<qint64> orders;
    for (; !units.AfterLastRow(); units.MoveNext()) {
        orders.push_back(units.Column(QStringLiteral("DisplayOrder")).IntegerValue());
        const qint64 unitId = units.Column(QStringLiteral("UnitID")).IntegerValue();
        for (Candidate& c : candidates)
            if (c.UnitID == unitId) c.Terms.InEventUnit = true;
    }
    units.Close();

    const qint64 reference = ReferenceDisplayOrder(orders);
    // Neighbours are sought only from a single known position. With no units, only zero orders, or
    // units at different orders, the adjacent term stays 0 for everyone.
    if (reference > 0) {
        // Takes the nearest order on each side, so gaps do not matter: with units at 2, 5 and 9
        // and a reference of 5, it finds 9 and 2. The parentheses give each half its own ORDER BY
        // and LIMIT; a unit at either end of the order yields one row.
        Data::RowSet adjacent;
        if (!Data::SQLSelect(adjacent,
                             QStringLiteral("(SELECT `UnitID`, 1 AS Above FROM unit WHERE `DisplayOrder`>? ORDER BY "
                                            "`DisplayOrder` LIMIT 1) UNION ALL (SELECT `UnitID`, 0 AS Above FROM unit "
                                            "WHERE `DisplayOrder`<? ORDER BY `DisplayOrder` DESC LIMIT 1)"),
                             {Id(reference), Id(reference)}))
            return list;
        for (; !adjacent.AfterLastRow(); adjacent.MoveNext()) {
            const qint64 unitId = adjacent.Column(QStringLiteral("UnitID")).IntegerValue();
            if (unitId <= 0) continue;
            for (Candidate& c : candidates)
                if (c.UnitID == unitId) ++c.Terms.AdjacentUnits;
        }
        adjacent.Close();
    }

    // Scoring waits until here because the terms are filled in by several separate queries; a new
    // term must be set before this loop.
    for (const Candidate& c : candidates) {
        StaffCandidate row;
        row.StaffID = c.StaffID;
        row.Name = c.Name;
        row.Score = StaffScore(weights, c.Terms);
        row.ScoreText = StaffScoreText(row.Score);
        row.SkillText = StaffSkillText(c.Terms.Level, c.Terms.Interest);
        list.Rows.push_back(row);
    }
    // By the score as a number: the shown text misorders negatives and scores
    // of five digits.
    std::stable_sort(list.Rows.begin(), list.Rows.end(),
                     [](const StaffCandidate& a, const StaffCandidate& b) { return a.Score > b.Score; });
    // Set only after the last query has succeeded, so a list marked Listed is complete. It may
    // still hold fewer rows than Needed, as the need is not compared with the number of
    // candidates.
    list.Status = StaffListStatus::Listed;
    list.Needed = needed;
    list.Label = QStringLiteral("Select ") + QString::number(needed);
    return list;
}

Events::Outcome ScheduleStaff(qint64 eventId, const QList<qint64>& staffIds)
{
    if (!MayWrite()) return Events::Outcome::Refused;
    Events::Outcome result = Events::Outcome::NothingToDo;
    for (qint64 staffId : staffIds) {
        const Events::Outcome outcome = Events::AddStaffTicket(eventId, staffId, 1, false, false);
        // Done wins over everything and stays: Refused, Done, Refused reports Done. Without a
        // Done, the first outcome other than NothingToDo is kept. A failed or refused person does
        // not end the loop, and an empty list reports NothingToDo.
        if (outcome == Events::Outcome::Done || result == Events::Outcome::NothingToDo) result = outcome;
    }
    return result;
}

// ---------------------------------------------------------------- event list

std::optional<std::vector<ActLocEventRow>> ListActLocEvents(qint64 actLocId, qint64 eTypeTag)
{
    // The left join keeps events whose event type is gone, while an event without a period row is
    // left out.
    QString sql = QStringLiteral(
        "SELECT event.EventID, event.Week, event.Day, period.`Name` AS PeriodName, etype.`Name` AS ETypeName, "
        "GetBunkList(event.EventID) AS BunkList FROM (event INNER JOIN period ON event.PeriodID=period.PeriodID) "
        "LEFT JOIN etype ON event.ETypeID=etype.ETypeID WHERE DayOfCamp>=? AND DayOfCamp<=? AND HiddenEvent=0 AND "
        "ActLocID=?");
    // Values are bound by position, so this order must follow the question marks in the text; the
    // optional event type comes last in both.
    QVariantList params{Id(Data::DayBegin), Id(Data::DayEnd), Id(actLocId)};
    if (eTypeTag != -1) {
        sql += QStringLiteral(" AND event.ETypeID=?");
        params << Id(eTypeTag);
    }
    // Added after the optional filter, since a condition cannot follow ORDER BY. EventID settles
    // ties, which keeps the order steady between reads.
    sql += QStringLiteral(" ORDER BY event.DayOfCamp, period.DisplayOrder, event.EventID");
    Data::RowSet rows;
    // Nothing means failure here; an activity-location without matching events gives an empty
    // vector instead.
    if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
    std::vector<ActLocEventRow> result;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        ActLocEventRow row;
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        row.ETypeName = rows.Column(QStringLiteral("ETypeName")).StringValue();
        row.When = rows.Column(QStringLiteral("Week")).StringValue() + QLatin1Char(' ') +
                   WeekdayName(rows.Column(QStringLiteral("Day")).IntegerValue(), 1) + QLatin1Char(' ') +
                   rows.Column(QStringLiteral("PeriodName")).StringValue();
        row.Bunks = rows.Column(QStringLiteral("BunkList")).StringValue();
        result.push_back(row);
    }
    return result;
}

// Both a failed query and a missing event return nothing; only the flag behind the failed pointer
// tells them apart, and a caller that passes none cannot.
std::optional<HowManyCaptions> StaffingCaptions(qint64 eventId, bool* failed)
{
    // Reset first, so the caller's variable is valid on each path, including success.
    if (failed) *failed = false;
    // An activity keeps a minimum staff only (no target or maximum of its own):
    // only the minimum can show the activity's number beside the event's.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.MinStaff, event.TargetStaff, event.MaxStaff, act.MinStaff AS "
                                        "ActMinStaff FROM event INNER JOIN act ON event.ActID=act.ActID WHERE EventID=?"),
                         {Id(eventId)})) {
        if (failed) *failed = true;
        return std::nullopt;
    }
    if (rows.AfterLastRow()) return std::nullopt;
    // Reads the row set by reference at its current row, so it may be called only while the set
    // still stands on the event. An event minimum of 3 against an activity minimum of 2 gives
    // "Minimum (3) [2]"; equal numbers give "Minimum (3)". An empty act name leaves the bracket
    // out.
    const auto caption = [&rows](const QString& label, const QString& own, const QString& act) {
        QString text = label + QStringLiteral(" (") + rows.Column(own).StringValue() + QLatin1Char(')');
        if (!act.isEmpty() && rows.Column(own).IntegerValue() != rows.Column(act).IntegerValue())
            text += QStringLiteral(" [") + rows.Column(act).StringValue() + QLatin1Char(']');
        return text;
    };
    HowManyCaptions captions;
    captions.Minimum = caption(QStringLiteral("Minimum"), QStringLiteral("MinStaff"), QStringLiteral("ActMinStaff"));
    captions.Target = caption(QStringLiteral("Target"), QStringLiteral("TargetStaff"), QString());
    captions.Maximum = caption(QStringLiteral("Maximum"), QStringLiteral("MaxStaff"), QString());
    return captions;
}

}  // namespace Scheduling
