#pragma once
// The schedule data export: one comma-separated line per person per event of
// a range of days, for programs that plan around the camp's schedule (staff
// lines of an event first, then its camper lines). Written whole or not at
// all: a failed query, a failed write or Cancel leaves no file behind.

#include <QString>
#include <QtGlobal>

namespace Integration {

struct ScheduleExportResult {
    enum class Outcome {
        Refused,      // the user lacks the print right: nothing done
        Cancelled,    // the user stopped it (dialog or progress): no file
        Written,      // the file is in place
        QueryFailed,  // reported by the SQL helpers: no file
        WriteFailed,  // the file could not be written: no file
    };
    Outcome Result = Outcome::Refused;
    qint64 Events = 0;  // events that gave at least one line
    qint64 Lines = 0;   // data lines, the heading not counted
    QString Error;      // WriteFailed: why
};

// Writes the export of the unhidden events of days firstDay..lastDay to path,
// replacing any file there only once every line is written. Checks the print
// right itself; tells nothing. Progress goes through the progress seam, whose
// Cancel stops it with no file. Five queries for the whole range (events,
// staff tickets, people, camper tickets, bunk tickets), merged in memory.
//
// Campers of an event: those holding a camper ticket on it that is not
// hidden, and those of a camper type living in a bunk ticketed on it whose
// stay covers the event's date and who hold no camper ticket (hidden or not)
// at that day and period. Each person is one line however many ways they
// come, and two people of one name stay two lines.
ScheduleExportResult ExportScheduleData(const QString& path, qint64 firstDay, qint64 lastDay);

// The menu command: the save dialog (ScheduleData.csv), the export of the
// active day range and its closing message, or what went wrong. Without the
// print right it says so and does nothing.
void ExportScheduleDataCommand();

}  // namespace Integration
