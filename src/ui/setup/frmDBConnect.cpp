#include "setup/frmDBConnect.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "data/Connect.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "session/Options.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr qint64 kFirstSlot = 1;
constexpr qint64 kLastSlot = 25;

frmDBConnect::ModalScript& Script()
{
    static frmDBConnect::ModalScript script;
    return script;
}

}  // namespace

frmDBConnect* frmDBConnect::Instance() { return SingleWindow<frmDBConnect>::Instance(); }

frmDBConnect* frmDBConnect::OpenInstance() { return SingleWindow<frmDBConnect>::OpenInstance(); }

void frmDBConnect::SetModalScript(ModalScript script) { Script() = std::move(script); }

const FormDesign& frmDBConnect::DesignTable()
{
    using K = ControlKind;
    static const FormDesign design{
        QStringLiteral("frmDBConnect"),
        QStringLiteral("Brellwick Database Connection"),
        QSize(697, 329),
        {},
        {},
        {
            {QStringLiteral("StaticText8"), K::Label, QRect(20, 3, 164, 20), 0, QStringLiteral("Select connection:")},
            {QStringLiteral("cbxDB"), K::Combo, QRect(20, 23, 277, 20), 0, {}, {}, 0},
            {QStringLiteral("StaticText1"), K::Label, QRect(352, 14, 338, 35), 0,
             QStringLiteral("Enter the parameters to connect to your database.\nIf you're not sure, contact your "
                            "database administrator.")},
            {QStringLiteral("StaticText7"), K::Label, QRect(352, 55, 120, 33), 0,
             QStringLiteral("Friendly name:\n(your choice)")},
            {QStringLiteral("txtName"), K::Edit, QRect(474, 55, 216, 22), 0, {}, {}, 1},
            {QStringLiteral("StaticText3"), K::Label, QRect(346, 95, 126, 33), 0,
             QStringLiteral("Database Server:\n(name or IP address)")},
            {QStringLiteral("txtHost"), K::Edit, QRect(474, 95, 216, 22), 0, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(352, 135, 120, 32), 0,
             QStringLiteral("Port Number:\n(usually 3306)")},
            {QStringLiteral("txtPort"), K::Edit, QRect(474, 135, 216, 22), 0, {}, {}, 3},
            {QStringLiteral("StaticText4"), K::Label, QRect(352, 175, 120, 31), 0,
             QStringLiteral("Username:\n(case sensitive)")},
            {QStringLiteral("txtUsername"), K::Edit, QRect(474, 175, 216, 22), 0, {}, {}, 4},
            {QStringLiteral("StaticText5"), K::Label, QRect(352, 215, 120, 34), 0,
             QStringLiteral("Password:\n(case sensitive)")},
            {QStringLiteral("txtPassword"), K::Edit, QRect(473, 215, 217, 22), 0, {}, {}, 5},
            {QStringLiteral("StaticText6"), K::Label, QRect(352, 255, 120, 31), 0, QStringLiteral("Database Name:")},
            {QStringLiteral("txtDBName"), K::Edit, QRect(474, 255, 216, 22), 0, {}, {}, 6},
            {QStringLiteral("cmdOK"), K::Button, QRect(471, 298, 100, 22), 0, QStringLiteral("Connect"), {}, 7},
            {QStringLiteral("cmdCancel"), K::Button, QRect(590, 298, 100, 22), 0, QStringLiteral("Cancel"), {}, 8},
            {QStringLiteral("ImageWell1"), K::Label, QRect(0, 89, 320, 240)},
        }};
    return design;
}

frmDBConnect::frmDBConnect(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    StaticText8 = Control<QLabel>(QStringLiteral("StaticText8"));
    cbxDB = Control<QComboBox>(QStringLiteral("cbxDB"));
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtHost = Control<QLineEdit>(QStringLiteral("txtHost"));
    txtPort = Control<QLineEdit>(QStringLiteral("txtPort"));
    txtUsername = Control<QLineEdit>(QStringLiteral("txtUsername"));
    txtPassword = Control<QLineEdit>(QStringLiteral("txtPassword"));
    txtDBName = Control<QLineEdit>(QStringLiteral("txtDBName"));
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
    ImageWell1->setScaledContents(true);
    ImageWell1->setPixmap(Pictures::Lodge320());

    for (QLineEdit* field : {txtName, txtHost, txtPort, txtUsername, txtPassword, txtDBName})
        connect(field, &QLineEdit::textChanged, this, [this] { Modified = true; });
    connect(cbxDB, &QComboBox::currentIndexChanged, this, &frmDBConnect::cbxDB_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmDBConnect::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDBConnect::cmdCancel_Action);
}

void frmDBConnect::ShowModal()
{
    if (Script()) {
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
    Modified = false;
}

void frmDBConnect::UpdateList(qint64 index)
{
    if (App().DatabaseConnection[kFirstSlot].isEmpty()) {
        Data::ConnectionEntry entry;
        entry.Name = QStringLiteral("My Connection");
        if (Data::DB) {
            const Data::ConnectionSettings& settings = Data::DB->Settings;
            entry.Host = settings.Host;
            entry.Port = QString::number(settings.Port);
            entry.User = settings.User;
            entry.Password = settings.Password;
            entry.DBName = settings.DatabaseName;
        }
        App().DatabaseConnection[kFirstSlot] = entry.Encode();
        App().DatabaseConnectionIndex = kFirstSlot;
        index = kFirstSlot;
    }

    const QSignalBlocker quiet(cbxDB);
    cbxDB->clear();
    int selected = -1;
    for (qint64 slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        const QString& text = App().DatabaseConnection[static_cast<size_t>(slot)];
        if (text.isEmpty()) continue;
        Data::ConnectionEntry entry;
        if (!Data::ConnectionEntry::Decode(text, entry)) entry.Name = QStringLiteral("(Slot %1)").arg(slot);
        cbxDB->addItem(entry.Name, slot);
        if (slot == index) selected = cbxDB->count() - 1;
    }
    cbxDB->setCurrentIndex(selected);
    // The selection made here counts as a choice, exactly as one by the user.
    if (selected >= 0) cbxDB_Change();
}

void frmDBConnect::cbxDB_Change()
{
    const int row = cbxDB->currentIndex();
    if (row < 0) return;
    if (Modified && dbIndex >= kFirstSlot) Save(dbIndex);
    dbIndex = cbxDB->itemData(row).toLongLong();
    App().DatabaseConnectionIndex = dbIndex;
    Data::ConnectionEntry entry;
    Data::ConnectionEntry::Decode(App().DatabaseConnection[static_cast<size_t>(dbIndex)], entry);
    txtName->setText(entry.Name);
    txtHost->setText(entry.Host);
    txtPort->setText(entry.Port);
    txtUsername->setText(entry.User);
    txtPassword->setText(entry.Password);
    txtDBName->setText(entry.DBName);
    Modified = true;
}

void frmDBConnect::Save(qint64 slot)
{
    if (slot < kFirstSlot || slot > kLastSlot) return;
    const Data::ConnectionEntry entry{txtName->text(),     txtHost->text(),     txtPort->text(),
                                      txtUsername->text(), txtPassword->text(), txtDBName->text()};
    App().DatabaseConnection[static_cast<size_t>(slot)] = entry.Encode();
    const int row = cbxDB->findData(slot);
    if (row >= 0) cbxDB->setItemText(row, entry.Name);
    Globals::WriteOptions(false);
}

void frmDBConnect::cmdOK_Action()
{
    for (const QLineEdit* field : {txtName, txtHost, txtPort, txtUsername, txtPassword, txtDBName}) {
        if (field->text().isEmpty()) {
            MessageBox(kIconCaution, QStringLiteral("Required data is missing."), QString(), QString(), QString(),
                       QString(), 1);
            return;
        }
    }
    if (dbIndex < kFirstSlot) {
        // Nothing was chosen: the fields go into the first free slot.
        for (qint64 slot = kFirstSlot; slot <= kLastSlot && dbIndex < kFirstSlot; ++slot) {
            if (App().DatabaseConnection[static_cast<size_t>(slot)].isEmpty()) dbIndex = slot;
        }
        if (dbIndex < kFirstSlot) dbIndex = kFirstSlot;
        Modified = true;
    }
    if (Modified) Save(dbIndex);
    Modified = false;
    App().DatabaseConnectionIndex = dbIndex;
    if (Data::DBConnected) {
        if (Data::DB) Data::DB->Close();
        Data::ConnectDatabase();
    }
    done(QDialog::Accepted);
}

void frmDBConnect::cmdCancel_Action() { done(QDialog::Rejected); }

void frmDBConnect::done(int result)
{
    if (!closed_) {
        closed_ = true;
        Event_Close();
        SingleWindow<frmDBConnect>::Release(this);
    }
    QDialog::done(result);
}

void frmDBConnect::Event_Close() { SavePlace(); }
