// The person line of the staff lists and its pieces.

#include "reports/staff/StaffLine.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "model/People.h"

namespace Reports {

namespace {

// The counselor types, whose unit's name follows the type's name.
bool IsUnitCounselorType(qint64 staffType)
{
    return staffType == 1 || staffType == 2 || staffType == 7;
}

// The column check comes before the read so that reports whose queries select different columns
// can share one reader; LineNumber and LineFlag follow the same pattern.
QString LineText(const Data::RowSet& row, const QString& column)
{
    return row.HasColumn(column) ? row.Column(column).StringValue() : QString();
}

qint64 LineNumber(const Data::RowSet& row, const QString& column)
{
    return row.HasColumn(column) ? row.Column(column).IntegerValue() : 0;
}

bool LineFlag(const Data::RowSet& row, const QString& column)
{
    return row.HasColumn(column) && row.Column(column).BooleanValue();
}

// A null date comes back as a default QDateTime, which is invalid. PartialSeason tests for that,
// so a person without dates never gets a stay line.
QDateTime LineMoment(const Data::RowSet& row, const QString& column)
{
    if (!row.HasColumn(column) || row.Column(column).IsNull()) return {};
    return row.Column(column).DateTimeValue();
}

// The text brings its own leading blank, so the caller appends it straight to the department's
// name: a target of 50 gives " 50%", " (50%)" or "50%".
QString DeptShareText(DeptShare share, qint64 target)
{
    const QString percent = QString::number(target) + QLatin1Char('%');
    switch (share) {
    case DeptShare::None: return {};
    case DeptShare::Spaced: return QLatin1Char(' ') + percent;
    case DeptShare::Bracketed: return QStringLiteral(" (") + percent + QLatin1Char(')');
    case DeptShare::Joined: return percent;
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new DeptShare is not handled.
    return {};
}

// The blank belongs to the bracketed text, so an empty note adds nothing at all, not even a space.
QString NoteInBrackets(const QString& note)
{
    return note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')');
}

}  // namespace

void PrintPiece(orvo::Graphics& g, const QString& piece, qint64 stop)
{
    const auto nextLine = [&g, stop] {
        if (stop > 0)
            orvo::Tab(g, stop);  // the cursor stands past the stop: a line down
        else
            orvo::NewLine(g, 1);
    };
    const qint64 right = orvo::PageWidth(g);
    // The stop becomes a position in the units of CursorX, rounded down by the integer division:
    // stop 65 on a width of 1010 gives 656.
    const qint64 column = stop > 0 ? stop * right / 100 : 0;
    // Moving down helps only when earlier text has pushed the cursor past the column. A piece that
    // already starts at its column has all the room it can get and is wrapped where it stands.
    if (orvo::CursorX > column && orvo::FitText(g, piece, right - orvo::CursorX) != piece) nextLine();
    // CursorX is read again here because nextLine may have moved it; the room measured for the
    // test above would be too narrow after a move.
    const QStringList lines = orvo::WrapLines(g, piece, right - orvo::CursorX);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line goes at the cursor, so the move down comes before each further line and
        // none follows the last; ending the line is left to the caller.
        if (i > 0) nextLine();
        orvo::Print(g, lines[i]);
    }
}

StaffPerson ReadStaffPerson(const Data::RowSet& row)
{
    StaffPerson p;
    p.StaffID = LineNumber(row, QStringLiteral("StaffID"));
    p.Firstname = LineText(row, QStringLiteral("Firstname"));
    p.Lastname = LineText(row, QStringLiteral("Lastname"));
    p.Nickname = LineText(row, QStringLiteral("Nickname"));
    p.EMail = LineText(row, QStringLiteral("EMail"));
    p.UseNickname = LineFlag(row, QStringLiteral("UseNickname"));
    p.Veteran = LineFlag(row, QStringLiteral("Veteran"));
    p.XCIT = LineFlag(row, QStringLiteral("XCIT"));
    p.StaffType = LineNumber(row, QStringLiteral("StaffType"));
    p.UnitID = LineNumber(row, QStringLiteral("UnitID"));
    p.BunkID = LineNumber(row, QStringLiteral("BunkID"));
    p.BunkName = LineText(row, QStringLiteral("BunkName"));
    p.UnitName = LineText(row, QStringLiteral("UnitName"));
    for (int slot = 0; slot < 3; ++slot) {
        // Slots count from 0 but the columns from 1: slot 0 reads Dept1ID, Dept1Name and
        // Dept1Target.
        const QString n = QString::number(slot + 1);
        p.DeptID[size_t(slot)] = LineNumber(row, QStringLiteral("Dept") + n + QStringLiteral("ID"));
        p.DeptName[size_t(slot)] = LineText(row, QStringLiteral("Dept") + n + QStringLiteral("Name"));
        p.DeptTarget[size_t(slot)] = LineNumber(row, QStringLiteral("Dept") + n + QStringLiteral("Target"));
    }
    p.SpecialOff = LineFlag(row, QStringLiteral("SpecialOff"));
    p.TimeOffPlanName = LineText(row, QStringLiteral("TimeOffPlanName"));
    p.DayOff = LineNumber(row, QStringLiteral("DayOff"));
    p.NitOff = LineNumber(row, QStringLiteral("NitOff"));
    p.DayChoice = LineText(row, QStringLiteral("DayChoice"));
    p.NitChoice = LineText(row, QStringLiteral("NitChoice"));
    p.StartDate = LineMoment(row, QStringLiteral("StartDate"));
    p.EndDate = LineMoment(row, QStringLiteral("EndDate"));
    return p;
}

QString StaffFullName(const StaffPerson& person)
{
    return person.Firstname + QLatin1Char(' ') + person.Lastname;
}

QString StaffNicknamePiece(const StaffPerson& person)
{
    return person.UseNickname ? QStringLiteral(" (") + person.Nickname + QLatin1Char(')') : QString();
}

// Veteran is tested first, so a person with both flags is marked "Vet" only.
QString StaffMark(const StaffPerson& person)
{
    if (person.Veteran) return QStringLiteral("Vet");
    if (person.XCIT) return QStringLiteral("x-") + Data::CITWord;
    return {};
}

QStringList StaffDeptPieces(const StaffPerson& person, DeptShare share, bool byName)
{
    QStringList pieces;
    for (size_t slot = 0; slot < 3; ++slot) {
        const bool shown = byName ? !person.DeptName[slot].isEmpty() : person.DeptID[slot] != 0;
        if (!shown) continue;
        // The separator depends on the slot's number, not on what is already in the list, and is
        // part of the piece. Pieces are therefore joined with an empty string, as TextsOf does.
        pieces << (slot == 0 ? QString() : QStringLiteral(" / ")) + person.DeptName[slot] +
                      DeptShareText(share, person.DeptTarget[slot]);
    }
    return pieces;
}

// The sources are tried in a fixed order, and the first that applies hides the rest: a special
// arrangement, then a named plan, then the two weekdays.
QString StaffTimeOff(const StaffPerson& person, const QString& joiner, bool notes)
{
    if (person.SpecialOff) return QStringLiteral("Special");
    if (!person.TimeOffPlanName.isEmpty()) {
        if (!notes) return person.TimeOffPlanName;
        return person.TimeOffPlanName + NoteInBrackets(person.DayChoice) + NoteInBrackets(person.NitChoice);
    }
    QString day = WeekdayName(person.DayOff, 1), night = WeekdayName(person.NitOff, 1);
    // Notes are added before the test for emptiness, so a note without a weekday still prints.
    // When just one side has text the joiner stays, which keeps a lone night distinct from a lone
    // day.
    if (notes) {
        day += NoteInBrackets(person.DayChoice);
        night += NoteInBrackets(person.NitChoice);
    }
    // Neither a day nor a night: nothing, not the joiner alone.
    if (day.isEmpty() && night.isEmpty()) return {};
    return day + joiner + night;
}

bool PartialSeason(const QDateTime& start, const QDateTime& end)
{
    if (!start.isValid() || !end.isValid()) return false;
    // Both comparisons are strict: arriving on opening day and leaving on closing day counts as a
    // full season. Opening on June 20 (day 171) and starting on July 7 (day 188) in a common year
    // is partial.
    return Data::OpenDate.date().dayOfYear() < start.date().dayOfYear() ||
           end.date().dayOfYear() < Data::CloseDate.date().dayOfYear();
}

// Formats the dates without checking them; TextsOf calls it only once PartialSeason has found both
// valid.
QString StayText(const QDateTime& start, const QDateTime& end)
{
    return QStringLiteral(" (") + DateText(start) + QLatin1Char('-') + DateText(end) + QLatin1Char(')');
}

namespace {

// The texts of a person's line, one for each column of the layout (empty
// where the person has nothing for it, or the layout has no such column).
struct StaffLineTexts {
    QString Name, EMail, Mark, Bunk, Type, Depts, TimeOff, Stay;
};

StaffLineTexts TextsOf(const StaffPerson& person, const StaffLineLayout& layout)
{
    StaffLineTexts t;
    t.Name = StaffFullName(person) + StaffNicknamePiece(person);
    if (layout.EMail > 0) t.EMail = person.EMail;
    if (layout.Mark > 0) t.Mark = StaffMark(person);
    if (layout.Bunk > 0 && person.BunkID != 0) t.Bunk = person.BunkName;
    if (layout.Type > 0) {
        // The unit takes precedence: a counselor type also listed in BunkTypes shows its unit, not
        // its bunk. A type that is neither has an empty place, and gets the trailing blank only
        // with TypeBlankAlways.
        const bool unit = IsUnitCounselorType(person.StaffType);
        const bool bunk = !unit && layout.BunkTypes.contains(person.StaffType);
        const QString place = unit ? person.UnitName : bunk ? person.BunkName : QString();
        t.Type = People::StaffTypeName(person.StaffType);
        if (layout.TypeBlankAlways || unit || bunk) t.Type += QLatin1Char(' ') + place;
    }
    if (layout.Depts > 0) t.Depts = StaffDeptPieces(person, layout.Share).join(QString());
    if (layout.TimeOff > 0) t.TimeOff = StaffTimeOff(person, layout.Joiner);
    if (layout.Stay > 0 && PartialSeason(person.StartDate, person.EndDate))
        t.Stay = StayText(person.StartDate, person.EndDate);
    return t;
}

}  // namespace

// Texts are built first, then printed in a fixed column order. The layout's stops should rise in
// that order, since a tab to a stop the cursor has passed goes down a line; the stay relies on
// this, its default stop 15 lying left of the columns before it.
void PrintStaffLine(orvo::Graphics& g, const StaffPerson& person, const StaffLineLayout& layout)
{
    const StaffLineTexts t = TextsOf(person, layout);
    // Each column of the layout is one text, empty where the person has
    // nothing for it, printed at the column's tab (on a page, kept inside it).
    const auto column = [&g](qint64 stop, const QString& text) {
        if (stop <= 0) return;
        orvo::Tab(g, stop);
        PrintPiece(g, text, stop);
    };

    // The name does not go through the helper, which skips a stop of 0: for the name, 0 means the
    // line's start, not a missing column.
    orvo::Tab(g, layout.Name);
    PrintPiece(g, t.Name, layout.Name);
    column(layout.EMail, t.EMail);
    column(layout.Mark, t.Mark);
    column(layout.Bunk, t.Bunk);
    column(layout.Type, t.Type);
    column(layout.Depts, t.Depts);
    column(layout.TimeOff, t.TimeOff);
    // The stay, from the next line, only for a partial season (a field of
    // the person's record on a CSV file then).
    if (!t.Stay.isEmpty()) column(layout.Stay, t.Stay);
    orvo::NewLine(g, 1);
}

void PrintStaffLines(orvo::Graphics& g, const std::vector<StaffPerson>& people, const StaffLineLayout& layout)
{
    for (const StaffPerson& person : people) PrintStaffLine(g, person, layout);
}

std::vector<StaffPerson> ReadStaffPeople(Data::RowSet& rows)
{
    std::vector<StaffPerson> people;
    // Rewinding first makes the list complete even if the rows were walked before. The set is left
    // after its last row and is not closed here.
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) people.push_back(ReadStaffPerson(rows));
    return people;
}

}  // namespace Reports
