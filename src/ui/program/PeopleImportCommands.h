#pragma once
// The camper and the staff imports as commands of the opener registry: the
// main window's File > Import items open WindowId::ImportCamperNames and
// WindowId::ImportStaffNames, which run the import from its question to its
// closing message.

namespace PeopleImportCommands {

// Registers WindowId::ImportCamperNames and WindowId::ImportStaffNames (no record).
void RegisterOpeners();

}  // namespace PeopleImportCommands
