#pragma once
// The output's options in the options file: the orientation, the print
// margins, the base font and the folder files were last saved in.

namespace orvo {

// Registers them (data/OptionRegistry.h); called once at start-up.
void RegisterOptions();

}  // namespace orvo
