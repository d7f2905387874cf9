#pragma once
// The dietary information export: the diets of chosen people with their
// external ID, names, birth date and bunk, one comma-separated line a person,
// in the layout the dietary information import reads back. Written whole or
// not at all.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace Integration {

struct DietaryExportResult {
    enum class Outcome {
        Refused,      // the user lacks the print right: nothing done
        Nothing,      // nobody chosen: no file
        Written,      // the file is in place
        QueryFailed,  // reported by the SQL helpers: no file
        WriteFailed,  // the file could not be written: no file
    };
    Outcome Result = Outcome::Refused;
    qint64 People = 0;  // lines written, the heading not counted
    QString Error;      // WriteFailed: why
};

// Writes the dietary information of the people (StaffIDs, bound, never pasted)
// to path, replacing any file there only once every line is written; lines end
// in CR LF. Ordered by bunk name (people without one first), last name, first
// name. Checks the print right itself; tells nothing.
DietaryExportResult ExportDietaryInformation(const QList<qint64>& staffIds, const QString& path);

// Asks for the people to export: their StaffIDs, nullopt when the user cancelled.
using DietaryPeoplePicker = std::function<std::optional<QList<qint64>>()>;

// The menu command: the print right (told when missing), the people from
// pick, the save dialog (DietaryInformation.csv), the export and its closing
// message, or why no file was written. A cancel or an empty choice ends it
// quietly.
void ExportDietaryInformationCommand(const DietaryPeoplePicker& pick);

}  // namespace Integration
