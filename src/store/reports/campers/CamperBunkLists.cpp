// The camper bunk lists: a numbered page of campers per chosen bunk.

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

// One listed camper's texts, as the page prints them.
struct BunkListCamper {
    QString Name, Stay, Birth, Diet;
};

struct BunkListBunk {
    QString Name;
    std::vector<BunkListCamper> Campers;
};

// The active campers of the bunks (the %IN% list) whose stay meets the
// range, by last and first name.
const QString kBunkListCampers = QStringLiteral(
    "SELECT staff.BunkID, bunk.`Name` AS BunkName, staff.Firstname, staff.Lastname, staff.UseNickname, "
    "staff.Nickname, staff.Diet, staff.BirthDate, staff.StartDate, staff.EndDate "
    "FROM staff INNER JOIN bunk ON staff.BunkID = bunk.BunkID "
    "WHERE staff.Active<>0 AND staff.StaffType>=? AND staff.StartDate<=DATE(?) AND staff.EndDate>=DATE(?) "
    "AND bunk.BunkID IN (%IN%) ORDER BY staff.Lastname, staff.Firstname, staff.StaffID");

// Every chosen bunk that lists someone, with its campers in order. False
// after a reported failure.
bool ReadBunkListCampers(const QList<qint64>& bunkIds, qint64 dayBegin, qint64 dayEnd,
                         QHash<qint64, BunkListBunk>& bunks)
{
    const QVariantList leading{Data::Id(CamperPrint::kFirstCamperType), CamperPrint::DayDate(dayEnd),
                               CamperPrint::DayDate(dayBegin)};
    for (const QList<qint64>& chunk : ::Batch::Chunks(::Batch::Distinct(bunkIds))) {
        Data::RowSet rows;
        QString sql = kBunkListCampers;
        sql.replace(QStringLiteral("%IN%"), ::Batch::Marks(chunk.size()));
        if (!Data::SQLSelect(rows, sql, leading + ::Batch::IdParams(chunk))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            BunkListBunk& bunk = bunks[rows.Column(QStringLiteral("BunkID")).IntegerValue()];
            bunk.Name = rows.Column(QStringLiteral("BunkName")).StringValue();
            bunk.Campers.push_back({CamperPrint::NameText(rows), CamperPrint::StayText(rows),
                                    CamperPrint::DateCell(rows, QStringLiteral("BirthDate")),
                                    rows.Column(QStringLiteral("Diet")).StringValue()});
        }
        rows.Close();
    }
    return true;
}

void PrintBunkListPage(orvo::Graphics& g, const BunkListBunk& bunk, const QString& range)
{
    CamperPrint::Heading(g, {Data::BunkWord + QLatin1Char(' ') + bunk.Name + QStringLiteral("    ") + range}, 2);
    qint64 number = 0;
    for (const BunkListCamper& camper : bunk.Campers) {
        orvo::Print(g, QString::number(++number) + QLatin1Char('.'));
        orvo::Tab(g, 5);
        orvo::Print(g, camper.Name);
        orvo::Tab(g, 30);
        orvo::Print(g, camper.Stay);
        orvo::Tab(g, 55);
        orvo::Print(g, camper.Birth);
        // The diet's field on every line, empty or not, so that a CSV file
        // of several bunks has one set of fields.
        orvo::Tab(g, 75);
        orvo::Print(g, camper.Diet);
        orvo::NewLine(g, 1);
    }
    CamperPrint::Footer(g);
}

}  // namespace

bool PrintCamperBunkLists(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QList<qint64> bunkIds = ListIds(params, QStringLiteral("BunkList"));
    const qint64 dayBegin = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 dayEnd = params.Value(orvo::kDayEndKey).toLongLong();
    QHash<qint64, BunkListBunk> bunks;
    if (!ReadBunkListCampers(bunkIds, dayBegin, dayEnd, bunks)) return false;
    const QString range = CamperPrint::RangeText(dayBegin, dayEnd);
    for (const qint64 bunkId : bunkIds) {
        const auto found = bunks.constFind(bunkId);
        if (found != bunks.constEnd()) PrintBunkListPage(g, *found, range);
    }
    return true;
}

}  // namespace Reports
