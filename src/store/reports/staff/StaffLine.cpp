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

// A piece of a line at the cursor, held to the page: a piece that would pass
// the page's right edge goes to the next line at its column (stop, in percent;
// 0 for the line's start), and one wider than the room left there is wrapped
// within it, its further lines under it at the column. Text and CSV files
// take every piece whole (orvo::FitText), as one field on a CSV file.
void PrintPiece(orvo::Graphics& g, const QString& piece, qint64 stop)
{
    const auto nextLine = [&g, stop] {
        if (stop > 0)
            orvo::Tab(g, stop);  // the cursor stands past the stop: a line down
        else
            orvo::NewLine(g, 1);
    };
    const qint64 right = orvo::PageWidth(g);
    const qint64 column = stop > 0 ? stop * right / 100 : 0;
    if (orvo::CursorX > column && orvo::FitText(g, piece, right - orvo::CursorX) != piece) nextLine();
    const QStringList lines = orvo::WrapLines(g, piece, right - orvo::CursorX);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) nextLine();
        orvo::Print(g, lines[i]);
    }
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
    // Each column of the layout is one text, empty where the person has
    // nothing for it, printed at the column's tab (on a page, kept inside it).
    const auto column = [&g](qint64 stop, const QString& text) {
        if (stop <= 0) return;
        orvo::Tab(g, stop);
        PrintPiece(g, text, stop);
    };

    orvo::Tab(g, layout.Name);
    PrintPiece(g, StaffFullName(person) + StaffNicknamePiece(person), layout.Name);
    column(layout.EMail, person.EMail);
    column(layout.Mark, StaffMark(person));
    column(layout.Bunk, person.BunkID != 0 ? person.BunkName : QString());
    if (layout.Type > 0) {
        const bool unit = IsUnitCounselorType(person.StaffType);
        const bool bunk = !unit && layout.BunkTypes.contains(person.StaffType);
        const QString place = unit ? person.UnitName : bunk ? person.BunkName : QString();
        QString type = People::StaffTypeName(person.StaffType);
        if (layout.TypeBlankAlways || unit || bunk) type += QLatin1Char(' ') + place;
        column(layout.Type, type);
    }
    column(layout.Depts, StaffDeptPieces(person, layout.Share).join(QString()));
    column(layout.TimeOff, StaffTimeOff(person, layout.Joiner));

    // The stay, from the next line: its tab only for a partial season, an
    // empty text otherwise (the record's last field on a CSV file either way).
    if (layout.Stay > 0) {
        if (PartialSeason(person.StartDate, person.EndDate)) {
            orvo::Tab(g, layout.Stay);
            PrintPiece(g, StayText(person.StartDate, person.EndDate), layout.Stay);
        } else {
            orvo::Print(g, QString());
        }
    }
    orvo::NewLine(g, 1);
}

}  // namespace Reports
