#include "setup/frmDBConnect.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "data/Connect.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "session/Options.h"
#include "session/WindowPlacement.h"
#include "widgets/WindowGeometry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr qint64 kFirstSlot = 1;
constexpr qint64 kLastSlot = 25;

QPointer<frmDBConnect>& OpenWindow()
{
    static QPointer<frmDBConnect> window;
    return window;
}

frmDBConnect::ModalScript& Script()
{
    static frmDBConnect::ModalScript script;
    return script;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setWordWrap(true);
    return label;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QRect& place)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(place);
    return field;
}

}  // namespace

frmDBConnect* frmDBConnect::Instance()
{
    if (!OpenWindow()) OpenWindow() = new frmDBConnect;
    return OpenWindow();
}

frmDBConnect* frmDBConnect::OpenInstance() { return OpenWindow(); }

void frmDBConnect::SetModalScript(ModalScript script) { Script() = std::move(script); }

frmDBConnect::frmDBConnect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDBConnect"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brellwick Database Connection"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(697, 329);

    StaticText8 = MakeLabel(this, "StaticText8", QStringLiteral("Select connection:"), QRect(20, 3, 164, 20));
    StaticText8->setWordWrap(false);
    cbxDB = new QComboBox(this);
    cbxDB->setObjectName(QStringLiteral("cbxDB"));
    cbxDB->setGeometry(20, 23, 277, 20);

    StaticText1 = MakeLabel(this, "StaticText1",
                            QStringLiteral("Enter the parameters to connect to your database.\nIf you're not sure, "
                                           "contact your database administrator."),
                            QRect(352, 14, 338, 35));
    StaticText1->setAlignment(Qt::AlignCenter);
    MakeLabel(this, "StaticText7", QStringLiteral("Friendly name:\n(your choice)"), QRect(352, 55, 120, 33));
    txtName = MakeField(this, "txtName", QRect(474, 55, 216, 22));
    MakeLabel(this, "StaticText3", QStringLiteral("Database Server:\n(name or IP address)"), QRect(352, 95, 120, 33));
    txtHost = MakeField(this, "txtHost", QRect(474, 95, 216, 22));
    MakeLabel(this, "StaticText2", QStringLiteral("Port Number:\n(usually 3306)"), QRect(352, 135, 120, 32));
    txtPort = MakeField(this, "txtPort", QRect(474, 135, 216, 22));
    MakeLabel(this, "StaticText4", QStringLiteral("Username:\n(case sensitive)"), QRect(352, 175, 120, 31));
    txtUsername = MakeField(this, "txtUsername", QRect(474, 175, 216, 22));
    MakeLabel(this, "StaticText5", QStringLiteral("Password:\n(case sensitive)"), QRect(352, 215, 120, 34));
    txtPassword = MakeField(this, "txtPassword", QRect(473, 215, 217, 22));
    txtPassword->setEchoMode(QLineEdit::Password);
    MakeLabel(this, "StaticText6", QStringLiteral("Database Name:"), QRect(352, 255, 120, 31));
    txtDBName = MakeField(this, "txtDBName", QRect(474, 255, 216, 22));

    cmdOK = new QPushButton(QStringLiteral("Connect"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(471, 298, 100, 22);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(590, 298, 100, 22);
    cmdCancel->setAutoDefault(false);

    ImageWell1 = MakeLabel(this, "ImageWell1", QString(), QRect(0, 89, 320, 240));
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
    Globals::RestoreWindowPlace(QStringLiteral("frmDBConnect"), this);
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
        if (OpenWindow() == this) OpenWindow() = nullptr;
    }
    QDialog::done(result);
}

void frmDBConnect::Event_Close() { Globals::SaveWindowPlace(QStringLiteral("frmDBConnect"), this); }
