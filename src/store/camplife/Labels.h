#pragma once
// Medication label files for the label printer's software.

#include <QString>

// The folder into which medication label files are dropped (an option, reset
// with the others by Data::ResetGlobals).
extern QString LabelsInbox;
