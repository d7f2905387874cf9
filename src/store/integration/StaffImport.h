#pragma once
// The staff import: staff members from another system's comma-separated file,
// matched by their ID there (staff.ExternalID): bunk (by its ExternalName),
// e-mail, up to three departments with their percents, staff type, time-off
// plan, day off and night off. A person already there is updated (names kept),
// anybody else is added. Barcodes and time-off tickets are left alone.
//
// The whole file is checked first. Lines that cannot be read are listed with
// their numbers and nothing is written. Values that match nothing (a bunk, a
// department, a staff type or a time-off plan unknown, a gender other than the
// bunk's) are put to the user together, before anything is written: "Ignore"
// imports the lines without them, "Abort Import" writes nothing. Then one
// transaction writes every line.

#include "integration/PeopleImports.h"

#include <QByteArray>
#include <QString>

namespace Integration {

// The menu command: the rights (data administrator and update), the question
// that lists the columns ("Next"/"Cancel"), the file (through the file
// chooser), the import and its closing message.
PeopleImportResult ImportStaffNames();

// The import of a file's contents without the column question: the rights,
// the checks (with the Ignore/Abort question), the run, then the closing
// message or the list of bad lines.
PeopleImportResult ImportStaff(const QByteArray& contents);

// The columns as the question lists them, one a line.
QString StaffImportColumns();

}  // namespace Integration
