#pragma once
// The medication label files as a command of the opener registry: the
// medication window's "Medication Labels" button opens WindowId::MedicationLabels
// with the chosen trip's event, which writes that trip's label files.

namespace MedicationLabelFiles {

// Registers WindowId::MedicationLabels (id: any event of the trip).
void RegisterOpener();

}  // namespace MedicationLabelFiles
