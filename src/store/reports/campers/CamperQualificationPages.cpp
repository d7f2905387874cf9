// The parents' permissions: per chosen activity, the campers of the chosen
// bunks who hold a skill row for it, grouped by bunk.

#include "reports/campers/CamperPrintouts.h"

#include "reports/DayTable.h"
#include "reports/campers/CamperPrintText.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QHash>

#include <vector>

namespace Reports {

namespace {

struct QualifiedRow {
    QString Name, BunkName;
};

// The active campers of the bunks (%BUNKS%) with a skill row of the
// activities (%IN%) who are in camp for the whole range: one row per skill
// row, by the bunk's display order, last and first name.
const QString kQualifiedCampers = QStringLiteral(
    "SELECT skill.ActID, staff.Firstname, staff.Lastname, bunk.`Name` AS BunkName "
    "FROM (staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID) INNER JOIN skill ON staff.StaffID=skill.StaffID "
    "WHERE staff.Active<>0 AND staff.StaffType>=? AND staff.StartDate<=DATE(?) AND staff.EndDate>=DATE(?) "
    "AND bunk.BunkID IN (%BUNKS%) AND skill.ActID IN (%IN%) "
    "ORDER BY bunk.DisplayOrder, staff.Lastname, staff.Firstname, staff.StaffID, skill.SkillID");

// The qualified campers of every chosen activity, in order, and the
// activities' descriptions (none for an activity that does not exist).
// False after a reported failure.
bool ReadQualifiedCampers(const QList<qint64>& actIds, const QList<qint64>& bunkIds, qint64 dayBegin,
                          qint64 dayEnd, QHash<qint64, std::vector<QualifiedRow>>& campers,
                          QHash<qint64, QString>& descriptions)
{
    const QList<qint64> bunks = ::Batch::Distinct(bunkIds);
    QVariantList leading{Data::Id(CamperPrint::kFirstCamperType), CamperPrint::DayDate(dayBegin),
                         CamperPrint::DayDate(dayEnd)};
    leading += ::Batch::IdParams(bunks);
    // No bunk chosen: a list no bunk is in.
    const QString bunkMarks = bunks.isEmpty() ? QStringLiteral("NULL") : ::Batch::Marks(bunks.size());
    for (const QList<qint64>& chunk : ::Batch::Chunks(::Batch::Distinct(actIds))) {
        Data::RowSet rows;
        QString sql = kQualifiedCampers;
        sql.replace(QStringLiteral("%BUNKS%"), bunkMarks).replace(QStringLiteral("%IN%"), ::Batch::Marks(chunk.size()));
        if (!Data::SQLSelect(rows, sql, leading + ::Batch::IdParams(chunk))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            campers[rows.Column(QStringLiteral("ActID")).IntegerValue()].push_back(
                {rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                     rows.Column(QStringLiteral("Lastname")).StringValue(),
                 rows.Column(QStringLiteral("BunkName")).StringValue()});
        rows.Close();

        Data::RowSet acts;
        if (!Data::SQLSelect(acts,
                             QStringLiteral("SELECT ActID, `Description` FROM act WHERE ActID IN (") +
                                 ::Batch::Marks(chunk.size()) + QLatin1Char(')'),
                             ::Batch::IdParams(chunk)))
            return false;
        for (; !acts.AfterLastRow(); acts.MoveNext())
            descriptions.insert(acts.Column(QStringLiteral("ActID")).IntegerValue(),
                                acts.Column(QStringLiteral("Description")).StringValue());
        acts.Close();
    }
    return true;
}

void PrintQualificationPage(orvo::Graphics& g, const QString& description, const std::vector<QualifiedRow>& rows)
{
    CamperPrint::Heading(g, {QStringLiteral("Camper Qualification: ") + description}, 0);
    if (rows.empty()) {
        orvo::NewLine(g, 2);
        orvo::Print(g, QStringLiteral("No campers are qualified"));
    }
    // A bunk line at every change of bunk; every page starts its first one.
    QString shownBunk;
    for (const QualifiedRow& row : rows) {
        if (row.BunkName != shownBunk) {
            shownBunk = row.BunkName;
            orvo::NewLine(g, 2);
            orvo::ChangeFontSize(g, 2);
            orvo::Print(g, Data::BunkWord + QLatin1Char(' ') + row.BunkName);
            orvo::RestoreFontSize(g);
        }
        orvo::NewLine(g, 1);
        orvo::Tab(g, 10);
        orvo::Print(g, row.Name);
    }
    CamperPrint::Footer(g);
}

}  // namespace

bool PrintCamperQualifications(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 dayBegin = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 dayEnd = params.Value(orvo::kDayEndKey).toLongLong();
    const QList<qint64> actIds = ListIds(params, QStringLiteral("ActList"));
    const QList<qint64> bunkIds = ListIds(params, QStringLiteral("BunkList"));
    QHash<qint64, std::vector<QualifiedRow>> campers;
    QHash<qint64, QString> descriptions;
    if (!ReadQualifiedCampers(actIds, bunkIds, dayBegin, dayEnd, campers, descriptions)) return false;
    for (const qint64 actId : actIds) PrintQualificationPage(g, descriptions.value(actId), campers.value(actId));
    return true;
}

}  // namespace Reports
