/*
 * Lists the people who are checked out and lets the user edit or check in the chosen record.
 * Selecting a row sets OID and PID; UpdateForm loads that record with its Seq, and SaveRecord
 * sends all three back with the edits. Filling by code runs under filling_, so that the resulting
 * change signals are not taken for the user's own. A timer keeps reloading the list, and the form
 * too as long as Modified is false. Selecting and editing switch that timer to kWorkingPeriod,
 * saving and refreshing back to kRefreshPeriod.
 */
#include "ui/camplife/frmCheckIn.h"

#include "camplife/OutOfCampStore.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/ScopedFlag.h"
#include "model/People.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/widgets/UpdateInfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The guarded pointer turns null when WA_DeleteOnClose has deleted the window, so the next
// Instance() call makes a new one instead of returning a dangling pointer.
QPointer<frmCheckIn>& OpenCheckInWindow()
{
    static QPointer<frmCheckIn> window;
    return window;
}

std::function<void()>& CheckInMainWindowShower()
{
    static std::function<void()> show;
    return show;
}

// The row tag (the record) sits on column 0 beside the person's cell tag.
constexpr int kCheckInCellTag = Qt::UserRole;
constexpr int kCheckInRowTag = Qt::UserRole + 1;

// A row of the list: "Date/Time Out" sorts by the moment, not by its text.
class CheckInRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Compared as text, the order would depend on how DateTimeText writes a date. The moment
        // itself is in the tag UpdateList puts on column 1.
        if (column == 1) return data(1, kCheckInCellTag).toDateTime() < other.data(1, kCheckInCellTag).toDateTime();
        return QTreeWidgetItem::operator<(other);
    }
};

QWidget* MakeCheckInStrip(QWidget* parent) { return new RoundedStrip(parent); }

}  // namespace

const FormDesign& frmCheckIn::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Positions are meant for the 484 by 430 size: the list is 444 wide and leaves 20 on either
    // side. UpdateInfo names RectUpdate but is measured from the window's corner too: 26, 368 lies
    // 6 right of and 9 below the strip's 20, 359. The <bunk> in chInCamp's text is a placeholder
    // that Event_Open replaces.
    static const FormDesign design{
        QStringLiteral("frmCheckIn"),
        QStringLiteral("People out of camp or activities"),
        QSize(484, 430),
        QSize(484, 430),
        QSize(32000, 32000),
        {
            {QStringLiteral("lstOut"), K::Tree, QRect(20, 20, 444, 178), AnchorAll, {}, {}, 1},
            {QStringLiteral("lblName"), K::Label, QRect(18, 210, 76, 20), LB, QStringLiteral("Name:")},
            {QStringLiteral("txtName"), K::Edit, QRect(145, 210, 317, 22), LRB, {}, {}, 2},
            {QStringLiteral("Label5"), K::Label, QRect(18, 235, 115, 20), LB, QStringLiteral("Time Out / By:")},
            {QStringLiteral("txtOutDate"), K::Edit, QRect(145, 235, 317, 22), LRB, {}, {}, 3},
            {QStringLiteral("Label3"), K::Label, QRect(20, 265, 100, 57), LT,
             QStringLiteral("Notes and Expected Return:")},
            {QStringLiteral("txtNotes"), K::PlainTextEdit, QRect(145, 265, 317, 50), LRB, {}, {}, 4},
            {QStringLiteral("chInCamp"), K::Check, QRect(145, 320, 318, 20), LRB,
             QStringLiteral("In camp but not at <bunk> or activities"), {}, 5},
            {QStringLiteral("cmdCheckIn"), K::Button, QRect(264, 354, 90, 22), RB, QStringLiteral("Check In"), {}, 6},
            {QStringLiteral("cmdCheckOut"), K::Button, QRect(374, 354, 90, 22), RB, QStringLiteral("Check Out..."), {},
             8},
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 359, 157, 51), LB, {}, {}, -1, -1, MakeCheckInStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 368, 145, 34), LB, {}, QStringLiteral("RectUpdate")},
            {QStringLiteral("tbMain"), K::Button, QRect(198, 359, 40, 40), LT, {}, {}, 9},
            {QStringLiteral("cmdUpdate"), K::Button, QRect(264, 388, 90, 22), RB, QStringLiteral("Update"), {}, 7},
            {QStringLiteral("cmdClose"), K::Button, QRect(374, 388, 90, 22), RB, QStringLiteral("Close"), {}, 0},
        },
    };
    return design;
}

frmCheckIn* frmCheckIn::Instance()
{
    // Makes the window without showing it. The opening work waits for the first showEvent, so the
    // caller still has to show it.
    if (!OpenCheckInWindow()) OpenCheckInWindow() = new frmCheckIn;
    return OpenCheckInWindow();
}

// Null when no window exists; unlike Instance, this never makes one.
frmCheckIn* frmCheckIn::OpenInstance() { return OpenCheckInWindow(); }

void frmCheckIn::SetMainWindowShower(std::function<void()> show) { CheckInMainWindowShower() = std::move(show); }

frmCheckIn::frmCheckIn(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    lstOut = Control<QTreeWidget>(QStringLiteral("lstOut"));
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtOutDate = Control<QLineEdit>(QStringLiteral("txtOutDate"));
    txtNotes = Control<QPlainTextEdit>(QStringLiteral("txtNotes"));
    chInCamp = Control<QCheckBox>(QStringLiteral("chInCamp"));
    cmdCheckIn = Control<QPushButton>(QStringLiteral("cmdCheckIn"));
    cmdCheckOut = Control<QPushButton>(QStringLiteral("cmdCheckOut"));
    cmdUpdate = Control<QPushButton>(QStringLiteral("cmdUpdate"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    tbMain = Control<QPushButton>(QStringLiteral("tbMain"));
    UpdateInfo = Control<QLabel>(QStringLiteral("UpdateInfo"));

    lstOut->setColumnCount(2);
    lstOut->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Date/Time Out")});
    lstOut->setRootIsDecorated(false);
    lstOut->setSelectionMode(QAbstractItemView::SingleSelection);
    lstOut->setSortingEnabled(true);
    // Enabling sorting sorts by the header's current column. Column -1 undoes that, so the rows
    // keep the order LoadOutList gave them until the user clicks a header.
    lstOut->sortByColumn(-1, Qt::AscendingOrder);
    lstOut->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Two columns of 222 share the list's designed width of 444.
    lstOut->header()->setDefaultSectionSize(444 / 2);

    for (QLineEdit* field : {txtName, txtOutDate}) {
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignCenter);
    }
    // Tab moves on to the next control instead of putting a tab character into the notes.
    txtNotes->setTabChangesFocus(true);
    Control<QLabel>(QStringLiteral("Label3"))->setWordWrap(true);
    UpdateInfo->setAlignment(Qt::AlignCenter);
    UpdateInfo->setWordWrap(true);
    tbMain->setFlat(true);
    tbMain->setIcon(QIcon(Pictures::Get(QStringLiteral("schedule"))));
    tbMain->setIconSize(QSize(32, 32));
    tbMain->setToolTip(QStringLiteral("Main Schedule"));
    for (QPushButton* button : {cmdCheckIn, cmdCheckOut, cmdUpdate, cmdClose, tbMain}) button->setAutoDefault(false);
    // No record is chosen yet; UpdateForm enables these controls once one has loaded.
    EnableForm(false);

    // Only set up here. Event_Open starts it, so a window that was made but not shown does not
    // query the database.
    timRefresh = new QTimer(this);
    timRefresh->setObjectName(QStringLiteral("timRefresh"));
    timRefresh->setInterval(kRefreshPeriod);

    connect(cmdClose, &QPushButton::clicked, this, &frmCheckIn::cmdClose_Action);
    connect(txtNotes, &QPlainTextEdit::textChanged, this, &frmCheckIn::txtNotes_TextChange);
    connect(chInCamp, &QCheckBox::toggled, this, &frmCheckIn::chInCamp_Action);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmCheckIn::cmdUpdate_Action);
    connect(cmdCheckIn, &QPushButton::clicked, this, &frmCheckIn::cmdCheckIn_Action);
    connect(lstOut, &QTreeWidget::itemSelectionChanged, this, &frmCheckIn::lstOut_Change);
    connect(cmdCheckOut, &QPushButton::clicked, this, &frmCheckIn::cmdCheckOut_Action);
    connect(timRefresh, &QTimer::timeout, this, &frmCheckIn::timRefresh_Action);
    connect(tbMain, &QPushButton::clicked, this, &frmCheckIn::tbMain_Pressed);
}

// ---------------------------------------------------------------- opening and closing

void frmCheckIn::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Together with opened_ this makes Event_Open run once, at the first real showing.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmCheckIn::Event_Open()
{
    RestorePlace();
    SetupUpdateInfo(this);
    UpdateList();
    Modified = false;
    chInCamp->setText(QStringLiteral("In camp but not at ") + Data::BunkWord + QStringLiteral(" or activities"));
    Data::CheckInOpen = true;
    timRefresh->start();
}

void frmCheckIn::changeEvent(QEvent* event)
{
    // ActivationChange arrives on losing activation too, hence the isActiveWindow() test. opened_
    // holds the refresh back until Event_Open has run.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) Event_Activate();
    QWidget::changeEvent(event);
}

void frmCheckIn::Event_Activate()
{
    timRefresh->setInterval(kRefreshPeriod);
    // Only the list is read again. The form is left alone, so coming back from another window does
    // not overwrite edits.
    UpdateList();
}

void frmCheckIn::Event_Close() { SavePlace(); }

void frmCheckIn::closeEvent(QCloseEvent* event)
{
    // The close box drops unsaved edits without a question.
    if (!closed_) {
        // Keeps a repeated close event from saving the place twice. The Close button ends up here
        // as well, after its own question.
        closed_ = true;
        timRefresh->stop();
        Event_Close();
    }
    QWidget::closeEvent(event);
}

void frmCheckIn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the way of the Close button, so unsaved edits get the same question.
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCheckIn::cmdClose_Action()
{
    if (Modified) {
        const int answer = MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(),
                                      QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1);
        // A save that did not go through keeps the window open with the form.
        if (answer == 1 && !SaveRecord(false)) return;
    }
    Data::CheckInOpen = false;
    close();
}

// ---------------------------------------------------------------- the list

void frmCheckIn::UpdateList()
{
    std::vector<OutOfCampStore::OutRow> rows;
    // Without a connection there is nothing to list.
    const bool read = Data::DBConnected && OutOfCampStore::LoadOutList(rows);
    // Set before clear(), because removing a selected row emits itemSelectionChanged, which
    // lstOut_Change must ignore. It holds for the rest of the function, early returns included.
    const Data::ScopedFlag filling(filling_);
    lstOut->clear();
    // The list is already empty here, so a failed read shows no rows rather than outdated ones.
    if (!read) return;
    if (rows.empty()) {
        lstOut->addTopLevelItem(new CheckInRow(QStringList{QStringLiteral("No one is checked out at this time")}));
        return;
    }
    for (const OutOfCampStore::OutRow& row : rows) {
        auto* item = new CheckInRow(QStringList{row.Name, DateTimeText(row.OutDate)});
        item->setData(0, kCheckInRowTag, row.Id);
        item->setData(0, kCheckInCellTag, row.StaffId);
        item->setData(1, kCheckInCellTag, row.OutDate);
        lstOut->addTopLevelItem(item);
    }
}

void frmCheckIn::lstOut_Change()
{
    if (filling_) return;
    const QList<QTreeWidgetItem*> selected = lstOut->selectedItems();
    // A lost selection leaves the form on its last record: OID, not the list, decides what
    // UpdateForm and SaveRecord work on. Each UpdateList clears the selection, so this is the
    // usual state after a refresh.
    if (selected.isEmpty()) return;
    timRefresh->setInterval(kWorkingPeriod);
    const qint64 id = selected.front()->data(0, kCheckInRowTag).toLongLong();
    // The "No one is checked out" row carries no tag, and a missing tag reads as 0.
    if (id == 0) return;
    OID = id;
    PID = selected.front()->data(0, kCheckInCellTag).toLongLong();
    UpdateForm();
}

// ---------------------------------------------------------------- the form

void frmCheckIn::EnableForm(bool enabled)
{
    // Check Out, Close and the schedule button are not in the list, as they need no record. The
    // element type is spelled out because pointers to different widget classes would not deduce to
    // one type.
    for (QWidget* control : std::initializer_list<QWidget*>{txtNotes, chInCamp, cmdCheckIn, cmdUpdate})
        control->setEnabled(enabled);
}

void frmCheckIn::UpdateForm()
{
    OutOfCampStore::OutRecord record;
    // A read that succeeds but leaves Id at 0 counts as no record.
    if (!Data::DBConnected || !OutOfCampStore::LoadOutRecord(OID, record) || record.Id == 0) {
        // The controls keep what they showed.
        EnableForm(false);
        // With the controls disabled nothing can be saved, so Close must not ask about it.
        Modified = false;
        return;
    }
    {
        // setPlainText and setChecked emit the same signals as the user's typing and clicking.
        // Without the flag each load would reach MarkEdited and switch the timer to
        // kWorkingPeriod.
        const Data::ScopedFlag filling(filling_);
        EnableForm(true);
        txtName->setText(People::PersonName(PID, true, false) + QStringLiteral(" ") +
                         People::StaffTypeName(People::GetStaffType(PID)));
        txtOutDate->setText(DateTimeText(record.OutDate) + QStringLiteral("  ") + UserFullName(record.OutByUserId));
        txtNotes->setPlainText(record.Notes);
        chInCamp->setChecked(record.InCamp);
        UpdateInfo->setText(record.UpdatedBy);
        // Goes back with the next save, so the store receives the Seq that belongs to the contents
        // the edits started from.
        Seq = record.Seq;
    }
    Modified = false;
}

void frmCheckIn::MarkEdited()
{
    if (filling_) return;
    Modified = true;
    // Setting the interval of a running timer starts its wait over, so each edit puts the next
    // refresh a full kWorkingPeriod away.
    timRefresh->setInterval(kWorkingPeriod);
}

void frmCheckIn::txtNotes_TextChange() { MarkEdited(); }

void frmCheckIn::chInCamp_Action() { MarkEdited(); }

// Notes and the in-camp mark are sent in both cases; `checkIn` only adds the check-in to the same
// save. True is returned for Saved alone, which cmdClose_Action relies on to decide whether the
// window may close.
bool frmCheckIn::SaveRecord(bool checkIn)
{
    OutOfCampStore::OutEdit edit;
    edit.Id = OID;
    edit.StaffId = PID;
    edit.Seq = Seq;
    edit.Notes = txtNotes->toPlainText();
    edit.InCamp = chInCamp->isChecked();
    edit.CheckIn = checkIn;
    const OutOfCampStore::SaveResult result = OutOfCampStore::Save(edit);
    // Done whatever the result. It does not touch the edit controls, so edits that failed to save
    // are still there.
    UpdateList();
    timRefresh->setInterval(kRefreshPeriod);
    switch (result) {
    // UpdateForm also fetches the current Seq and clears Modified, so the next save starts from
    // the stored record.
    case OutOfCampStore::SaveResult::Saved: UpdateForm(); return true;
    // The form shows the record as it is stored now.
    case OutOfCampStore::SaveResult::Refused: UpdateForm(); return false;
    // A failure or notes too long keep the edits, so that they can be saved again.
    case OutOfCampStore::SaveResult::Unfit:
    // Skipping UpdateForm leaves Modified as it was, so while it is set the timer does not replace
    // the edits.
    case OutOfCampStore::SaveResult::Failed: break;
    }
    return false;
}

void frmCheckIn::cmdUpdate_Action() { SaveRecord(false); }

void frmCheckIn::cmdCheckIn_Action() { SaveRecord(true); }

// ---------------------------------------------------------------- refresh and other windows

void frmCheckIn::timRefresh_Action()
{
    UpdateList();
    // Unsaved edits stay in the form; only an unedited form follows the database.
    if (!Modified) UpdateForm();
    // kWorkingPeriod lasts for one wait only. Even with unsaved edits the next wait is
    // kRefreshPeriod, until another edit or selection changes it.
    timRefresh->setInterval(kRefreshPeriod);
}

// The result can be ignored: when nothing is registered for the id, Open tells the user itself.
void frmCheckIn::cmdCheckOut_Action() { Windows::Open(WindowId::CheckOut, 0, this); }

void frmCheckIn::tbMain_Pressed()
{
    // Tested first because calling an empty std::function throws; until a shower is set the button
    // does nothing.
    if (CheckInMainWindowShower()) CheckInMainWindowShower()();
}
