#pragma once
// The staff skills and medication imports as commands of the opener registry:
// the main window's File > Import items open WindowId::ImportStaffSkills and
// WindowId::ImportMedications, which run the imports of src/store/integration.

namespace SkillMedicationImportCommands {

// Registers WindowId::ImportStaffSkills and WindowId::ImportMedications.
void RegisterOpeners();

}  // namespace SkillMedicationImportCommands
