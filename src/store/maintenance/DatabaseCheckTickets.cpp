// The ticket groups of the database check: bunk tickets whose bunk or event
// is missing, the same bunk on an event twice, staff and camper tickets whose
// person is missing, and bunk tickets on days outside the bunk's sessions.

#include "maintenance/DatabaseCheckRun.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/Events.h"

#include <QSet>

namespace Maintenance::CheckParts {

namespace {

// The bunk's name, or its key when the bunk is gone (columns BunkID, Name and
// FoundBunk, the joined bunk's key).
QString BunkNameOrKey(const Data::RowSet& rows)
{
    // Tests the joined key and not the name, so that a bunk that exists is told apart from one the
    // LEFT JOIN did not find, whatever its name holds.
    return rows.Column(QStringLiteral("FoundBunk")).IsNull() ? rows.Column(QStringLiteral("BunkID")).StringValue()
                                                              : rows.Column(QStringLiteral("Name")).StringValue();
}

// The item type of a ticket table's rows.
qint64 TicketType(const QString& table)
{
    // Any table other than these two counts as btkt, so a further ticket table would need its own
    // line here.
    if (table == QLatin1String("stkt")) return ItemType::Stkt;
    if (table == QLatin1String("ctkt")) return ItemType::Ctkt;
    return ItemType::Btkt;
}

// Deletes the listed tickets that are still broken (the condition holds);
// adds the tickets deleted.
bool DeleteTickets(CheckRun& run, const QString& table, const QString& key, const QString& condition,
                   const QList<qint64>& tickets, const QList<qint64>& events)
{
    // A run without repair is done once the lines are written; true lets the next group go on.
    if (!run.Repair()) return true;
    qint64 deleted = 0;
    // The condition is the one the tickets were found by. Repeating it spares a ticket that was
    // mended between the search and the delete. Table, key and condition become part of the
    // statement text, so callers pass fixed SQL and only the ids are bound.
    if (!ExecuteForIds(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + key +
                           QStringLiteral(" IN (%IN%) AND ") + condition,
                       tickets, &deleted))
        return run.Fail();
    run.Repaired(deleted);
    if (deleted > 0) run.QualityChanged = true;
    // Reported under the events, with the ticket type as the part. The list may be empty, as it is
    // for tickets whose event no longer exists.
    run.Changed(ItemType::Event, events, TicketType(table));
    return true;
}

// Tickets whose holder is missing, each described by its event.
bool CheckTicketHolders(CheckRun& run, const QString& table, const QString& key, const QString& condition,
                        const QString& words)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ") + key + QStringLiteral(", EventID FROM ") + table +
                                   QStringLiteral(" WHERE ") + condition + QStringLiteral(" ORDER BY ") + key))
        return run.Fail();
    // Both lists get one entry per ticket. An event with two broken tickets is therefore listed
    // twice and gives two finding lines, which keeps the error count a count of tickets.
    QList<qint64> tickets, events;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        tickets << rows.Column(key).IntegerValue();
        events << rows.Column(QStringLiteral("EventID")).IntegerValue();
    }
    rows.Close();
    const QHash<qint64, QString> texts = Events::EventDescriptions(events, true);
    for (const qint64 event : std::as_const(events)) run.Finding(words + texts.value(event));
    return DeleteTickets(run, table, key, condition, tickets, events);
}

// Used for the search and again for the delete, so both judge a ticket by the same rule.
const QString kBunkMissing = QStringLiteral("BunkID NOT IN (SELECT BunkID FROM bunk)");

// The mirror case of a missing holder: here the event is gone and cannot be described, so the line
// names the bunk. That bunk may be missing too, hence the LEFT JOIN and the fallback to its key.
bool CheckTicketEvents(CheckRun& run)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT btkt.BtktID, btkt.BunkID, bunk.BunkID AS FoundBunk, bunk.`Name` "
                                              "FROM btkt LEFT JOIN bunk ON btkt.BunkID = bunk.BunkID WHERE "
                                              "btkt.EventID NOT IN (SELECT EventID FROM event) ORDER BY btkt.BtktID")))
        return run.Fail();
    QList<qint64> tickets;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        run.Finding(QStringLiteral("Invalid Event in ") + Data::BunkWord + QLatin1Char(' ') + BunkNameOrKey(rows));
        tickets << rows.Column(QStringLiteral("BtktID")).IntegerValue();
    }
    rows.Close();
    return DeleteTickets(run, QStringLiteral("btkt"), QStringLiteral("BtktID"),
                         QStringLiteral("EventID NOT IN (SELECT EventID FROM event)"), tickets, {});
}

// The same bunk on the same event more than once: one line for every pair of
// such tickets, for the newer of the two; the repair keeps the oldest ticket.
bool CheckDuplicateTickets(CheckRun& run)
{
    Data::RowSet rows;
    // The join gives a row for every older twin of a ticket. Tickets 4, 7 and 9 for one bunk and
    // event give the pairs 7-4, 9-4 and 9-7: three lines, though only tickets 7 and 9 are surplus.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT b1.BtktID, b1.EventID, b1.BunkID, bunk.BunkID AS FoundBunk, "
                                              "bunk.`Name` FROM (btkt b1 INNER JOIN btkt b2 ON b1.BtktID > b2.BtktID "
                                              "AND b1.EventID = b2.EventID AND b1.BunkID = b2.BunkID) LEFT JOIN bunk "
                                              "ON b1.BunkID = bunk.BunkID ORDER BY b1.EventID, b1.BunkID, b1.BtktID, "
                                              "b2.BtktID")))
        return run.Fail();
    QList<qint64> events, newer;
    // First pass over the rows, for the keys only: the event texts are fetched in one call and
    // have to be there before the second pass writes the lines.
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        events << rows.Column(QStringLiteral("EventID")).IntegerValue();
        newer << rows.Column(QStringLiteral("BtktID")).IntegerValue();
    }
    const QHash<qint64, QString> texts = Events::EventDescriptions(events, true);
    // Back to the first row, so the set must stay open until this pass is through.
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        run.Finding(QStringLiteral("Duplicate ") + Data::BunkWord + QLatin1Char(' ') + BunkNameOrKey(rows) +
                    QStringLiteral(" in Event ") + texts.value(rows.Column(QStringLiteral("EventID")).IntegerValue()));
    rows.Close();
    if (!run.Repair()) return true;
    qint64 deleted = 0;
    // Joins again at the time of the delete, so a ticket goes only while an older twin exists; the
    // oldest has none and stays. In the example of 4, 7 and 9 the newer list holds 7, 9, 9, which
    // Distinct cuts to 7 and 9. The repair count is then 2 against 3 errors.
    if (!ExecuteForIds(QStringLiteral("DELETE b1 FROM btkt b1, btkt b2 WHERE b1.BtktID > b2.BtktID AND b1.EventID = "
                                      "b2.EventID AND b1.BunkID = b2.BunkID AND b1.BtktID IN (%IN%)"),
                       Batch::Distinct(newer), &deleted))
        return run.Fail();
    run.Repaired(deleted);
    if (deleted > 0) run.QualityChanged = true;
    run.Changed(ItemType::Event, events, ItemType::Btkt);
    return true;
}

}  // namespace

// Runs the five ticket steps in order and stops at the first that returns false. The three bunk
// steps share one heading, while staff and campers get their own.
bool CheckTickets(CheckRun& run)
{
    const QString bunks = QStringLiteral("Checking ") + Data::BunkWordPlural;
    if (!run.Point(13, bunks)) return false;
    run.Heading(QStringLiteral("Checking Event ") + Data::BunkWordPlural);
    if (!CheckTicketHolders(run, QStringLiteral("btkt"), QStringLiteral("BtktID"), kBunkMissing,
                            QStringLiteral("Invalid ") + Data::BunkWord + QStringLiteral(" in Event ")))
        return false;
    // The || keeps the order: after a Cancel at the point the check behind it is not run.
    if (!run.Point(14, bunks) || !CheckTicketEvents(run)) return false;
    if (!run.Point(15, bunks) || !CheckDuplicateTickets(run)) return false;

    QString status = QStringLiteral("Checking Event Staff");
    if (!run.Point(16, status)) return false;
    run.Heading(status);
    if (!CheckTicketHolders(run, QStringLiteral("stkt"), QStringLiteral("StktID"),
                            QStringLiteral("StaffID NOT IN (SELECT StaffID FROM staff)"),
                            QStringLiteral("Invalid Staff in Event: ")))
        return false;
    status = QStringLiteral("Checking Event Campers");
    if (!run.Point(17, status)) return false;
    run.Heading(status);
    // Campers are looked up in the staff table as well; only the ticket table and the column
    // holding the person's key differ from the staff step.
    return CheckTicketHolders(run, QStringLiteral("ctkt"), QStringLiteral("CtktID"),
                              QStringLiteral("CamperStaffID NOT IN (SELECT StaffID FROM staff)"),
                              QStringLiteral("Invalid Camper in Event: "));
}

// Keeps a ticket when its bunk has some session day in camp but none of its sessions covers the
// event's day. With sessions on days 0 to 3 and 7 to 9, all within MaxDay, a ticket on day 5 is
// listed and one on day 8 is not. A session from day -4 to -1 does not count as a day in camp,
// because GREATEST gives 0 and LEAST gives -1.
bool TicketsOutsideSessions(std::vector<TicketOutsideSessions>& tickets)
{
    // A session covers its days from DayBegin to DayEnd that lie in camp (0 to
    // MaxDay); a bunk without such a day is not looked at.
    const QString session = QStringLiteral(
        "SELECT 1 FROM bunksession INNER JOIN session ON bunksession.SessionID = session.SessionID WHERE "
        "bunksession.BunkID = btkt.BunkID AND ");
    // Bound twice, once for the LEAST of the first EXISTS and once for the upper end of the
    // event's day range. An event day outside 0 to MaxDay counts as not covered, whatever the
    // sessions say.
    const QVariant maxDay = Data::Id(Data::MaxDay);
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral("SELECT btkt.BtktID, event.EventID, bunk.`Name`, bunk.`Description` FROM ((btkt INNER JOIN "
                           "event ON btkt.EventID = event.EventID) INNER JOIN bunk ON btkt.BunkID = bunk.BunkID) INNER "
                           "JOIN period ON event.PeriodID = period.PeriodID WHERE EXISTS (") +
                session +
                QStringLiteral("GREATEST(session.DayBegin, 0) <= LEAST(session.DayEnd, ?)) AND NOT (event.DayOfCamp "
                               "BETWEEN 0 AND ? AND EXISTS (") +
                session +
                QStringLiteral("event.DayOfCamp BETWEEN session.DayBegin AND session.DayEnd)) ORDER BY "
                               "bunk.DisplayOrder, bunk.BunkID, event.DayOfCamp, period.DisplayOrder, btkt.BtktID"),
            {maxDay, maxDay}))
        return false;
    // The fields are filled by position, so this order has to follow the members of
    // TicketOutsideSessions.
    for (; !rows.AfterLastRow(); rows.MoveNext())
        tickets.push_back({rows.Column(QStringLiteral("BtktID")).IntegerValue(),
                           rows.Column(QStringLiteral("EventID")).IntegerValue(),
                           rows.Column(QStringLiteral("Name")).StringValue(),
                           rows.Column(QStringLiteral("Description")).StringValue()});
    rows.Close();
    return true;
}

bool CheckBunkEventsInSessions(CheckRun& run)
{
    const QString status = QStringLiteral("Checking ") + Data::BunkWord + QStringLiteral(" Events in Sessions");
    if (!run.Point(18, status)) return false;
    run.Heading(status);
    std::vector<TicketOutsideSessions> tickets;
    // A failed query leaves the group out of a check; a repair cannot go on.
    if (!TicketsOutsideSessions(tickets)) return run.Repair() ? run.Fail() : true;
    // Collected first so that one call describes every event; an event with several such tickets
    // appears here more than once.
    QList<qint64> events;
    for (const TicketOutsideSessions& ticket : tickets) events << ticket.EventID;
    const QHash<qint64, QString> texts = Events::EventDescriptions(events, true);
    QList<qint64> outside;
    for (const TicketOutsideSessions& ticket : tickets) {
        run.Finding(Data::BunkWord + QLatin1Char(' ') + ticket.BunkName + QLatin1Char(' ') + ticket.BunkDescription +
                    QStringLiteral(" scheduled outside its sessions: ") + texts.value(ticket.EventID));
        outside << ticket.BtktID;
    }
    // Leaves before the removal when there is nothing to take off, so the quality mark below is
    // not set without cause.
    if (!run.Repair() || outside.isEmpty()) return true;
    // Taken off as by hand, all at once: journalled, their events' cached
    // qualities forgotten.
    qint64 removed = 0;
    const Events::Outcome outcome = Events::RemoveBunkTickets(outside, &removed);
    // An outcome other than Done does not by itself end the run: CountOutcome lets a refusal pass
    // with nothing counted and returns false only for a failure.
    if (outcome != Events::Outcome::Done) return CountOutcome(run, outcome);
    // Adds the number the removal reports back, not the length of the list handed to it.
    run.Repaired(removed);
    run.QualityChanged = true;
    return true;
}

}  // namespace Maintenance::CheckParts
