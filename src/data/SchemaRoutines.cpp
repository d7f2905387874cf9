// The views and the stored functions of the database.

#include "data/BackupRestore.h"

namespace BackupRestore {

void CreateViews(bool silent)
{
    // The view texts are added here later; a new database works without them
    // until then, except for the windows and reports that read a view.
}

void CreateFunctions(bool silent)
{
    // The stored functions and the procedure are added here later.
}

}  // namespace BackupRestore
