#pragma once

// Puts every module's process-wide state back to its initial values: the Data
// globals and the globals of the output, label, cipher and version-check modules,
// and the changes waiting in the change feed. The database connection object and
// the feed's subscriptions are kept.
void ResetModuleState();
