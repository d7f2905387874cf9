#pragma once
// Version texts of this build.
inline constexpr const char* kBrellwickVersion = "250716";
inline constexpr const char* kBrellwickVersionNumber = "5.5.0";
inline constexpr const char* kBrellwickLongVersion = "2025";
