/*
 * Ties two window ids to the staff skill and medication imports. Each opener ignores its window
 * and record arguments and passes on the result its import returns.
 */
#include "ui/program/SkillMedicationImportCommands.h"

#include "integration/MedicationImport.h"
#include "integration/SkillImport.h"
#include "ui/app/Windows.h"

namespace SkillMedicationImportCommands {

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::ImportStaffSkills, [](QWidget*, qint64) { return SkillImport::ImportStaffSkills(); });
    Windows::SetOpener(WindowId::ImportMedications,
                       [](QWidget*, qint64) { return MedicationImport::ImportMedications(); });
}

}  // namespace SkillMedicationImportCommands
