/*
 * Ties two window ids to the name imports. Each opener runs its import directly, ignores the
 * window and record arguments, and returns true once the import returns.
 */
#include "ui/program/PeopleImportCommands.h"

#include "integration/CamperImport.h"
#include "integration/StaffImport.h"
#include "ui/app/Windows.h"

namespace PeopleImportCommands {

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::ImportCamperNames, [](QWidget*, qint64) {
        Integration::ImportCamperNames();
        return true;
    });
    Windows::SetOpener(WindowId::ImportStaffNames, [](QWidget*, qint64) {
        Integration::ImportStaffNames();
        return true;
    });
}

}  // namespace PeopleImportCommands
