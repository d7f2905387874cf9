// Rows that hang off a person: skills and qualifications, camper requests and
// the campers that go with a request. Every writer checks the user's rights
// itself: without them it writes nothing and says so only in the trace.

#include "model/People.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/PeopleInternal.h"

namespace People {

using Detail::Id;
using Detail::MayWrite;

namespace {

// Builds the text for the refusal trace: Call("DeleteSkill", 7) gives "DeleteSkill(7)".
QString Call(const char* routine, qint64 id)
{
    return QLatin1String(routine) + QLatin1Char('(') + QString::number(id) + QLatin1Char(')');
}

// Journals the selected row under its key, then deletes it, together.
bool JournalAndDelete(Data::RowSet& rows, qint64 itemType, qint64 key, const QString& text)
{
    // The row set must stand on the row to delete, which the callers ensure by testing
    // AfterLastRow first. The transaction is tested again after WriteLog, so that a journal entry
    // that failed stops the delete. Only a successful Commit gives true.
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    WriteLog(11, itemType, QStringLiteral("D"), key, text);
    if (transaction.Failed() || !Data::DeleteRecord(rows)) return false;
    return transaction.Commit();
}

}  // namespace

// Returns what the insert returns, or 0 when the right is missing or the request cannot be read.
qint64 AddGoWith(qint64 requestId, qint64 camperStaffId)
{
    if (!MayWrite(QStringLiteral("AddGoWith(%1,%2)").arg(requestId).arg(camperStaffId))) return 0;
    // The link carries its request's event, so that it goes when the event goes.
    Data::RowSet request;
    if (!Data::SQLSelect(request, QStringLiteral("SELECT EventID FROM request WHERE `RequestID`=?"), {Id(requestId)}))
        return 0;
    // A request that is not found does not stop the insert: the link is then written with event 0.
    const qint64 eventId = request.AfterLastRow() ? 0 : request.Column(QStringLiteral("EventID")).IntegerValue();
    request.Close();
    return Batch::InsertRow(ItemType::GoWith, {{QStringLiteral("EventID"), Id(eventId)},
                                                {QStringLiteral("RequestID"), Id(requestId)},
                                                {QStringLiteral("CamperStaffID"), Id(camperStaffId)}});
}

// False covers a missing right, a failed read, an unknown id and a failed journal or delete alike;
// the caller cannot tell them apart.
bool DeleteSkill(qint64 skillId)
{
    if (!MayWrite(Call("DeleteSkill", skillId))) return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM skill WHERE `SkillID`=?"), {Id(skillId)})) return false;
    if (rows.AfterLastRow()) return false;
    // The key and the text are taken from the row while it still exists. The names are looked up
    // here too, before JournalAndDelete opens its transaction, so that it spans just the journal
    // entry and the delete.
    const qint64 key = rows.Column(QStringLiteral("SkillID")).IntegerValue();
    const QString text = PersonName(rows.Column(QStringLiteral("StaffID")).IntegerValue()) +
                         QStringLiteral(" Deleted Skill/Qualification ") +
                         Events::GetActName(rows.Column(QStringLiteral("ActID")).IntegerValue());
    const bool deleted = JournalAndDelete(rows, ItemType::Skill, key, text);
    rows.Close();
    return deleted;
}

// Takes the same path as DeleteSkill. The journal text names only the camper; the request the link
// belonged to is not mentioned in it.
bool DeleteGoWith(qint64 goWithId)
{
    if (!MayWrite(Call("DeleteGoWith", goWithId))) return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM gowith WHERE `GoWithID`=?"), {Id(goWithId)})) return false;
    if (rows.AfterLastRow()) return false;
    const qint64 key = rows.Column(QStringLiteral("GoWithID")).IntegerValue();
    const QString text =
        QStringLiteral(" Deleted GoWith ") + PersonName(rows.Column(QStringLiteral("CamperStaffID")).IntegerValue());
    const bool deleted = JournalAndDelete(rows, ItemType::GoWith, key, text);
    rows.Close();
    return deleted;
}

// Selects and deletes the request row alone. No statement here addresses the gowith rows that
// carry its RequestID.
bool DeleteRequest(qint64 requestId)
{
    if (!MayWrite(Call("DeleteRequest", requestId))) return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM request WHERE `RequestID`=?"), {Id(requestId)}))
        return false;
    if (rows.AfterLastRow()) return false;
    const qint64 key = rows.Column(QStringLiteral("RequestID")).IntegerValue();
    const QString text = QStringLiteral("Deleted Request for  ") +
                         Events::EventDescription(rows.Column(QStringLiteral("EventID")).IntegerValue(), 1, true, false);
    const bool deleted = JournalAndDelete(rows, ItemType::Request, key, text);
    rows.Close();
    return deleted;
}

// Marks the person as qualified by a skill row with Permission 1. There is no look for an existing
// row of the same person and activity, so a repeated call asks for another insert. The new row's
// id is reduced to true or false.
bool AddPermission(qint64 staffId, qint64 actId)
{
    if (!Detail::MayWriteQualification(QStringLiteral("AddPermission(%1,%2)").arg(staffId).arg(actId))) return false;
    // An addition leaves no journal row, so no journal text is built.
    return Batch::InsertRow(ItemType::Skill, {{QStringLiteral("StaffID"), Id(staffId)},
                                               {QStringLiteral("ActID"), Id(actId)},
                                               {QStringLiteral("Permission"), Id(1)}}) != 0;
}

}  // namespace People
