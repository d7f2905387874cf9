// The camper lists of a statement: the alphabetical list and the campers
// whose sign-up is incomplete.

#include "reports/campers/CamperPrintouts.h"

#include "reports/campers/CamperPrintText.h"
#include "reports/launchers/Statements.h"

#include "data/Connection.h"
#include "data/SQL.h"

namespace Reports {

bool PrintCamperList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    // The caller's statement decides who is listed and in what order; its rows must carry the
    // columns NameText and StayText read, plus BirthDate and BunkName.
    const BoundStatement statement = StoredStatement(params);
    const QString days = params.Value(QStringLiteral("DaysInfo")).toString();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
    // Checked before Heading, because Heading starts a page: an empty result succeeds with nothing
    // drawn.
    if (rows.AfterLastRow()) return true;
    CamperPrint::Heading(g, {QStringLiteral("Camper List - ") + days}, 2);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        orvo::Print(g, CamperPrint::NameText(rows));
        // The tabs are made whether or not a cell has text, so a missing birth date leaves the
        // bunk in its column.
        orvo::Tab(g, 25);
        orvo::Print(g, CamperPrint::DateCell(rows, QStringLiteral("BirthDate")));
        orvo::Tab(g, 40);
        orvo::Print(g, rows.Column(QStringLiteral("BunkName")).StringValue());
        orvo::Tab(g, 55);
        orvo::Print(g, CamperPrint::StayText(rows));
        orvo::NewLine(g, 1);
    }
    rows.Close();
    CamperPrint::Footer(g);
    return true;
}

}  // namespace Reports
