#pragma once

namespace Data {

// Brings the connected database's schema up to the program's version.
void UpgradeDatabase();

}  // namespace Data
