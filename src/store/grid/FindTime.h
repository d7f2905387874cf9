#pragma once
// The free times the main window's Find Time search leaves for a bunk and an
// activity, in the shape the results window takes them: the prompt, the two
// column headings, the bunk and one row per free activity-location in each
// free day and period.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace FindTime {

struct Row {
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 ActLocID = 0;   // the tag of the row's Location cell
    QString TimeText;      // the Time column: week, weekday, date and the period's name
    QString ActLocName;    // the Location column
    QString Tag;           // "day,period", both in decimal
};

struct Results {
    qint64 BunkID = 0;
    QString Prompt;
    QStringList Headings;
    std::vector<Row> Rows;
};

// The key of a day and period in the scratch table: "D5P12". The deleting
// statements build the same text with CONCAT, so the two must agree.
QString TimeKey(qint64 dayOfCamp, qint64 periodId);

// How many candidate rows one INSERT carries (eight bound values a row keeps
// a statement well below the server's limit of placeholders).
inline constexpr int kRowsPerInsert = 2000;

// What shows the results: the results window registers itself here, tests
// install a recorder. Without one the main window says that the results
// window is not available yet. Each search that finds something calls it
// once, with its own results.
using ResultsOpener = std::function<void(const Results&)>;
void SetResultsOpener(ResultsOpener opener);
const ResultsOpener& CurrentResultsOpener();

}  // namespace FindTime
