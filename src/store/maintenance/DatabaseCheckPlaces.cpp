// The period and area groups of the database check: time-off entries, events
// and travel rules whose period is missing, locations and travel rules whose
// area is missing.

#include "maintenance/DatabaseCheckRun.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/Events.h"

#include <utility>

namespace Maintenance::CheckParts {

namespace {

// At most this many pieces are looked up by one query (two values each).
constexpr qsizetype kPiecesPerQuery = 1000;

// One travel rule to report. The name goes into the finding line and the key into the delete, so
// the table needs no second read between finding and repair.
struct TravelFinding {
    qint64 TravelID = 0;
    QString Name;
};

// The travel rules with a piece of the list that names no row, in key order.
// A "*" of the period list stands for any period and is passed over.
bool TravelRulesWithMissing(TravelList list, std::vector<TravelFinding>& findings)
{
    // Serves both as the SQL column and as the name the row is read by, so the two cannot differ.
    // Only these two fixed names can enter the statement text.
    const QString column = list == TravelList::Periods ? QStringLiteral("PeriodIDs") : QStringLiteral("AreaIDs");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT TravelID, `Name`, ") + column +
                                   QStringLiteral(" FROM travel ORDER BY TravelID")))
        return false;
    // The rules are held back until the whole table is read, so that one lookup can answer for the
    // pieces of every rule instead of a query per rule.
    std::vector<std::pair<TravelFinding, QStringList>> rules;
    QStringList asked;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QStringList pieces = ListPieces(rows.Column(column).StringValue());
        // Removed only for periods; in an area list a "*" is looked up like any other piece. A
        // period list of just "*" is left with no pieces, so its rule cannot become a finding.
        if (list == TravelList::Periods) pieces.removeAll(QStringLiteral("*"));
        asked << pieces;
        rules.push_back({{rows.Column(QStringLiteral("TravelID")).IntegerValue(),
                          rows.Column(QStringLiteral("Name")).StringValue()},
                         pieces});
    }
    rows.Close();
    QHash<QString, bool> found;
    if (!PiecesFound(list, asked, found)) return false;
    for (const auto& [rule, pieces] : rules) {
        for (const QString& piece : pieces) {
            // One missing piece is enough, and the break keeps the rule from being listed again:
            // with "3,98,99", where 98 and 99 name no row, the rule gives one finding and one key
            // to delete.
            if (found.value(piece)) continue;
            findings.push_back(rule);
            break;
        }
    }
    return true;
}

// The repair removes the whole rule, even when other pieces of its list still name a row; the list
// itself is not edited.
bool DeleteTravelRules(CheckRun& run, const std::vector<TravelFinding>& findings)
{
    QList<qint64> rules;
    for (const TravelFinding& finding : findings) rules << finding.TravelID;
    qint64 deleted = 0;
    if (!ExecuteForIds(QStringLiteral("DELETE FROM travel WHERE TravelID IN (%IN%)"), rules, &deleted)) return run.Fail();
    run.Repaired(deleted);
    run.Changed(ItemType::Travel, rules);
    return true;
}

// Shared by the period and the area group, which differ only in the list and the wording. The
// lines are written before the repair starts, and a run without repair ends here with true.
bool CheckTravelList(CheckRun& run, TravelList list, const QString& words)
{
    std::vector<TravelFinding> findings;
    if (!TravelRulesWithMissing(list, findings)) return run.Fail();
    for (const TravelFinding& finding : findings) run.Finding(words + finding.Name);
    return !run.Repair() || DeleteTravelRules(run, findings);
}

// Time-off entries whose period is missing.
bool CheckTimeOffEntries(CheckRun& run)
{
    Data::RowSet rows;
    // The LEFT JOIN only fetches the name for the line, so an entry whose plan is gone is still
    // listed. NOT IN yields NULL for a NULL PeriodID, which leaves such an entry out as long as
    // period has rows.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT TimeOffEntryID, PeriodID, `Name` FROM timeoffentry LEFT JOIN "
                                              "timeoffplan ON timeoffentry.TimeOffPlanID=timeoffplan.TimeOffPlanID "
                                              "WHERE PeriodID NOT IN (SELECT PeriodID FROM period) ORDER BY `Name`, "
                                              "TimeOffEntryID")))
        return run.Fail();
    QList<qint64> entries;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        run.Finding(QStringLiteral("Inavlid Period ID ") + rows.Column(QStringLiteral("PeriodID")).StringValue() +
                    QStringLiteral(" in Time Off Entry ") + rows.Column(QStringLiteral("Name")).StringValue());
        entries << rows.Column(QStringLiteral("TimeOffEntryID")).IntegerValue();
    }
    rows.Close();
    if (!run.Repair()) return true;
    // An entry given a period meanwhile stays.
    qint64 deleted = 0;
    if (!ExecuteForIds(QStringLiteral("DELETE FROM timeoffentry WHERE TimeOffEntryID IN (%IN%) AND PeriodID NOT IN "
                                      "(SELECT PeriodID FROM period)"),
                       entries, &deleted))
        return run.Fail();
    // Counts the rows really deleted, which can be fewer than the findings because the delete
    // tests the period again. The change feed is given the full list of keys.
    run.Repaired(deleted);
    run.Changed(ItemType::TimeOffEntry, entries);
    return true;
}

// Ordinary events whose period is missing: deleted as by hand.
bool CheckEventPeriods(CheckRun& run)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID, PeriodID FROM event WHERE Custom='' AND PeriodID NOT "
                                              "IN (SELECT PeriodID FROM period) ORDER BY EventID")))
        return run.Fail();
    // Filled in step: periods[i] is the missing key of events[i]. Both must get one entry per row,
    // or the lines below would pair an event with the wrong period.
    QList<qint64> events;
    QStringList periods;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        events << rows.Column(QStringLiteral("EventID")).IntegerValue();
        periods << rows.Column(QStringLiteral("PeriodID")).StringValue();
    }
    rows.Close();
    const QHash<qint64, QString> texts = Events::EventDescriptions(events, true);
    for (qsizetype i = 0; i < events.size(); ++i)
        run.Finding(QStringLiteral("Inavlid Period ID ") + periods[i] + QStringLiteral(" in Event ") +
                    texts.value(events[i]));
    // Goes through DeleteEvents and not a plain DELETE, because tickets and other records hang on
    // an event and have to go with it.
    return !run.Repair() || DeleteEvents(run, events);
}

}  // namespace

// No trimming and no dropping of empty parts: "3,,5" gives "3", "" and "5", and "3, 5" gives "3"
// and " 5".
QStringList ListPieces(const QString& list) { return list.split(QLatin1Char(',')); }

// Sends the pieces as a derived table of numbered rows and lets the server test each with EXISTS.
// Ord is the piece's index in its chunk, so an answer finds its piece whatever order the rows come
// back in.
bool PiecesFound(TravelList list, const QStringList& pieces, QHash<QString, bool>& found)
{
    const QString existing = list == TravelList::Periods
                                 ? QStringLiteral("EXISTS (SELECT 1 FROM period WHERE period.PeriodID = pieces.Piece)")
                                 : QStringLiteral("EXISTS (SELECT 1 FROM area WHERE area.AreaID = pieces.Piece)");
    QStringList distinct;
    for (const QString& piece : pieces)
        if (!found.contains(piece)) {
            // The entry marks the piece as asked, which drops repeats, and is also its answer
            // until the server says otherwise. A piece already in found on entry is not asked
            // again and keeps its value.
            found.insert(piece, false);
            distinct << piece;
        }
    // For 2500 distinct pieces this runs three queries, of 1000, 1000 and 500 pieces, the largest
    // with 2000 bound values. With no pieces there is no query and the result is true.
    for (qsizetype first = 0; first < distinct.size(); first += kPiecesPerQuery) {
        const QStringList chunk = distinct.mid(first, kPiecesPerQuery);
        QStringList selects;
        QVariantList params;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            // A UNION takes its column names from its first SELECT, so only that one needs the
            // aliases Ord and Piece.
            selects << (i == 0 ? QStringLiteral("SELECT ? AS Ord, ? AS Piece") : QStringLiteral("SELECT ?, ?"));
            params << Data::Id(i) << chunk[i];
        }
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT pieces.Ord, ") + existing + QStringLiteral(" AS Found FROM (") +
                                 selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS pieces"),
                             params))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 ord = rows.Column(QStringLiteral("Ord")).IntegerValue();
            // Guards the index into chunk, as the number comes back from the server and an index
            // out of range would be invalid.
            if (ord >= 0 && ord < chunk.size())
                found.insert(chunk[ord], rows.Column(QStringLiteral("Found")).IntegerValue() != 0);
        }
        rows.Close();
    }
    return true;
}

// Each step has its own progress point in front of it, which is also where a Cancel takes effect.
// Points 6 and 7 pass no status, so they move the progress only.
bool CheckPeriods(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Periods");
    if (!run.Point(5, status)) return false;
    run.Heading(status);
    if (!CheckTimeOffEntries(run)) return false;
    if (!run.Point(6)) return false;
    if (!CheckEventPeriods(run)) return false;
    if (!run.Point(7)) return false;
    return CheckTravelList(run, TravelList::Periods, QStringLiteral("Inavlid Period ID(s) in Travel Rule "));
}

bool CheckAreas(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Areas");
    if (!run.Point(19, status)) return false;
    run.Heading(status);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT LocID, AreaID, `Name` FROM loc WHERE AreaID NOT IN (SELECT "
                                              "AreaID FROM area) ORDER BY `Name`, LocID")))
        return run.Fail();
    QList<qint64> locations;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        run.Finding(QStringLiteral("Inavlid Area ID ") + rows.Column(QStringLiteral("AreaID")).StringValue() +
                    QStringLiteral(" in Location ") + rows.Column(QStringLiteral("Name")).StringValue());
        locations << rows.Column(QStringLiteral("LocID")).IntegerValue();
    }
    // Closed here because the repair below uses the same row set for its own query.
    rows.Close();
    if (run.Repair() && !locations.isEmpty()) {
        // Into the area with the lowest key; without any area nothing is written.
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT MIN(AreaID) AS FirstArea FROM area"))) return run.Fail();
        // MIN over an empty table still returns one row, holding NULL, so the NULL test is what
        // detects that there is no area.
        const bool anyArea = !rows.AfterLastRow() && !rows.Column(QStringLiteral("FirstArea")).IsNull();
        const qint64 area = anyArea ? rows.Column(QStringLiteral("FirstArea")).IntegerValue() : 0;
        rows.Close();
        if (anyArea) {
            qint64 moved = 0;
            // A location given an area meanwhile keeps it.
            for (const QList<qint64>& chunk : Batch::Chunks(locations, Batch::kMaxBoundValues - 1)) {
                // The area comes first because its mark stands before the key list in the
                // statement. It takes up one bound value, which is why the chunks are one smaller
                // than the limit.
                QVariantList params{Data::Id(area)};
                params << Batch::IdParams(chunk);
                if (!Data::SQLExecute(QStringLiteral("UPDATE loc SET AreaID=?, Seq=Seq+1 WHERE LocID IN (") +
                                          Batch::Marks(chunk.size()) +
                                          QStringLiteral(") AND AreaID NOT IN (SELECT AreaID FROM area)"),
                                      params))
                    return run.Fail();
                // Read after each statement, since the count belongs to the last one executed; a
                // later chunk would replace it.
                moved += Data::DB->AffectedRows();
            }
            run.Repaired(moved);
            run.Changed(ItemType::Loc, locations);
        }
    }
    // The same point a second time: locations and travel rules share it, and the call gives the
    // user another chance to cancel before the rules are read.
    if (!run.Point(19)) return false;
    return CheckTravelList(run, TravelList::Areas, QStringLiteral("Inavlid Area ID(s) in Travel Rule "));
}

}  // namespace Maintenance::CheckParts
