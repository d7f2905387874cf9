// Reports of people missing from an event or extra at it, and opening the
// missing-persons window while unresolved reports exist.

#include "model/People.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/PeopleInternal.h"

namespace People {

using Detail::Id;

bool MissingPersonsShown = false;

namespace {
MissingPersonsOpener& Opener()
{
    static MissingPersonsOpener opener;
    return opener;
}

// Without a window to show (none installed) nothing is shown, and the flag
// stays clear so that a later call shows it once there is one.
void ShowWindow()
{
    if (!Opener()) return;
    Opener()();
    MissingPersonsShown = true;
}

// The window closes with the database; the next database's open reports show it again.
void ForgetMissingPersonsShown() { MissingPersonsShown = false; }

const bool kMissingPersonsShownRegistered = Data::RegisterDatabaseState(
    "whether the missing persons were shown", &ForgetMissingPersonsShown, Data::ForgottenAt::Connect);
}  // namespace

void SetMissingPersonsOpener(MissingPersonsOpener opener) { Opener() = std::move(opener); }

QString MissingPersonOutJoin()
{
    return QStringLiteral(" LEFT JOIN outofcamp ON outofcamp.ID=(SELECT latest.ID FROM outofcamp AS latest WHERE "
                          "latest.StaffID=missingperson.StaffID AND latest.InByUserID=0 ORDER BY latest.OutDate DESC, "
                          "latest.ID DESC LIMIT 1)");
}

QString UnresolvedReportCountSql()
{
    return QStringLiteral("(SELECT Count(*) FROM missingperson WHERE Resolved=0)");
}

qint64 ReportMissingPerson(qint64 eventId, qint64 staffId, bool extra)
{
    return Batch::InsertRow(ItemType::MissingPerson, {{QStringLiteral("EventID"), Id(eventId)},
                                                       {QStringLiteral("StaffID"), Id(staffId)},
                                                       {QStringLiteral("Extra"), Id(extra ? 1 : 0)},
                                                       {QStringLiteral("ReportByUserID"), Id(Data::CurrentUserID)},
                                                       {QStringLiteral("ReportDate"), Data::SQLNow()}});
}

void ShowMissingPersons(bool force)
{
    if (MissingPersonsShown) return;
    if (force) {
        ShowWindow();
        return;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ") + UnresolvedReportCountSql() + QStringLiteral(" AS MPCount")))
        return;
    const bool unresolved = !rows.AfterLastRow() && rows.Column(QStringLiteral("MPCount")).IntegerValue() > 0;
    rows.Close();
    if (unresolved) ShowWindow();
}

void ShowMissingPersonsCounted(qint64 unresolved)
{
    if (MissingPersonsShown) return;
    if (unresolved > 0) ShowWindow();
}

}  // namespace People
