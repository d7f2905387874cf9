/*
 * Puts the staff skill and medication imports into the opener registry; both ignore the parent and
 * record id and hand back the import's own result.
 */
#include "app/SkillMedicationImportCommands.h"

#include "app/Windows.h"
#include "integration/MedicationImport.h"
#include "integration/SkillImport.h"

namespace SkillMedicationImportCommands {

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::ImportStaffSkills, [](QWidget*, qint64) { return SkillImport::ImportStaffSkills(); });
    Windows::SetOpener(WindowId::ImportMedications,
                       [](QWidget*, qint64) { return MedicationImport::ImportMedications(); });
}

}  // namespace SkillMedicationImportCommands
