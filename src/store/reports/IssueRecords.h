#pragma once
// The records behind the rows of an issue list: what choosing a row of each
// item type opens, and the activity-locations a location's row opens.

#include <QList>
#include <QtGlobal>

#include <optional>

namespace IssueRecords {

enum class Opens {
    ActivityEditor,  // the activity editor on the activity
    MainTab,         // a tab of the main window (TabType, the record)
    LocationTabs,    // a tab for each activity-location at the location
    EventEditor,     // a new event editor on the event
    PersonEditor,    // the person editor on the person
    Nothing,         // an item type no record opens for: the user is told
};

struct Target {
    Opens What = Opens::Nothing;
    qint64 TabType = 0;  // the item type of the main window's tab (MainTab, LocationTabs)
};

// What a row of the item type opens. A camper opens as a person's tab, an
// activity-location as its schedule tab (ItemType::ActActLoc).
Target TargetOf(qint64 itemType);

// The activity-locations at the location, in the order the database gives
// them; nothing when the query failed (the user has been told).
std::optional<QList<qint64>> ActLocsAtLocation(qint64 locId);

}  // namespace IssueRecords
