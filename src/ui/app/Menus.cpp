/*
 * Builds the menu bars from the entry tables, keeps their items enabled to suit the session and
 * the focus, and runs the commands behind them. A triggered item goes to RunEntry, which asks
 * Permit and then tries the window's own handler, the program's handler and, for the quit item,
 * the quit function. Greying and refusing both rest on Check, so they follow the same needs.
 * Window handlers live in a child object of their window; program handlers and the quit function
 * are shared by all windows and are not locked, so all of this belongs on the GUI thread.
 */
#include "ui/app/Menus.h"

#include "data/Data.h"
#include "data/Debug.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "data/VersionCheck.h"
#include "maintenance/DayOfCampRepair.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"
#include "ui/app/About.h"
#include "ui/app/Windows.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace Menus {

namespace {

// A bar built from one of the tables, remembering its window and its actions.
class BuiltBar : public QMenuBar {
public:
    // The window becomes the bar's parent and so deletes it. The table is kept by address, not
    // copied, and must outlive the bar.
    BuiltBar(QWidget* window, const std::vector<MenuEntry>& table) : QMenuBar(window), Window(window), Table(&table)
    {
    }
    // Turns null by itself if the window goes first; handlers are then called with no window.
    QPointer<QWidget> Window;
    const std::vector<MenuEntry>* Table;
    // Actions by entry name, separators and menus included.
    QHash<QString, QAction*> Actions;
};

// The handlers a window bound, kept as a child object of the window so that
// they go away with it.
class HandlerTable : public QObject {
public:
    explicit HandlerTable(QObject* parent) : QObject(parent) {}
    QHash<QString, Handler> Handlers;
};

// Looks only at direct children, where the constructor call below puts the table. Callers that
// only look pass false, so asking about a window adds nothing to it.
HandlerTable* HandlersOf(QWidget* window, bool create)
{
    if (!window) return nullptr;
    // HandlerTable has no Q_OBJECT macro, so qobject_cast cannot pick it out; dynamic_cast can.
    for (QObject* child : window->children()) {
        if (auto* table = dynamic_cast<HandlerTable*>(child)) return table;
    }
    return create ? new HandlerTable(window) : nullptr;
}

QList<BuiltBar*> BarsOf(QWidget* window)
{
    QList<BuiltBar*> bars;
    if (!window) return bars;
    // The search goes through nested children too, and menu bars not built here are passed over.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (auto* built = dynamic_cast<BuiltBar*>(bar)) bars << built;
    }
    return bars;
}

QuitFunction& CurrentQuit()
{
    static QuitFunction quit;
    return quit;
}

void QuitProgram()
{
    // A function that has been set replaces the default way of quitting entirely; it is then up to
    // that function whether windows are closed.
    if (CurrentQuit()) {
        CurrentQuit()();
        return;
    }
    // Closes every window first; a window that refuses to close keeps the program running.
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- edit commands

enum class EditCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

// The names must match the Edit rows of the menu tables: they are the keys for both the handlers
// and the refresh on a focus change.
const std::pair<const char*, EditCommand> kEditCommands[] = {
    {"EditUndo", EditCommand::Undo},   {"EditCut", EditCommand::Cut},         {"EditCopy", EditCommand::Copy},
    {"EditPaste", EditCommand::Paste}, {"EditClear", EditCommand::Delete}, {"EditSelectAll", EditCommand::SelectAll},
};

// The text field or text area that has the focus in the window (anywhere when
// no window is given), or nullptr. An editable combo box or a spin box counts
// by its line edit.
QWidget* FocusedTextControl(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return nullptr;
    // Compares top-level windows, so a field inside any nested panel of the window counts, while
    // one in a separate dialog does not.
    if (window && focus->window() != window->window()) return nullptr;
    // With a fixed-choice combo box there is no text to edit, so the editing commands are off.
    if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<QAbstractSpinBox*>(focus)) return focus->findChild<QLineEdit*>();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}

bool CanEditLine(const QLineEdit& field, EditCommand command)
{
    const bool editable = !field.isReadOnly();
    // A password field never gives its text away.
    const bool copyable = field.hasSelectedText() && field.echoMode() == QLineEdit::Normal;
    switch (command) {
    case EditCommand::Undo: return editable && field.isUndoAvailable();
    case EditCommand::Cut: return editable && copyable;
    case EditCommand::Copy: return copyable;
    // The clipboard is not looked at, so Paste is on for an editable field even when there is
    // nothing to paste.
    case EditCommand::Paste: return editable;
    // Asks for a selection but not for copyable text: a selection in a password field can be
    // deleted, though not cut or copied.
    case EditCommand::Delete: return editable && field.hasSelectedText();
    case EditCommand::SelectAll: return !field.text().isEmpty();
    }
    return false;
}

// Makes no checks of its own; RunEdit calls it only after CanEdit has agreed.
void RunEditLine(QLineEdit& field, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo: field.undo(); break;
    case EditCommand::Cut: field.cut(); break;
    case EditCommand::Copy: field.copy(); break;
    case EditCommand::Paste: field.paste(); break;
    // With no selection del() would remove the character after the cursor. CanEditLine demands a
    // selection, so that case does not come up.
    case EditCommand::Delete: field.del(); break;
    case EditCommand::SelectAll: field.selectAll(); break;
    }
}

// QTextEdit and QPlainTextEdit offer the same editing calls.
template <typename Area>
bool CanEditArea(const Area& area, EditCommand command)
{
    const bool editable = !area.isReadOnly();
    const bool selection = area.textCursor().hasSelection();
    switch (command) {
    case EditCommand::Undo: return editable && area.document()->isUndoAvailable();
    case EditCommand::Cut: return editable && selection;
    case EditCommand::Copy: return selection;
    case EditCommand::Paste: return editable;
    case EditCommand::Delete: return editable && selection;
    case EditCommand::SelectAll: return !area.document()->isEmpty();
    }
    return false;
}

template <typename Area>
void RunEditArea(Area& area, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo: area.undo(); break;
    case EditCommand::Cut: area.cut(); break;
    case EditCommand::Copy: area.copy(); break;
    case EditCommand::Paste: area.paste(); break;
    case EditCommand::Delete: {
        // textCursor() returns a copy. Removing the text through it changes the document, and
        // setting it back puts the visible cursor where the text was.
        QTextCursor cursor = area.textCursor();
        cursor.removeSelectedText();
        area.setTextCursor(cursor);
        break;
    }
    case EditCommand::SelectAll: area.selectAll(); break;
    }
}

bool CanEdit(QWidget* window, EditCommand command)
{
    // The control may be null; the casts then give null as well and the answer is false.
    QWidget* control = FocusedTextControl(window);
    if (auto* field = qobject_cast<QLineEdit*>(control)) return CanEditLine(*field, command);
    if (auto* area = qobject_cast<QTextEdit*>(control)) return CanEditArea(*area, command);
    if (auto* area = qobject_cast<QPlainTextEdit*>(control)) return CanEditArea(*area, command);
    return false;
}

// Runs the command on the focused text control by its own editing call, never
// as a key press, so no other control (nor the window) sees a Ctrl+Z. False
// when no text control can do it.
bool RunEdit(QWidget* window, EditCommand command)
{
    // Asked again at the moment of running, because the command can also be started by name, when
    // no menu item has been greyed beforehand.
    if (!CanEdit(window, command)) return false;
    QWidget* control = FocusedTextControl(window);
    if (auto* field = qobject_cast<QLineEdit*>(control))
        RunEditLine(*field, command);
    else if (auto* area = qobject_cast<QTextEdit*>(control))
        RunEditArea(*area, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        RunEditArea(*plain, command);
    return true;
}

// ---------------------------------------------------------------- program handlers

// A command of the program: what it runs, and when it can run (always when
// Available is empty).
struct ProgramCommand {
    ProgramHandler Run;
    // Empty for most commands; the editing commands use it to follow the focused field. It is
    // asked for enabling, not by RunEntry.
    std::function<bool(QWidget* window)> Available;
    // Set for commands that only tell the user they are not available.
    bool Placeholder = false;
};

bool CheckForUpdatesNow(QWidget* window)
{
    // The window's own version connection when it has one.
    QNetworkAccessManager* connection =
        window ? window->findChild<QNetworkAccessManager*>(QStringLiteral("urlVersion")) : nullptr;
    if (!connection) {
        static QPointer<QNetworkAccessManager> shared;
        // Made at the first need and owned by the application object. The QPointer turns null when
        // that object deletes it, so a stale connection is not used again.
        if (!shared) shared = new QNetworkAccessManager(QCoreApplication::instance());
        connection = shared;
    }
    CheckForUpdates(connection, true);
    // Stamped as soon as the call returns, whatever came of the check.
    Data::UpdatesChecked = QDateTime::currentDateTime();
    return true;
}

// The handlers bound at start-up (SetStartingHandler).
QHash<QString, ProgramHandler>& StartingHandlers()
{
    // Kept apart from the running set so that ResetProgramHandlers can rebuild with these still in
    // place.
    static QHash<QString, ProgramHandler> handlers;
    return handlers;
}

QHash<QString, ProgramCommand> DefaultProgramHandlers()
{
    QHash<QString, ProgramCommand> commands;
    auto add = [&commands](const char* name, ProgramHandler run) {
        commands.insert(QLatin1String(name), ProgramCommand{std::move(run), nullptr});
    };
    for (const auto& [name, command] : kEditCommands) {
        // Copied to an ordinary variable because a structured binding cannot be captured by a
        // lambda before C++20.
        const EditCommand edit = command;
        commands.insert(QLatin1String(name),
                        ProgramCommand{[edit](QWidget* window) { return RunEdit(window, edit); },
                                       [edit](QWidget* window) { return CanEdit(window, edit); }});
    }
    add("FileCloseWindow", [](QWidget* window) {
        // The result tells that the command ran, not that the window closed; a window may refuse.
        if (window) window->close();
        return true;
    });
    add("SchedulingSpecial", [](QWidget* window) {
        // A condition on top of the rights Permit has already checked: a user with a department,
        // say UserDeptID 3, gets the message and the window is not opened.
        if (Data::UserDeptID != 0) {
            MessageBox(kIconStop, QStringLiteral("You are not authorized to do these functions."), QString(),
                       QString(), QString(), QString(), 1);
            return false;
        }
        return Windows::Open(WindowId::Special, 0, window);
    });
    // These three report a failure to their caller as well as to the user.
    add("ToolsFixEventsDayofCamp", [](QWidget*) { return BackupRestore::FixDayOfCampAndTell(); });
    add("ToolsInitViews", [](QWidget*) { return BackupRestore::CreateViews(false); });
    add("ToolsInitProcedures", [](QWidget*) { return BackupRestore::CreateFunctions(false); });
    add("HelpAbout", [](QWidget*) { return ShowAboutWindow(); });
    add("ToolsUpdateProgram", CheckForUpdatesNow);
    add("HelpCheckForUpdates", CheckForUpdatesNow);
    for (auto it = StartingHandlers().cbegin(); it != StartingHandlers().cend(); ++it)
        commands.insert(it.key(), ProgramCommand{it.value(), nullptr});

    // Every other command of the two bars says that it is not available yet.
    for (const std::vector<MenuEntry>* table : {&MainMenuTable(), &MedMenuTable()}) {
        for (const MenuEntry& entry : *table) {
            const QString name = QString::fromLatin1(entry.Name);
            if (entry.Kind != EntryKind::Item || !entry.Work || commands.contains(name)) continue;
            commands.insert(name, ProgramCommand{[name](QWidget* window) { return TellNotAvailable(window, name); },
                                                 nullptr, true});
        }
    }
    return commands;
}

QHash<QString, ProgramCommand>& ProgramHandlers()
{
    // Starts as the defaults at first use; later changes are made to this set directly.
    static QHash<QString, ProgramCommand> commands = DefaultProgramHandlers();
    return commands;
}

// ---------------------------------------------------------------- refusals

QString RightsText(unsigned rights)
{
    QStringList names;
    if (rights & kAdminRight) names << QStringLiteral("administrator");
    if (rights & kUpdateRight) names << QStringLiteral("update");
    if (rights & kMedicalRight) names << QStringLiteral("medical");
    if (rights & kActivityRight) names << QStringLiteral("activities");
    if (names.size() == 1) return QStringLiteral("the %1 right").arg(names.first());
    // Needs at least one known right, as takeLast must not meet an empty list. Administrator,
    // update and medical together give "the administrator, update and medical rights".
    const QString last = names.takeLast();
    return QStringLiteral("the %1 and %2 rights").arg(names.join(QStringLiteral(", ")), last);
}

QString CommandCaption(const MenuEntry& entry)
{
    // The session's own word wins, so a message names the item by that word and not by a caption
    // like "Unit<>".
    if (entry.SessionCaption && !entry.SessionCaption->isEmpty()) return *entry.SessionCaption;
    return DisplayCaption(QString::fromUtf8(entry.Caption));
}

// How a refusal names the command: the caption of its menu item as the window
// shows it, else the command's own caption.
QString RefusedCaption(QWidget* window, const Command& command);

void TellRefusal(QWidget* window, const Command& command, Refusal refusal)
{
    const QString quoted = QLatin1Char('"') + RefusedCaption(window, command) + QLatin1Char('"');
    QString message;
    QString explanation;
    switch (refusal) {
    case Refusal::NotConnected:
        message = QStringLiteral("No schedule database is connected.");
        explanation = quoted + QStringLiteral(" needs a connected schedule database. Choose one with Supporting "
                                              "Data > Select Schedule.");
        break;
    case Refusal::NotLoggedIn:
        message = QStringLiteral("Nobody is logged in.");
        explanation = quoted + QStringLiteral(" needs a logged-in user. Log in with File > Login.");
        break;
    case Refusal::MissingRight:
        // Only a missing right can be silent or have its own message; a missing connection or
        // login is told for any command.
        switch (command.Refusal) {
        case RightRefusal::Silent:
            return;
        case RightRefusal::Own:
            MessageBox(kIconStop, QString::fromUtf8(command.OwnMessage), QString(), QString(), QString(), QString(),
                       1);
            return;
        case RightRefusal::Told:
            break;
        }
        message = QStringLiteral("You are not allowed to use %1.").arg(quoted);
        // Names all the rights the command needs, including those the user already has.
        explanation = QStringLiteral("It needs %1.").arg(RightsText(command.Requires.Rights));
        break;
    case Refusal::None:
        return;
    }
    MessageBox(kIconCaution, message, explanation, QString(), QString(), QString(), 1);
}

// ---------------------------------------------------------------- running

bool HasHandler(QWidget* window, const QString& name)
{
    if (HandlerTable* table = HandlersOf(window, false)) {
        // A handler bound to the window counts at once, without an availability test, and hides
        // the program's handler of that name.
        if (table->Handlers.contains(name)) return true;
    }
    const auto it = ProgramHandlers().constFind(name);
    if (it == ProgramHandlers().constEnd()) return false;
    return !it->Available || it->Available(window);
}

// The entry of that name as the window shows it: in its own bar, else in the
// main table, else in the medication table.
const MenuEntry* EntryFor(QWidget* window, const QString& name)
{
    for (BuiltBar* bar : BarsOf(window)) {
        if (const MenuEntry* entry = FindEntry(*bar->Table, name)) return entry;
    }
    if (const MenuEntry* entry = FindEntry(MainMenuTable(), name)) return entry;
    return FindEntry(MedMenuTable(), name);
}

QString RefusedCaption(QWidget* window, const Command& command)
{
    // The command's own caption comes first, then the menu entry's, and the bare name when there
    // is neither.
    if (command.Caption) return QString::fromUtf8(command.Caption);
    const QString name = QString::fromLatin1(command.Name);
    if (const MenuEntry* entry = EntryFor(window, name)) return CommandCaption(*entry);
    return name;
}

bool RunEntry(QWidget* window, const MenuEntry& entry)
{
    if (entry.Kind == EntryKind::Menu || entry.Kind == EntryKind::Submenu || entry.Kind == EntryKind::Separator)
        return false;
    const QString name = QString::fromLatin1(entry.Name);
    // Checked at every run, since a self-enabling item can be chosen with no session; this is
    // where the user learns what is missing.
    if (!Permit(window, name)) return false;
    if (HandlerTable* table = HandlersOf(window, false)) {
        const auto it = table->Handlers.constFind(name);
        if (it != table->Handlers.constEnd()) {
            const Handler handler = *it;  // the handler may rebind itself
            return handler();
        }
    }
    const auto it = ProgramHandlers().constFind(name);
    if (it != ProgramHandlers().constEnd()) {
        // Copied for the same reason: the handler may change the program's set while it runs,
        // which would pull the stored function from under it.
        const ProgramHandler handler = it->Run;
        return handler(window);
    }
    // Reached only when neither the window nor the program has bound the quit command.
    if (entry.Kind == EntryKind::Quit) {
        QuitProgram();
        return true;
    }
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Menu command not handled: ") + name);
    return false;
}

void UpdateEntry(BuiltBar* bar, const MenuEntry& entry, const SessionState& state)
{
    QAction* action = bar->Actions.value(QString::fromLatin1(entry.Name));
    if (!action) return;
    // The quit item counts as handled even with nothing bound, because RunEntry has its own way to
    // quit.
    const bool canHandle = entry.Kind == EntryKind::Quit || HasHandler(bar->Window, QString::fromLatin1(entry.Name));
    action->setEnabled(IsEnabled(entry, state, canHandle));
    // Needs{true} asks for a connection and a logged-in user. Without them the text is left as it
    // was, so a word already shown stays after logging out.
    if (entry.SessionCaption && !entry.SessionCaption->isEmpty() && Check(Needs{true}, state) == Refusal::None) {
        // A copy, because replace() changes the string in place and the shared word must stay as
        // written.
        QString word = *entry.SessionCaption;
        // A word is shown as it is written, never as an access key.
        action->setText(word.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

// The Edit items follow the focus at once, not only when a menu opens, so that
// their shortcuts take Ctrl+Z and the like only while a text field can use
// them; elsewhere the keys reach the focused control and its window.
void UpdateEditEntries(BuiltBar* bar)
{
    const SessionState state = SessionState::Current();
    for (const auto& [name, command] : kEditCommands) {
        if (const MenuEntry* entry = FindEntry(*bar->Table, QLatin1String(name))) UpdateEntry(bar, *entry, state);
    }
}

// Makes the bar in one pass over the table, so each parent has to be in the map before its
// children come up.
QMenuBar* BuildBar(QWidget* window, const std::vector<MenuEntry>& table)
{
    auto* bar = new BuiltBar(window, table);
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& entry : table) {
        const QString name = QString::fromLatin1(entry.Name);
        const QString caption = QString::fromUtf8(entry.Caption);
        QMenu* parent = entry.Parent ? menus.value(QString::fromLatin1(entry.Parent)) : nullptr;
        // Catches a row whose parent is misspelt or placed later in the table; the item and
        // separator cases below use the parent without testing it.
        Q_ASSERT(entry.Parent == nullptr || parent != nullptr);
        QAction* action = nullptr;
        switch (entry.Kind) {
        case EntryKind::Menu:
        case EntryKind::Submenu: {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
            // Only menus on the bar are connected. Opening one refreshes the whole bar, which
            // covers its submenus before they can open.
            if (!parent) QObject::connect(menu, &QMenu::aboutToShow, bar, [bar] { UpdateMenuBar(bar); });
            break;
        }
        case EntryKind::Separator:
            action = parent->addSeparator();
            break;
        case EntryKind::Item:
        case EntryKind::Quit:
            action = new QAction(caption, parent);
            if (entry.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(entry.Shortcut)));
            // Only the quit item moves to the platform's own place for it.
            action->setMenuRole(entry.Kind == EntryKind::Quit ? QAction::QuitRole : QAction::NoRole);
            parent->addAction(action);
            // The entry is captured by reference, which holds because the tables are static and
            // unchanging. Naming the bar as context ends the connection when the bar is deleted.
            QObject::connect(action, &QAction::triggered, bar, [bar, &entry] { RunEntry(bar->Window, entry); });
            break;
        }
        action->setObjectName(name);
        action->setVisible(true);
        bar->Actions.insert(name, action);
    }
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        QObject::connect(application, &QApplication::focusChanged, bar, [bar] { UpdateEditEntries(bar); });
    // Sets the first state now, since a shortcut can be pressed before any menu has been opened.
    UpdateMenuBar(bar);
    return bar;
}

}  // namespace

// ---------------------------------------------------------------- tables

const MenuEntry* FindEntry(const std::vector<MenuEntry>& table, const QString& name)
{
    // The pointer returned leads into the table passed in, so it is good only as long as that
    // table is.
    for (const MenuEntry& entry : table) {
        if (name == QLatin1String(entry.Name)) return &entry;
    }
    return nullptr;
}

// Turns a menu caption into plain text for messages: "Cu&t" becomes "Cut" and "Campers && Staff"
// becomes "Campers & Staff". A lone & at the end is dropped.
QString DisplayCaption(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            shown += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            shown += QLatin1Char('&');
            // Steps over the second & of a pair, which would otherwise be read as the start of
            // another mark.
            ++i;
        }
    }
    return shown;
}

// ---------------------------------------------------------------- enabling

SessionState SessionState::Current()
{
    // A snapshot by value: a login or a change of rights after this shows only in the next one.
    SessionState state;
    state.Connected = Data::DBConnected;
    state.UserID = Data::CurrentUserID;
    if (Data::AdminPriv) state.Rights |= kAdminRight;
    if (Data::UpdatePriv) state.Rights |= kUpdateRight;
    if (Data::MedicalPriv) state.Rights |= kMedicalRight;
    if (Data::ActivityPriv) state.Rights |= kActivityRight;
    return state;
}

Refusal Check(const Needs& needs, const SessionState& state)
{
    // A command that needs a right also needs a connection and a user, even if its Session flag is
    // off. The order below decides which reason is told first: connection, then login, then
    // rights.
    if (!needs.Session && needs.Rights == kNoRight) return Refusal::None;
    if (!state.Connected) return Refusal::NotConnected;
    if (state.UserID == 0) return Refusal::NotLoggedIn;
    // All the needed bits must be there: update and medical needed with only update held is still
    // a missing right.
    if ((state.Rights & needs.Rights) != needs.Rights) return Refusal::MissingRight;
    return Refusal::None;
}

Refusal Check(const QString& command, const SessionState& state)
{
    const Command* row = FindCommand(command);
    // A name without a row is refused, not let through.
    return row ? Check(row->Requires, state) : Refusal::MissingRight;
}

bool Permit(QWidget* window, const QString& command)
{
    const Command* row = FindCommand(command);
    if (!row) {
        // Every command of the bars and the toolbar has its row; a name
        // without one is a slip of the program and runs nothing.
        if (Data::DebugInfo) Debug::Print(QStringLiteral("Command without a row in the command table: ") + command);
        return false;
    }
    const Refusal refusal = Check(row->Requires, SessionState::Current());
    if (refusal == Refusal::None) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Command refused: ") + command);
    TellRefusal(window, *row, refusal);
    return false;
}

namespace {

// An item that enables itself is enabled whatever the session, unless its
// command needs a right: then, like any other, only while the session meets
// the command's needs.
bool EnabledByNeeds(const QString& command, bool autoEnable, const SessionState& state)
{
    const Command* row = FindCommand(command);
    if (!row) return false;
    // Such an item stays enabled even when its command needs a session; choosing it without one
    // brings the explanation from Permit.
    if (autoEnable && row->Requires.Rights == kNoRight) return true;
    return Check(row->Requires, state) == Refusal::None;
}

}  // namespace

bool IsEnabled(const MenuEntry& entry, const SessionState& state, bool canHandle)
{
    // Menus stay open to the user even when everything inside is grey.
    switch (entry.Kind) {
    case EntryKind::Menu:
    case EntryKind::Submenu:
    case EntryKind::Separator:
        return true;
    case EntryKind::Item:
    case EntryKind::Quit:
        break;
    }
    return canHandle && EnabledByNeeds(QLatin1String(entry.Name), entry.AutoEnable, state);
}

bool IsButtonEnabled(const QString& command, const SessionState& state)
{
    const Command* row = FindCommand(command);
    if (!row) return false;
    const QString name = QString::fromLatin1(row->Name);
    const MenuEntry* entry = FindEntry(MainMenuTable(), name);
    if (!entry) entry = FindEntry(MedMenuTable(), name);
    // A button whose command is in neither menu table counts as self-enabling. Whether a handler
    // exists is not asked here.
    return EnabledByNeeds(name, entry ? entry->AutoEnable : true, state);
}

// ---------------------------------------------------------------- building

QMenuBar* BuildMainMenuBar(QWidget* window) { return BuildBar(window, MainMenuTable()); }

QMenuBar* BuildMedMenuBar(QWidget* window) { return BuildBar(window, MedMenuTable()); }

QAction* FindAction(QMenuBar* bar, const QString& name)
{
    // Null both for a bar not built here and for a name that is not in it.
    if (auto* built = dynamic_cast<BuiltBar*>(bar)) return built->Actions.value(name);
    return nullptr;
}

void UpdateMenuBar(QMenuBar* bar)
{
    auto* built = dynamic_cast<BuiltBar*>(bar);
    if (!built) return;
    // Read once, so all entries of one refresh are judged by the same session.
    const SessionState state = SessionState::Current();
    for (const MenuEntry& entry : *built->Table) UpdateEntry(built, entry, state);
}

// ---------------------------------------------------------------- commands

void AddHandler(QWidget* window, const QString& name, Handler handler)
{
    if (!window) return;
    // The table is created only for a real handler; an empty one means unbinding, which needs no
    // table if there is none. After unbinding, the program's handler for the name applies again.
    HandlerTable* table = HandlersOf(window, bool(handler));
    if (!table) return;
    if (handler)
        table->Handlers.insert(name, std::move(handler));
    else
        table->Handlers.remove(name);
    const SessionState state = SessionState::Current();
    // The item changes at once and does not wait for its menu to open.
    for (BuiltBar* bar : BarsOf(window)) {
        if (const MenuEntry* entry = FindEntry(*bar->Table, name)) UpdateEntry(bar, *entry, state);
    }
}

// An empty handler leaves the name with no program handler at all, not with its default;
// ResetProgramHandlers brings that back. A handler set here has no availability test, so replacing
// an editing command stops its item from following the focus. Open bars are not refreshed by this
// call.
void SetProgramHandler(const QString& name, ProgramHandler handler)
{
    if (handler)
        ProgramHandlers().insert(name, ProgramCommand{std::move(handler), nullptr});
    else
        ProgramHandlers().remove(name);
}

void SetStartingHandler(const QString& name, ProgramHandler handler)
{
    if (handler)
        StartingHandlers().insert(name, std::move(handler));
    else
        StartingHandlers().remove(name);
    // The command is at once as the program starts with it.
    const QHash<QString, ProgramCommand> defaults = DefaultProgramHandlers();
    if (defaults.contains(name))
        ProgramHandlers().insert(name, defaults.value(name));
    else
        ProgramHandlers().remove(name);
}

// Drops what SetProgramHandler changed; starting handlers stay, being part of the defaults.
void ResetProgramHandlers() { ProgramHandlers() = DefaultProgramHandlers(); }

bool CanHandle(QWidget* window, const QString& name) { return HasHandler(window, name); }

bool IsPlaceholder(const QString& name)
{
    const auto it = ProgramHandlers().constFind(name);
    return it != ProgramHandlers().constEnd() && it->Placeholder;
}

bool TellNotAvailable(QWidget* window, const QString& name)
{
    const MenuEntry* entry = EntryFor(window, name);
    // For "FileLogin" this gives "The login window is not available yet."; an entry without a work
    // text gives "This command is not available yet."
    const QString work = entry && entry->Work ? QString::fromUtf8(entry->Work) : QStringLiteral("This command");
    const QString caption = entry ? CommandCaption(*entry) : name;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Menu command not available yet: ") + name);
    MessageBox(kIconNote, work + QStringLiteral(" is not available yet."),
               QStringLiteral("This version of Brellwick cannot run \"%1\" yet.").arg(caption), QString(), QString(),
               QString(), 1);
    return false;
}

bool RunCommand(QWidget* window, const QString& name)
{
    const MenuEntry* entry = EntryFor(window, name);
    // A name in no table ends here with no message. The window needs no bar of its own, since both
    // tables are searched.
    if (!entry) return false;
    return RunEntry(window, *entry);
}

// An empty function restores the default way of quitting.
void SetQuitFunction(QuitFunction quit) { CurrentQuit() = std::move(quit); }

// Goes straight to quitting: no permission is asked, and a handler bound to "FileQuit" is not
// called.
void Quit() { QuitProgram(); }

}  // namespace Menus
