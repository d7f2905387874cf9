#pragma once
// The activity summaries: cross tables of how many events of each activity a
// range of days holds, one row per activity (split by event type where the
// report counts by type), one column per bunk, unit or sign-up event type.
//
// On paper, PDF and the preview the table is ruled: a band of column heads
// on every page (bunk and event-type names turned a quarter turn, unit names
// flat, wrapped within their columns, the band as deep as the deepest),
// under it rows 16 points high with a rule along the top, a rule left
// of every column and the table's right edge, the counts centred in their
// cells; in the bunk summary a column whose bunk starts another unit has a
// double rule. The title stands on the first page only. On a text or CSV
// file each row is one line or record (the label, then the cells at their
// columns' tab stops or as fields), the heads once.
//
// Rows are kept apart by the activity's id (and the event type's), never by
// name: two activities of one name are two rows. A table without columns or
// without counts prints its title (when the report has one) and the footer.
// A failed query has been reported by the SQL routines; the routine returns
// false at once (no footer) and the engine discards the output.

#include "orvo/Orvo.h"

#include <QList>
#include <QString>

#include <vector>

namespace Reports {

// "DayBegin", "DayEnd" and "ActID" (0: every activity; else the one counted):
// per bunk that holds a ticket on any event of the range, the bunk tickets on
// the range's visible events of each activity and event type. Titled only
// for every activity.
bool PrintBunkActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "DayBegin", "DayEnd": per unit (every unit), the staff tickets of the
// unit's default staff member on the range's visible events of each activity
// and event type.
bool PrintUnitActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "DayBegin", "DayEnd": per event type that takes camper sign-ups and has an
// event in the range (hidden or not), the range's visible events of each
// activity.
bool PrintETypeActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// ---- The table the three draw ----

struct SummaryColumn {
    qint64 Key = 0;
    QString Name;
    bool GroupStart = false;  // a double rule on its left (a new unit of bunks)
};
struct SummaryCount {
    qint64 ColumnKey = 0;
    QString Count;
};
struct SummaryRow {
    QString Label;
    QList<SummaryCount> Counts;  // a count of a key that is no column is left out
};
struct SummaryTable {
    QString Title;       // empty: no title
    bool TurnedHeads = false;
    std::vector<SummaryColumn> Columns;
    std::vector<SummaryRow> Rows;
};
// Draws the table and the footer from the cursor where the output opened.
void PrintSummaryTable(orvo::Graphics& g, const SummaryTable& table);

// ---- The main window's live summary ----

// The bunk summary of one activity over the active day range
// (Data::DayBegin, Data::DayEnd): the output's title (the bunk word and
// " Activity Summary"), landscape whatever the user's option, re-runnable.
struct SummaryLaunch {
    QString Title;
    qint64 Orientation = 0;
    bool Force = false;
    orvo::ReportParams Params;
};
SummaryLaunch LiveBunkActivitySummary(qint64 actId);
// Runs it to the current output; true when it came out.
bool RunLiveBunkActivitySummary(qint64 actId);

}  // namespace Reports
