#pragma once
// How the main window opens the editors of periods, sessions and sign-up
// descriptions: each shows its one window, not modally.

namespace SupportData {

void RegisterOpeners();

}  // namespace SupportData
