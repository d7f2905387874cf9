#pragma once
// The schedule data export and the dietary information export and import as
// commands of the opener registry: the main window's File menu opens
// WindowId::ExportScheduleData, ExportDietaryInformation and
// ImportDietaryInformation, which run the command and show no window.

#include "integration/DietaryExport.h"

namespace ExportCommands {

// Registers the three commands.
void RegisterOpeners();

// How the dietary export picks its people: the person picker (staff and
// campers, several at once) unless a test puts another in (nullptr puts the
// picker back).
void SetDietaryPeoplePicker(Integration::DietaryPeoplePicker pick);

}  // namespace ExportCommands
