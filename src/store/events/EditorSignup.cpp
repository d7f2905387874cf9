/*
 * Keeps the sign-up unit list of an open editor in memory: one function replaces it from the
 * database, the others append a row or mark rows in place. Rows are not erased between loads, so
 * an index handed out stays good until the next load.
 */
#include "events/EditorSignup.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "events/EventEditorModel.h"

#include <QVariant>

namespace Events {

bool LoadSignupUnits(EventEditorModel& model)
{
    model.SignupUnits.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT SignupUnitID, unit.UnitID, unit.Name AS UnitName FROM signupunit "
                                        "INNER JOIN unit ON signupunit.UnitID=unit.UnitID WHERE EventID=? "
                                        "ORDER BY unit.DisplayOrder, SignupUnitID"),
                         {QVariant::fromValue<qlonglong>(model.EventID)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        model.SignupUnits.push_back({rows.Column(QStringLiteral("UnitID")).IntegerValue(),
                                     rows.Column(QStringLiteral("SignupUnitID")).IntegerValue(),
                                     rows.Column(QStringLiteral("UnitName")).StringValue()});
    return true;
}

qint64 AddSignupUnitRow(EventEditorModel& model, qint64 unitId, const QString& name)
{
    if (unitId <= 0) return -1;
    // A row marked for removal holds UnitID -1, which no positive id matches, so the same unit can
    // be added again beside it.
    for (const SignupUnitRow& row : model.SignupUnits)
        if (row.UnitID == unitId) return -1;
    model.SignupUnits.push_back({unitId, 0, name});
    return qint64(model.SignupUnits.size()) - 1;
}

qint64 MarkSignupUnitsForRemoval(EventEditorModel& model, const QList<qint64>& indexes)
{
    qint64 marked = 0;
    for (qint64 index : indexes) {
        if (index < 0 || index >= qint64(model.SignupUnits.size())) continue;
        SignupUnitRow& row = model.SignupUnits[size_t(index)];
        // SignupUnitID is left alone, so a stored row can still be found by its key after its unit
        // id is gone.
        row.UnitID = -1;
        row.Text += QStringLiteral(" (Remove)");
        ++marked;
    }
    return marked;
}

}  // namespace Events
