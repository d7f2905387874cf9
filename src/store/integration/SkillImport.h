#pragma once
// The staff skills import: a comma-separated file of another system names
// people by their ExternalID and gives, per activity column, skill levels
// ("S/<abbreviation>"), preferences ("P/<abbreviation>", "+" or "-") and notes
// ("N/<title>") to append to the person's notes. The heading line names the
// columns; every data line has exactly as many cells.
//
// All of the file or nothing: its bad lines are told with their numbers before
// anything is written, then every change goes in one transaction, the levels
// first, then the preferences, then the notes, each change journalled. A
// level is never lowered; a note is cut to 128 bytes on a character boundary
// and refused (a bad line) when the person's notes would outgrow their column.
// A line whose ID names nobody is skipped.

namespace SkillImport {

// The command: refused (told) without the administrator and update rights;
// asks to go on (listing the columns), lets the user choose the file, imports
// it and tells the outcome. False after an error message, else true (also
// when the user stopped at the question or the file choice).
bool ImportStaffSkills();

}  // namespace SkillImport
