/*
 * Describes the location rows to the shared record editor and lists the activity-locations placed
 * at one location. The description is built once for the whole program, so whatever can change
 * while it runs, such as the user's medical right, is asked through a callback. A save is stopped
 * until an area is chosen, and a delete is stopped while any activity-location points at the
 * location. The list of uses is a separate query that does not depend on the description.
 */
#include "supportdata/LocRecords.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"

namespace LocRecords {

namespace {

using RecordEditor::Compare;
using RecordEditor::Field;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

RecordEditor::RecordTable MakeLocTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Loc;
    table.Table = QStringLiteral("loc");
    table.KeyColumn = QStringLiteral("LocID");
    table.ListSql = QStringLiteral("SELECT LocID,`Name` FROM loc ORDER BY `Name`");
    Field meds{QStringLiteral("MedsNeeded"), Label(QStringLiteral("Medications Needed: ")), Compare::Boolean};
    // Asked each time through the function. A plain value would freeze the right as it stood when
    // the table was first built.
    meds.MayWrite = [] { return Data::MedicalPriv; };
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("AreaID"), Label(QStringLiteral("Area: ")), Compare::Key, Write::WhenSet},
        {QStringLiteral("MultipleEvents"), Label(QStringLiteral("Multiple Events: ")), Compare::Boolean},
        meds,
        {QStringLiteral("SpecialMeals"), Label(QStringLiteral("Special Meals: ")), Compare::Boolean},
    };
    // A form without the AreaID field is refused just like one with no area chosen. AreaID is
    // written only when set, so without this check a location could be saved with no choice made.
    table.Check = [](const RecordEditor::EditorState&, const RecordEditor::Values& form) {
        const FieldValue* area = RecordEditor::Find(form, QStringLiteral("AreaID"));
        if (area && area->Set) return true;
        MessageBox(kIconStop, QStringLiteral("You must select an Area"), QString(), QString(), QString(), QString(), 1);
        return false;
    };
    table.RecordWord = QStringLiteral("Location");
    // Read from actloc alone: an activity-location whose activity is gone
    // still holds the location.
    table.Guards = {{QStringLiteral("SELECT CONCAT(IFNULL(act.`Name`,''),' ',IFNULL(actloc.`Name`,'')) AS ActText "
                                    "FROM actloc LEFT JOIN act ON actloc.ActID=act.ActID WHERE actloc.LocID=? "
                                    "ORDER BY actloc.ActLocID"),
                     [] { return QStringLiteral("This Location cannot be deleted because these Activities are in it: "); },
                     QStringLiteral("ActText"), 50, QStringLiteral("...")}};
    return table;
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    // One shared, constant description: callers get a reference that stays valid and cannot alter
    // it for others.
    static const RecordEditor::RecordTable table = MakeLocTable();
    return table;
}

// The inner join leaves out activity-locations whose activity is gone. The delete guard counts
// those, so this list can be empty for a location that still cannot be deleted.
bool LoadUsedBy(qint64 locId, std::vector<UsedByRow>& rows)
{
    Data::RowSet result;
    if (!Data::SQLSelect(result,
                         QStringLiteral("SELECT act.Name AS ActName, act.ActID, actloc.Name AS ActLocName FROM actloc "
                                        "INNER JOIN act ON actloc.ActID=act.ActID WHERE actloc.LocID=? "
                                        "ORDER BY act.Name, actloc.Name"),
                         {Data::Id(locId)}))
        return false;
    // Cleared only after the query succeeded; on failure the caller keeps its previous rows.
    rows.clear();
    // Activity "Archery" with activity-location "Range" gives "Archery Range". An activity with
    // several places here gets one row for each.
    for (; !result.AfterLastRow(); result.MoveNext())
        rows.push_back({result.Column(QStringLiteral("ActID")).IntegerValue(),
                        result.Column(QStringLiteral("ActName")).StringValue() + QStringLiteral(" ") +
                            result.Column(QStringLiteral("ActLocName")).StringValue()});
    return true;
}

}  // namespace LocRecords
