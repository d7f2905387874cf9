// The counselor coverage summary and the staff department mix, each one
// grouped query laid out as a ruled table.

#include "reports/staff/CoverageReports.h"

#include "reports/staff/RuledTable.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"

#include <cmath>

namespace Reports {

namespace {

// Every visible event of the range with the bunk ticketed and one of the
// bunk's own active people on staff; grouped by bunk and person.
const QString kCoverageSelect = QStringLiteral(
    "SELECT bunk.BunkID, bunk.`Name` AS BunkName, staff.StaffID, staff.Firstname, staff.Lastname, staff.Nickname, "
    "staff.UseNickname, SUM(CASE WHEN stkt.Level=1 THEN 1 ELSE 0 END) AS Level1Count, "
    "SUM(CASE WHEN stkt.Level=2 THEN 1 ELSE 0 END) AS Level2Count, "
    "SUM(CASE WHEN stkt.Level=3 THEN 1 ELSE 0 END) AS Level3Count "
    "FROM event INNER JOIN btkt ON event.EventID=btkt.EventID INNER JOIN bunk ON btkt.BunkID=bunk.BunkID "
    "INNER JOIN stkt ON event.EventID=stkt.EventID "
    "INNER JOIN staff ON stkt.StaffID=staff.StaffID AND staff.BunkID=btkt.BunkID "
    "WHERE event.HiddenEvent=0 AND staff.Active<>0 AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "GROUP BY bunk.BunkID, staff.StaffID "
    "ORDER BY bunk.DisplayOrder, bunk.`Name`, bunk.BunkID, staff.Lastname, staff.Firstname, staff.StaffID");

// Each active person with a second department, over their tickets on visible
// events of the range: per slot, the tickets on activities of its department.
const QString kDeptMixSelect = QStringLiteral(
    "SELECT staff.StaffID, staff.Firstname, staff.Lastname, staff.Nickname, staff.UseNickname, "
    "D1.`Name` AS Dept1, D2.`Name` AS Dept2, D3.`Name` AS Dept3, "
    "SUM(CASE WHEN act.DeptID=staff.Dept1ID THEN 1 ELSE 0 END) AS Dept1Count, staff.Dept1Target, "
    "SUM(CASE WHEN act.DeptID=staff.Dept2ID THEN 1 ELSE 0 END) AS Dept2Count, staff.Dept2Target, "
    "SUM(CASE WHEN act.DeptID=staff.Dept3ID THEN 1 ELSE 0 END) AS Dept3Count, staff.Dept3Target "
    "FROM staff INNER JOIN stkt ON staff.StaffID=stkt.StaffID INNER JOIN event ON stkt.EventID=event.EventID "
    "INNER JOIN act ON event.ActID=act.ActID LEFT JOIN dept D1 ON staff.Dept1ID=D1.DeptID "
    "LEFT JOIN dept D2 ON staff.Dept2ID=D2.DeptID LEFT JOIN dept D3 ON staff.Dept3ID=D3.DeptID "
    "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0 AND staff.Active<>0 "
    "AND staff.Dept2ID<>0 "
    "GROUP BY staff.StaffID "
    "ORDER BY staff.Lastname, staff.Firstname, staff.StaffID");

// A nickname in use stands alone, without the last name. Both queries therefore have to select
// UseNickname, Nickname, Firstname and Lastname under exactly these names.
QString PersonName(const Data::RowSet& rows)
{
    if (rows.Column(QStringLiteral("UseNickname")).BooleanValue()) return rows.Column(QStringLiteral("Nickname")).StringValue();
    return rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
           rows.Column(QStringLiteral("Lastname")).StringValue();
}

// How closely the counts follow the targets (percent): 100 when exactly, down
// to -100; truncated toward zero. The counts total above 0.
qint64 DeptMixScore(const double targets[3], const double counts[3])
{
    // This is the divisor below, so the caller drops people whose three counts are all zero before
    // asking for a score.
    const double total = counts[2] + (counts[1] + counts[0]);
    double q = 1.0;
    // Each slot takes off the distance between its target share and its actual share. Targets 50,
    // 50, 0 with counts 3, 1, 0 lose 0.25 twice and score 50; a target of 100 in one slot with all
    // tickets in another loses 1 twice and scores -100.
    for (int k = 0; k < 3; ++k) q -= std::fabs(targets[k] / 100.0 - counts[k] / total);
    return qint64(std::trunc(100.0 * q));
}

// The percent places the middle of the text, not its left edge. Row prints its cells at the same
// stops, so a count stands centred under its head; a text that would pass the right edge is moved
// left.
RuledColumn Centred(const QString& head, qint64 percent) { return {head, {percent, RuledAlign::Centre}}; }

}  // namespace

bool PrintCounselorCoverage(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    Data::RowSet rows;
    // The days bind to the two placeholders in order, first day then last. A failed query leaves
    // before anything is drawn.
    if (!Data::SQLSelect(rows, kCoverageSelect, {Data::Id(first), Data::Id(last)})) return false;

    // Creating the table prints nothing: the title and heads come out with the first row, so a
    // range without rows yields the footer alone.
    RuledTable table(Data::BunkWord + QStringLiteral(" Counselor Coverage Summary ") +
                         Data::CountedDaysText(first, last),
                     {{QString(), {}},
                      Centred(Data::StktLevel1Word, 56),
                      Centred(Data::StktLevel2Word, 74),
                      Centred(Data::StktLevel3Word, 93)});
    qint64 bunk = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 rowBunk = rows.Column(QStringLiteral("BunkID")).IntegerValue();
        // Comparing with the previous row is enough because the query's order keeps a bunk's rows
        // together. The first row has no predecessor and starts no group. A group start adds a
        // second rule above the row, except where the row opens a new page.
        const bool newBunk = table.Rows() > 0 && rowBunk != bunk;
        bunk = rowBunk;
        // The cells are matched to the columns by position, so their order has to follow the heads
        // above.
        table.Row(g,
                  {rows.Column(QStringLiteral("BunkName")).StringValue() + QLatin1Char(' ') + PersonName(rows),
                   rows.Column(QStringLiteral("Level1Count")).StringValue(),
                   rows.Column(QStringLiteral("Level2Count")).StringValue(),
                   rows.Column(QStringLiteral("Level3Count")).StringValue()},
                  newBunk);
    }
    rows.Close();
    table.Footer(g);
    return true;
}

bool PrintStaffDeptMix(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, kDeptMixSelect, {Data::Id(first), Data::Id(last)})) return false;

    RuledTable table(Data::BunkWord + QStringLiteral(" Counselor Department Mix ") + Data::CountedDaysText(first, last),
                     {{QString(), {}},
                      Centred(QStringLiteral("Score"), 30),
                      Centred(QStringLiteral("Department 1"), 52),
                      Centred(QStringLiteral("Department 2"), 74),
                      Centred(QStringLiteral("Department 3"), 96)});
    // The note takes the place of the score and the shares. It starts left-aligned at 41 percent,
    // between the centres of the Score and Department 1 columns, and runs on across the department
    // columns.
    const RuledStop note{41, RuledAlign::Left};
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        double targets[3], counts[3];
        QString shares[3];
        for (int k = 0; k < 3; ++k) {
            // The query's column names are put together from the slot, such as Dept2, Dept2Target
            // and Dept2Count, so renaming an alias there means changing this loop too.
            const QString slot = QStringLiteral("Dept%1").arg(k + 1);
            targets[k] = double(rows.Column(slot + QStringLiteral("Target")).IntegerValue());
            counts[k] = double(rows.Column(slot + QStringLiteral("Count")).IntegerValue());
            // A slot without tickets keeps an empty text even if it has a target. Otherwise the
            // cell reads name, target and count, such as "Arts 50% 3".
            if (counts[k] > 0)
                shares[k] = rows.Column(slot).StringValue() + QLatin1Char(' ') + QString::number(qint64(targets[k])) +
                           QStringLiteral("% ") + rows.Column(slot + QStringLiteral("Count")).StringValue();
        }
        // Someone whose tickets all fall outside their own departments gets no row. This has to
        // come before the score, which divides by this sum, and it also means that such a person's
        // targets are not checked.
        if (counts[2] + (counts[1] + counts[0]) <= 0) continue;
        const QString name = PersonName(rows);
        // The targets are whole numbers held as doubles, so their sum is exact and can be compared
        // directly. Targets 50, 30 and 10 make 90 and bring the note instead of a score.
        if ((targets[0] + targets[1]) + targets[2] != 100.0) {
            table.Row(g, std::vector<RuledCell>{{name, {}}, {QStringLiteral("Department targets do not total 100%"), note}});
            continue;
        }
        table.Row(g, {name, QString::number(DeptMixScore(targets, counts)) + QLatin1Char('%'), shares[0], shares[1], shares[2]});
    }
    rows.Close();
    // The footer goes one line further down when no row was printed, so it has to follow the last
    // row.
    table.Footer(g);
    return true;
}

}  // namespace Reports
