#pragma once

// Puts every module's process-wide state back to its initial values: the Data
// globals and the globals of the output, label, cipher and version-check modules.
// The database connection object is kept.
void ResetModuleState();
