#pragma once
// The camp's bunks (table bunk): their record-editor table with the sessions
// of a bunk written by the save, and the deletion, copy and merge of a bunk,
// each one transaction with its journal rows. The camp's word for a bunk
// (Data::BunkWord) stands in every text.

#include "recordeditor/RecordEditor.h"

#include <QList>

#include <optional>
#include <utility>
#include <vector>

namespace Bunks {

// The length the name column holds (a copy's name is cut to it).
inline constexpr qsizetype kNameLength = 15;

// Name, Description, ExternalName, Gender, the unit, Display Order (compared
// as typed: "05" differs from 5) and Trainees. Save checks the order (0 to
// 9999) first, then (the record-editor base) that the texts fit their columns; then, in the save's transaction after the Seq
// check, writes the sessions of the form ("Sessions", see FormValues) when
// they were edited: a journalled removal per session no longer listed, one
// insert for the sessions new in the list; the other rows keep their BSID.
// A change of the sessions alone is saved like any change of the bunk: its
// row is journalled and its Seq moves on, so that another user's save of a
// session list read before is refused rather than merged over this one.
//
// Delete is refused while the bunk is in a session or people are in it
// (named in the explanation); it asks "Really delete <bunk> <name>?" and, in
// the deletion's transaction, journals and removes the bunk's tickets.
const RecordEditor::RecordTable& Table();

// The form as the editor saves it. unitId is nothing when no unit row is
// chosen (the stored unit stays). sessions: the listed SessionIDs, given
// only when the list was edited.
RecordEditor::Values FormValues(const QString& name, const QString& description, const QString& externalName,
                                qint64 gender, std::optional<qint64> unitId, const QString& unitShown,
                                const QString& displayOrder, qint64 trainee, const QString& traineeShown,
                                const std::optional<QList<qint64>>& sessions = std::nullopt);

// The gender, Trainees and the sessions (given only when the list was
// edited) as FormValues gives them: what the editor reads besides the fields
// its controls show as they are.
RecordEditor::Values OwnFormValues(qint64 gender, qint64 trainee, const QString& traineeShown,
                                   const std::optional<QList<qint64>>& sessions);

// The bunk's sessions (SessionID, name) in the sessions' display order.
// False after a failed query (reported).
bool LoadSessions(qint64 bunkId, std::vector<std::pair<qint64, QString>>& sessions);

// The check of the order field as the user leaves it: 0 to 9999.
bool CheckDisplayOrder(const QString& text);

// "Select a <bunk>": the refusal with no bunk shown.
QString SelectABunk();

// Journals (as Events::RemoveBunkTicket does) and removes the bunk's tickets,
// clearing the cached quality of their events; with onEventsOf only the
// tickets on events where that bunk has one too. A few statements whatever
// the number of tickets. Run it inside the caller's transaction. False after
// a failure (reported).
bool RemoveTickets(qint64 bunkId, qint64 onEventsOf = 0);

// A copy of the stored bunk: its settings under "<name> - Copy" (the name cut
// so that it fits), no external name, one step later in the order, and a
// ticket on every event of the source, all in one transaction. The new
// BunkID, 0 when nothing was copied (refusals told, failures reported).
qint64 Copy(qint64 sourceId);

// The checks before a merge asks anything: a bunk shown, the right, no
// session. False after telling why.
bool MayMerge(qint64 bunkId);
// Merges the bunk (named as the form shows it) into the target in one
// transaction: its tickets on events the target holds are journalled and
// removed, its people move into the target and its unit, its other tickets
// pass to the target, and the bunk is journalled and deleted. Refused (told)
// for the bunk itself, a target or bunk that is gone, or a session.
RecordEditor::Outcome Merge(qint64 bunkId, const QString& name, qint64 targetId);

}  // namespace Bunks
