/*
 * Collects connection details, has a new database created from them and moves the program over to
 * it. The opener shows the single instance, showEvent restores its place once, and the buttons
 * lead to cmdOK_Action or cmdCancel_Action. cmdOK_Action passes the typed texts and two callbacks
 * to DatabaseCreation::CreateNew and acts on the outcome: slot 0 leaves the window open for
 * another try, while another slot makes the main windows follow and closes this one. Closing goes
 * through done, which saves the place and releases the instance before Qt deletes the window.
 */
#include "ui/setup/frmDBNew.h"

#include "schema/Connect.h"
#include "setup/DatabaseCreation.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/setup/NewPasswordDialog.h"
#include "ui/setup/SelectSchedule.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

// The constructor is private and SingleWindow is a friend, so windows are meant to be made through
// here. done releases the instance again.
frmDBNew* frmDBNew::Instance() { return SingleWindow<frmDBNew>::Instance(); }

frmDBNew* frmDBNew::OpenInstance() { return SingleWindow<frmDBNew>::OpenInstance(); }

void frmDBNew::RegisterOpener()
{
    // The window starts the switch to the new database and stays open at its ends.
    Windows::SetOpener(
        WindowId::DBNew,
        [](QWidget* parent, qint64) {
            Windows::ShowInFront(Instance(), parent);
            return true;
        },
        Windows::SessionEnds::Kept());
}

const FormDesign& frmDBNew::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Anchored left and right, an edit widens with the window. At the design width of 697 most
    // edits end at 474 + 216 = 690, which leaves a margin of 7.
    constexpr unsigned kWide = AnchorLeft | AnchorTop | AnchorRight;
    constexpr unsigned kRight = AnchorTop | AnchorRight;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The names are the keys by which the constructor looks up its controls, so a
    // name changed here must change there too.
    static const FormDesign design{
        QStringLiteral("frmDBNew"),
        QStringLiteral("Create New Brellwick Database"),
        QSize(697, 329),
        {},
        {},
        {
            {QStringLiteral("StaticText1"), K::Label, QRect(352, 14, 338, 35), 0,
             QStringLiteral("Enter the parameters to connect to your database.\nIf you're not sure, you probably "
                            "shouldn't be doing this.")},
            {QStringLiteral("StaticText7"), K::Label, QRect(352, 55, 120, 33), 0,
             QStringLiteral("Friendly name:\n(your choice)")},
            {QStringLiteral("txtName"), K::Edit, QRect(474, 55, 216, 22), kWide, {}, {}, 7},
            {QStringLiteral("StaticText3"), K::Label, QRect(346, 95, 126, 33), 0,
             QStringLiteral("Database Server:\n(name or IP address)")},
            {QStringLiteral("txtHost"), K::Edit, QRect(474, 95, 216, 22), kWide, {}, {}, 9},
            {QStringLiteral("StaticText2"), K::Label, QRect(352, 135, 120, 32), 0,
             QStringLiteral("Port Number:\n(usually 3306)")},
            {QStringLiteral("txtPort"), K::Edit, QRect(474, 135, 216, 22), kWide, {}, {}, 11},
            {QStringLiteral("StaticText4"), K::Label, QRect(352, 175, 120, 31), 0,
             QStringLiteral("Username:\n(case sensitive)")},
            {QStringLiteral("txtUsername"), K::Edit, QRect(474, 175, 216, 22), kWide, {}, {}, 13},
            {QStringLiteral("StaticText5"), K::Label, QRect(352, 215, 120, 34), 0,
             QStringLiteral("Password:\n(case sensitive)")},
            {QStringLiteral("txtPassword"), K::Edit, QRect(473, 215, 217, 22), kWide, {}, {}, 15},
            {QStringLiteral("StaticText6"), K::Label, QRect(352, 255, 120, 31), 0, QStringLiteral("Database Name:")},
            {QStringLiteral("txtDBName"), K::Edit, QRect(474, 255, 216, 22), kWide, {}, {}, 17},
            {QStringLiteral("cmdOK"), K::Button, QRect(471, 298, 100, 22), kRight, QStringLiteral("Create New"), {}, 19},
            {QStringLiteral("cmdCancel"), K::Button, QRect(590, 298, 100, 22), kRight, QStringLiteral("Cancel"), {}, 20},
            {QStringLiteral("ImageWell1"), K::Label, QRect(0, 89, 320, 240)},
            {QStringLiteral("Label1"), K::Label, QRect(0, 14, 338, 56), 0,
             QStringLiteral("This sets up a new database.\nIt creates the MySQL database, or fills an empty one.\n"
                            "CAUTION! The database must be empty.")},
        }};
    return design;
}

// QDialog is the first base and is therefore complete when Form receives this. The controls exist
// once Form is constructed, before the body looks them up.
frmDBNew::frmDBNew(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    // The window deletes itself after closing, so code that may outlive it needs a QPointer, as in
    // cmdOK_Action.
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint drops the default title bar buttons, leaving just those listed: close
    // and minimize, with no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    StaticText3 = Control<QLabel>(QStringLiteral("StaticText3"));
    txtHost = Control<QLineEdit>(QStringLiteral("txtHost"));
    StaticText2 = Control<QLabel>(QStringLiteral("StaticText2"));
    txtPort = Control<QLineEdit>(QStringLiteral("txtPort"));
    StaticText4 = Control<QLabel>(QStringLiteral("StaticText4"));
    txtUsername = Control<QLineEdit>(QStringLiteral("txtUsername"));
    StaticText5 = Control<QLabel>(QStringLiteral("StaticText5"));
    txtPassword = Control<QLineEdit>(QStringLiteral("txtPassword"));
    StaticText6 = Control<QLabel>(QStringLiteral("StaticText6"));
    txtDBName = Control<QLineEdit>(QStringLiteral("txtDBName"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    ImageWell1 = Control<QLabel>(QStringLiteral("ImageWell1"));
    StaticText7 = Control<QLabel>(QStringLiteral("StaticText7"));
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    Label1 = Control<QLabel>(QStringLiteral("Label1"));

    // ImageWell1 is left out because it shows a picture and has no caption to wrap.
    for (QLabel* label : {StaticText1, StaticText3, StaticText2, StaticText4, StaticText5, StaticText6, StaticText7,
                          Label1})
        label->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignCenter);
    Label1->setAlignment(Qt::AlignCenter);
    // This hides the characters on screen only; text() still returns the real password for
    // cmdOK_Action.
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK->setDefault(true);
    // The picture is stretched to the label, 320 by 240 in the design, whose lower edge at 89 +
    // 240 = 329 meets the bottom of the window.
    ImageWell1->setScaledContents(true);
    ImageWell1->setPixmap(Pictures::Lodge320());

    connect(cmdOK, &QPushButton::clicked, this, &frmDBNew::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDBNew::cmdCancel_Action);
}

void frmDBNew::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example after minimizing, and must
    // not move the window back to its saved place. opened_ does the same for a later show by the
    // program.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    // The base class positions a dialog that has not been moved yet, so the saved place is
    // restored before this call.
    QDialog::showEvent(event);
}

void frmDBNew::Event_Open() { RestorePlace(); }

void frmDBNew::cmdOK_Action()
{
    // The texts are copied before any step runs, so the creation works on fixed values even if the
    // edits change or the window goes away meanwhile.
    const Data::ConnectionEntry entry{txtName->text(),     txtHost->text(),     txtPort->text(),
                                      txtUsername->text(), txtPassword->text(), txtDBName->text()};
    DatabaseCreation::Steps steps;
    steps.AskAdminPassword = [this] { return NewPasswordDialog::Ask(QStringLiteral("Admin"), this); };
    // The same steps as Select Schedule: the windows leave (Cancel keeps the
    // open database), the old user is logged out, then the new database's
    // Admin logs in and the windows follow.
    steps.LeavingOldDatabase = [] {
        return Windows::AskToLeave({Data::SessionEnd::LoggedOut, Data::SessionEnd::OtherDatabase});
    };

    // The steps ask the user questions and may close windows, so this window can be gone when
    // CreateNew returns. From there on, members are touched only after a check of self.
    QPointer<frmDBNew> self(this);
    const DatabaseCreation::Outcome outcome = DatabaseCreation::CreateNew(entry, steps);
    using DatabaseCreation::Ending;
    if (outcome.Slot == 0) return;  // told; the open database stays, try again

    // The new database is the program's now: the main windows follow it.
    if (self) dbIndex = outcome.Slot;
    // This runs even if this window is gone, because the program has switched databases either
    // way. It comes before the Users window opens, so that window appears after the switch.
    SelectSchedule::FollowNewDatabase();
    // Another ending with a slot still switches and closes the window, but skips these two
    // follow-up steps.
    if (outcome.Result == Ending::Created) {
        MainWindowSeam::CheckPublishedDates();
        Windows::Open(WindowId::Users);
    }
    if (self) done(QDialog::Accepted);
}

// Escape and the title bar's close button reach done as well, through QDialog::reject.
void frmDBNew::cmdCancel_Action() { done(QDialog::Rejected); }

void frmDBNew::done(int result)
{
    // closed_ keeps a second call from saving the place or releasing the instance twice.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        SingleWindow<frmDBNew>::Release(this);
    }
    // This comes last because, with WA_DeleteOnClose, the base class disposes of the window here.
    QDialog::done(result);
}

void frmDBNew::Event_Close() { SavePlace(); }
