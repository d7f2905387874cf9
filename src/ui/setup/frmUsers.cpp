/*
 * Edits user accounts on top of RecordEditorWindow, which supplies the list, the watching of edits
 * and the closing, and calls the overrides here for the parts that concern accounts. FillForm
 * copies a loaded record into the controls, ReadForm collects them into an AccountForm, and
 * UserStore turns that into values, lists the accounts and deletes them. The popups have to be
 * filled before FillForm runs, since it finds the department and start screen by the data of their
 * items. The user name as loaded is kept beside the edited one, so that the store receives both.
 */
#include "ui/setup/frmUsers.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "session/UserStore.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SwitchButton.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QWidget* MakeUsersStrip(QWidget* parent) { return new RoundedStrip(parent); }

// Creates the switch between all and active accounts for the design table. Without a focus policy
// it takes no keyboard focus, so a click on it leaves the focus in the field being edited.
QWidget* MakeActiveSwitch(QWidget* parent)
{
    auto* button = new SwitchButton(parent);
    button->SetTwoWay(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

const FormDesign& frmUsers::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Static, so the table is built on the first call and shared by every later window. Rectangles
    // are in window coordinates: UpdateInfo names RectUpdate, and its area, 26 to 171 across and
    // 284 to 318 down, lies inside the strip's 20 to 177 and 275 to 326.
    static const FormDesign design{
        QStringLiteral("frmUsers"),
        QStringLiteral("Users"),
        QSize(500, 450),
        QSize(500, 450),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 275, 157, 51), LB, {}, {}, -1, -1, MakeUsersStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 284, 145, 34), LB, {}, QStringLiteral("RectUpdate")},
            {QStringLiteral("StaticText1"), K::Label, QRect(20, 45, 100, 17), 0, QStringLiteral("Select User:")},
            {QStringLiteral("lstUsers"), K::Tree, QRect(20, 63, 175, 200), AnchorAll, {}, {}, 0},
            {QStringLiteral("StaticText2"), K::Label, QRect(219, 21, 100, 17), TR, QStringLiteral("Username:")},
            {QStringLiteral("txtUsername"), K::Edit, QRect(219, 39, 261, 22), TR, {}, {}, 1},
            {QStringLiteral("StaticText6"), K::Label, QRect(219, 62, 100, 17), TR, QStringLiteral("Full name:")},
            {QStringLiteral("txtFullname"), K::Edit, QRect(219, 79, 261, 22), TR, {}, {}, 2},
            {QStringLiteral("chEnabled"), K::Check, QRect(219, 108, 261, 17), TR,
             QStringLiteral("Active (may log in)"), {}, 3},
            {QStringLiteral("StaticText4"), K::Label, QRect(219, 132, 137, 17), TR, QStringLiteral("New password:")},
            {QStringLiteral("txtNewPassword"), K::Edit, QRect(219, 150, 120, 22), TR, {}, {}, 4},
            {QStringLiteral("StaticText5"), K::Label, QRect(360, 132, 103, 17), TR, QStringLiteral("Verify:")},
            {QStringLiteral("txtVerifyPassword"), K::Edit, QRect(360, 150, 120, 22), TR, {}, {}, 5},
            {QStringLiteral("StaticText3"), K::Label, QRect(219, 182, 261, 17), TR,
             QStringLiteral("Department Restriction:")},
            {QStringLiteral("cbxDept"), K::Combo, QRect(219, 200, 261, 20), TR, {}, {}, 6},
            {QStringLiteral("chAdminPriv"), K::Check, QRect(219, 235, 155, 20), TR,
             QStringLiteral("Data Administrator"), {}, 7},
            {QStringLiteral("chActivityPriv"), K::Check, QRect(375, 235, 100, 20), TR, QStringLiteral("Activities"),
             {}, 12},
            {QStringLiteral("chPrintPriv"), K::Check, QRect(219, 255, 100, 20), TR, QStringLiteral("Print"), {}, 8},
            {QStringLiteral("chStaffPriv"), K::Check, QRect(375, 255, 100, 20), TR, QStringLiteral("Staff"), {}, 13},
            {QStringLiteral("chUpdatePriv"), K::Check, QRect(219, 275, 89, 20), TR, QStringLiteral("Update"), {}, 9},
            {QStringLiteral("chPermissionPriv"), K::Check, QRect(219, 315, 155, 20), TR,
             QStringLiteral("Camper Qualifications"), {}, 11},
            {QStringLiteral("cmdOK"), K::Button, QRect(106, 408, 80, 22), RB, QStringLiteral("OK"), {}, 21},
            {QStringLiteral("cmdApply"), K::Button, QRect(223, 408, 80, 22), RB, QStringLiteral("Apply"), {}, 22},
            {QStringLiteral("cmdCancel"), K::Button, QRect(340, 408, 80, 22), RB, QStringLiteral("Cancel"), {}, 23},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 340, 80, 22), LB, QStringLiteral("Add"), {}, 18},
            {QStringLiteral("cmdDelete"), K::Button, QRect(115, 340, 80, 22), LB, QStringLiteral("Delete"), {}, 19},
            {QStringLiteral("chBankerPriv"), K::Check, QRect(375, 275, 100, 20), TR, QStringLiteral("Banker"), {}, 14},
            {QStringLiteral("chMedicalPriv"), K::Check, QRect(219, 295, 89, 20), TR, QStringLiteral("Medical"), {},
             10},
            {QStringLiteral("chSetWeeksPriv"), K::Check, QRect(375, 295, 105, 20), TR, QStringLiteral("Set Days"), {},
             15},
            {QStringLiteral("StaticText31"), K::Label, QRect(219, 342, 261, 17), TR, QStringLiteral("Start Screen:")},
            {QStringLiteral("cbxStartScreen"), K::Combo, QRect(219, 360, 261, 20), TR, {}, {}, 17},
            {QStringLiteral("chMealPrepPriv"), K::Check, QRect(375, 315, 105, 20), TR,
             QStringLiteral("Meal Planning"), {}, 16},
            {QStringLiteral("lblAll"), K::Label, QRect(20, 20, 45, 20), LT, QStringLiteral("All")},
            {QStringLiteral("swActive"), K::Custom, QRect(77, 20, 35, 20), LT, {}, {}, -1, -1, MakeActiveSwitch},
            {QStringLiteral("lblActive"), K::Label, QRect(125, 20, 60, 20), LT, QStringLiteral("Active")},
            {QStringLiteral("cmdAutoLogin"), K::Button, QRect(20, 371, 175, 22), LB,
             QStringLiteral("Signup AutoLogin"), {}, 20},
        }};
    return design;
}

frmUsers* frmUsers::Instance() { return SingleWindow<frmUsers>::Instance(); }

frmUsers* frmUsers::OpenInstance() { return SingleWindow<frmUsers>::OpenInstance(); }

frmUsers::frmUsers(QWidget* parent)
    : RecordEditorWindow(DesignTable(), UserStore::AccountTable(), QStringLiteral("lstUsers"), parent)
{
    // The controls are looked up by their names in the design table, so a name changed there must
    // be changed here too. The pointers are kept, and the rest of the class uses them without
    // another lookup.
    txtUsername = Control<QLineEdit>(QStringLiteral("txtUsername"));
    txtFullname = Control<QLineEdit>(QStringLiteral("txtFullname"));
    txtNewPassword = Control<QLineEdit>(QStringLiteral("txtNewPassword"));
    txtVerifyPassword = Control<QLineEdit>(QStringLiteral("txtVerifyPassword"));
    chEnabled = Control<QCheckBox>(QStringLiteral("chEnabled"));
    cbxDept = Control<QComboBox>(QStringLiteral("cbxDept"));
    cbxStartScreen = Control<QComboBox>(QStringLiteral("cbxStartScreen"));
    chAdminPriv = Control<QCheckBox>(QStringLiteral("chAdminPriv"));
    chActivityPriv = Control<QCheckBox>(QStringLiteral("chActivityPriv"));
    chPrintPriv = Control<QCheckBox>(QStringLiteral("chPrintPriv"));
    chStaffPriv = Control<QCheckBox>(QStringLiteral("chStaffPriv"));
    chUpdatePriv = Control<QCheckBox>(QStringLiteral("chUpdatePriv"));
    chPermissionPriv = Control<QCheckBox>(QStringLiteral("chPermissionPriv"));
    chBankerPriv = Control<QCheckBox>(QStringLiteral("chBankerPriv"));
    chMedicalPriv = Control<QCheckBox>(QStringLiteral("chMedicalPriv"));
    chSetWeeksPriv = Control<QCheckBox>(QStringLiteral("chSetWeeksPriv"));
    chMealPrepPriv = Control<QCheckBox>(QStringLiteral("chMealPrepPriv"));
    swActive = Control<SwitchButton>(QStringLiteral("swActive"));
    cmdAutoLogin = Control<QPushButton>(QStringLiteral("cmdAutoLogin"));
    for (QLabel* label : {Control<QLabel>(QStringLiteral("lblAll")), Control<QLabel>(QStringLiteral("lblActive"))})
        label->setAttribute(Qt::WA_TranslucentBackground);
    Control<QLabel>(QStringLiteral("lblAll"))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit* password : {txtNewPassword, txtVerifyPassword}) password->setEchoMode(QLineEdit::Password);

    for (QLineEdit* field : {txtUsername, txtFullname, txtNewPassword, txtVerifyPassword}) WatchEdits(field);
    WatchEdits(chEnabled);
    // Rights hands out the check box pointers as they are at the time of the call, so this loop
    // must come after the assignments above.
    for (const auto& [column, box] : Rights()) WatchEdits(box);
    WatchEdits(cbxDept);
    WatchEdits(cbxStartScreen);
    // The switch is not among the watched fields: it selects which accounts are listed and is no
    // part of the record that ReadForm collects.
    connect(swActive, &SwitchButton::Action, this, &frmUsers::swActive_Action);
    connect(cmdAutoLogin, &QPushButton::clicked, this, &frmUsers::cmdAutoLogin_Action);
    // The fields start disabled, as no account is shown yet. A virtual call in a constructor runs
    // this class's own version, which needs all the field pointers set.
    EnableForm(false);
}

// Pairs each right's column with its check box for the loops that watch, fill and enable the
// boxes. ReadForm does not use this list but names each box itself, so a new right has to be added
// in both places.
std::vector<std::pair<QString, QCheckBox*>> frmUsers::Rights() const
{
    return {{QStringLiteral("AdminPriv"), chAdminPriv},         {QStringLiteral("PrintPriv"), chPrintPriv},
            {QStringLiteral("UpdatePriv"), chUpdatePriv},       {QStringLiteral("StaffPriv"), chStaffPriv},
            {QStringLiteral("ActivityPriv"), chActivityPriv},   {QStringLiteral("PermissionPriv"), chPermissionPriv},
            {QStringLiteral("BankerPriv"), chBankerPriv},       {QStringLiteral("MedicalPriv"), chMedicalPriv},
            {QStringLiteral("SetWeeksPriv"), chSetWeeksPriv},   {QStringLiteral("MealPrepPriv"), chMealPrepPriv}};
}

void frmUsers::AfterOpen()
{
    // The window is an administrator's; the store checks every write again.
    if (!Data::AdminPriv) {
        // Leaves before the popups are filled. The duplicate-name check in closeEvent also asks
        // for AdminPriv, so this close shows no such warning.
        close();
        return;
    }
    FillPopups();
}

// Fills both popups and leaves them with nothing selected; FillForm picks the entries once an
// account is loaded.
void frmUsers::FillPopups()
{
    // Both popups are watched for edits, and clearing or filling them changes their current index.
    // The blockers hold their signals back until this method returns, so the filling does not pass
    // for a change by the user.
    const QSignalBlocker deptQuiet(cbxDept);
    const QSignalBlocker startQuiet(cbxStartScreen);
    Lists::FillPopup(cbxDept, ItemType::Dept, true, 0);
    cbxDept->setCurrentIndex(-1);
    cbxStartScreen->clear();
    // Scheduling must stay the first entry, because FillForm falls back to index 0 for a value it
    // cannot find. The data is stored as qlonglong, the same type FillForm searches with.
    cbxStartScreen->addItem(QStringLiteral("Scheduling"), QVariant::fromValue<qlonglong>(UserStore::kStartScheduling));
    cbxStartScreen->addItem(QStringLiteral("Medical"), QVariant::fromValue<qlonglong>(UserStore::kStartMedical));
    cbxStartScreen->addItem(QStringLiteral("Check In"), QVariant::fromValue<qlonglong>(UserStore::kStartCheckIn));
    cbxStartScreen->setCurrentIndex(-1);
}

// The switch is read at each call, so swActive_Action only has to ask for a new list and passes no
// filter along.
bool frmUsers::ReadList(std::vector<RecordEditor::ListRow>& rows)
{
    return UserStore::LoadAccountList(swActive->Value(), rows);
}

RecordEditor::Outcome frmUsers::DeleteRecord() { return UserStore::DeleteAccount(State, ShownName()); }

// Shows a loaded record. The popups are matched by item data, not by text, and the numeric columns
// for Enabled and the rights count as set for any value but 0.
void frmUsers::FillForm(const RecordEditor::LoadedRecord& record)
{
    LoadedUsername = record.Column(QStringLiteral("Username")).toString();
    txtUsername->setText(LoadedUsername);
    txtFullname->setText(record.Column(QStringLiteral("Fullname")).toString());
    // The stored digest is kept in the member only and is not put into the password boxes, which
    // are emptied below.
    HashedPassword = record.Column(QStringLiteral("Pwd")).toString();
    chEnabled->setChecked(record.Column(QStringLiteral("Enabled")).toLongLong() != 0);
    // A department that is gone shows none.
    const qint64 dept = record.Column(QStringLiteral("DeptID")).toLongLong();
    // A department that is not in the popup makes findData return -1, which clears the selection;
    // ReadForm then passes on 0 as the DeptID.
    cbxDept->setCurrentIndex(cbxDept->findData(QVariant::fromValue<qlonglong>(dept)));
    for (const auto& [column, box] : Rights()) box->setChecked(record.Column(column).toLongLong() != 0);
    // A start screen other than medical or check-in shows as scheduling.
    const int start = cbxStartScreen->findData(
        QVariant::fromValue<qlonglong>(record.Column(QStringLiteral("StartScreen")).toLongLong()));
    // An unknown value gives -1 and is turned into index 0. From then on ReadForm reports
    // kStartScheduling, not the value that was loaded.
    cbxStartScreen->setCurrentIndex(start < 0 ? 0 : start);
    // Emptied for each record, so that a password typed for one account is not carried over to the
    // next one shown.
    txtNewPassword->clear();
    txtVerifyPassword->clear();
}

// Collects the controls as they stand, without trimming or comparing anything here; both password
// entries and both user names go to UserStore::AccountValues, which makes the values from them.
RecordEditor::Values frmUsers::ReadForm() const
{
    UserStore::AccountForm form;
    form.Username = txtUsername->text();
    form.LoadedUsername = LoadedUsername;
    form.Fullname = txtFullname->text();
    form.NewPassword = txtNewPassword->text();
    form.VerifyPassword = txtVerifyPassword->text();
    form.Enabled = chEnabled->isChecked();
    // An index of -1 means that no department is selected and is passed on as 0.
    form.DeptID = cbxDept->currentIndex() < 0 ? 0 : cbxDept->currentData().toLongLong();
    form.DeptName = cbxDept->currentText();
    form.AdminPriv = chAdminPriv->isChecked();
    form.PrintPriv = chPrintPriv->isChecked();
    form.UpdatePriv = chUpdatePriv->isChecked();
    form.StaffPriv = chStaffPriv->isChecked();
    form.ActivityPriv = chActivityPriv->isChecked();
    form.PermissionPriv = chPermissionPriv->isChecked();
    form.BankerPriv = chBankerPriv->isChecked();
    form.MedicalPriv = chMedicalPriv->isChecked();
    form.SetWeeksPriv = chSetWeeksPriv->isChecked();
    form.MealPrepPriv = chMealPrepPriv->isChecked();
    form.StartScreen = cbxStartScreen->currentIndex() < 0 ? 0 : cbxStartScreen->currentData().toLongLong();
    return UserStore::AccountValues(form);
}

// Switches the record's fields and the rights together. The account list, the active switch and
// the buttons are not touched here.
void frmUsers::EnableForm(bool enabled)
{
    for (QWidget* field : std::initializer_list<QWidget*>{txtUsername, txtFullname, txtNewPassword, txtVerifyPassword,
                                                          chEnabled, cbxDept, cbxStartScreen})
        field->setEnabled(enabled);
    for (const auto& [column, box] : Rights()) box->setEnabled(enabled);
}

// This is the full name in the box, not the user name, and it includes text that has not been
// saved. DeleteRecord passes it to the store.
QString frmUsers::ShownName() const { return txtFullname->text(); }

void frmUsers::ReleaseInstance() { SingleWindow<frmUsers>::Release(this); }

// Clears both boxes with their signals blocked, because they are watched for edits and emptying
// them after a save is not a new change.
void frmUsers::EmptyPasswords()
{
    const QSignalBlocker newQuiet(txtNewPassword);
    const QSignalBlocker verifyQuiet(txtVerifyPassword);
    txtNewPassword->clear();
    txtVerifyPassword->clear();
}

// The new password is stored: it is typed again for the next one.
void frmUsers::AfterSave() { EmptyPasswords(); }

// The key comes from the list selection but the user name from its box, so a name typed and not
// yet saved is the one passed on.
void frmUsers::cmdAutoLogin_Action()
{
    UserStore::AppendSignupAutoLogin(SelectedKey(), txtUsername->text());
}

void frmUsers::closeEvent(QCloseEvent* event)
{
    // User names that more than one account holds are told once, on closing.
    if (!checkedDups_ && Data::DBConnected && Data::AdminPriv) {
        // Set before the warning, so that a further close event for this window does not repeat
        // it. If the conditions fail the flag stays false and a later close can still check; a new
        // window starts with its own flag.
        checkedDups_ = true;
        UserStore::WarnDuplicateUsernames();
    }
    // The base handler runs in every case, whether or not the duplicate check took place.
    RecordEditorWindow::closeEvent(event);
}
