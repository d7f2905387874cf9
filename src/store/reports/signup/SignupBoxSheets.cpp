// The sign-up sheets with numbered boxes for the campers' barcode labels,
// framed by the event's head code and the common foot code.

#include "reports/signup/SignupSheets.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "orvo/Code128.h"
#include "reports/signup/SignupCodes.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace Reports {

namespace {

// Rows of numbered boxes per column, and the columns.
constexpr qint64 kBoxSheetRows = 12;

// Ends the line so that the next one begins at y: the same spot on a page,
// and a line end on text and CSV files (where y means nothing).
void BoxSheetLineAt(orvo::Graphics& g, qint64 y)
{
    orvo::MoveTo(g, 0, y);
    orvo::NewLine(g, -1);
    orvo::NewLine(g, 1);
}

struct BoxSheet {
    qint64 EventID = 0;
    qint64 GroupID = 0;
    qint64 Min = 0;
    qint64 Max = 0;
    QString ActDescription;
};

void PrintBoxSheet(orvo::Graphics& g, const BoxSheet& sheet, const QString& title, const QString& typeText,
                   const QString& daysInfo)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    if (sheet.GroupID != 0) {
        orvo::Print(g, sheet.ActDescription);
        orvo::Center(g, typeText, false);
        orvo::Right(g, daysInfo);
    } else {
        orvo::Center(g, title, false);
    }
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);

    orvo::NewLine(g, 4);
    orvo::Tab(g, 15);
    Codes::DrawCode(g, Codes::SheetStartCode(sheet.EventID));
    orvo::NewLine(g, -4);
    orvo::Right(g, QStringLiteral("Minimum ") + QString::number(sheet.Min) + QStringLiteral(", Maximum ") +
                       QString::number(sheet.Max));

    BoxSheetLineAt(g, orvo::CursorY + 25);
    orvo::DrawLine(g, 0, orvo::CursorY, orvo::PageWidth(g), orvo::CursorY);

    const double pitch = double(orvo::PageHeight(g)) / 11.0 * 0.7;
    for (qint64 i = 1; i <= kBoxSheetRows; ++i) {
        if (i <= sheet.Max) {
            orvo::BoldFont(g, i <= sheet.Min);
            orvo::Print(g, QString::number(i) + QLatin1Char('.'));
        }
        const qint64 right = i + kBoxSheetRows;
        if (right <= sheet.Max) {
            orvo::BoldFont(g, right <= sheet.Min);
            orvo::Tab(g, 50);
            orvo::Print(g, QString::number(right) + QLatin1Char('.'));
        }
        BoxSheetLineAt(g, qint64(double(orvo::CursorY) + pitch));
    }
    orvo::BoldFont(g, false);

    const qint64 footMark = orvo::PageHeight(g) * 9 / 11;
    if (orvo::CursorY < footMark) orvo::MoveTo(g, 0, footMark);
    orvo::DrawLine(g, 0, orvo::CursorY, orvo::PageWidth(g), orvo::CursorY);
    orvo::NewLine(g, 1);
    orvo::Print(g, QStringLiteral("Instructions: Place camper's bar code sticker next to numbers above."));
    orvo::NewLine(g, 1);
    orvo::Print(g, QStringLiteral("If sticker is not available, carefully print camper's name, ") + Data::BunkWord +
                       QStringLiteral(", and sticker number (if known)."));

    orvo::MoveTo(g, orvo::CursorX, footMark + 15);
    orvo::NewLine(g, 4);
    // Fifty units in from the right edge, or as far in as the symbol needs
    // to end inside the printable width.
    const QString foot = Codes::SheetEndCode();
    const qint64 footWidth = orvo::Code128Encode(foot).size();
    orvo::MoveTo(g, orvo::PageWidth(g) - std::max<qint64>(50, footWidth), orvo::CursorY);
    Codes::DrawCode(g, foot);
    orvo::NewLine(g, -4);
}

}  // namespace

BoundStatement SignupSheetEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd)
{
    return {QStringLiteral("SELECT event.*, act.Description FROM event LEFT JOIN act ON event.ActID=act.ActID "
                           "WHERE event.HiddenEvent=0 AND event.ETypeID=? AND event.DayOfCamp BETWEEN ? AND ? "
                           "ORDER BY event.GroupID, event.DayOfCamp, act.Description, event.EventID"),
            {eTypeId, dayBegin, dayEnd}};
}

bool PrintSignupSheetsWithBarcodes(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const BoundStatement statement = StoredStatement(params);
    const qint64 eTypeId = params.Value(QStringLiteral("ETypeID")).toLongLong();
    const QString daysInfo = params.Value(QStringLiteral("DaysInfo")).toString();

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;

    // The sheets first, so that the titles of the ungrouped ones come in one query.
    std::vector<BoxSheet> sheets;
    qint64 lastGroup = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 group = rows.Column(QStringLiteral("GroupID")).IntegerValue();
        if (group != 0 && group == lastGroup) continue;
        lastGroup = group;
        sheets.push_back({rows.Column(QStringLiteral("EventID")).IntegerValue(), group,
                          rows.Column(QStringLiteral("MinCampers")).IntegerValue(),
                          rows.Column(QStringLiteral("MaxCampers")).IntegerValue(),
                          rows.Column(QStringLiteral("Description")).StringValue()});
    }
    rows.Close();
    if (sheets.empty()) return true;

    QList<qint64> ungrouped;
    bool anyGroup = false;
    for (const BoxSheet& sheet : sheets) {
        if (sheet.GroupID == 0)
            ungrouped << sheet.EventID;
        else
            anyGroup = true;
    }
    bool read = true;
    const QHash<qint64, QString> titles = Events::LevelTwoDescriptions(ungrouped, true, true, &read);
    if (!read) return false;  // reported; no sheet without its title
    const QString typeText = anyGroup ? Events::GetETypeDescription(eTypeId) : QString();
    for (const BoxSheet& sheet : sheets) PrintBoxSheet(g, sheet, titles.value(sheet.EventID), typeText, daysInfo);
    return true;
}

}  // namespace Reports
