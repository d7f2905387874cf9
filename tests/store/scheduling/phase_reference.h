/*
 * Gives tests a slow model of the camper phases and a comparison that holds the engine to it.
 * CompareRun lets Run pick the phase function and takes a Snapshot of what it wrote before that
 * work is undone, then runs the engine from the same starting state and compares a second
 * Snapshot. The phase functions write each ticket before they check the next camper, so every
 * check sees the earlier placements. The log is compared as text, so each space and line end built
 * here counts.
 */
#pragma once
// The automatic scheduling steps done the slow way, step by step with the
// real ticket operations (Events::CamperCount, CanScheduleCamper,
// AddCamperTicket, AddCamperToGroupEvents) and one query per event or hole,
// in the order the engine uses. The engine must give exactly what these give.

#include "scheduling/CamperPhases.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Events.h"
#include "model/People.h"
#include "model/people_fixture.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <algorithm>
#include <tuple>
#include <vector>

namespace PhaseReference {

using namespace Scheduling;

// Cuts by length and does not look at what it cuts, so the text must end with a line end. The
// minimum keeps the cut within a shorter text, and an empty one stays empty.
inline QString WithoutLastLineEnd(const QString& reasons)
{
    return reasons.chopped(std::min(reasons.size(), Events::PlatformLineEnd().size()));
}

// Drops the results of the ticket operations, so callers ask CanScheduleCamper first, with the
// same group flag.
inline void Add(bool group, qint64 eventId, qint64 camper, qint64 choice, qint64 code)
{
    if (group)
        Events::AddCamperToGroupEvents(eventId, camper, false, static_cast<quint8>(choice), code);
    else
        Events::AddCamperTicket(eventId, camper, false, static_cast<quint8>(choice), code);
}

inline QString Description(qint64 eventId) { return Events::EventDescription(eventId, 1, true, true); }

// Serves an event only if its requests leave at least one place over. With 10 places and 6
// campers, 3 requests are handled, while 4 are not because 4 < 4 is false.
inline QString Phase1(qint64 eTypeId, bool group)
{
    const QString lineEnd = Events::PlatformLineEnd();
    std::vector<PhaseEvent> events;
    EXPECT_TRUE(PhaseEvents(CamperPhase::FirstChoices, eTypeId, events));
    QString log;
    for (const PhaseEvent& ev : events) {
        const qint64 campers = Events::CamperCount(ev.EventID);
        if (!(ev.RequestCount > 0 && ev.RequestCount < ev.MaxCampers - campers)) continue;
        Data::RowSet rows;
        // Only a visible ticket on this same event excludes a camper here. One who is busy
        // elsewhere stays in the rows and gets a log line with the outcome of the check.
        EXPECT_TRUE(Data::SQLSelect(rows,
                                    QStringLiteral("SELECT * FROM request WHERE Choice=1 AND EventID=? AND CamperStaffID "
                                                   "NOT IN (SELECT CamperStaffID FROM ctkt WHERE Hidden=0 AND "
                                                   "ctkt.EventID=request.EventID) ORDER BY Choice, RequestID"),
                                    {ev.EventID}));
        log += lineEnd + Description(ev.EventID);
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 camper = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
            log += lineEnd + QStringLiteral("    ") + People::PersonName(camper, false, false);
            if (Events::CanScheduleCamper(camper, ev.EventID, false, group)) {
                Add(group, ev.EventID, camper, 1, kAutoSchedPhase1);
                log += QStringLiteral(": Scheduled");
            } else {
                // CheckMessage is shared state, so it is read right after the check it belongs to,
                // before another call can replace it.
                log += QStringLiteral(": ") + WithoutLastLineEnd(Events::CheckMessage);
            }
        }
    }
    return log;
}

// Fills each event by choice, then by request key, until it is full. Unlike Phase1 it also takes
// events with more requests than places.
inline QString Phase3(qint64 eTypeId, bool group)
{
    const QString lineEnd = Events::PlatformLineEnd();
    std::vector<PhaseEvent> events;
    EXPECT_TRUE(PhaseEvents(CamperPhase::ByChoice, eTypeId, events));
    QString log;
    for (const PhaseEvent& ev : events) {
        if (ev.RequestCount <= 0) continue;
        // The count is read once and then raised by hand for each camper placed. At 9 of 10, a
        // refused camper leaves it at 9 and the next one is tried, while a placed camper makes it
        // 10 and ends the loop.
        qint64 campers = Events::CamperCount(ev.EventID);
        if (campers >= ev.MaxCampers) continue;
        Data::RowSet rows;
        // The exclusion is wider than in Phase1: a visible ticket at any event of the same day and
        // period that is not hidden keeps the camper out of the rows and the log.
        EXPECT_TRUE(Data::SQLSelect(
            rows,
            QStringLiteral("SELECT * FROM request WHERE EventID=? AND CamperStaffID NOT IN (SELECT CamperStaffID FROM "
                           "ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE ctkt.Hidden=0 AND "
                           "event.HiddenEvent=0 AND event.DayOfCamp=? AND event.PeriodID=?) ORDER BY Choice, RequestID"),
            {ev.EventID, ev.DayOfCamp, ev.PeriodID}));
        log += lineEnd + Description(ev.EventID);
        for (; !rows.AfterLastRow() && campers < ev.MaxCampers; rows.MoveNext()) {
            const qint64 camper = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
            const qint64 choice = rows.Column(QStringLiteral("Choice")).IntegerValue();
            log += lineEnd + QStringLiteral("    ") + People::PersonName(camper, false, false);
            if (Events::CanScheduleCamper(camper, ev.EventID, true, group)) {
                Add(group, ev.EventID, camper, choice, kAutoSchedPhase3);
                ++campers;
                log += QStringLiteral(": ") + Ordinal(choice) + QStringLiteral(" Choice Scheduled");
            } else {
                log += QStringLiteral(": ") + Ordinal(choice) + QStringLiteral(" Choice ") +
                       WithoutLastLineEnd(Events::CheckMessage);
            }
        }
    }
    return log;
}

// Goes hole by hole instead of event by event, and gives each hole the first of the camper's own
// requests at that time that has room and passes the check.
inline QString Phase4(qint64 eTypeId, bool group)
{
    const QString lineEnd = Events::PlatformLineEnd();
    std::vector<Hole> holes;
    EXPECT_TRUE(HoleList(eTypeId, holes));
    QString log;
    QSet<QString> taken;
    for (const Hole& hole : holes) {
        // The slashes keep the numbers apart, so camper 1 on day 23 and camper 12 on day 3 get
        // different keys.
        const QString key = QStringLiteral("%1/%2/%3").arg(hole.CamperStaffID).arg(hole.DayOfCamp).arg(hole.PeriodID);
        if (taken.contains(key)) continue;
        // Marked before the outcome is known, so a repeated hole is not tried again even if the
        // first try found no place.
        taken.insert(key);
        Data::RowSet placed;
        // The holes were listed before any placement. A group placed for an earlier hole may have
        // filled this one since, so the tickets are asked again.
        EXPECT_TRUE(Data::SQLSelect(placed,
                                    QStringLiteral("SELECT ctkt.CtktID FROM ctkt INNER JOIN event ON "
                                                   "ctkt.EventID=event.EventID WHERE ctkt.Hidden=0 AND "
                                                   "event.HiddenEvent=0 AND ctkt.CamperStaffID=? AND event.DayOfCamp=? "
                                                   "AND event.PeriodID=?"),
                                    {hole.CamperStaffID, hole.DayOfCamp, hole.PeriodID}));
        if (!placed.AfterLastRow()) continue;
        log += Description(hole.SignupEventID) + QLatin1Char(' ') + People::PersonName(hole.CamperStaffID, false, false) +
               lineEnd;
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows,
                                    QStringLiteral("SELECT request.EventID, request.Choice, event.MaxCampers FROM request "
                                                   "INNER JOIN event ON request.EventID=event.EventID WHERE "
                                                   "event.HiddenEvent=0 AND event.DayOfCamp=? AND event.PeriodID=? AND "
                                                   "request.CamperStaffID=? ORDER BY Choice, RequestID"),
                                    {hole.DayOfCamp, hole.PeriodID, hole.CamperStaffID}));
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
            const qint64 choice = rows.Column(QStringLiteral("Choice")).IntegerValue();
            // Counted afresh for each request because earlier holes may have added campers. A full
            // event is passed over without a log line.
            if (Events::CamperCount(eventId) >= rows.Column(QStringLiteral("MaxCampers")).IntegerValue()) continue;
            if (Events::CanScheduleCamper(hole.CamperStaffID, eventId, true, group)) {
                Add(group, eventId, hole.CamperStaffID, choice, kAutoSchedPhase4);
                log += QStringLiteral("     -->  ") + Description(eventId) + QStringLiteral(" (") +
                       QString::number(choice) + QLatin1Char(')') + lineEnd;
                break;
            }
            // The message goes in untrimmed here, unlike in the other two phases, and the engine's
            // log has to match that as well.
            log += QStringLiteral("     ") + Events::CheckMessage + QStringLiteral(": ") + Description(eventId) + lineEnd;
        }
    }
    return log;
}

inline QString Run(const PhaseRequest& request)
{
    switch (request.Phase) {
    case CamperPhase::FirstChoices: return Phase1(request.ETypeID, request.ScheduleGroup);
    case CamperPhase::ByChoice: return Phase3(request.ETypeID, request.ScheduleGroup);
    case CamperPhase::FillHoles: return Phase4(request.ETypeID, request.ScheduleGroup);
    }
    // Reached only by a value outside the three phases. Without a default label, compilers can
    // warn when a new phase is not handled.
    return QString();
}


// ---- comparing the engine with the reference --------------------------------------

using TicketKey = std::tuple<qint64, qint64, qint64, qint64, qint64>;
using JournalKey = std::tuple<qint64, qint64, QString>;

// Row keys are left out of both lists, since keys used up by the rolled back run may not be given
// out again.
struct Snapshot {
    std::vector<TicketKey> Tickets;
    std::vector<JournalKey> Journal;
    QString Log;
};

inline Snapshot Take(qint64 firstLogId, const QString& log)
{
    Snapshot s;
    s.Log = log;
    Data::RowSet rows = PeopleFixture::Select(
        QStringLiteral("SELECT EventID, CamperStaffID, Hidden, Choice, AutoSched FROM ctkt"));
    for (; !rows.AfterLastRow(); rows.MoveNext())
        s.Tickets.emplace_back(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue(), rows.Column(2).IntegerValue(),
                               rows.Column(3).IntegerValue(), rows.Column(4).IntegerValue());
    rows = PeopleFixture::Select(QStringLiteral("SELECT FN, ItemType, LogInfo FROM log WHERE LogID>?"), {firstLogId});
    for (; !rows.AfterLastRow(); rows.MoveNext())
        s.Journal.emplace_back(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue(), rows.Column(2).StringValue());
    // The queries set no order, so both lists are sorted before they are compared. Duplicates stay
    // in, so a ticket written twice still shows as a difference.
    std::sort(s.Tickets.begin(), s.Tickets.end());
    std::sort(s.Journal.begin(), s.Journal.end());
    return s;
}

// An empty journal gives 0, and every later row then counts as new.
inline qint64 LastLogId() { return PeopleFixture::Count(QStringLiteral("SELECT COALESCE(MAX(LogID),0) FROM log")); }

// The reference in a transaction that is rolled back, then the engine for
// real; both must leave the same tickets (as a set), journal rows and log.
inline PhaseResult CompareRun(const PhaseRequest& request, const char* what)
{
    // One mark serves both runs, because the rollback takes the reference's journal rows away
    // again.
    const qint64 logId = LastLogId();
    Snapshot expected;
    {
        Data::Transaction transaction;
        const QString log = Run(request);
        // Must stay inside the block: once the transaction ends, the reference's tickets and
        // journal rows are gone.
        expected = Take(logId, log);
    }
    // The engine's work stays in the database, so a following CompareRun starts from what this
    // phase placed.
    const PhaseResult result = RunCamperPhase(request);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // comparisons below therefore run even after a failed outcome.
    EXPECT_EQ(result.Outcome, PhaseOutcome::Done) << what;
    const Snapshot actual = Take(logId, result.Log);
    EXPECT_EQ(actual.Log, expected.Log) << what;
    EXPECT_EQ(actual.Tickets, expected.Tickets) << what;
    EXPECT_EQ(actual.Journal, expected.Journal) << what;
    return result;
}

}  // namespace PhaseReference
