#pragma once
// What an event operation did, told to its caller: a result, never a message
// box in place of one.

namespace Events {

// Called inside a caller's transaction, an operation that ends with Done,
// NothingToDo, Skipped, OutsideDept or Gone leaves that transaction able to commit;
// Refused, ChangedMeanwhile and Failed leave it failed, so that it rolls back
// whole (what the caller meant to write together cannot all be written).
enum class Outcome {
    Done,              // the change was written
    NothingToDo,       // already as asked (on the event already, gone already ...): nothing written
    Skipped,           // an ineligible person left out, quietly or because the user answered "Skip"
    OutsideDept,       // refused under the user's department restriction: nothing written
    Refused,           // refused without the update right: nothing written, a trace line only
    ChangedMeanwhile,  // another user saved the row first: nothing written
    Gone,              // the person, bunk or event of the ticket was deleted meanwhile: nothing written (told)
    Failed,            // a statement failed and has been reported: nothing written
};

// The operation left the database as the caller asked: written, or nothing
// needed writing.
inline bool Succeeded(Outcome outcome) { return outcome == Outcome::Done || outcome == Outcome::NothingToDo; }

}  // namespace Events
