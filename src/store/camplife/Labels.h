#pragma once
// Medication label files for the label printer's software.

#include <QString>

// The folder into which medication label files are dropped.
extern QString LabelsInbox;
// Puts LabelsInbox back to its initial value.
void ResetLabelsInbox();
