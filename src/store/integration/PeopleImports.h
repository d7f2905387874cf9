#pragma once
// What the camper and the staff imports tell their callers.

#include "integration/ImportRunner.h"

namespace Integration {

enum class PeopleImportEnd {
    Imported,    // every line written; the closing message was shown
    Refused,     // the user lacks a right, or the camp's data forbids the import (told)
    NotStarted,  // the user said Cancel, chose no file or the file could not be opened
    BadLines,    // the file has lines that cannot be imported (listed); nothing written
    Aborted,     // the user chose "Abort Import"; nothing written
    Cancelled,   // stopped from the progress; nothing written
    Changed,     // the names the file was checked against changed before the writing (told); nothing written
    Failed,      // a statement failed (reported); nothing written
};

struct PeopleImportResult {
    PeopleImportEnd End = PeopleImportEnd::Failed;
    qint64 Added = 0;    // people inserted
    qint64 Updated = 0;  // lines that updated a person already there
    std::vector<BadLine> Bad;  // the lines refused, or the values the user ignored
    // Told under the closing text of a written import: values stored
    // otherwise than the file gives them.
    QString Remarks;
};

// The closing texts: "Imported 3 new campers, Updated 2 existing campers".
QString PeopleImportedText(qint64 added, qint64 updated, const QString& people);
// The message that ends a run: that closing text, the bad lines (nothing
// imported) or the cancel; nothing for the other ends (told already).
void TellPeopleImportEnd(const PeopleImportResult& result, const QString& people);

// The start both commands share: the question that lists the file's columns
// ("Next" or "Cancel"), then the file, chosen and read whole. False when the
// user stopped or the file could not be read (told); contents is then empty.
bool AskForPeopleFile(const QString& columns, QByteArray& contents);

}  // namespace Integration
