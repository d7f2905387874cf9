#pragma once
// The person line of the staff lists: a person's name, veteran mark, bunk,
// type with unit or bunk, departments with their shares and time off, each at
// a report's own tab stop, and the dates of a stay shorter than the season on
// a line of its own. Reports differ in their stops, in how a department's
// share is written and in what joins the day off to the night off, so a
// report describes its line with a StaffLineLayout; the pieces are also
// offered alone for lines laid out otherwise.
//
// Each column of a line is printed as one text, empty where the person has
// nothing for it, so on a CSV file every record has a field for every column
// of the report's layout, whoever is listed: a spreadsheet of several
// sections keeps one set of fields.

#include "orvo/Orvo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace Data {
class RowSet;
}

namespace Reports {

// What a staff line shows of one person.
struct StaffPerson {
    qint64 StaffID = 0;
    QString Firstname, Lastname, Nickname, EMail;
    bool UseNickname = false;
    bool Veteran = false, XCIT = false;
    qint64 StaffType = 0;
    qint64 UnitID = 0, BunkID = 0;
    QString BunkName, UnitName;
    std::array<qint64, 3> DeptID{}, DeptTarget{};
    std::array<QString, 3> DeptName;
    bool SpecialOff = false;
    QString TimeOffPlanName;
    qint64 DayOff = 0, NitOff = 0;
    QString DayChoice, NitChoice;
    QDateTime StartDate, EndDate;
};

// The person of the current row: staff columns by their names, and the joined
// names BunkName, UnitName, Dept1Name .. Dept3Name and TimeOffPlanName. A
// column the row does not have reads as empty or 0.
StaffPerson ReadStaffPerson(const Data::RowSet& row);

// How a department slot writes the person's share of it.
enum class DeptShare {
    None,       // "Sports"
    Spaced,     // "Sports 50%"
    Bracketed,  // "Sports (50%)"
    Joined,     // "Sports50%"
};

// "Firstname Lastname".
QString StaffFullName(const StaffPerson& person);
// " (Nickname)" when the person goes by the nickname, else empty.
QString StaffNicknamePiece(const StaffPerson& person);
// "Vet" for a veteran, else "x-" and the senior trainee word for a former
// trainee, else empty.
QString StaffMark(const StaffPerson& person);
// The department slots shown, in slot order: the first as name and share,
// each later one with " / " before it (also after an empty first slot). A
// slot is shown when its DeptID is not 0, or with byName when its name is
// not empty.
QStringList StaffDeptPieces(const StaffPerson& person, DeptShare share, bool byName = false);
// "Special"; else the time-off plan's name; else the three-letter names of
// the weekday off and the night off (empty outside 1 .. 7) with joiner
// between them, or nothing (not the joiner alone) when neither is a weekday
// and no note follows. With notes the person's own choices follow in
// brackets: both after a plan's name, each after its weekday otherwise.
QString StaffTimeOff(const StaffPerson& person, const QString& joiner, bool notes = false);

// True when the stay is shorter than the season, judged by the day of the
// year alone: the camp opens on an earlier day than the start, or the end
// comes on an earlier day than the camp's last. False when a date is unreadable.
bool PartialSeason(const QDateTime& start, const QDateTime& end);
// " (start-end)", both dates as M/d/yyyy.
QString StayText(const QDateTime& start, const QDateTime& end);

// Where each column of a line stands, in percent of the page width: 0 leaves
// the column out (no tab, nothing printed). A column that is present always
// gets its tab and its text, empty or not, so on a CSV file every record has
// a field for every column. On a page a text that would pass its right edge
// goes on under its own column (wrapped within the room there when wider),
// so nothing leaves the page; a text file breaks a text within its column
// itself, and a CSV field takes it whole. The dates of a partial season go
// on the next line at the stay's column (the record's last field on a CSV
// file); a full season prints nothing there.
struct StaffLineLayout {
    qint64 Name = 0;  // 0: at the cursor (the start of a line)
    qint64 EMail = 0; // the e-mail address as stored; 0: no such column
    qint64 Mark = 20;
    qint64 Bunk = 30;  // the bunk's name when the person has a bunk
    qint64 Type = 40;
    qint64 Depts = 65;
    qint64 TimeOff = 85;
    qint64 Stay = 15;  // the dates of a partial season, from the next line
    DeptShare Share = DeptShare::Spaced;
    QString Joiner = QStringLiteral("  ");
    // Types whose bunk's name follows the type's name (counselor types are
    // followed by their unit's name).
    QList<qint64> BunkTypes{12, 13, 14};
    // The type's name is followed by a blank whatever follows it; otherwise
    // the blank goes only before a unit's or bunk's name.
    bool TypeBlankAlways = true;
};

// A piece of a line at the cursor, held to the page: a piece that would pass
// the page's right edge goes to the next line at its column (stop, in percent;
// 0 for the line's start), and one wider than the room left there is wrapped
// within it, its further lines under it at the column. Text and CSV files
// take every piece whole (orvo::FitText), as one field on a CSV file.
void PrintPiece(orvo::Graphics& g, const QString& piece, qint64 stop);

// One person's line from the cursor, and its line end.
void PrintStaffLine(orvo::Graphics& g, const StaffPerson& person, const StaffLineLayout& layout);

// The people's lines one under the other, as one table of the layout's
// columns (a column none of them fills stands empty).
void PrintStaffLines(orvo::Graphics& g, const std::vector<StaffPerson>& people, const StaffLineLayout& layout);
// The person of every row of the result, from its first row on.
std::vector<StaffPerson> ReadStaffPeople(Data::RowSet& rows);

}  // namespace Reports
