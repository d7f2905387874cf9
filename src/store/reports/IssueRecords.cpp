/*
 * Maps an item type to the window that opens for it, and reads a location's activity-locations
 * with one query per call; nothing is kept between calls.
 */
#include "reports/IssueRecords.h"

#include "data/ItemTypes.h"
#include "data/SQL.h"

namespace IssueRecords {

Target TargetOf(qint64 itemType)
{
    switch (itemType) {
    case ItemType::Act: return {Opens::ActivityEditor, 0};
    case ItemType::ActLoc: return {Opens::MainTab, ItemType::ActActLoc};
    case ItemType::Bunk: return {Opens::MainTab, ItemType::Bunk};
    case ItemType::Camper:
    case ItemType::Staff: return {Opens::MainTab, ItemType::Staff};
    // Gives only the tab type; the records to open come separately from ActLocsAtLocation.
    case ItemType::Loc: return {Opens::LocationTabs, ItemType::ActActLoc};
    case ItemType::Event: return {Opens::EventEditor, 0};
    case ItemTypePerson: return {Opens::PersonEditor, 0};
    default: return {Opens::Nothing, 0};
    }
}

std::optional<QList<qint64>> ActLocsAtLocation(qint64 locId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT actloc.ActLocID FROM actloc WHERE LocID=?"), {Data::Id(locId)}))
        return std::nullopt;
    QList<qint64> ids;
    // A location without activity-locations gives an empty list, distinct from the std::nullopt of
    // a failed query.
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("ActLocID")).IntegerValue();
    rows.Close();
    return ids;
}

}  // namespace IssueRecords
