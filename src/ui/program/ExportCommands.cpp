/*
 * Connects three window ids to integration commands, so that opening such an id runs an export or
 * import and returns true. The dietary export is also handed a function that chooses its people.
 * That function looks up the replaceable picker when it is called, so a picker may be installed
 * before or after the openers are registered.
 */
#include "ui/program/ExportCommands.h"

#include "integration/DietaryImport.h"
#include "integration/ScheduleExport.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/SelectPeople.h"

namespace ExportCommands {

namespace {

Integration::DietaryPeoplePicker& InstalledDietaryPicker()
{
    // Starts empty, which means no replacement is installed. Being a function-local static, it is
    // built on first use, whichever caller comes first.
    static Integration::DietaryPeoplePicker pick;
    return pick;
}

// Returns nullopt when the person picker gives no result, so the command can tell that from a list
// of people.
std::optional<QList<qint64>> PickDietaryPeople()
{
    // An installed picker takes over completely: its answer is returned as it is, nullopt
    // included, and the dialog is not opened.
    if (const Integration::DietaryPeoplePicker& pick = InstalledDietaryPicker()) return pick();
    const std::optional<People::PeoplePick> picked = People::PickPeople({true, People::kPickEveryone, false});
    if (!picked) return std::nullopt;
    // Only the staff ids of the pick are passed on.
    return picked->StaffIDs;
}

}  // namespace

// Replaces the previous picker for the whole process, so a test that installs one must pass
// nullptr afterwards or later exports keep using it.
void SetDietaryPeoplePicker(Integration::DietaryPeoplePicker pick) { InstalledDietaryPicker() = std::move(pick); }

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::ExportScheduleData, [](QWidget*, qint64) {
        Integration::ExportScheduleDataCommand();
        return true;
    });
    // Passes the function itself, not its result, so people are picked only if the command calls
    // it.
    Windows::SetOpener(WindowId::ExportDietaryInformation, [](QWidget*, qint64) {
        Integration::ExportDietaryInformationCommand(PickDietaryPeople);
        return true;
    });
    Windows::SetOpener(WindowId::ImportDietaryInformation, [](QWidget*, qint64) {
        Integration::ImportDietaryInformationCommand();
        return true;
    });
}

}  // namespace ExportCommands
