// Promoting the active people to a new season, in a few set-based statements.

#include "maintenance/SeasonMaintenance.h"
#include "maintenance/SeasonSupport.h"

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "data/WaitCursor.h"

#include <memory>
#include <vector>

namespace Maintenance {

namespace {

// The people promoted: the active ones but the default staff of the units and
// of the database.
const QString kPromotedPeople = QStringLiteral(
    "Active<>0 AND StaffID NOT IN (SELECT DefaultStaffID FROM unit UNION ALL SELECT ParamValue FROM db WHERE "
    "ParamName='DefaultStaff')");

struct PromotedPerson {
    qint64 StaffID = 0;
    qint64 StaffType = 0;
    QString ShortName;
};

// People per update statement: each binds three values, so that a camp's
// people go in one statement whatever its size.
constexpr qsizetype kPromotedPerStatement = Batch::kMaxBoundValues / 3;

// One statement for a batch: the transition by type (the flags first, since
// they are worked out from the type before it changes), the season's data
// cleared, the short name made again.
bool WritePromotions(const std::vector<PromotedPerson>& people, size_t from, size_t to)
{
    QString names;
    QVariantList params;
    QList<qint64> ids;
    for (size_t i = from; i < to; ++i) {
        names += QStringLiteral(" WHEN ? THEN ?");
        params << Data::Id(people[i].StaffID) << people[i].ShortName;
        ids << people[i].StaffID;
    }
    params << Batch::IdParams(ids);
    return Data::SQLExecute(
        QStringLiteral("UPDATE staff SET XCIT = CASE StaffType WHEN 13 THEN XCIT WHEN 12 THEN 1 ELSE 0 END, "
                       "Veteran = CASE WHEN StaffType IN (12, 13) THEN Veteran ELSE 1 END, "
                       "StaffType = CASE StaffType WHEN 13 THEN 12 WHEN 12 THEN 1 ELSE StaffType END, "
                       "Active = 0, Dept1ID = 0, Dept2ID = 0, Dept3ID = 0, Dept1Target = 0, Dept2Target = 0, "
                       "Dept3Target = 0, UnitID = 0, BunkID = 0, SpecialOff = 0, DayOff = 0, NitOff = 0, "
                       "DayChoice = '', NitChoice = '', TimeOffPlanID = 0, AllowHoles = 0, ContractIn = 0, "
                       "UpdateIn = 0, Pname = CASE StaffID") +
            names + QStringLiteral(" ELSE Pname END, Seq = Seq + 1 WHERE StaffID IN (") + Batch::Marks(ids.size()) +
            QLatin1Char(')'),
        params);
}

}  // namespace

bool PromoteStaff()
{
    if (!CheckSeasonRights()) return false;
    if (!Confirm(QStringLiteral("Really promote Staff?"))) return false;
    const Data::JobLock lock(QStringLiteral("Promote Staff"));
    if (!lock.Held()) {
        TellSeasonRefusal(lock.Refusal());
        return false;
    }
    {
        Globals::WaitCursor wait;
        const std::unique_ptr<ProgressRun> progress =
            BeginProgress(QStringLiteral("Promote Staff"), QStringLiteral("Promoting staff..."));
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        WriteSeasonJournal(QStringLiteral("Promote Staff"));

        // Read and locked inside the transaction: what is promoted is what was read.
        std::vector<PromotedPerson> people;
        QList<qint64> ids, seniors;
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT StaffID, StaffType, Firstname, Lastname FROM staff WHERE ") +
                                 kPromotedPeople + QStringLiteral(" ORDER BY StaffID FOR UPDATE")))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const PromotedPerson person{
                rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                rows.Column(QStringLiteral("StaffType")).IntegerValue(),
                Data::MakePName(rows.Column(QStringLiteral("Firstname")).StringValue(),
                                rows.Column(QStringLiteral("Lastname")).StringValue(), QString())};
            people.push_back(person);
            ids << person.StaffID;
            if (person.StaffType == 12) seniors << person.StaffID;
        }
        rows.Close();

        // The senior trainees' parents' permissions go before they become staff.
        for (const QList<qint64>& chunk : Batch::Chunks(seniors))
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM skill WHERE Permission<>0 AND StaffID IN (") +
                                      Batch::Marks(chunk.size()) + QLatin1Char(')'),
                                  Batch::IdParams(chunk)))
                return false;

        const qint64 total = static_cast<qint64>(people.size());
        for (size_t from = 0; from < people.size(); from += kPromotedPerStatement) {
            if (!progress->Report(static_cast<qint64>(from), total)) return false;  // rolled back
            const size_t to = std::min(people.size(), from + static_cast<size_t>(kPromotedPerStatement));
            if (!WritePromotions(people, from, to)) return false;
        }
        if (!progress->Report(total, total)) return false;
        Data::RecordsChanged(ItemType::Staff, ids);
        if (!transaction.Commit()) return false;
    }
    TellSeasonDone(QStringLiteral("Complete: Promote active Staff"));
    return true;
}

}  // namespace Maintenance
