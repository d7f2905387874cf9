#pragma once
// The dietary information import: a comma-separated file in the layout the
// dietary information export writes (RFC 4180: doubled quotes, line breaks
// inside quoted cells) sets the diets of the people it names by their
// external ID. Every line is checked first; a file with a bad line writes
// nothing, a good one is written in one transaction on the import runner.

#include "integration/ImportRunner.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Integration {

struct DietaryImportResult {
    enum class Outcome {
        Refused,           // the user lacks the update or meal-planning right: nothing done
        Unreadable,        // the file could not be read (Error says why)
        BadLines,          // Bad lists them; nothing written
        Cancelled,         // stopped at the progress dialog; nothing written
        ChangedMeanwhile,  // a person of the file changed between the check and the write; nothing written
        Failed,            // a database failure, reported by the SQL helpers; nothing written
        Written,           // every line is in the database
    };
    Outcome Result = Outcome::Refused;
    std::vector<BadLine> Bad;
    // Lines whose text differed from the person's diet as it stood (letter
    // case not counted): each one counts, in file order.
    qint64 Updated = 0;
    QString Error;
};

// The six columns: person ID (the external ID, a whole number above 0), last
// name, first name, birth date, bunk (not used) and the diet (255 characters
// at most). The first record is a heading.
ImportFormat DietaryImportFormat();

// Imports file contents. Bad lines besides the format's: a person ID nobody
// has, one that more than one person has, and an empty diet for a person whose
// diet is not empty (a diet is never removed by an import). Changed people have
// their Seq moved on, are stamped and journalled. Checks the rights itself.
DietaryImportResult ImportDietaryInformation(const QByteArray& contents);
// The same for the file at path, read whole.
DietaryImportResult ImportDietaryInformationFile(const QString& path);

// The menu command: the rights (told when missing), the announcement of the
// columns ("Next" or "Cancel"), the open dialog, the import and its closing
// message ("Updated 3 records") or the bad lines with their numbers.
void ImportDietaryInformationCommand();

}  // namespace Integration
