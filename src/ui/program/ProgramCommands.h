#pragma once
// The commands of both menu bars whose windows stand above the menus: Login
// (every window leaves the session, then the login window shows) and Check In
// (the one check-in window, also Out of Camp or Activities of the medication
// window's bar). Start-up binds them as handlers the program starts with
// (Menus::SetStartingHandler).

namespace ProgramCommands {

void Bind();

}  // namespace ProgramCommands
