#pragma once
// The options of the Data module in the options file: its rows and its
// sections, with the saved tabs and the memorized day ranges as lists.

namespace Data {

// Registers them (data/OptionRegistry.h); called once at start-up.
void RegisterOptions();

}  // namespace Data
