/*
 * Registers label writing as an opener that takes the id as the event and always returns true.
 */
#include "ui/camplife/MedicationLabelFiles.h"

#include "camplife/Labels.h"
#include "ui/app/Windows.h"

namespace MedicationLabelFiles {

void RegisterOpener()
{
    Windows::SetOpener(WindowId::MedicationLabels, [](QWidget*, qint64 eventId) {
        WriteMedicationLabels(eventId);
        return true;
    });
}

}  // namespace MedicationLabelFiles
