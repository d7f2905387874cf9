#pragma once

// Puts every module's process-wide state back to its initial values: the Data
// globals and the globals of the output, label, cipher and version-check modules,
// what every module keeps of the open database (data/DatabaseState.h), the
// Slack tokens held, and the changes waiting in the change feed. The database
// connection object and the feed's subscriptions are kept. Tests and
// benchmarks only: it also resets the user's options, which a connect keeps.
void ResetModuleState();

// Registers the options of every module in the options file (data/OptionRegistry.h):
// their variables take their initial values. The first call of a run does it;
// later ones do nothing. The program's start calls it first of all, as does
// every test program and benchmark.
void RegisterModuleOptions();
