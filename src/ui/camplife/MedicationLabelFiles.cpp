#include "camplife/MedicationLabelFiles.h"

#include "app/Windows.h"
#include "camplife/Labels.h"

namespace MedicationLabelFiles {

void RegisterOpener()
{
    Windows::SetOpener(WindowId::MedicationLabels, [](QWidget*, qint64 eventId) {
        WriteMedicationLabels(eventId);
        return true;
    });
}

}  // namespace MedicationLabelFiles
