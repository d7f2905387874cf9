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

QDateTime LineMoment(const Data::RowSet& row, const QString& column)
{
    if (!row.HasColumn(column) || row.Column(column).IsNull()) return {};
    return row.Column(column).DateTimeValue();
}

QString DeptShareText(DeptShare share, qint64 target)
{
    const QString percent = QString::number(target) + QLatin1Char('%');
    switch (share) {
    case DeptShare::None: return {};
    case DeptShare::Spaced: return QLatin1Char(' ') + percent;
    case DeptShare::Bracketed: return QStringLiteral(" (") + percent + QLatin1Char(')');
    case DeptShare::Joined: return percent;
    }
    return {};
}

QString NoteInBrackets(const QString& note)
{
    return note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')');
}

}  // namespace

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
        pieces << (slot == 0 ? QString() : QStringLiteral(" / ")) + person.DeptName[slot] +
                      DeptShareText(share, person.DeptTarget[slot]);
    }
    return pieces;
}

QString StaffTimeOff(const StaffPerson& person, const QString& joiner, bool notes)
{
    if (person.SpecialOff) return QStringLiteral("Special");
    if (!person.TimeOffPlanName.isEmpty()) {
        if (!notes) return person.TimeOffPlanName;
        return person.TimeOffPlanName + NoteInBrackets(person.DayChoice) + NoteInBrackets(person.NitChoice);
    }
    QString text = WeekdayName(person.DayOff, 1);
    if (notes) text += NoteInBrackets(person.DayChoice);
    text += joiner + WeekdayName(person.NitOff, 1);
    if (notes) text += NoteInBrackets(person.NitChoice);
    return text;
}

bool PartialSeason(const QDateTime& start, const QDateTime& end)
{
    if (!start.isValid() || !end.isValid()) return false;
    return Data::OpenDate.date().dayOfYear() < start.date().dayOfYear() ||
           end.date().dayOfYear() < Data::CloseDate.date().dayOfYear();
}

QString StayText(const QDateTime& start, const QDateTime& end)
{
    return QStringLiteral(" (") + DateText(start) + QLatin1Char('-') + DateText(end) + QLatin1Char(')');
}

void PrintStaffLine(orvo::Graphics& g, const StaffPerson& person, const StaffLineLayout& layout)
{
    // Tab to the column when the layout has it; false when it has not.
    const auto column = [&g](qint64 stop) {
        if (stop <= 0) return false;
        orvo::Tab(g, stop);
        return true;
    };

    orvo::Tab(g, layout.Name);
    orvo::Print(g, StaffFullName(person));
    if (person.UseNickname) orvo::Print(g, StaffNicknamePiece(person));

    if (column(layout.EMail)) orvo::Print(g, person.EMail);
    if (column(layout.Mark)) {
        const QString mark = StaffMark(person);
        if (!mark.isEmpty()) orvo::Print(g, mark);
    }
    if (column(layout.Bunk) && person.BunkID != 0) orvo::Print(g, person.BunkName);
    if (column(layout.Type)) {
        const bool unit = IsUnitCounselorType(person.StaffType);
        const bool bunk = !unit && layout.BunkTypes.contains(person.StaffType);
        const QString type = People::StaffTypeName(person.StaffType);
        if (layout.TypeBlankAlways) {
            orvo::Print(g, type + QLatin1Char(' '));
            if (unit || bunk) orvo::Print(g, unit ? person.UnitName : person.BunkName);
        } else {
            orvo::Print(g, type);
            if (unit || bunk) orvo::Print(g, QLatin1Char(' ') + (unit ? person.UnitName : person.BunkName));
        }
    }
    if (column(layout.Depts))
        for (const QString& piece : StaffDeptPieces(person, layout.Share)) orvo::Print(g, piece);
    if (column(layout.TimeOff)) orvo::Print(g, StaffTimeOff(person, layout.Joiner));

    if (layout.Stay > 0 && PartialSeason(person.StartDate, person.EndDate)) {
        orvo::Tab(g, layout.Stay);
        orvo::Print(g, StayText(person.StartDate, person.EndDate));
    }
    orvo::NewLine(g, 1);
}

}  // namespace Reports
