/*
 * Runs the modal window that edits the saved database connections. Two members carry its state:
 * dbIndex names the slot the fields belong to, and Modified says they still have to be stored.
 * Switching, adding and connecting go through StorePending, which writes the fields to that slot
 * or a free one, so old fields must be stored before dbIndex moves on. List updates made by code
 * block the combo box's signals and then call cbxDB_Change directly. Closing goes through done,
 * which saves the window's place and releases the single instance.
 */
#include "ui/setup/frmDBConnect.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "schema/Connect.h"
#include "session/Options.h"
#include "setup/ConnectionFile.h"
#include "setup/ConnectionSlots.h"
#include "ui/app/Pictures.h"
#include "ui/controls/Anchors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {

// A function-local static returned by reference, so SetModalScript and ShowModal work on the same
// object. It starts empty, which ShowModal reads as no script.
frmDBConnect::ModalScript& Script()
{
    static frmDBConnect::ModalScript script;
    return script;
}

}  // namespace

// The qualified name reaches the template's function; a bare Instance() here would call itself.
frmDBConnect* frmDBConnect::Instance() { return SingleWindow<frmDBConnect>::Instance(); }

frmDBConnect* frmDBConnect::OpenInstance() { return SingleWindow<frmDBConnect>::OpenInstance(); }

// Passing an empty function removes the script, after which ShowModal runs exec again.
void frmDBConnect::SetModalScript(ModalScript script) { Script() = std::move(script); }

const FormDesign& frmDBConnect::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Holding both sides makes a field stretch with the window. txtName ends at 474 + 216 = 690,
    // the same right edge as cmdCancel at 590 + 100, 7 pixels short of the window's 697.
    constexpr unsigned kWidens = AnchorLeft | AnchorTop | AnchorRight;
    constexpr unsigned kFollowsRight = AnchorTop | AnchorRight;
    // Entries are filled by position: name, kind, rectangle, anchors, caption, parent, tab index.
    // ImageWell1 reaches the window's lower edge, 89 + 240 = 329.
    static const FormDesign design{
        QStringLiteral("frmDBConnect"),
        QStringLiteral("Brellwick Database Connection"),
        QSize(697, 329),
        {},
        {},
        {
            {QStringLiteral("StaticText8"), K::Label, QRect(20, 3, 164, 20), 0, QStringLiteral("Select connection:")},
            {QStringLiteral("cbxDB"), K::Combo, QRect(20, 23, 277, 20), 0, {}, {}, 0},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 55, 80, 22), 0, QStringLiteral("Add"), {}, 1},
            {QStringLiteral("cmdImport"), K::Button, QRect(119, 55, 80, 22), AnchorLeft | AnchorTop,
             QStringLiteral("Import"), {}, 2},
            {QStringLiteral("cmdDelete"), K::Button, QRect(217, 55, 80, 22), 0, QStringLiteral("Delete"), {}, 3},
            {QStringLiteral("StaticText1"), K::Label, QRect(352, 14, 338, 35), 0,
             QStringLiteral("Enter the parameters to connect to your database.\nIf you're not sure, contact your "
                            "database administrator.")},
            {QStringLiteral("StaticText7"), K::Label, QRect(352, 55, 120, 33), 0,
             QStringLiteral("Friendly name:\n(your choice)")},
            {QStringLiteral("txtName"), K::Edit, QRect(474, 55, 216, 22), kWidens, {}, {}, 4},
            {QStringLiteral("StaticText3"), K::Label, QRect(346, 95, 126, 33), 0,
             QStringLiteral("Database Server:\n(name or IP address)")},
            {QStringLiteral("txtHost"), K::Edit, QRect(474, 95, 216, 22), kWidens, {}, {}, 5},
            {QStringLiteral("StaticText2"), K::Label, QRect(352, 135, 120, 32), 0,
             QStringLiteral("Port Number:\n(usually 3306)")},
            {QStringLiteral("txtPort"), K::Edit, QRect(474, 135, 216, 22), kWidens, {}, {}, 6},
            {QStringLiteral("StaticText4"), K::Label, QRect(352, 175, 120, 31), 0,
             QStringLiteral("Username:\n(case sensitive)")},
            {QStringLiteral("txtUsername"), K::Edit, QRect(474, 175, 216, 22), kWidens, {}, {}, 7},
            {QStringLiteral("StaticText5"), K::Label, QRect(352, 215, 120, 34), 0,
             QStringLiteral("Password:\n(case sensitive)")},
            {QStringLiteral("txtPassword"), K::Edit, QRect(473, 215, 217, 22), kWidens, {}, {}, 8},
            {QStringLiteral("StaticText6"), K::Label, QRect(352, 255, 120, 31), 0, QStringLiteral("Database Name:")},
            {QStringLiteral("txtDBName"), K::Edit, QRect(474, 255, 216, 22), kWidens, {}, {}, 9},
            {QStringLiteral("cmdExport"), K::Button, QRect(352, 298, 100, 22), kFollowsRight,
             QStringLiteral("Export"), {}, 10},
            {QStringLiteral("cmdOK"), K::Button, QRect(471, 298, 100, 22), kFollowsRight, QStringLiteral("Connect"),
             {}, 11},
            {QStringLiteral("cmdCancel"), K::Button, QRect(590, 298, 100, 22), kFollowsRight,
             QStringLiteral("Cancel"), {}, 12},
            {QStringLiteral("ImageWell1"), K::Label, QRect(0, 89, 320, 240)},
        }};
    return design;
}

// Form receives the table in the base initializer, so the controls exist by the time the body
// looks them up.
frmDBConnect::frmDBConnect(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    // exec() honours this by deleting the window after its loop, so a caller must not use the
    // pointer once ShowModal has returned.
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default title bar buttons and leaves those named here, so
    // there is no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    // The strings must match the names in DesignTable exactly, and the lookups must come before
    // the settings and connections below that use the pointers.
    StaticText8 = Control<QLabel>(QStringLiteral("StaticText8"));
    cbxDB = Control<QComboBox>(QStringLiteral("cbxDB"));
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtHost = Control<QLineEdit>(QStringLiteral("txtHost"));
    txtPort = Control<QLineEdit>(QStringLiteral("txtPort"));
    txtUsername = Control<QLineEdit>(QStringLiteral("txtUsername"));
    txtPassword = Control<QLineEdit>(QStringLiteral("txtPassword"));
    txtDBName = Control<QLineEdit>(QStringLiteral("txtDBName"));
    cmdAdd = Control<QPushButton>(QStringLiteral("cmdAdd"));
    cmdImport = Control<QPushButton>(QStringLiteral("cmdImport"));
    cmdDelete = Control<QPushButton>(QStringLiteral("cmdDelete"));
    cmdExport = Control<QPushButton>(QStringLiteral("cmdExport"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    ImageWell1 = Control<QLabel>(QStringLiteral("ImageWell1"));

    // The field captions wrap onto their second line.
    for (const char* name : {"StaticText1", "StaticText7", "StaticText3", "StaticText2", "StaticText4", "StaticText5",
                             "StaticText6"})
        Control<QLabel>(QLatin1String(name))->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignCenter);
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK->setDefault(true);
    cmdExport->setToolTip(
        QStringLiteral("Save a database configuration file you can send to someone else to import."));
    // Only Connect answers Enter.
    for (QPushButton* button : {cmdAdd, cmdImport, cmdDelete, cmdExport, cmdCancel}) button->setAutoDefault(false);
    ImageWell1->setScaledContents(true);
    ImageWell1->setPixmap(Pictures::Lodge320());

    // textChanged also fires for setText and clear, not just for typing. Code that fills the
    // fields has to reset Modified afterwards if they should count as unchanged.
    for (QLineEdit* field : {txtName, txtHost, txtPort, txtUsername, txtPassword, txtDBName})
        connect(field, &QLineEdit::textChanged, this, [this] { Modified = true; });
    // Selections made by code fire this signal too, which is why the list methods put a
    // QSignalBlocker around their changes.
    connect(cbxDB, &QComboBox::currentIndexChanged, this, &frmDBConnect::cbxDB_Change);
    connect(cmdAdd, &QPushButton::clicked, this, &frmDBConnect::cmdAdd_Action);
    connect(cmdImport, &QPushButton::clicked, this, &frmDBConnect::cmdImport_Action);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDBConnect::cmdDelete_Action);
    connect(cmdExport, &QPushButton::clicked, this, &frmDBConnect::cmdExport_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmDBConnect::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDBConnect::cmdCancel_Action);
}

void frmDBConnect::ShowModal()
{
    if (Script()) {
        // The script may close the window and so get it deleted. QPointer turns null in that case,
        // and closed_ is read just when the object still exists.
        QPointer<frmDBConnect> self(this);
        show();
        Script()(*this);
        if (self && !closed_) cmdCancel_Action();
        return;
    }
    exec();
}

void frmDBConnect::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, as when a minimized window is restored,
    // and must not load the list again. opened_ is set before the call, so a show event arriving
    // during Event_Open does not repeat it.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QDialog::showEvent(event);
}

void frmDBConnect::Event_Open()
{
    RestorePlace();
    UpdateList(App().DatabaseConnectionIndex);
    // Showing the selected entry has set the flag, although nothing was typed yet.
    Modified = false;
}

void frmDBConnect::ShowEntry(const Data::ConnectionEntry& entry)
{
    txtName->setText(entry.Name);
    txtHost->setText(entry.Host);
    txtPort->setText(entry.Port);
    txtUsername->setText(entry.User);
    txtPassword->setText(entry.Password);
    txtDBName->setText(entry.DBName);
}

Data::ConnectionEntry frmDBConnect::ShownEntry() const
{
    // The order must follow the members of Data::ConnectionEntry. All six values are strings, so
    // two swapped ones would still compile.
    return {txtName->text(),     txtHost->text(),     txtPort->text(),
            txtUsername->text(), txtPassword->text(), txtDBName->text()};
}

void frmDBConnect::UpdateList(qint64 index)
{
    ConnectionSlots list;
    if (list.SeedWhenEmpty()) {
        // Nothing saved yet: the first entry is the connection of the moment,
        // and a connection file someone sent may replace it.
        dbIndex = ConnectionSlots::kFirstSlot;
        // Import just fills the fields and sets Modified. dbIndex already names slot 1, so
        // cbxDB_Change below stores them there through StorePending and then shows the result.
        Import();
        index = ConnectionSlots::kFirstSlot;
    }

    // Blocked until the method returns: clear() and the first addItem would otherwise change the
    // current row and run cbxDB_Change on a half-filled list.
    const QSignalBlocker quiet(cbxDB);
    cbxDB->clear();
    int selected = -1;
    for (const ListedConnection& listed : list.Listed()) {
        // The slot travels as item data because rows count from 0 and slots from 1. If slots 1, 2
        // and 5 were listed, index 5 would select row 2; a slot not listed leaves -1, no
        // selection.
        cbxDB->addItem(listed.Name, listed.Slot);
        if (listed.Slot == index) selected = cbxDB->count() - 1;
    }
    cbxDB->setCurrentIndex(selected);
    // The selection made here counts as a choice, exactly as one by the user.
    if (selected >= 0) cbxDB_Change();
}

void frmDBConnect::cbxDB_Change()
{
    const int row = cbxDB->currentIndex();
    if (row < 0) return;
    const qint64 chosen = cbxDB->itemData(row).toLongLong();
    // Runs while dbIndex still names the old entry, so the fields go to their own slot before the
    // chosen one is shown.
    if (!StorePending()) {
        // Typed fields with no free slot for them (told): they stay shown.
        const QSignalBlocker quiet(cbxDB);
        // StorePending fails just when dbIndex is below the first slot, so findData finds no row
        // and its -1 clears the selection.
        cbxDB->setCurrentIndex(cbxDB->findData(dbIndex));
        return;
    }
    dbIndex = chosen;
    App().DatabaseConnectionIndex = dbIndex;
    Data::ConnectionEntry entry;
    ConnectionSlots().EntryAt(dbIndex, entry);
    ShowEntry(entry);
    // Left set, so the entry is stored again on the next switch or Connect even if nothing is
    // typed. Event_Open and AddConnection reset it after their calls.
    Modified = true;
}

void frmDBConnect::Save(qint64 slot)
{
    const Data::ConnectionEntry entry = ShownEntry();
    // If the store fails, Modified keeps its value, and neither the list nor the options file is
    // touched.
    if (!ConnectionSlots().Store(slot, entry)) return;
    // Adding an item to an empty combo box selects it, which would run cbxDB_Change in the middle
    // of a save.
    const QSignalBlocker quiet(cbxDB);
    const int row = cbxDB->findData(slot);
    if (row >= 0) cbxDB->setItemText(row, entry.Name);
    else cbxDB->addItem(entry.Name, slot);
    Modified = false;
    Globals::WriteOptions(false);
}

bool frmDBConnect::StorePending()
{
    if (!Modified) return true;
    if (dbIndex >= ConnectionSlots::kFirstSlot) {
        Save(dbIndex);
        return true;
    }
    // Fields that belong to no entry (after a deletion) become a new one.
    const Data::ConnectionEntry shown = ShownEntry();
    // One filled field is enough to keep the entry; six empty ones are dropped without using a
    // slot.
    if ((shown.Name + shown.Host + shown.Port + shown.User + shown.Password + shown.DBName).isEmpty()) {
        Modified = false;
        return true;
    }
    const qint64 slot = ConnectionSlots().FreeSlot();
    if (slot == 0) {
        ConnectionSlots::SayListFull();
        return false;
    }
    // From here the fields belong to the new slot, so a later store updates this entry instead of
    // taking another slot.
    dbIndex = slot;
    Save(slot);
    return true;
}

bool frmDBConnect::AddConnection()
{
    // The old fields must be stored first. dbIndex names the new slot before cbxDB_Change runs, so
    // with Modified still set the old text would be written over the new entry.
    if (!StorePending()) return false;
    ConnectionSlots list;
    const qint64 slot = list.Add(ConnectionSlots::FromCurrentConnection(QStringLiteral("New Connection")));
    if (slot == 0) {
        ConnectionSlots::SayListFull();
        return false;
    }
    dbIndex = slot;
    {
        const QSignalBlocker quiet(cbxDB);
        cbxDB->addItem(QStringLiteral("New Connection"), slot);
        cbxDB->setCurrentIndex(cbxDB->count() - 1);
    }
    cbxDB_Change();
    // cbxDB_Change leaves the flag set, but the fields equal the entry just added.
    Modified = false;
    return true;
}

void frmDBConnect::Import()
{
    const std::optional<Data::ConnectionEntry> entry = ConnectionFile::Import();
    // Without an entry the fields and Modified stay untouched.
    if (!entry) return;
    ShowEntry(*entry);
    Modified = true;
}

void frmDBConnect::cmdAdd_Action() { AddConnection(); }

void frmDBConnect::cmdImport_Action()
{
    // The file goes into a fresh entry, so no saved one is overwritten. If the import yields
    // nothing, the added "New Connection" stays in the list.
    if (AddConnection()) Import();
}

// Exports what the fields show, including typed text not yet stored.
void frmDBConnect::cmdExport_Action() { ConnectionFile::Export(ShownEntry()); }

void frmDBConnect::cmdDelete_Action()
{
    // With no entry shown (right after a deletion) there is nothing to delete.
    if (!ConnectionSlots().Delete(dbIndex)) return;
    dbIndex = 0;
    // The fields still show the deleted entry; with the flag set, a following StorePending could
    // bring it back as a new one.
    Modified = false;
    UpdateList(0);
    for (QLineEdit* field : {txtName, txtHost, txtPort, txtUsername, txtPassword, txtDBName}) field->clear();
    // clear() fired textChanged and set the flag again.
    Modified = false;
    Globals::WriteOptions(false);
}

void frmDBConnect::cmdOK_Action()
{
    // All six fields are required, the password included; the first empty one brings the message
    // and leaves the window open.
    for (const QLineEdit* field : {txtName, txtHost, txtPort, txtUsername, txtPassword, txtDBName}) {
        if (field->text().isEmpty()) {
            MessageBox(kIconStop, QStringLiteral("Required data is missing."), QString(), QString(), QString(),
                       QString(), 1);
            return;
        }
    }
    // Fields that belong to no entry go into a free slot, never over another entry.
    if (dbIndex < ConnectionSlots::kFirstSlot) Modified = true;
    if (!StorePending()) return;
    // Read after StorePending, which may have moved dbIndex from 0 to a new slot.
    App().DatabaseConnectionIndex = dbIndex;
    // With a database open the chosen one opens now; another database than
    // the session's ends the session first (Data::ConnectDatabase).
    if (Data::DBConnected) {
        if (Data::DB) Data::DB->Close();
        Data::ConnectDatabase();
    }
    done(QDialog::Accepted);
}

// Drops just the field text not yet stored. Connections added, deleted or stored while the window
// was open stay that way.
void frmDBConnect::cmdCancel_Action() { done(QDialog::Rejected); }

void frmDBConnect::done(int result)
{
    // Keeps the place from being saved and the instance from being released a second time if done
    // runs again.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        SingleWindow<frmDBConnect>::Release(this);
    }
    QDialog::done(result);
}

void frmDBConnect::Event_Close() { SavePlace(); }
