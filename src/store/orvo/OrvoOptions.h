#pragma once
// The output's options in the options file: the orientation, the print
// margins and the base font.

namespace orvo {

// Registers them (data/OptionRegistry.h); called once at start-up.
void RegisterOptions();

}  // namespace orvo
