/*
 * Takes in campers' requests for events, by hand or by scanned codes, and keeps the list of those
 * already entered. Choosing an event type fills the events and the list; the Save button, a save
 * code and the choice of an event all end in SaveRecord, which needs an event type and a camper to
 * be chosen first. Scanned text goes from the scan field through ParseBarcode to RunCode, which
 * works the same controls and handlers as the user does. If a save is skipped, codes scanned
 * during the message are queued and run afterwards. Derived windows add their part through virtual
 * hooks such as CamperCode, FillRequest and AfterSave.
 */
#include "ui/requests/RequestEntryWindow.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "model/People.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Colours.h"
#include "ui/requests/RequestRows.h"
#include "ui/widgets/EditableLists.h"
#include "ui/widgets/ListColumns.h"
#include "ui/widgets/ListControls.h"
#include "ui/widgets/UpdateInfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

using namespace Requests;

namespace {

// The coloured backdrop around the scan field, in the grid's smudge colour.
class ScanBackdrop : public QWidget {
public:
    explicit ScanBackdrop(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Controls::SmudgeColour());
    }
};

const QString kNoUpdateRight = QStringLiteral("You do not have the right to change requests.");

// While it lives, keeps the keys typed anywhere in the program as scanned
// codes: a scanner types on while a message is up, and its characters and
// its Return would otherwise go to the message (the Return answering it).
// Return or Enter after kept characters ends a code and stays with it; a
// Return with nothing kept, Space, Escape and keys with Ctrl, Alt or Meta are
// left to the message, so that the user answers it as ever.
class ScanKeysKept : public QObject {
public:
    // A filter on the application object sees a key before the widget it is meant for, so it works
    // whichever window has the focus. The lifetime of this object is therefore the exact span in
    // which keys are caught.
    ScanKeysKept() { QCoreApplication::instance()->installEventFilter(this); }
    ~ScanKeysKept() override { QCoreApplication::instance()->removeEventFilter(this); }
    ScanKeysKept(const ScanKeysKept&) = delete;
    ScanKeysKept& operator=(const ScanKeysKept&) = delete;

    QStringList Codes;  // the codes ended by Return, in the order scanned
    QString Begun;      // the characters of a code not ended yet

protected:
    // Returning true swallows the key, false passes it on. Typing 1, 2, Return, 3 leaves "12" in
    // Codes and "3" in Begun; a Return pressed straight after "12" was ended would reach the
    // message.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (Begun.isEmpty()) return false;
            Codes << Begun;
            Begun.clear();
            return true;
        }
        // Shift is not in this list, so capitals and shifted signs still count as part of a code.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = key->text();
        // Keys such as the arrows have no text, and Escape or Tab give control characters that are
        // not printable. A space is printable, hence the separate test for it.
        if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) return false;
        Begun += text;
        return true;
    }
};

}  // namespace

FormDesign RequestEntryWindow::EntryDesign(const QString& name, const std::vector<ControlDesign>& controls)
{
    return FormDesign{name, QStringLiteral("Enter Camper Requests"), QSize(625, 510), QSize(625, 510),
                      QSize(32000, 32000), controls};
}

// Builds the controls from the rectangles and tab numbers in the given Places. The event type has
// tab number 0 and the controls at the foot have 10 to 16, which leaves 1 to 9 for the middle
// controls and those a window adds.
std::vector<ControlDesign> RequestEntryWindow::SharedControls(const Places& p)
{
    using K = ControlKind;
    using namespace Controls;
    // The list is anchored on all sides and grows with the window, so a row under it has to follow
    // the lower edge, while a row above it stays at the top.
    const unsigned below = p.Camper.top() > p.List.top() ? LB : LT;  // the camper row under the list or above it
    return {
        {QStringLiteral("StaticText1"), K::Label, p.EventTypeLabel, LT, QStringLiteral("Event Type:")},
        {QStringLiteral("cbxEType"), K::Combo, p.EventType, LT, {}, {}, 0},
        {QStringLiteral("lblWeeks"), K::Label, p.Weeks, TR, QStringLiteral("Weeks...")},
        {QStringLiteral("StaticText2"), K::Label, p.EventLabel, LT, QStringLiteral("Event:")},
        {QStringLiteral("cbxEvents"), K::Combo, p.Events, LTR, {}, {}, p.EventsTab},
        {QStringLiteral("lstRequests"), K::Tree, p.List, AnchorAll, {}, {}, p.ListTab},
        {QStringLiteral("StaticText3"), K::Label, p.CamperLabel, below, QStringLiteral("Camper:")},
        {QStringLiteral("cbxCamper"), K::Combo, p.Camper, below, {}, {}, p.CamperTab},
        {QStringLiteral("cmdRemoveRequest"), K::Button, p.Remove, LB, QStringLiteral("Remove Request"), {}, 10},
        {QStringLiteral("cmdRefreshList"), K::Button, p.Refresh, LB, QStringLiteral("Refresh List"), {}, 11},
        {QStringLiteral("chShortList"), K::Check, p.ShortList, LB, QStringLiteral("Limit list (for faster updates)"), {}, 12},
        {QStringLiteral("RectUpdate"), K::Frame, p.Rect, RB},
        {QStringLiteral("UpdateInfo"), K::Label, p.Info, RB},
        {QStringLiteral("StaticText6"), K::Label, p.ScanLabel, LB, QStringLiteral("Scan:")},
        {QStringLiteral("cvScan"), K::Custom, p.Scan, LB, {}, {}, -1, -1, [](QWidget* parent) -> QWidget* {
             // txtBarcode lies inside the same rectangle, drawn in by 12 and 11 at the sides and 9
             // above and below. With the default Scan of 123 by 40 the field is 100 by 22, and the
             // rest shows as a coloured border.
             return new ScanBackdrop(parent);
         }},
        {QStringLiteral("txtBarcode"), K::Edit, p.Scan.adjusted(12, 9, -11, -9), LB, {}, {}, 13},
        {QStringLiteral("cmdSave"), K::Button, p.Save, LB, QStringLiteral("Save"), {}, 14},
        {QStringLiteral("cmdNextCamper"), K::Button, p.Next, RB, QStringLiteral("Next Camper"), {}, 15},
        {QStringLiteral("cmdClose"), K::Button, p.Close, RB, QStringLiteral("Close"), {}, 16},
    };
}

RequestEntryWindow::RequestEntryWindow(const FormDesign& design, EntryKind kind)
    : QWidget(nullptr, Qt::Window), Form(this, design), kind_(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const auto label = [this](const char* name) { return Control<QLabel>(QLatin1String(name)); };
    const auto button = [this](const char* name) { return Control<QPushButton>(QLatin1String(name)); };
    const auto combo = [this](const char* name) { return Control<QComboBox>(QLatin1String(name)); };
    StaticText1 = label("StaticText1");
    cbxEType = combo("cbxEType");
    lblWeeks = label("lblWeeks");
    StaticText2 = label("StaticText2");
    cbxEvents = combo("cbxEvents");
    lstRequests = Control<QTreeWidget>(QStringLiteral("lstRequests"));
    StaticText3 = label("StaticText3");
    cbxCamper = combo("cbxCamper");
    cmdRemoveRequest = button("cmdRemoveRequest");
    cmdRefreshList = button("cmdRefreshList");
    chShortList = Control<QCheckBox>(QStringLiteral("chShortList"));
    RectUpdate = Control<QFrame>(QStringLiteral("RectUpdate"));
    UpdateInfo = label("UpdateInfo");
    StaticText6 = label("StaticText6");
    cvScan = Control(QStringLiteral("cvScan"));
    txtBarcode = Control<QLineEdit>(QStringLiteral("txtBarcode"));
    cmdSave = button("cmdSave");
    cmdNextCamper = button("cmdNextCamper");
    cmdClose = button("cmdClose");

    Lists::MakeEditable(cbxEType);
    lblWeeks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpdateInfo->setAlignment(Qt::AlignCenter);
    UpdateInfo->setWordWrap(true);
    chShortList->setChecked(true);
    // The field and its backdrop are overlapping siblings; without this their stacking would hang
    // on the order of creation.
    txtBarcode->raise();
    // The column order is relied on elsewhere: UpdateList fills the texts in this order, and
    // cmdRemoveRequest_Action reads the ID, camper and activity back from columns 0, 1 and 3.
    SetListColumns(lstRequests, QStringLiteral("0,*,50,*,*"),
                   {QStringLiteral("ID"), QStringLiteral("Camper"), QStringLiteral("Choice"), QStringLiteral("Activity"),
                    QStringLiteral("Time")});
    lstRequests->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRequests->setRootIsDecorated(false);

    connect(cbxEType, &QComboBox::currentIndexChanged, this, &RequestEntryWindow::cbxEType_Change);
    // The event type is editable, so typing is followed too. Text that leaves no entry selected
    // gives index -1, at which UpdateEvents and UpdateList return without changes.
    connect(cbxEType, &QComboBox::editTextChanged, this, &RequestEntryWindow::cbxEType_Change);
    connect(cmdRefreshList, &QPushButton::clicked, this, &RequestEntryWindow::cmdRefreshList_Action);
    // clicked comes only from the user, so setChecked in code does not reload the list.
    connect(chShortList, &QCheckBox::clicked, this, &RequestEntryWindow::cmdRefreshList_Action);
    // currentIndexChanged is also emitted for changes made in code. RunCode depends on this to
    // save a scanned event, and SaveRecord has to allow for it when it clears the choice.
    connect(cbxEvents, &QComboBox::currentIndexChanged, this, [this] { cbxEvents_Change(); });
    connect(cmdSave, &QPushButton::clicked, this, &RequestEntryWindow::cmdSave_Action);
    connect(cmdNextCamper, &QPushButton::clicked, this, &RequestEntryWindow::cmdNextCamper_Action);
    connect(cmdRemoveRequest, &QPushButton::clicked, this, &RequestEntryWindow::cmdRemoveRequest_Action);
    connect(txtBarcode, &QLineEdit::returnPressed, this, &RequestEntryWindow::txtBarcode_KeyDown);
    connect(cmdClose, &QPushButton::clicked, this, &RequestEntryWindow::cmdClose_Action);
}

// ---------------------------------------------------------------- window events

void RequestEntryWindow::Event_Open()
{
    RestorePlace();
    SetupUpdateInfo(this);
    if (Data::DBConnected) {
        lblWeeks->setText(Data::DayRangeText(0, 0));
        // Filling the box can select an entry, which would load events and requests before anyone
        // has chosen a type. The signals are held back until the selection is cleared again.
        const QSignalBlocker block(cbxEType);
        Lists::FillPopup(cbxEType, ItemType::EType, false, 0, QStringLiteral("Description"));
        cbxEType->setCurrentIndex(-1);
        // UpdateCamperList is virtual; called here and not in the constructor, it reaches the
        // derived window's version.
        UpdateCamperList();
    }
    txtBarcode->setFocus();
}

void RequestEntryWindow::Event_Close() { SavePlace(); }

void RequestEntryWindow::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    // Only an accepted close counts as the end of the window, so Released is not called when the
    // window stays open.
    if (event->isAccepted()) Released();
}

// ---------------------------------------------------------------- handlers

void RequestEntryWindow::cbxEType_Change()
{
    UpdateEvents();
    UpdateList();
}

void RequestEntryWindow::cmdRefreshList_Action() { UpdateList(); }

void RequestEntryWindow::cbxEvents_Change()
{
    // SaveRecord ends by setting the index to -1, which comes back here. Without this test EventID
    // would become 0 and another save would start.
    if (cbxEvents->currentIndex() < 0) return;
    EventID = cbxEvents->currentData().toLongLong();
    SaveRecord();
}

void RequestEntryWindow::cmdSave_Action() { SaveRecord(); }

void RequestEntryWindow::cmdNextCamper_Action()
{
    // With no camper chosen SaveRecord returns at once, so nothing more is saved until the next
    // camper is set.
    cbxCamper->setCurrentIndex(-1);
    txtBarcode->setFocus();
}

void RequestEntryWindow::cmdRemoveRequest_Action()
{
    const QList<QTreeWidgetItem*> selected = lstRequests->selectedItems();
    if (selected.isEmpty()) return;
    if (MessageBox(kIconQuestion, QStringLiteral("Really remove this Request?"), QString(), QStringLiteral("Remove"),
                   QString(), QStringLiteral("Cancel"), 1) != 1)
        return;
    // The list allows a single selection, so the first row is the only one. Deleting a
    // QTreeWidgetItem also takes it out of its tree, which spares reloading the list.
    QTreeWidgetItem* row = selected.first();
    switch (RemoveRequest(row->text(0).toLongLong(), row->text(1), row->text(3))) {
    case Events::Outcome::Done:
    case Events::Outcome::NothingToDo: delete row; break;  // removed, or gone already
    case Events::Outcome::Refused: MessageBox(kIconStop, kNoUpdateRight, {}, {}, {}, {}, 1); break;
    default: break;  // the failure has been told; the row stays
    }
}

void RequestEntryWindow::txtBarcode_KeyDown() { ParseBarcode(); }

void RequestEntryWindow::cmdClose_Action() { close(); }

// ---------------------------------------------------------------- methods

qint64 RequestEntryWindow::ChosenCamper() const
{
    // 0 stands for no camper chosen.
    return cbxCamper->currentIndex() >= 0 ? cbxCamper->currentData().toLongLong() : 0;
}

void RequestEntryWindow::UpdateList()
{
    if (cbxEType->currentIndex() < 0) return;
    const auto rows = ListEnteredRequests(cbxEType->currentData().toLongLong(), chShortList->isChecked());
    // The old rows are cleared only once new ones have been read, so a failed read leaves the list
    // as it was.
    if (!rows) return;
    lstRequests->clear();
    QList<QTreeWidgetItem*> items;
    for (const EnteredRequest& r : *rows)
        items << new QTreeWidgetItem(QStringList{QString::number(r.RequestID), r.Camper, r.Choice, r.Activity, r.Time});
    // The items are made without a parent; adding them hands their ownership to the tree, whose
    // clear() deletes them at the next update.
    lstRequests->addTopLevelItems(items);
}

void RequestEntryWindow::UpdateEvents()
{
    if (cbxEType->currentIndex() < 0) return;
    const auto rows = ListRequestEvents(cbxEType->currentData().toLongLong());
    // Unlike the list of requests, the events are emptied when the read fails, so none of another
    // event type can be chosen.
    FillPopupRows(cbxEvents, rows ? *rows : std::vector<PopupRow>{});
}

void RequestEntryWindow::UpdateCamperList()
{
    const auto rows = ListRequestCampers(false);
    FillPopupRows(cbxCamper, rows ? *rows : std::vector<PopupRow>{});
}

void RequestEntryWindow::ParseBarcode()
{
    const QString text = txtBarcode->text();
    // Cleared before the code runs: running it may show a message, after which TellKeepingScans
    // puts a newly begun code into this field. Clearing afterwards would lose that code.
    txtBarcode->clear();
    RunCode(text);
}

void RequestEntryWindow::RunCode(const QString& text)
{
    const RequestCode code = ReadRequestCode(text, kind_);
    switch (code.Action) {
    case CodeAction::Camper: CamperCode(People::StaffIDFromBarcode(code.Number)); break;
    case CodeAction::Event:
        // The choice must be set before the event is selected below, because that selection saves
        // at once and the request has to carry this choice.
        if (code.Choice > 0) ChoiceCode(code.Choice);
        EventID = code.Number;
        SelectTagged(cbxEvents, EventID);  // choosing the event saves
        break;
    case CodeAction::Choice:
        if (code.Choice > 0) ChoiceCode(code.Choice);
        break;
    case CodeAction::Save: SaveRecord(); break;
    case CodeAction::NextCamper: cmdNextCamper_Action(); break;
    case CodeAction::None: break;
    }
}

void RequestEntryWindow::SaveRecord()
{
    // The first event picked without a camper is therefore not saved. The same silent return
    // covers a save code scanned too early.
    if (cbxEType->currentIndex() < 0 || cbxCamper->currentIndex() < 0) return;
    RequestToSave request;
    request.SingleChoice = kind_ == EntryKind::SingleChoice;
    request.CamperStaffID = ChosenCamper();
    request.EventID = EventID;
    request.CamperText = cbxCamper->currentText();
    request.EventText = cbxEvents->currentText();
    // Called after the shared fields are set, so a derived window can read or replace them.
    FillRequest(request);
    const SaveResult result = SaveRequest(request);
    // Only Done goes on to the code below the switch; the other outcomes return with the entry as
    // it stands, so it can be corrected.
    switch (result.Outcome) {
    case Events::Outcome::Done: break;
    case Events::Outcome::Skipped: TellKeepingScans(result.Reasons); return;
    case Events::Outcome::Refused: MessageBox(kIconStop, kNoUpdateRight, {}, {}, {}, {}, 1); return;
    default: return;  // told already; the entry stays for another try
    }
    // Set before AfterSave, so that a derived window already finds the new value there.
    Seq = 1;
    UpdateInfo->setText(UpdatedByText(Data::CurrentUserID, QDateTime::currentDateTime()));
    AfterSave();
    // The camper is not cleared here, so further events can be entered for the same one.
    cbxEvents->setCurrentIndex(-1);
    UpdateList();
    txtBarcode->setFocus();
}

void RequestEntryWindow::TellKeepingScans(const QString& message)
{
    QString begun;
    {
        // The inner block ends the catching of keys before the scan field gets the focus and the
        // kept codes run. The begun code is copied out because kept is destroyed with the block.
        ScanKeysKept kept;
        MessageBox(kIconStop, message, {}, {}, {}, {}, 1);
        keptCodes_ << kept.Codes;
        begun = kept.Begun;
    }
    // insert adds to the field where setText would replace its content. If the message caught "12"
    // and the scanner then sends "34" and Return, the field holds "1234" and that whole code is
    // run.
    if (!begun.isEmpty()) txtBarcode->insert(begun);
    txtBarcode->setFocus();
    RunKeptCodes();
}

void RequestEntryWindow::RunKeptCodes()
{
    // A code run here may bring a message of its own, which keeps further
    // codes in the same list: they are run by this loop, in the order scanned.
    if (runningKept_) return;
    // Suppose A and B are kept, and A brings a message during which C is scanned. The nested call
    // returns at the flag, and this loop goes on with B and then C. Each code is taken off the
    // list before it runs, so it cannot run twice.
    runningKept_ = true;
    while (!keptCodes_.isEmpty()) RunCode(keptCodes_.takeFirst());
    runningKept_ = false;
}
