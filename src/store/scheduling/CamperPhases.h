#pragma once
// The automatic steps of camper scheduling: Phase 1 (first choices of events
// with room for all of them), Phase 3 (open requests by choice until each
// event is full) and Phase 4 (the holes in campers' sign-up periods, from
// their own requests).
//
// A run reads the facts it needs in a fixed number of queries, runs the steps
// in memory exactly as the ticket operations would one by one (the checks of
// Events::CanScheduleCamper, the chain and group tickets and the overlay
// removals of Events::AddCamperTicket and AddCamperToGroupEvents, the camper
// counts of Events::CamperCount), and then writes every ticket, removal and
// journal row in one transaction. The event lists and the hole list are taken
// at the start of the run; camper counts, request lists and eligibility at
// each step. Nothing is asked; a cancel or a failure writes nothing.
//
// Another user may change the schedule while a run computes. The run holds
// the camper scheduling job lock (so a second run of any phase, or the
// manual step, waits for none and is refused), and its write transaction
// locks the events it writes on, reads the camp again and checks each
// placement there: the event still visible with a place for it (counted as
// the phase counts), the camper's visible tickets at the days and periods it
// touches unchanged, still eligible, and the same tickets and removals as
// decided. A placement that no longer holds is left out whole (its chain and
// group tickets too) and its log line says so.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <vector>

class ProgressRun;

namespace Scheduling {

// The job lock of camper scheduling, shared by the phases and the manual step
// (they decide on the same places).
QString CamperSchedulingJob();

// The scheduling codes of the steps (table autosched).
constexpr qint64 kAutoSchedPhase1 = 101;
constexpr qint64 kAutoSchedPhase2 = 102;
constexpr qint64 kAutoSchedPhase3 = 103;
constexpr qint64 kAutoSchedPhase4 = 104;

enum class CamperPhase { FirstChoices = 1, ByChoice = 3, FillHoles = 4 };

struct PhaseRequest {
    CamperPhase Phase = CamperPhase::FirstChoices;
    qint64 ETypeID = 0;          // the chosen event type
    bool ScheduleGroup = false;  // place campers into whole event groups
};

// The events a phase visits, as taken at the start of a run: visible events of
// the type in the active day range with places and open requests (Phase 1:
// open first choices), by day, the periods' display order and EventID.
struct PhaseEvent {
    qint64 EventID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 RequestCount = 0;
    qint64 MaxCampers = 0;
};
// False after a failed query (reported).
bool PhaseEvents(CamperPhase phase, qint64 eTypeId, std::vector<PhaseEvent>& events);

// One row of the hole list of Phase 4: a sign-up event of the type in the day
// range with a bunk ticket, and a camper of that bunk in camp for the whole
// range who is not yet placed then; by day, the periods' display order, the
// sign-up event and the camper. A hole may repeat (several sign-up types, or
// events of the bunk at one time): the phase takes each camper, day and
// period once.
struct Hole {
    qint64 SignupEventID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 CamperStaffID = 0;
};
bool HoleList(qint64 eTypeId, std::vector<Hole>& holes);

enum class PhaseOutcome {
    Done,       // computed and written
    Cancelled,  // stopped by the user: nothing written
    Refused,    // no update right: nothing done
    Busy,       // camper scheduling runs elsewhere (Refusal says so): nothing done
    Failed,     // a query or a write failed (reported): nothing written
};

struct PhaseResult {
    PhaseOutcome Outcome = PhaseOutcome::Done;
    QString Log;                  // the step's log, as the window shows it
    QString Refusal;              // Busy: "<job> is being run by another user." or the like
    qint64 TicketsWritten = 0;    // new tickets (chain and group tickets included)
    qint64 TicketsRemoved = 0;    // tickets taken away by overlay events
    qint64 Placed = 0;            // requests granted (one per placement, whatever it wrote)
    qint64 FirstChoicesPlaced = 0;
};

// Runs the phase: computes it (reporting to progress, which may cancel; none
// for no display), reports done==total once more inside the write
// transaction, right before its commit (a cancel there still writes
// nothing), and writes it in one transaction. The log of a cancelled or
// failed run ends with a line saying that nothing was written, and none of its
// lines tells a placement as made that was not written.
PhaseResult RunCamperPhase(const PhaseRequest& request, ProgressRun* progress = nullptr);

// The line a cancelled or failed run's log ends with.
QString PhaseCancelledLine();
QString PhaseFailedLine();
// What the log says of a placement in place of its success: left out
// because another user changed what it rested on, or not written because the
// run was cancelled or failed.
QString PhaseChangedMeanwhileText();
QString PhaseNotWrittenText();

}  // namespace Scheduling
