#pragma once
// The medication import: a comma-separated file of another system, one line
// per medication of one person at one time of day; people are found by their
// ExternalID and last name among the active people, medications by their
// ExternalMedID. The first line is a heading and is not read.
//
// All of the file or nothing: every bad line is told with its number before
// anything is written (an ID empty, not a number or not above 0, a person not
// found, an unreadable date, an unknown time word, a medication that belongs
// to another person, a text whose enciphered form would not fit its column),
// then every row is written in one transaction. The texts are enciphered under
// the key of the medication's person (People::BuildCipherKey), so that the
// medication window and the printouts decipher them. The lines of one
// medication set exactly the times of day they name; the texts come from its
// last line, and an empty date leaves the stored one as it is.

namespace MedicationImport {

// The command: refused (told) without the administrator and medical rights;
// asks to go on (listing the columns), lets the user choose the file, imports
// it and tells the outcome. False after an error message, else true (also
// when the user stopped at the question or the file choice).
bool ImportMedications();

}  // namespace MedicationImport
