#include "data/Upgrade.h"

namespace Data {

void UpgradeDatabase()
{
    // Databases made by this version need no upgrade; the steps for older
    // versions are added together with their version test.
}

}  // namespace Data
