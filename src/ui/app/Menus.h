#pragma once
// The menu bars of the two main windows: the scheduling window's bar and the
// medication window's bar. Each bar is one table of entries (name, caption,
// shortcut, kind and enabling); what each command needs is one table of its
// own (CommandTable), which the main window's toolbar shares; a fresh QMenuBar is
// built from the table for every window, since a Qt menu bar belongs to one
// window. Every QAction (and every QMenu) carries the entry's name as its
// objectName.
//
// Commands run through one dispatch: the window's own handler of the entry's
// name, else the program's handler of that name. Before any handler runs, the
// dispatch checks what the command needs (a connected database, a logged-in
// user, rights) and refuses when something is missing (Permit), so a command
// is never usable only because its menu item happened to be enabled.
// Every command that reads or changes the camp's data needs a logged-in user,
// also where its item enables itself.
//
// A command whose window or work the program does not have yet is still
// handled: the program's handler says plainly that it is not available yet.
// A window (or a later part of the program) takes the command over by binding
// its own handler. The Edit commands are the standard editing commands of the
// text field that has the focus in the window; they are enabled only while
// such a field can carry them out (following the focus as it moves), and
// never reach any other control, so a Ctrl+Z elsewhere is the window's own.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace Menus {

// ---------------------------------------------------------------- the tables

enum class EntryKind {
    Menu,       // a top-level menu on the bar
    Submenu,    // an entry that holds entries
    Item,       // an ordinary command
    Separator,  // a separator line
    Quit,       // the quit item: quits the program when no window handles it
};

// Rights of the logged-in user that a command can need.
enum Right : unsigned {
    kNoRight = 0,
    kAdminRight = 1u << 0,     // Data::AdminPriv
    kUpdateRight = 1u << 1,    // Data::UpdatePriv
    kMedicalRight = 1u << 2,   // Data::MedicalPriv
    kActivityRight = 1u << 3,  // Data::ActivityPriv
};

// What a command needs before it may run.
struct Needs {
    bool Session = false;        // a connected database and a logged-in user
    unsigned Rights = kNoRight;  // rights of that user (implies Session)
};

// ---------------------------------------------------------------- what each command needs

// How a command turns away a logged-in user who lacks one of its rights. A
// missing connection or login is always told in the same words.
enum class RightRefusal {
    Told,    // "You are not allowed to use ..." and the rights it needs
    Own,     // the command's own message (OwnMessage), with the stop icon
    Silent,  // the command does nothing and says nothing
};

// One row of the command table: a menu item of either bar or a button of the
// main window's toolbar.
struct Command {
    const char* Name;
    Needs Requires;
    RightRefusal Refusal = RightRefusal::Told;
    const char* OwnMessage = nullptr;
    // A toolbar button that runs a menu command names it here and takes that
    // command's row (its own Requires is not read); nullptr otherwise.
    const char* SameAs = nullptr;
    // How a refusal names a command that has no menu item; nullptr for a
    // menu command (its caption is used).
    const char* Caption = nullptr;
};

// The one table of what every command needs. The menu enabling, the
// toolbar's enabling, the menu dispatch and the handlers' own checks all read
// it, so an item is never enabled for a user its handler turns away.
const std::vector<Command>& CommandTable();
// The row of that name with SameAs followed, or nullptr for a name the table
// does not hold.
const Command* FindCommand(const QString& name);

struct MenuEntry {
    const char* Name;
    // The menu or submenu that holds the entry; nullptr for a top-level menu.
    const char* Parent;
    // "&" marks the access key, "&&" shows one ampersand.
    const char* Caption;
    // "Ctrl+P"; "" for no shortcut; nullptr where the entry takes none
    // (separators, menus and submenus).
    const char* Shortcut;
    EntryKind Kind;
    // Set: the item is enabled whenever its command can be handled, as long
    // as the command needs no right (one that does is enabled only for a user
    // who holds it). Clear: it is enabled only while the session meets the
    // command's needs (CommandTable), which the dispatch checks before the
    // command runs, whatever the menu shows.
    bool AutoEnable;
    // Caption placeholder replaced by this word once a session is open
    // (the plural unit and bunk words); nullptr for a fixed caption.
    const QString* SessionCaption = nullptr;
    // What the command opens or does, as the subject of a sentence for the
    // user ("The department editor"). Until the program has a handler of its
    // own for the command, choosing it tells the user that this is not
    // available yet. nullptr for the Edit commands and quitting.
    const char* Work = nullptr;
};

// The scheduling window's bar and the medication window's bar, in build order
// (which is the order on screen; a submenu's entries follow the submenu).
const std::vector<MenuEntry>& MainMenuTable();
const std::vector<MenuEntry>& MedMenuTable();
// The entry of that name in the table, or nullptr.
const MenuEntry* FindEntry(const std::vector<MenuEntry>& table, const QString& name);

// The caption as shown: access-key marks removed, "&&" as one "&".
QString DisplayCaption(const QString& caption);

// ---------------------------------------------------------------- enabling

// The session as the enabling and the dispatch see it.
struct SessionState {
    bool Connected = false;
    qint64 UserID = 0;
    unsigned Rights = kNoRight;
    // Read from Data::DBConnected, Data::CurrentUserID and the privileges.
    static SessionState Current();
};

enum class Refusal { None, NotConnected, NotLoggedIn, MissingRight };
// Why a command with those needs may not run in that session (None: it may).
Refusal Check(const Needs& needs, const SessionState& state);
// Why the command of that name may not run in that session. A name the
// command table does not hold never runs (MissingRight).
Refusal Check(const QString& command, const SessionState& state);

// Whether the command may run now: checks it against the current session and,
// refused, tells the user as the command's row says (nothing for a silent
// refusal) and returns false. The dispatch, the window handlers and the
// toolbar's handlers all ask here.
bool Permit(QWidget* window, const QString& command);

// Whether the entry is enabled in that state. Menus, submenus and separators
// always are; a command only when something can handle it (CanHandle), and
// then: when it enables itself and needs no right, always; otherwise only when
// the session meets its needs.
bool IsEnabled(const MenuEntry& entry, const SessionState& state, bool canHandle);
// Whether a toolbar button of the command is enabled in that state: as the
// menu item of its command is (the window handles every such command); a
// command without a menu item counts as one whose item enables itself.
bool IsButtonEnabled(const QString& command, const SessionState& state);

// ---------------------------------------------------------------- building

// A new menu bar for the window, parented to it; the window installs it
// (QMainWindow::setMenuBar). Its states are brought up to date whenever one of
// its menus is about to show, and once when it is built.
QMenuBar* BuildMainMenuBar(QWidget* window);
QMenuBar* BuildMedMenuBar(QWidget* window);

// The action of that name in a bar built here (menus included), or nullptr.
QAction* FindAction(QMenuBar* bar, const QString& name);

// Sets every entry's enabled state for the current session and, while a
// session is open, writes the session captions ("Unit<>", "Bunk<>"). The
// captions are never put back: after a log-out they keep the words.
void UpdateMenuBar(QMenuBar* bar);

// ---------------------------------------------------------------- commands

// A window's handler of one command: true when it handled the command.
using Handler = std::function<bool()>;
// A handler of the whole program, for commands whose work does not belong to
// one window; it gets the window the command came from.
using ProgramHandler = std::function<bool(QWidget* window)>;

// Binds the window's handler of the command `name`; nullptr removes it. The
// window's bars (if built) update the item's state at once.
void AddHandler(QWidget* window, const QString& name, Handler handler);
// Binds (or with nullptr removes) the program's handler of `name`. The
// program starts with handlers for the Edit commands, Close Window, Special
// Functions (which turns away a user restricted to a department), Fix Events
// Day of Camp, Init Views, Init Procedures, About and the version check, with
// those bound by SetStartingHandler (Login, Check In), and with a "not
// available yet" handler for every other command of the two bars. The quit
// item quits the program when nothing else handles it.
void SetProgramHandler(const QString& name, ProgramHandler handler);
// Binds (or with nullptr removes) a handler the program starts with: one whose
// window stands above the menus, bound at start-up (program/ProgramCommands.h);
// ResetProgramHandlers puts it back.
void SetStartingHandler(const QString& name, ProgramHandler handler);
// Puts the program's handlers back to the ones it starts with.
void ResetProgramHandlers();

// True when the window or the program can handle `name` now: a handler is
// bound, and for the program's Edit commands a text field of the window has
// the focus and can do it (Undo: something to undo; Cut, Delete: an editable
// selection; Copy: a selection that may be copied; Paste: an editable field;
// Select All: some text).
bool CanHandle(QWidget* window, const QString& name);

// True when the program's handler of `name` is the one that says the command
// is not available yet.
bool IsPlaceholder(const QString& name);
// Tells the user that the command `name` of the window's bar is not available
// yet, as that handler does, and returns false. For a window's own handler
// whose window or work the program does not have yet.
bool TellNotAvailable(QWidget* window, const QString& name);

// Runs the command `name` for the window, as choosing its menu item does:
// checks the entry's needs against the current session (a refusal is told to
// the user and returns false), then runs the window's handler, else the
// program's. Returns the handler's result; false when nothing handles it.
// The entry is looked up in the window's own bar, else in the main table,
// else in the medication table.
bool RunCommand(QWidget* window, const QString& name);

// What the quit item does (QCoreApplication::quit unless replaced; tests
// replace it). nullptr puts the real quit back.
using QuitFunction = std::function<void()>;
void SetQuitFunction(QuitFunction quit);
// Quits as the quit item does (through the function above when one is set).
void Quit();

}  // namespace Menus
