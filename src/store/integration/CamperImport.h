#pragma once
// The camper import: campers from another system's comma-separated file,
// matched by their ID there (staff.ExternalID) and placed in the bunk whose
// ExternalName the file names, among the bunks of the sessions that overlap
// the active day range. The bunk gives the unit and the person type (camper,
// or one of the two trainee types). A person already there is updated (names
// kept), anybody else is added; a person without a barcode is given one, one
// with a barcode keeps it.
//
// The whole file is checked first (bad lines listed with their numbers,
// nothing written), then written in one transaction under the barcode lock,
// taken before the transaction and given back after it ends.

#include "integration/PeopleImports.h"

#include <QByteArray>
#include <QString>

namespace Integration {

// The menu command: the rights (data administrator and update), the check
// that no two bunks of the active sessions share an external name, the
// question that lists the columns ("Next"/"Cancel"), the file (through the
// file chooser), the import and its closing message.
PeopleImportResult ImportCamperNames();

// The import of a file's contents, asking nothing: the rights, the bunk check,
// the run, then the closing message or the list of bad lines.
PeopleImportResult ImportCampers(const QByteArray& contents);

// The columns as the question lists them, one a line.
QString CamperImportColumns();

}  // namespace Integration
