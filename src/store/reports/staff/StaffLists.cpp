// The staff lists: active staff, unit rosters, department staff, the
// time-off staff list and name placards.

#include "reports/staff/StaffLists.h"

#include "reports/DayTable.h"
#include "reports/launchers/Statements.h"
#include "reports/staff/StaffLine.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "model/People.h"

#include <QHash>

#include <functional>
#include <vector>

namespace Reports {

namespace {

// The StaffType of campers, whom the staff lists leave out.
constexpr qint64 kStaffListsCamperType = 14;

// Every column of the people with the names of their plan, bunk, unit and
// three departments.
const QString kStaffWithNames = QStringLiteral(
    "SELECT staff.*, timeoffplan.`Name` AS TimeOffPlanName, bunk.`Name` AS BunkName, unit.`Name` AS UnitName, "
    "d1.`Name` AS Dept1Name, d2.`Name` AS Dept2Name, d3.`Name` AS Dept3Name "
    "FROM (((((bunk RIGHT JOIN staff ON bunk.BunkID = staff.BunkID) LEFT JOIN unit ON staff.UnitID = unit.UnitID) "
    "LEFT JOIN dept AS d1 ON staff.Dept1ID = d1.DeptID) LEFT JOIN dept AS d2 ON staff.Dept2ID = d2.DeptID) "
    "LEFT JOIN dept AS d3 ON staff.Dept3ID = d3.DeptID) "
    "LEFT JOIN timeoffplan ON staff.TimeOffPlanID = timeoffplan.TimeOffPlanID ");

// The active counselors of units (the %IN% list) with their bunk's name and
// display order, departments and plan: by unit, then by the bunk's display
// order (no bunk first), type, last and first name.
const QString kUnitCounselors = QStringLiteral(
    "SELECT staff.StaffID, staff.UnitID, staff.Firstname, staff.Lastname, staff.Nickname, staff.UseNickname, "
    "staff.Veteran, staff.XCIT, staff.StartDate, staff.EndDate, staff.StaffType, bunk.`Name` AS BunkName, "
    "dept_1.`Name` AS Dept1Name, staff.Dept1Target, dept_2.`Name` AS Dept2Name, staff.Dept2Target, "
    "dept_3.`Name` AS Dept3Name, staff.Dept3Target, staff.DayOff, staff.NitOff, staff.DayChoice, staff.NitChoice, "
    "staff.SpecialOff, timeoffplan.`Name` AS TimeOffPlanName "
    "FROM ((((staff LEFT JOIN bunk ON staff.BunkID = bunk.BunkID) "
    "LEFT JOIN dept AS dept_1 ON staff.Dept1ID = dept_1.DeptID) LEFT JOIN dept AS dept_2 ON staff.Dept2ID = "
    "dept_2.DeptID) LEFT JOIN dept AS dept_3 ON staff.Dept3ID = dept_3.DeptID) "
    "LEFT JOIN timeoffplan ON staff.TimeOffPlanID=timeoffplan.TimeOffPlanID "
    "WHERE staff.Active=1 AND staff.StaffType IN (?,?,?) AND staff.UnitID IN (%IN%) "
    "ORDER BY staff.UnitID, bunk.DisplayOrder, staff.StaffType, staff.LastName, staff.FirstName, staff.StaffID");

// Runs the statement once for each chunk of the ids, %IN% standing for the
// chunk's marks, the leading values bound before them; every row goes to
// take. False after a reported failure.
bool SelectStaffForIds(const QString& sql, const QVariantList& leading, const QList<qint64>& ids,
                  const std::function<void(const Data::RowSet&)>& take)
{
    // Repeats are dropped before the split because an id standing in two chunks would hand its
    // rows to take twice. The ORDER BY of a statement holds only within one chunk, so callers
    // collect the rows by id and take the final order from their own list.
    for (const QList<qint64>& chunk : ::Batch::Chunks(::Batch::Distinct(ids))) {
        Data::RowSet rows;
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), ::Batch::Marks(chunk.size()));
        // The leading values are bound first, so their marks must stand before %IN% in the
        // statement. For kUnitCounselors and the units 5 and 9 the values are 1, 2, 7, 5, 9. When
        // a later chunk fails, take has already received the rows of the earlier ones, and the
        // caller must drop what it collected.
        if (!Data::SQLSelect(rows, text, leading + ::Batch::IdParams(chunk))) return false;
        // The same row set is handed over each time and then moves on, so take has to copy out
        // what it wants to keep.
        for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
        rows.Close();
    }
    return true;
}

// The usual heading: the report heading and the title centred, 2 points up.
void StaffListHeading(orvo::Graphics& g, const QString& title)
{
    // The page is started here, so call this only once there is something to print. The larger
    // size ends with the heading, and the lines that follow are in the size set before it.
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title, false);
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);
}

// Moves down by the given number of lines from the last text and prints the engine's footer text
// there.
void StaffListFooter(orvo::Graphics& g, qint64 lines)
{
    orvo::NewLine(g, lines);
    orvo::Print(g, orvo::ReportFooter);
}

// A line per row of the statement under the title; nothing when it finds no
// one. False when the statement failed.
bool PrintStaffRows(orvo::Graphics& g, const QString& title, const QString& sql, const QVariantList& values,
                    const StaffLineLayout& layout)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    // Tested before the heading is drawn, so that an empty result leaves no page with only a
    // title. It still counts as success, because only a failed statement gives false.
    if (rows.AfterLastRow()) return true;
    StaffListHeading(g, title);
    // The lines come in the order of the statement; nothing is sorted here, so any order wanted on
    // paper belongs into its ORDER BY.
    PrintStaffLines(g, ReadStaffPeople(rows), layout);
    rows.Close();
    StaffListFooter(g, 1);
    return true;
}

// ---- Unit rosters ----

struct RosterUnit {
    QString Name;
    // The zeros matter for a unit whose row was not found: the default RosterUnit taken for it has
    // an empty name and no leader ids, and both leader lines then print an empty text.
    qint64 Leader = 0, Assistant = 0;
};

// Gives a word for types 2 and 7 only. Type 1, the third type kUnitCounselors is asked for, gets
// an empty text, as would any other type.
QString RosterType(const StaffPerson& p)
{
    return p.StaffType == 2 ? Data::CALWord : p.StaffType == 7 ? Data::CAL2Word : QString();
}

// One roster line: the bunk, the counselor type's word, the name with its
// nickname and partial-season dates, the marks, departments and time off.
// Every column is printed on every line, one text each, empty where the
// person has nothing for it, so that a CSV file of several units has one
// set of fields.
void PrintRosterLine(orvo::Graphics& g, const StaffPerson& p, const QString& bunk, bool notes)
{
    orvo::Print(g, bunk);
    orvo::Tab(g, 8);
    orvo::Print(g, RosterType(p));
    orvo::Tab(g, 15);
    // Name, nickname and dates are joined into one text because they form a single field. The
    // dates are added only for a partial season; the blank after the name is there even when no
    // nickname follows.
    orvo::Print(g, StaffFullName(p) + QLatin1Char(' ') + StaffNicknamePiece(p) +
                       (PartialSeason(p.StartDate, p.EndDate) ? StayText(p.StartDate, p.EndDate) : QString()));
    orvo::Tab(g, 40);
    orvo::Print(g, p.Veteran ? QStringLiteral("Vet") : QString());
    orvo::Tab(g, 45);
    orvo::Print(g, p.XCIT ? QStringLiteral("x-CIT") : QString());
    orvo::Tab(g, 55);
    // The pieces are joined before printing, so that a person with three departments takes one
    // field just like a person with none.
    orvo::Print(g, StaffDeptPieces(p, DeptShare::Bracketed, true).join(QString()));
    orvo::Tab(g, 80);
    orvo::Print(g, StaffTimeOff(p, QStringLiteral("     "), notes));
    orvo::NewLine(g, 1);
}

// Draws one unit from data already read and runs no query, so it cannot fail halfway. The
// counselors must arrive sorted by bunk, because a new group is recognised only by a change of the
// bunk's name from one person to the next.
void PrintUnitRoster(orvo::Graphics& g, qint64 unitId, const RosterUnit& unit, const QHash<qint64, QString>& leaders,
                     const std::vector<StaffPerson>& counselors, bool notes)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 2);
    orvo::Center(g, QStringLiteral("Counselors & ") + Data::BunkWordPlural, false);
    orvo::NewLine(g, 1);
    // Id 0 stands for the staff without a unit. There is no unit row behind it, so it gets a fixed
    // title and no leader lines.
    if (unitId == 0) {
        orvo::Center(g, Data::UnitWord + QStringLiteral(" [none]"), false);
        orvo::NewLine(g, 2);
    } else {
        orvo::Center(g, Data::UnitWord + QLatin1Char(' ') + unit.Name, false);
        orvo::NewLine(g, 2);
        orvo::ChangeFontSize(g, 1);
        orvo::Print(g, Data::UnitWord + QStringLiteral(" Leader:"));
        orvo::Tab(g, 30);
        // An id of 0 or less means that nobody is assigned. A positive id for which no name was
        // found also gives an empty text, since the hash returns an empty string for a key it
        // lacks.
        orvo::Print(g, unit.Leader > 0 ? leaders.value(unit.Leader) : QString());
        orvo::NewLine(g, 1);
        orvo::Print(g, QStringLiteral("Assistant ") + Data::UnitWord + QStringLiteral(" Leader:"));
        orvo::Tab(g, 30);
        orvo::Print(g, unit.Assistant > 0 ? leaders.value(unit.Assistant) : QString());
        orvo::NewLine(g, 2);
    }
    orvo::RestoreFontSize(g);
    // The heads; the type, mark and trainee columns have none, an empty
    // text each where the cursor stands (a field each on a CSV file).
    orvo::Print(g, Data::BunkWord);
    // Counting the empty ones there are seven heads, matching the seven texts of PrintRosterLine.
    // A column added or removed there needs the same change here, or the heads of a CSV file shift
    // against their values.
    orvo::Print(g, QString());
    orvo::Tab(g, 15);
    orvo::Print(g, QStringLiteral("Name"));
    orvo::Print(g, QString());
    orvo::Print(g, QString());
    orvo::Tab(g, 55);
    orvo::Print(g, QStringLiteral("Department"));
    orvo::Tab(g, 80);
    orvo::Print(g, QStringLiteral("Time Off"));
    orvo::NewLine(g, 1);

    // Each bunk's group after an empty line; the first group, of the
    // counselors without a bunk, right under the headings.
    QString shownBunk;
    for (const StaffPerson& p : counselors) {
        // The starting name is a null string, which Qt treats as equal to an empty one, so people
        // without a bunk cause no empty line. With the bunks none, none, A, A, B an empty line
        // comes before the first A and before B.
        if (p.BunkName != shownBunk) {
            orvo::NewLine(g, 1);
            shownBunk = p.BunkName;
        }
        PrintRosterLine(g, p, shownBunk, notes);
    }
    // Printed even when the unit has no counselors, so each unit asked for ends with a footer.
    StaffListFooter(g, 2);
}

}  // namespace

bool PrintActiveStaffList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    // Text and values both come from the options, so the choice of people and their order are the
    // caller's. The columns must be those the staff reader expects.
    const BoundStatement statement = StoredStatement(params);
    return PrintStaffRows(g, QStringLiteral("Active Staff List"), statement.Sql, statement.Values, StaffLineLayout());
}

bool PrintUnitRosters(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QList<qint64> unitIds = ListIds(params, QStringLiteral("UnitList"));
    const bool notes = params.Value(QStringLiteral("TimeOffNotes")).toBool();
    // An empty list is no failure; the report succeeds without drawing anything.
    if (unitIds.isEmpty()) return true;

    // All three reads come before the first page is drawn, so a failed query leaves no
    // half-finished roster. The results are keyed by unit id, which lets the last loop follow the
    // order of the list.
    QHash<qint64, RosterUnit> units;
    if (!SelectStaffForIds(QStringLiteral("SELECT UnitID, `Name`, LeaderStaffID, AsstLeaderStaffID FROM unit "
                                     "WHERE UnitID IN (%IN%)"),
                      {}, unitIds, [&units](const Data::RowSet& row) {
                          units.insert(row.Column(QStringLiteral("UnitID")).IntegerValue(),
                                       {row.Column(QStringLiteral("Name")).StringValue(),
                                        row.Column(QStringLiteral("LeaderStaffID")).IntegerValue(),
                                        row.Column(QStringLiteral("AsstLeaderStaffID")).IntegerValue()});
                      }))
        return false;

    QHash<qint64, std::vector<StaffPerson>> counselors;
    // The three values fill StaffType IN (?,?,?), and RosterType has to suit the same types. All
    // rows of a unit come from one chunk, so its counselors keep the statement's order by bunk
    // when they are appended.
    if (!SelectStaffForIds(kUnitCounselors, {Data::Id(1), Data::Id(2), Data::Id(7)}, unitIds,
                      [&counselors](const Data::RowSet& row) {
                          StaffPerson p = ReadStaffPerson(row);
                          // The unit id is still valid as the key: std::move only casts, and the
                          // person is moved inside push_back, after the key has been looked up.
                          counselors[p.UnitID].push_back(std::move(p));
                      }))
        return false;

    QList<qint64> leaderIds;
    for (const RosterUnit& unit : units)
        for (const qint64 id : {unit.Leader, unit.Assistant})
            if (id > 0) leaderIds << id;
    bool read = true;
    // The names for all units are fetched together, instead of once per unit. The flag tells a
    // failed read from a leader who simply has no name in the result.
    const QHash<qint64, QString> leaders = People::PersonNames(leaderIds, false, false, &read);
    if (!read) return false;

    // Runs over the list as given, not the distinct ids, so a repeated unit prints again. The
    // value lookups return defaults for a unit without a row or without counselors, and its block
    // is still printed.
    for (const qint64 id : unitIds)
        PrintUnitRoster(g, id, units.value(id), leaders, counselors.value(id), notes);
    return true;
}

bool PrintDeptStaffList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QList<qint64> deptIds = ListIds(params, QStringLiteral("DeptList"));
    if (deptIds.isEmpty()) return true;
    // One statement is used here instead of SelectStaffForIds. A person holding departments from
    // two chunks would be found once in each, and the order by name would hold only within a
    // chunk.
    const QList<qint64> distinct = ::Batch::Distinct(deptIds);
    const QString marks = ::Batch::Marks(distinct.size());
    const QVariantList ids = ::Batch::IdParams(distinct);

    // Everyone who holds one of the departments, each once, by name.
    Data::RowSet rows;
    // kStaffWithNames ends after its joins with a blank, so the WHERE can be appended directly.
    // The marks appear three times, once per department slot, and the ids are bound as often: for
    // departments 4 and 6 the values are 4, 6, 4, 6, 4, 6 and then the camper type 14.
    if (!Data::SQLSelect(rows,
                         kStaffWithNames + QStringLiteral("WHERE (staff.Dept1ID IN (") + marks +
                             QStringLiteral(") OR staff.Dept2ID IN (") + marks + QStringLiteral(") OR staff.Dept3ID IN (") +
                             marks +
                             QStringLiteral(")) AND staff.Active<>0 AND staff.StaffType<>? "
                                            "ORDER BY staff.Lastname, staff.Firstname, staff.StaffID"),
                         ids + ids + ids + QVariantList{Data::Id(kStaffListsCamperType)}))
        return false;
    // The people are copied out in full because the same row set serves the next query.
    std::vector<StaffPerson> people;
    for (; !rows.AfterLastRow(); rows.MoveNext()) people.push_back(ReadStaffPerson(rows));
    rows.Close();
    if (people.empty()) return true;

    QHash<qint64, QString> descriptions;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DeptID, Description FROM dept WHERE DeptID IN (") + marks +
                                   QLatin1Char(')'),
                         ids))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        descriptions.insert(rows.Column(QStringLiteral("DeptID")).IntegerValue(),
                            rows.Column(QStringLiteral("Description")).StringValue());
    rows.Close();

    StaffLineLayout layout;
    layout.BunkTypes = {12, 13};
    for (const qint64 id : deptIds) {
        std::vector<StaffPerson> members;
        // The scan keeps the order by name. Someone in departments 4 and 6 is copied into both
        // lists, while someone with department 4 in two slots is added once, since the three tests
        // form one condition.
        for (const StaffPerson& p : people)
            if (p.DeptID[0] == id || p.DeptID[1] == id || p.DeptID[2] == id) members.push_back(p);
        // Skipped before the heading starts a page, so a department without members leaves no
        // blank one.
        if (members.empty()) continue;
        StaffListHeading(g, QStringLiteral("Department ") + descriptions.value(id));
        PrintStaffLines(g, members, layout);
        StaffListFooter(g, 1);
    }
    return true;
}

bool PrintPlacards(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    struct Placard {
        QString First, Last, Bunk;
    };
    const QList<qint64> staffIds = ListIds(params, QStringLiteral("StaffList"));
    QHash<qint64, Placard> placards;
    // The left join keeps people without a bunk, whose bunk text is then empty. The rows arrive in
    // no fixed order, so they are stored by id and printed later by the list.
    if (!SelectStaffForIds(QStringLiteral("SELECT staff.StaffID, FirstName, LastName, bunk.Name AS Bunkname "
                                     "FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID "
                                     "WHERE staff.StaffID IN (%IN%)"),
                      {}, staffIds, [&placards](const Data::RowSet& row) {
                          placards.insert(row.Column(QStringLiteral("StaffID")).IntegerValue(),
                                          {row.Column(QStringLiteral("FirstName")).StringValue(),
                                           row.Column(QStringLiteral("LastName")).StringValue(),
                                           row.Column(QStringLiteral("Bunkname")).StringValue()});
                      }))
        return false;

    for (const qint64 id : staffIds) {
        // Looked up with constFind instead of value, because a default Placard would print a page
        // with empty names for an id that has no person.
        const auto found = placards.constFind(id);
        if (found == placards.cend()) continue;
        const Placard& p = *found;
        orvo::NewPage(g);
        orvo::Print(g, p.Last + QStringLiteral(", ") + p.First);
        // The brackets are left out along with the bunk, so a person without one does not get an
        // empty pair.
        if (!p.Bunk.isEmpty()) orvo::Print(g, QStringLiteral("   (") + p.Bunk + QLatin1Char(')'));
        orvo::NewLine(g, 6);
        // Sets the size outright, whereas the list headings change it by a step. It must be
        // restored before the next person, or that placard's small top line would come out in 72
        // points too.
        orvo::SetFontSize(g, 72);
        orvo::Center(g, p.First + QLatin1Char(' ') + p.Last, true);
        orvo::NewLine(g, 1);
        orvo::Center(g, p.Bunk, true);
        orvo::RestoreFontSize(g);
    }
    return true;
}

bool PrintTimeOffStaffList(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    StaffLineLayout layout;
    layout.Mark = 0;
    layout.Bunk = 20;
    layout.Type = 35;
    layout.Depts = 65;
    layout.Share = DeptShare::None;
    layout.TimeOff = 85;
    layout.Joiner = QStringLiteral(" / ");
    layout.BunkTypes = {12, 13};
    // The camper type is the only bound value. The plan is left-joined in kStaffWithNames, so
    // people without a plan stay in the list, and PrintStaffRows draws nothing if nobody is found.
    return PrintStaffRows(g, QStringLiteral("Staff List"),
                          kStaffWithNames + QStringLiteral("WHERE staff.Active<>0 AND staff.StaffType<>? "
                                                           "ORDER BY staff.SpecialOff DESC, timeoffplan.Name, "
                                                           "staff.DayOff, staff.NitOff, staff.Lastname, "
                                                           "staff.Firstname, staff.StaffID"),
                          {Data::Id(kStaffListsCamperType)}, layout);
}

}  // namespace Reports
