// Camper name labels with the camper's name as a barcode.

#include "camplife/NameLabels.h"

#include "reports/DayTable.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/SQL.h"

#include "orvo/Code128.h"

#include <QStringList>

#include <algorithm>

namespace CampLife {

namespace {

// People of this StaffType and above are campers.
constexpr qint64 kNameLabelFirstCamperType = 10;
// Characters of "Last,First" a symbol carries.
constexpr qsizetype kNameLabelCodeLength = 12;

QString NameLabelColumn(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).StringValue();
}

QString NameLabelDay(const orvo::ReportParams& params, const QString& key)
{
    return Data::DateOfDayOfCamp(0, params.Value(key).toLongLong()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The bunk name, five blanks and the birth date; the bunk name alone without one.
QString NameLabelBunkLine(const Data::RowSet& rows)
{
    const QString bunk = NameLabelColumn(rows, "BunkName");
    const Data::DatabaseField birth = rows.Column(QStringLiteral("BirthDate"));
    if (birth.IsNull() || birth.StringValue().trimmed().isEmpty()) return bunk;
    const QDateTime date = birth.DateTimeValue();
    return date.isValid() ? bunk + QStringLiteral("     ") + DateText(date) : bunk;
}

void PrintNameLabel(orvo::Graphics& g, const Data::RowSet& rows, const Reports::LabelSheet& sheet)
{
    const NameLabelLayout layout;
    const QString first = NameLabelColumn(rows, "Firstname"), last = NameLabelColumn(rows, "Lastname");
    const QString code = NameLabelCode(last, first);
    // The parts stacked down the label: the bars, the name line at their
    // foot, the bunk line a name line's step under it, as deep as its
    // letters reach; held in the label as one, the lines in its region.
    orvo::SetFontSize(g, layout.BunkSize);
    const qint64 bunkDepth = orvo::LineDepth(g);
    orvo::SetFontSize(g, layout.NameSize);
    const qint64 lines = std::max(orvo::LineDepth(g), orvo::StringHeight(g, QStringLiteral("A"), 0) + bunkDepth);
    const qint64 symbolTop = sheet.PartsTop(g, sheet.Down(g, 0) + layout.SymbolNudgeY,
                                            {{0, layout.Bars, true}, {layout.Bars, lines, false}});
    const Reports::LabelSymbol symbol = sheet.SymbolAt(
        g, sheet.Across(g, layout.SymbolLeft) + layout.SymbolNudgeX, orvo::Code128Encode(code).size());
    orvo::MoveTo(g, symbol.Left, symbolTop);
    orvo::Barcode(g, code, false, layout.Bars, symbol.Module);

    // The lines at the label's edge as the page margins move a text, as
    // far right as the region needs, each cut to the room the region leaves.
    const qint64 left = sheet.TextLeft(g, sheet.MarginAcross(g, 0));
    orvo::MoveTo(g, left, symbolTop + layout.Bars);
    orvo::Print(g, orvo::FitText(g, last + QStringLiteral(", ") + first,
                                 sheet.TextWidth(g, left, sheet.Shape().PitchAcross * double(orvo::HorizontalResolution))));
    // One 16-point line lower, in the same label (the sheet ends pages).
    sheet.LineDown(g, left);
    orvo::SetFontSize(g, layout.BunkSize);
    orvo::Print(g, orvo::FitText(g, NameLabelBunkLine(rows), sheet.TextWidth(g, left)));
}

}  // namespace

Reports::LabelSheetShape NameLabelStock()
{
    Reports::LabelSheetShape shape;
    shape.Columns = 3;
    shape.Rows = 10;
    shape.PitchAcross = 2.75;
    shape.PitchDown = 1.0;
    shape.FirstLeft = 0;
    shape.FirstTop = 0.5;
    shape.DownColumns = true;
    return shape;
}

QString NameLabelCode(const QString& lastname, const QString& firstname)
{
    return (lastname + QLatin1Char(',') + firstname).left(kNameLabelCodeLength);
}

bool PrintCamperLabels(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    if (Data::DebugInfo) Debug::Print(QStringLiteral("LabelsCampers"));
    QList<qint64> bunkIds;
    for (const qint64 id : Reports::ListIds(params, QStringLiteral("BunkList")))
        if (!bunkIds.contains(id)) bunkIds << id;
    if (bunkIds.isEmpty()) return true;

    QStringList marks;
    QVariantList values;
    for (const qint64 id : bunkIds) {
        marks << QStringLiteral("?");
        values << Data::Id(id);
    }
    values << Data::Id(kNameLabelFirstCamperType) << NameLabelDay(params, orvo::kDayBeginKey)
           << NameLabelDay(params, orvo::kDayEndKey);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT staff.StaffID, staff.Firstname, staff.Lastname, staff.BirthDate, "
                                        "bunk.`Name` AS BunkName FROM staff INNER JOIN bunk ON "
                                        "staff.BunkID=bunk.BunkID WHERE bunk.BunkID IN (") +
                             marks.join(QLatin1Char(',')) +
                             QStringLiteral(") AND staff.Active<>0 AND staff.StaffType>=? AND "
                                            "staff.StartDate<=DATE(?) AND staff.EndDate>=DATE(?) "
                                            "ORDER BY staff.Lastname, staff.Firstname, staff.StaffID"),
                         values))
        return false;

    // A sheet of its own for every run: a re-run from the preview starts again
    // at the first label. The cursor moves on before a label rather than
    // after one, so that a full last sheet is not followed by an empty page.
    Reports::LabelSheet sheet(NameLabelStock());
    for (bool first = true; !rows.AfterLastRow(); rows.MoveNext(), first = false) {
        if (!first) sheet.Step(g);
        sheet.Place(g);
        PrintNameLabel(g, rows, sheet);
    }
    rows.Close();
    return true;
}

}  // namespace CampLife
