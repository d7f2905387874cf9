/*
 * Builds menu bars from tables of entries, keeps their actions enabled according to the session,
 * and runs the command behind an entry. A chosen item or a call of RunCommand ends in RunEntry,
 * which first checks connection, login and rights, then looks for a handler bound to the window,
 * then for a program-wide one, and last falls back to quitting for a quit entry. Window handlers
 * live in a child object of the window, while program handlers and the quit function are shared by
 * the whole program. UpdateMenuBar recomputes the enabled state from the same Check that RunEntry
 * uses, so the two agree on what is refused.
 */
#include "app/Menus.h"

#include "app/About.h"
#include "data/BackupRestore.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "data/VersionCheck.h"
#include "session/Debug.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPointer>

namespace Menus {

namespace {

// A bar built from one of the tables, remembering its window and its actions.
class BuiltBar : public QMenuBar {
public:
    BuiltBar(QWidget* window, const std::vector<MenuEntry>& table) : QMenuBar(window), Window(window), Table(&table)
    {
    }
    // Turns null once the window is destroyed; HandlersOf accepts null and then finds no table.
    QPointer<QWidget> Window;
    // Points to the caller's table without copying it, so the table must outlive the bar.
    const std::vector<MenuEntry>* Table;
    // Keyed by entry name. If two entries share a name, the later action replaces the earlier one
    // here and is the only one UpdateEntry reaches.
    QHash<QString, QAction*> Actions;
};

// The handlers a window bound, kept as a child object of the window so that
// they go away with it.
class HandlerTable : public QObject {
public:
    explicit HandlerTable(QObject* parent) : QObject(parent) {}
    QHash<QString, Handler> Handlers;
};

// Looks only at the window's direct children. HandlerTable has no Q_OBJECT, so qobject_cast and
// findChild could not tell it from a plain QObject; dynamic_cast can. Without create, a window
// that never bound a handler gives null, and so does a null window.
HandlerTable* HandlersOf(QWidget* window, bool create)
{
    if (!window) return nullptr;
    for (QObject* child : window->children()) {
        if (auto* table = dynamic_cast<HandlerTable*>(child)) return table;
    }
    return create ? new HandlerTable(window) : nullptr;
}

// Searches the children at every depth, so a bar placed inside another widget of the window is
// found as well. Menu bars that were not built here are passed over.
QList<BuiltBar*> BarsOf(QWidget* window)
{
    QList<BuiltBar*> bars;
    if (!window) return bars;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (auto* built = dynamic_cast<BuiltBar*>(bar)) bars << built;
    }
    return bars;
}

// Holds the function that replaces the normal quit. It is empty until SetQuitFunction is called,
// and QuitProgram then uses Qt's own quit.
QuitFunction& CurrentQuit()
{
    static QuitFunction quit;
    return quit;
}

void QuitProgram()
{
    if (CurrentQuit()) {
        CurrentQuit()();
        return;
    }
    // Closes every window first; a window that refuses to close keeps the program running.
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- program handlers

// The Edit commands act on the focused control exactly as their standard keys
// would, so a text field undoes, cuts or pastes, and any other control does
// whatever it does with that key.
bool RunEditCommand(QKeySequence::StandardKey command)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    // A platform can have several bindings for a command, or none. The first key of the first
    // binding is the one sent, and with no binding the command counts as not handled.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(command);
    if (bindings.isEmpty() || bindings.first().isEmpty()) return false;
    const QKeyCombination key = bindings.first()[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    // sendEvent delivers at once and does not take ownership, which is why the events can live on
    // the stack. True is returned even if the control ignores the key.
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &release);
    return true;
}

bool CheckForUpdatesNow(QWidget*)
{
    // One manager serves all checks and belongs to the application object. The QPointer turns null
    // if the manager is destroyed, so the next check makes a new one instead of using a dangling
    // pointer.
    static QPointer<QNetworkAccessManager> connection;
    if (!connection) connection = new QNetworkAccessManager(QCoreApplication::instance());
    CheckForUpdates(connection, true);
    // The time is noted as soon as CheckForUpdates returns, whatever came of the check.
    Data::UpdatesChecked = QDateTime::currentDateTime();
    return true;
}

QHash<QString, ProgramHandler> DefaultProgramHandlers()
{
    QHash<QString, ProgramHandler> handlers;
    const std::pair<const char*, QKeySequence::StandardKey> edits[] = {
        {"EditUndo", QKeySequence::Undo}, {"EditCut", QKeySequence::Cut},
        {"EditCopy", QKeySequence::Copy}, {"EditPaste", QKeySequence::Paste},
        {"EditClear", QKeySequence::Delete}, {"EditSelectAll", QKeySequence::SelectAll},
    };
    for (const auto& [name, command] : edits) {
        // A structured binding cannot be captured by name in a lambda before C++20, hence the
        // plain copy.
        const QKeySequence::StandardKey key = command;
        handlers.insert(QLatin1String(name), [key](QWidget*) { return RunEditCommand(key); });
    }
    // Reports the command as handled even when there is no window or the window refuses to close.
    handlers.insert(QStringLiteral("FileCloseWindow"), [](QWidget* window) {
        if (window) window->close();
        return true;
    });
    handlers.insert(QStringLiteral("ToolsFixEventsDayofCamp"), [](QWidget*) {
        const qint64 fixed = BackupRestore::FixDayOfCamp();
        MessageBox(kIconNote, QStringLiteral("Fixed ") + QString::number(fixed) + Plural(QStringLiteral(" Event"), fixed),
                   QString(), QString(), QString(), QString(), 1);
        return true;
    });
    handlers.insert(QStringLiteral("ToolsInitViews"), [](QWidget*) {
        BackupRestore::CreateViews(false);
        return true;
    });
    handlers.insert(QStringLiteral("ToolsInitProcedures"), [](QWidget*) {
        BackupRestore::CreateFunctions(false);
        return true;
    });
    handlers.insert(QStringLiteral("HelpAbout"), [](QWidget*) { return ShowAboutWindow(); });
    handlers.insert(QStringLiteral("ToolsUpdateProgram"), CheckForUpdatesNow);
    handlers.insert(QStringLiteral("HelpCheckForUpdates"), CheckForUpdatesNow);
    return handlers;
}

// Filled with the defaults on first use. SetProgramHandler changes this table in place and
// ResetProgramHandlers overwrites it with fresh defaults.
QHash<QString, ProgramHandler>& ProgramHandlers()
{
    static QHash<QString, ProgramHandler> handlers = DefaultProgramHandlers();
    return handlers;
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
    const QString last = names.takeLast();
    return QStringLiteral("the %1 and %2 rights").arg(names.join(QStringLiteral(", ")), last);
}

// The session's own word wins over the table caption. It is used unchanged, while the table
// caption first loses its access-key marks.
QString CommandCaption(const MenuEntry& entry)
{
    if (entry.SessionCaption && !entry.SessionCaption->isEmpty()) return *entry.SessionCaption;
    return DisplayCaption(QString::fromUtf8(entry.Caption));
}

void TellRefusal(const MenuEntry& entry, Refusal refusal)
{
    const QString command = QLatin1Char('"') + CommandCaption(entry) + QLatin1Char('"');
    QString message;
    QString explanation;
    switch (refusal) {
    case Refusal::NotConnected:
        message = QStringLiteral("No schedule database is connected.");
        explanation = command + QStringLiteral(" needs a connected schedule database. Choose one with Supporting "
                                               "Data > Select Schedule.");
        break;
    case Refusal::NotLoggedIn:
        message = QStringLiteral("Nobody is logged in.");
        explanation = command + QStringLiteral(" needs a logged-in user. Log in with File > Login.");
        break;
    case Refusal::MissingRight:
        message = QStringLiteral("You are not allowed to use %1.").arg(command);
        explanation = QStringLiteral("It needs %1.").arg(RightsText(entry.Requires.Rights));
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
        if (table->Handlers.contains(name)) return true;
    }
    return ProgramHandlers().contains(name);
}

// Returns what the handler returns, or false when the entry is refused, has no handler or is not a
// command. A window handler that returns false ends the search; the program handler is not tried
// after it.
bool RunEntry(QWidget* window, const MenuEntry& entry)
{
    if (entry.Kind == EntryKind::Menu || entry.Kind == EntryKind::Submenu || entry.Kind == EntryKind::Separator)
        return false;
    const QString name = QString::fromLatin1(entry.Name);
    // The check is repeated here although disabled items cannot be chosen: entries with AutoEnable
    // stay enabled without the needed session or rights, and RunCommand gets here without any
    // menu.
    const Refusal refusal = Check(entry.Requires, SessionState::Current());
    if (refusal != Refusal::None) {
        if (Data::DebugInfo) Debug::Print(QStringLiteral("Menu command refused: ") + name);
        TellRefusal(entry, refusal);
        return false;
    }
    if (HandlerTable* table = HandlersOf(window, false)) {
        const auto it = table->Handlers.constFind(name);
        if (it != table->Handlers.constEnd()) {
            const Handler handler = *it;  // the handler may rebind itself
            return handler();
        }
    }
    const auto it = ProgramHandlers().constFind(name);
    if (it != ProgramHandlers().constEnd()) {
        // Copied because the handler may call SetProgramHandler or ResetProgramHandlers, which
        // could destroy the stored function while it runs.
        const ProgramHandler handler = *it;
        return handler(window);
    }
    // Reached only if no handler is bound to the quit entry's name, so a bound handler takes the
    // place of QuitProgram.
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
    // A quit entry can run without a handler because RunEntry falls back to QuitProgram.
    const bool canHandle = entry.Kind == EntryKind::Quit || HasHandler(bar->Window, QString::fromLatin1(entry.Name));
    action->setEnabled(IsEnabled(entry, state, canHandle));
    // The session's word is shown only when Check finds a connected database and a logged-in user.
    if (entry.SessionCaption && !entry.SessionCaption->isEmpty() && Check(Needs{true}, state) == Refusal::None) {
        QString word = *entry.SessionCaption;
        // A word is shown as it is written, never as an access key.
        action->setText(word.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

// Walks the table once, so a menu must stand before the entries that name it as parent. Separators
// and items need a parent, since they are added to it directly.
QMenuBar* BuildBar(QWidget* window, const std::vector<MenuEntry>& table)
{
    auto* bar = new BuiltBar(window, table);
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& entry : table) {
        const QString name = QString::fromLatin1(entry.Name);
        const QString caption = QString::fromUtf8(entry.Caption);
        QMenu* parent = entry.Parent ? menus.value(QString::fromLatin1(entry.Parent)) : nullptr;
        Q_ASSERT(entry.Parent == nullptr || parent != nullptr);
        QAction* action = nullptr;
        switch (entry.Kind) {
        case EntryKind::Menu:
        case EntryKind::Submenu: {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
            // Only top-level menus are connected. Opening one refreshes the whole bar, submenus
            // included, before the user sees any item.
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
            // The lambda keeps a reference into the table, a second reason why the table must
            // outlive the bar. With the bar as context object the connection ends when the bar is
            // destroyed.
            QObject::connect(action, &QAction::triggered, bar, [bar, &entry] { RunEntry(bar->Window, entry); });
            break;
        }
        action->setObjectName(name);
        action->setVisible(true);
        bar->Actions.insert(name, action);
    }
    UpdateMenuBar(bar);
    return bar;
}

}  // namespace

// ---------------------------------------------------------------- tables

const MenuEntry* FindEntry(const std::vector<MenuEntry>& table, const QString& name)
{
    for (const MenuEntry& entry : table) {
        if (name == QLatin1String(entry.Name)) return &entry;
    }
    return nullptr;
}

// Drops single ampersands, which mark access keys, and turns a double one into a literal one:
// "&File" becomes "File" and "Save && Close" becomes "Save & Close". A lone ampersand at the end
// is dropped too.
QString DisplayCaption(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            shown += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            shown += QLatin1Char('&');
            ++i;
        }
    }
    return shown;
}

// ---------------------------------------------------------------- enabling

SessionState SessionState::Current()
{
    SessionState state;
    state.Connected = Data::DBConnected;
    state.UserID = Data::CurrentUserID;
    if (Data::AdminPriv) state.Rights |= kAdminRight;
    if (Data::UpdatePriv) state.Rights |= kUpdateRight;
    if (Data::MedicalPriv) state.Rights |= kMedicalRight;
    if (Data::ActivityPriv) state.Rights |= kActivityRight;
    return state;
}

// Tests in the order in which the user has to put things right: connection, login, rights. Needing
// any right implies needing a session, even if Session is false.
Refusal Check(const Needs& needs, const SessionState& state)
{
    if (!needs.Session && needs.Rights == kNoRight) return Refusal::None;
    if (!state.Connected) return Refusal::NotConnected;
    if (state.UserID == 0) return Refusal::NotLoggedIn;
    // Every needed bit must be present. A user with only the update right is refused an entry that
    // needs update and medical.
    if ((state.Rights & needs.Rights) != needs.Rights) return Refusal::MissingRight;
    return Refusal::None;
}

bool IsEnabled(const MenuEntry& entry, const SessionState& state, bool canHandle)
{
    switch (entry.Kind) {
    case EntryKind::Menu:
    case EntryKind::Submenu:
    case EntryKind::Separator:
        return true;
    case EntryKind::Item:
    case EntryKind::Quit:
        break;
    }
    if (!canHandle) return false;
    // With AutoEnable the item stays enabled whatever the session; RunEntry then explains the
    // refusal when it is chosen.
    return entry.AutoEnable || Check(entry.Requires, state) == Refusal::None;
}

// ---------------------------------------------------------------- building

QMenuBar* BuildMainMenuBar(QWidget* window) { return BuildBar(window, MainMenuTable()); }

QMenuBar* BuildMedMenuBar(QWidget* window) { return BuildBar(window, MedMenuTable()); }

// Gives null for an unknown name and for a bar that was not built here.
QAction* FindAction(QMenuBar* bar, const QString& name)
{
    if (auto* built = dynamic_cast<BuiltBar*>(bar)) return built->Actions.value(name);
    return nullptr;
}

void UpdateMenuBar(QMenuBar* bar)
{
    auto* built = dynamic_cast<BuiltBar*>(bar);
    if (!built) return;
    const SessionState state = SessionState::Current();
    for (const MenuEntry& entry : *built->Table) UpdateEntry(built, entry, state);
}

// ---------------------------------------------------------------- commands

void AddHandler(QWidget* window, const QString& name, Handler handler)
{
    if (!window) return;
    // Removing must not create a table, so one is created only when there is a handler to store.
    HandlerTable* table = HandlersOf(window, bool(handler));
    if (!table) return;
    if (handler)
        table->Handlers.insert(name, std::move(handler));
    else
        table->Handlers.remove(name);
    const SessionState state = SessionState::Current();
    // Binding or removing a handler can change whether an item can run, so the matching entry is
    // refreshed in each of the window's bars at once.
    for (BuiltBar* bar : BarsOf(window)) {
        if (const MenuEntry* entry = FindEntry(*bar->Table, name)) UpdateEntry(bar, *entry, state);
    }
}

// An empty handler removes the binding. No bar is refreshed here; items follow the next time a
// top-level menu opens or UpdateMenuBar is called.
void SetProgramHandler(const QString& name, ProgramHandler handler)
{
    if (handler)
        ProgramHandlers().insert(name, std::move(handler));
    else
        ProgramHandlers().remove(name);
}

void ResetProgramHandlers() { ProgramHandlers() = DefaultProgramHandlers(); }

bool CanHandle(QWidget* window, const QString& name) { return HasHandler(window, name); }

// The window's own bars are searched first, then the main and the medical table, so a command also
// runs from a window without a bar. The same checks apply as for a chosen item.
bool RunCommand(QWidget* window, const QString& name)
{
    const MenuEntry* entry = nullptr;
    for (BuiltBar* bar : BarsOf(window)) {
        if ((entry = FindEntry(*bar->Table, name))) break;
    }
    if (!entry) entry = FindEntry(MainMenuTable(), name);
    if (!entry) entry = FindEntry(MedMenuTable(), name);
    if (!entry) return false;
    return RunEntry(window, *entry);
}

void SetQuitFunction(QuitFunction quit) { CurrentQuit() = std::move(quit); }

}  // namespace Menus
