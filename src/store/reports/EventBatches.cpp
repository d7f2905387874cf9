// Event texts of many events with one query per kind of text.

#include "reports/EventBatches.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"

#include <QSet>

#include <algorithm>

namespace Reports::Batch {

namespace {

// The events of one statement that binds its piece once (a few further
// values besides).
constexpr qsizetype kEventBatchPiece = ::Batch::kMaxBoundValues - 8;

using RowTaker = std::function<void(Data::RowSet&)>;

// The values a statement binds for one piece of the ids.
using PieceValues = std::function<QVariantList(const QList<qint64>& piece)>;

// Runs the statement over the ids in pieces, every "%IN%" standing for a
// piece's marks; values gives what the piece binds (the piece alone when
// none is given). False after a failure.
bool EachPiece(const QString& sql, const QList<qint64>& ids, const PieceValues& values, const RowTaker& take)
{
    // A statement that names the piece several times binds it as often, so the piece shrinks to
    // match: with three "%IN%" each piece holds a third of the usual number of ids. The lower
    // bound of 1 avoids a division by zero for a statement without the placeholder.
    const qsizetype binds = std::max<qsizetype>(1, sql.count(QStringLiteral("%IN%")));
    // Distinct ids put an event into exactly one piece. Its rows therefore arrive together in the
    // statement's order, and the callers that append to a text or list do not add them twice.
    for (const QList<qint64>& piece : ::Batch::Chunks(::Batch::Distinct(ids), kEventBatchPiece / binds)) {
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), ::Batch::Marks(piece.size()));
        Data::RowSet rows;
        // An empty values function means the piece is bound once. A statement with more marks must
        // pass its own function, which returns the values in the order the marks stand in the
        // text. Rows of earlier pieces have already been taken when a later one fails.
        if (!Data::SQLSelect(rows, text, values ? values(piece) : ::Batch::IdParams(piece))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
        rows.Close();
    }
    return true;
}

// The visible camper tickets of the days of the piece's events, as
// (camper, day, period), joined to the campers of an event's bunks as "busy":
// a camper of the bunk who holds such a ticket in the event's day and period
// is not one of the event's bunk campers.
QString BusyCampers()
{
    // DISTINCT keeps a camper with several tickets in one period from multiplying the joined rows.
    // The fragment holds a "%IN%" of its own, which the caller must bind in its place, and ends in
    // a space because "WHERE" is appended directly. A visible ticket for the event itself counts
    // as busy too; that camper is found through the ticket instead of the bunk.
    return QStringLiteral("LEFT JOIN (SELECT DISTINCT own.CamperStaffID, other.DayOfCamp, other.PeriodID FROM ctkt AS own "
                          "INNER JOIN event AS other ON own.EventID=other.EventID "
                          "WHERE own.Hidden=0 AND other.DayOfCamp IN (SELECT DayOfCamp FROM event WHERE EventID IN (%IN%))) "
                          "AS busy ON busy.CamperStaffID=staff.StaffID AND busy.DayOfCamp=event.DayOfCamp AND "
                          "busy.PeriodID=event.PeriodID ");
}

// The campers of the events' bunks who are in camp on the event's day.
const QString kBunkCampersInCamp = QStringLiteral(
    "staff.StartDate<=DATE_ADD(?, INTERVAL event.DayOfCamp DAY) AND staff.EndDate>=DATE_ADD(?, INTERVAL "
    "event.DayOfCamp DAY) AND staff.StaffType>=10 AND busy.CamperStaffID IS NULL AND event.EventID IN (%IN%)");

QString BatchLevelMark(qint64 level)
{
    // A level outside 1 to 3 adds nothing to the name.
    switch (level) {
    case 1: return Data::StktLevel1Indicator;
    case 2: return Data::StktLevel2Indicator;
    case 3: return Data::StktLevel3Indicator;
    default: return QString();
    }
}

// The opening date as the SQL date of day of camp 0.
QString OpeningSQLDate() { return Data::DateOfDayOfCamp(0, 0).date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// Builds "n Staff " followed by the names joined with the separator, each with its level mark and,
// if flagged, the flag word. The number counts only tickets of people with a StaffType below 10,
// while tickets receives the number of all rows: three tickets, one of them with StaffType 12,
// give "2 Staff A|B|C" and 3. Each requested event gets a text, "0 Staff " when it has no tickets.
std::optional<QHash<qint64, QString>> StaffListTexts(const QList<qint64>& eventIds, const QString& separator,
                                                     QHash<qint64, qint64>* tickets)
{
    struct Names {
        qint64 Count = 0;
        qint64 Tickets = 0;
        QString Text;
    };
    QHash<qint64, Names> names;
    if (!EachPiece(QStringLiteral("SELECT stkt.EventID, stkt.Level, stkt.Flagged, staffnames1.PName, staffnames1.StaffType "
                                 "FROM stkt INNER JOIN staffnames1 ON stkt.StaffID=staffnames1.StaffID "
                                 "WHERE EventID IN (%IN%) ORDER BY EventID,Level,Sort"),
                  eventIds, nullptr, [&](Data::RowSet& rows) {
                      // The columns in the statement's order.
                      enum { EventID, Level, Flagged, PName, StaffType };
                      // Columns are read by position here, so a change to the SELECT list must be
                      // matched in the enum. The index creates the event's record at its first
                      // row.
                      Names& event = names[rows.Column(EventID).IntegerValue()];
                      ++event.Tickets;
                      if (rows.Column(StaffType).IntegerValue() < 10) ++event.Count;
                      event.Text += rows.Column(PName).StringValue();
                      event.Text += BatchLevelMark(rows.Column(Level).IntegerValue());
                      if (rows.Column(Flagged).BooleanValue()) event.Text += Data::StktFlaggedWord;
                      event.Text += separator;
                  }))
        return std::nullopt;
    // With line ends as separator the count gets a line of its own; with any other separator a
    // space follows it, so the count and the first name form one entry when the text is split.
    const QString countSeparator =
        separator == Events::PlatformLineEnd() ? Events::PlatformLineEnd() : QStringLiteral(" ");
    QHash<qint64, QString> texts;
    for (const qint64 id : eventIds) {
        Names event = names.value(id);
        if (tickets) tickets->insert(id, event.Tickets);
        // Each name was followed by a separator, so the last one is cut off; an event without
        // names has nothing to cut.
        event.Text.chop(std::min(separator.size(), event.Text.size()));
        texts.insert(id, QString::number(event.Count) + QStringLiteral(" Staff") + countSeparator + event.Text);
    }
    return texts;
}

// Combines two sources: campers with a ticket for the event, and campers of the bunks assigned to
// it who are in camp that day and not busy elsewhere in the same period. UNION drops equal rows,
// and its final ORDER BY sorts both halves together by bunk order and name. The column names come
// from the first SELECT, which is why the second half needs no alias for the bunk's name.
std::optional<QHash<qint64, QString>> CamperListTexts(const QList<qint64>& eventIds, const QString& separator)
{
    QHash<qint64, QString> texts;
    const QString open = OpeningSQLDate();
    if (!EachPiece(QStringLiteral("SELECT ctkt.EventID, Firstname, Lastname, bunk.Name AS Bunkname, bunk.DisplayOrder "
                                 "FROM (ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID) LEFT JOIN bunk ON "
                                 "staff.BunkID=bunk.BunkID WHERE ctkt.EventID IN (%IN%) UNION SELECT event.EventID, "
                                 "Firstname, Lastname, bunk.Name, bunk.DisplayOrder FROM event INNER JOIN btkt ON "
                                 "btkt.EventID=event.EventID INNER JOIN bunk ON bunk.BunkID=btkt.BunkID INNER JOIN staff ON "
                                 "staff.BunkID=bunk.BunkID ") +
                      BusyCampers() + QStringLiteral("WHERE ") + kBunkCampersInCamp +
                      QStringLiteral(" ORDER BY EventID, DisplayOrder, Lastname, Firstname"),
                  eventIds,
                  [&open](const QList<qint64>& piece) {
                      const QVariantList ids = ::Batch::IdParams(piece);
                      // The order follows the marks in the text: the tickets' ids, the ids inside
                      // the busy join, the two opening dates of the in-camp test, then the bunk
                      // half's ids. For events 7 and 9 that is 7, 9, 7, 9, date, date, 7, 9. The
                      // two dates fit into the reserve kept by kEventBatchPiece.
                      return ids + ids + QVariantList{open, open} + ids;
                  },
                  [&texts, &separator](Data::RowSet& rows) {
                      QString& text = texts[rows.Column(QStringLiteral("EventID")).IntegerValue()];
                      text += rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                              rows.Column(QStringLiteral("Lastname")).StringValue();
                      const QString bunk = rows.Column(QStringLiteral("Bunkname")).StringValue();
                      // A camper without a bunk name is listed without the parentheses.
                      if (!bunk.isEmpty()) text += QStringLiteral(" (") + bunk + QLatin1Char(')');
                      text += separator;
                  }))
        return std::nullopt;
    for (const qint64 id : eventIds) {
        // The index also creates an empty text for a requested event without campers, so each
        // requested id is present in the result.
        QString& text = texts[id];
        text.chop(std::min(separator.size(), text.size()));
    }
    return texts;
}

// Builds one entry per ticket, such as "First Last (Bunk Unit)" plus the mark for level 2 or 3.
// The LEFT JOINs keep people without a bunk or unit.
std::optional<QHash<qint64, QStringList>> StaffListsWithBunkAndUnit(const QList<qint64>& eventIds, bool withBunk,
                                                                    bool withUnit)
{
    QHash<qint64, QStringList> lists;
    if (!EachPiece(QStringLiteral("SELECT stkt.EventID, stkt.Level, staff.Firstname, staff.Lastname, bunk.`Name` AS "
                                 "Bunkname, unit.`Name` AS Unitname FROM ((stkt INNER JOIN staff ON "
                                 "stkt.StaffID=staff.StaffID) LEFT JOIN bunk ON staff.BunkID=bunk.BunkID) LEFT JOIN unit ON "
                                 "staff.UnitID=unit.UnitID WHERE EventID IN (%IN%) ORDER BY EventID,Level,Lastname,Firstname"),
                  eventIds, nullptr, [&](Data::RowSet& rows) {
                      QString entry = rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                                      rows.Column(QStringLiteral("Lastname")).StringValue();
                      QStringList details;
                      const QString bunk = rows.Column(QStringLiteral("Bunkname")).StringValue();
                      const QString unit = rows.Column(QStringLiteral("Unitname")).StringValue();
                      if (withBunk && !bunk.isEmpty()) details << bunk;
                      if (withUnit && !unit.isEmpty()) details << unit;
                      // Details are collected first so that a missing bunk or unit leaves neither
                      // a stray space nor empty parentheses.
                      if (!details.isEmpty()) entry += QStringLiteral(" (") + details.join(QLatin1Char(' ')) + QLatin1Char(')');
                      const qint64 level = rows.Column(QStringLiteral("Level")).IntegerValue();
                      if (level == 2) entry += QLatin1Char(' ') + Data::StktLevel2Indicator;
                      if (level == 3) entry += QLatin1Char(' ') + Data::StktLevel3Indicator;
                      lists[rows.Column(QStringLiteral("EventID")).IntegerValue()] << entry;
                  }))
        return std::nullopt;
    // Adds an empty list for a requested event without staff and leaves the others as they are.
    for (const qint64 id : eventIds) lists.insert(id, lists.value(id));
    return lists;
}

// Reads the whole period table in one query, so a caller can look up any period without passing
// ids.
std::optional<QHash<qint64, QString>> AllPeriodHeaders()
{
    QHash<qint64, QString> headers;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID, Header1, Header2, Header3, Header4, Header5 FROM period")))
        return std::nullopt;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList parts;
        for (const char* column : {"Header1", "Header2", "Header3", "Header4", "Header5"})
            parts << rows.Column(QLatin1String(column)).StringValue().trimmed();
        // The outer trim removes the spaces left by empty headers at either end; an empty one in
        // between still leaves its space, so "A", "", "C" gives "A  C".
        headers.insert(rows.Column(QStringLiteral("PeriodID")).IntegerValue(), parts.join(QLatin1Char(' ')).trimmed());
    }
    rows.Close();
    return headers;
}

// Adds to ends and does not clear it. After a false return it may hold a part of the entries, so
// callers should stop there. An event whose last event is not found gets no entry, and the reports
// then fall back to the event's own period.
bool ChainEnds(const QList<qint64>& eventIds, QHash<qint64, ChainEnd>& ends)
{
    // The last event of each chain first, then those events' day and period
    // (the server would call the chain function for every row of a join).
    QHash<qint64, QList<qint64>> chainsEndingAt;
    if (!EachPiece(QStringLiteral("SELECT EventID, EventChainLast(EventID) AS LastEventID FROM event WHERE EventID IN (%IN%)"),
                   eventIds, nullptr, [&](Data::RowSet& rows) {
                       // Keyed by the last event, as several requested events can share one: if 5
                       // and 6 both end at 7, this holds 7 with the list 5, 6.
                       chainsEndingAt[rows.Column(QStringLiteral("LastEventID")).IntegerValue()]
                           << rows.Column(QStringLiteral("EventID")).IntegerValue();
                   }))
        return false;
    // Asks once for each distinct last event and hands its day and period to the events listed
    // under it: the row for 7 fills the entries of both 5 and 6.
    return EachPiece(QStringLiteral("SELECT EventID, Day, PeriodID FROM event WHERE EventID IN (%IN%)"),
                     chainsEndingAt.keys(), nullptr, [&](Data::RowSet& rows) {
                         const ChainEnd end{rows.Column(QStringLiteral("Day")).IntegerValue(),
                                            rows.Column(QStringLiteral("PeriodID")).IntegerValue()};
                         for (const qint64 first : chainsEndingAt.value(rows.Column(QStringLiteral("EventID")).IntegerValue()))
                             ends.insert(first, end);
                     });
}

// The stored function runs only for an event whose activity or department
// shows recurring instances (it numbers each showing); the others' names are
// joined here by commas in the bunks' display order, as the function joins them.
std::optional<QHash<qint64, QString>> BunkListTexts(const QList<qint64>& eventIds)
{
    // An event without bunks and without a recurring list gets no entry, unlike in the staff and
    // camper texts, so callers must allow for a missing key.
    QHash<qint64, QString> lists;
    for (const QList<qint64>& piece : ::Batch::Chunks(::Batch::Distinct(eventIds), kEventBatchPiece)) {
        // Both statements of a round bind the same piece once, so the marks and values are built a
        // single time and the piece needs no dividing.
        const QString in = ::Batch::Marks(piece.size());
        const QVariantList values = ::Batch::IdParams(piece);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT event.EventID, IF(IFNULL(act.ShowRecurring,0)<>0 OR "
                                            "IFNULL(dept.ShowRecurring,0)<>0, GetBunkList(event.EventID), NULL) AS "
                                            "RecurringList FROM (event LEFT JOIN act ON event.ActID=act.ActID) LEFT JOIN "
                                            "dept ON dept.DeptID=act.DeptID WHERE event.EventID IN (") +
                                 in + QLatin1Char(')'),
                             values))
            return std::nullopt;
        QSet<qint64> recurring;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            // NULL stands for an event that shows no recurring instances, and also for a NULL
            // result of the function; either way its names come from the second query.
            if (rows.Column(QStringLiteral("RecurringList")).IsNull()) continue;
            const qint64 event = rows.Column(QStringLiteral("EventID")).IntegerValue();
            recurring.insert(event);
            lists.insert(event, rows.Column(QStringLiteral("RecurringList")).StringValue());
        }
        rows.Close();
        // Reads the bunks of the whole piece, recurring events included; those are skipped in the
        // loop so the function's text is not overwritten. BunkID settles the order between bunks
        // of equal DisplayOrder.
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT btkt.EventID, bunk.`Name` FROM btkt INNER JOIN bunk ON "
                                            "btkt.BunkID=bunk.BunkID WHERE btkt.EventID IN (") +
                                 in + QStringLiteral(") ORDER BY btkt.EventID, bunk.DisplayOrder, bunk.BunkID"),
                             values))
            return std::nullopt;
        QHash<qint64, QStringList> names;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 event = rows.Column(QStringLiteral("EventID")).IntegerValue();
            // GROUP_CONCAT leaves out a name that is NULL.
            if (recurring.contains(event) || rows.Column(QStringLiteral("Name")).IsNull()) continue;
            names[event] << rows.Column(QStringLiteral("Name")).StringValue();
        }
        rows.Close();
        // The names are complete for these events, because each event belongs to one piece only.
        for (auto it = names.cbegin(); it != names.cend(); ++it) lists.insert(it.key(), it->join(QLatin1Char(',')));
    }
    return lists;
}


}  // namespace Reports::Batch
