#pragma once
// How the main window opens the editors of areas, activity categories,
// departments and locations: each shows its one window, not modally.

namespace LookupEditors {

void RegisterOpeners();

}  // namespace LookupEditors
