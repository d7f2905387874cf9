/*
 * Runs a modal window for picking one or several people from a filtered list. The filter controls
 * lead to UpdateList, which turns them into a query and refills the list; Freeze holds this back
 * while code sets several controls. Typing in txtInput selects the matching rows, and Timer1 then
 * lets PreType complete the text. OK stores the chosen ids for the caller and hides the window,
 * which is kept for the next pick. ListStale marks a list to be refilled at the next activation.
 * Closing ends the window, and Instance then makes a new one.
 */
#include "people/frmStaffSelect.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "model/Lists.h"
#include "model/PeoplePicker.h"
#include "widgets/ListControls.h"
#include "session/WindowPlacement.h"
#include "widgets/WindowGeometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <array>

namespace {

// Serves as the object name and as the key under which the window's place is saved and restored.
const QString kWindowName = QStringLiteral("frmStaffSelect");

// The guarded pointer turns null once the window is destroyed, so no one has to reset it.
QPointer<frmStaffSelect>& Window()
{
    static QPointer<frmStaffSelect> window;
    return window;
}

// One script for the program; while it is empty, ShowModal runs the real dialog.
frmStaffSelect::PickScript& Script()
{
    static frmStaffSelect::PickScript script;
    return script;
}

std::function<void()>& Beeper()
{
    static std::function<void()> beeper;
    return beeper;
}

void Beep()
{
    // Calling an empty std::function throws, so the application's own beep stands in until
    // SetBeeper has given one.
    if (Beeper())
        Beeper()();
    else
        QApplication::beep();
}

// The designed place of every control at 590 x 614. The left column is the list;
// the right column the filters, the person types, the status and the order.
struct DesignedControl {
    // Must equal the object name given in CreateControls: both the placing and the anchoring look
    // a control up by this text.
    const char* Name;
    // Left, top, width and height at the designed size. The list, for example, spans 20 to 260
    // across and 60 to 569 down.
    int X, Y, W, H;
};
// clang-format off
constexpr DesignedControl kDesign[] = {
    {"lstStaff",       20,  60, 240, 509},
    {"lblSelect",      20,  10, 240,  20},
    {"txtInput",       20,  32, 240,  22},
    {"cmdSelectAll",   20, 578, 110,  24},
    {"cmdOK",         384, 578,  90,  24},
    {"cmdCancel",     480, 578,  90,  24},
    {"cmdStaff",      496, 290,  74,  24},
    {"cmdAll",        418, 290,  74,  24},
    {"cmdNone",       418, 318,  74,  24},
    {"chBunk",        287, 290, 120,  20},
    {"chCAL1",        287, 312, 120,  20},
    {"chUnitLdr",     287, 356, 120,  20},
    {"chDeptHd",      287, 378, 120,  20},
    {"chDeptSp",      287, 400, 120,  20},
    {"chOther",       287, 422, 120,  20},
    {"chCIT",         418, 378, 152,  20},
    {"chCA",          418, 400, 152,  20},
    {"chCamper",      418, 422, 152,  20},
    {"cmdCampers",    496, 318,  74,  24},
    {"txtSkillLevel", 538,  34,  32,  22},
    {"cbxUnit",       418,  58, 152,  22},
    {"cbxSkill",      418,  34, 114,  22},
    {"chBySkill",     287,  36, 128,  20},
    {"chByUnit",      287,  60, 128,  20},
    {"cbxDept",       418,  10, 152,  22},
    {"chByDept",      287,  12, 128,  20},
    {"cmdInvert",     136, 578, 124,  24},
    {"chCAL2",        287, 334, 120,  20},
    {"cbxNitOff",     418, 180, 152,  22},
    {"cbxDayOff",     418, 156, 152,  22},
    {"cbxTimeOffPlan",307, 130, 263,  22},
    {"chByTimeOff",   287, 108, 283,  20},
    {"chByDayOff",    287, 158, 128,  20},
    {"chByNitOff",    287, 182, 128,  20},
    {"cbxBunk",       418,  82, 152,  22},
    {"chByBunk",      287,  84, 128,  20},
    {"chHasMeds",     287, 206, 283,  20},
    {"cbxSortBy",     400, 486, 170,  22},
    {"Label5",        287, 488, 110,  20},
    {"cbxActive",     400, 460, 170,  22},
    {"Label6",        287, 462, 110,  20},
    {"Separator1",    287, 282, 283,   2},
    {"Separator2",    287, 450, 283,   2},
    {"chByArrival",   287, 230, 128,  20},
    {"txtArrival",    418, 228, 152,  22},
    {"chByDeparture", 287, 254, 128,  20},
    {"txtDeparture",  418, 252, 152,  22},
};
// clang-format on

// The rows of the active-status popup.
const QStringList& ActiveItems()
{
    // The order is part of the query: BuildListQuery passes the row's index as filter.Active, so
    // "All" is 2 and a row put in between would shift the later ones.
    static const QStringList items{QStringLiteral("Active"),
                                   QStringLiteral("Active & In Camp"),
                                   QStringLiteral("All"),
                                   QStringLiteral("Inactive"),
                                   QStringLiteral("Inactive 1 Year"),
                                   QStringLiteral("Inactive 2 Years"),
                                   QStringLiteral("Inactive 5 Years")};
    return items;
}

// The value of a popup filter: the key of its chosen row, when a row is chosen.
bool PopupKey(const QComboBox* popup, qint64& key)
{
    // Returning false makes the caller leave this filter out, even when its box is ticked.
    if (popup->currentIndex() < 0) return false;
    bool ok = false;
    // A row without a numeric key also yields false; key is then 0, so callers use it only after
    // true.
    key = popup->currentData().toLongLong(&ok);
    return ok;
}

// The first two columns are hidden and carry the row's data; the name column is the one the user
// sees and types against.
constexpr int kStaffIDColumn = 0;
constexpr int kNicknameColumn = 1;
constexpr int kNameColumn = 2;
// PreType completes the typed text no further than this many characters.
constexpr int kTypeAheadLimit = 50;

}  // namespace

// ---------------------------------------------------------------- accessor

frmStaffSelect* frmStaffSelect::Instance()
{
    // A closed window lives on until its deferred deletion runs, so the pointer alone is not
    // enough to tell that it may be used.
    if (!Window() || Window()->closed_) Window() = new frmStaffSelect;
    return Window();
}

frmStaffSelect* frmStaffSelect::OpenInstance()
{
    // Unlike Instance, this makes no window: the answer is null when there is none or it has been
    // closed.
    if (Window() && Window()->closed_) return nullptr;
    return Window();
}

void frmStaffSelect::PeopleChanged(const Data::RecordChange& change)
{
    // Only marks the list. However many records change while the window is away, the next
    // activation runs one query.
    if (change.ItemType == ItemType::Staff) ListStale = true;
}

void frmStaffSelect::SetPickScript(PickScript script) { Script() = std::move(script); }

void frmStaffSelect::SetBeeper(std::function<void()> beeper) { Beeper() = std::move(beeper); }

QRect frmStaffSelect::DesignRect(const QString& controlName)
{
    for (const DesignedControl& control : kDesign) {
        if (controlName == QLatin1String(control.Name)) return QRect(control.X, control.Y, control.W, control.H);
    }
    // An unknown name gives a null rectangle.
    return QRect();
}

// ---------------------------------------------------------------- creation

frmStaffSelect::frmStaffSelect(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(kWindowName);
    // The callback holds this window's pointer, so the subscription is a member and ends with the
    // window.
    peopleChanges_ = Data::ChangeSubscription([this](const Data::RecordChange& change) { PeopleChanged(change); });
    // Not Qt::WA_DeleteOnClose: QDialog::exec would then delete the picker after
    // every pick, and the picker outlives its picks. The close box ends it below.
    setWindowTitle(QStringLiteral("Select Person"));
    setModal(true);
    setSizeGripEnabled(false);
    resize(kDesignWidth, kDesignHeight);
    // The height may go 64 below the designed 614. The bottom buttons then start at 514, still
    // under the sort popup, which ends at 508.
    setMinimumSize(590, 550);
    setMaximumSize(32000, 32000);

    // The order counts: the tab order and the connections use the pointers set here, and
    // Event_Open fills controls whose handlers are already attached.
    CreateControls();
    SetTabOrder();
    ConnectHandlers();
    Event_Open();
}

void frmStaffSelect::CreateControls()
{
    // Created in the designed order with their initial state; no handler is
    // attached yet, so creating them runs none.
    auto place = [this](QWidget* control, const char* name) {
        // The anchoring at the end of this method finds the control again by this name.
        control->setObjectName(QLatin1String(name));
        control->setGeometry(DesignRect(QLatin1String(name)));
    };
    auto check = [&](const char* name, const QString& caption, bool checked) {
        auto* box = new QCheckBox(caption, this);
        place(box, name);
        box->setChecked(checked);
        return box;
    };
    auto button = [&](const char* name, const QString& caption) {
        auto* push = new QPushButton(caption, this);
        place(push, name);
        // In a dialog an auto-default button becomes the default when it has the focus; switching
        // this off leaves Return with OK.
        push->setAutoDefault(false);
        return push;
    };
    auto popup = [&](const char* name) {
        auto* box = new QComboBox(this);
        place(box, name);
        return box;
    };
    auto field = [&](const char* name) {
        auto* edit = new QLineEdit(this);
        place(edit, name);
        return edit;
    };

    lstStaff = new QTreeWidget(this);
    place(lstStaff, "lstStaff");
    lstStaff->setColumnCount(3);
    lstStaff->setHeaderHidden(true);
    lstStaff->setRootIsDecorated(false);
    lstStaff->setItemsExpandable(false);
    lstStaff->setUniformRowHeights(true);
    // Several rows can be selected even for a single pick, since typing selects every match;
    // lstStaff_Change decides whether OK may be pressed.
    lstStaff->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstStaff->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStaff->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstStaff->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstStaff->setDragEnabled(false);
    // The rows stay in the order the query returned, which cbxSortBy governs.
    lstStaff->setSortingEnabled(false);
    lstStaff->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hidden columns can still be read through the item, as RowStaffID and RowIsNickname do.
    lstStaff->setColumnHidden(kStaffIDColumn, true);
    lstStaff->setColumnHidden(kNicknameColumn, true);
    lstStaff->header()->setStretchLastSection(true);
    lstStaff->header()->setSectionsMovable(false);

    lblSelect = new QLabel(QStringLiteral("Select ..."), this);
    place(lblSelect, "lblSelect");
    txtInput = field("txtInput");

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);

    cmdSelectAll = button("cmdSelectAll", QStringLiteral("Select All"));
    cmdSelectAll->setEnabled(false);
    cmdOK = button("cmdOK", QStringLiteral("OK"));
    // Nothing is selected yet; lstStaff_Change switches OK on.
    cmdOK->setEnabled(false);
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"));
    cmdStaff = button("cmdStaff", QStringLiteral("Staff"));
    cmdAll = button("cmdAll", QStringLiteral("All"));
    cmdNone = button("cmdNone", QStringLiteral("None"));
    // The seven staff types start ticked and the three others off, the same state that the Staff
    // button sets.
    chBunk = check("chBunk", QStringLiteral("<bunk>"), true);
    chCAL1 = check("chCAL1", QStringLiteral("<CAL>"), true);
    chUnitLdr = check("chUnitLdr", QStringLiteral("<unit> ldr"), true);
    chDeptHd = check("chDeptHd", QStringLiteral("Dept Head"), true);
    chDeptSp = check("chDeptSp", QStringLiteral("Dept Specialist"), true);
    chOther = check("chOther", QStringLiteral("Other"), true);
    chCIT = check("chCIT", QStringLiteral("<CIT>"), false);
    chCA = check("chCA", QStringLiteral("<CA>"), false);
    chCamper = check("chCamper", QStringLiteral("Camper"), false);
    cmdCampers = button("cmdCampers", QStringLiteral("Campers"));
    txtSkillLevel = field("txtSkillLevel");
    txtSkillLevel->setMaxLength(2);
    txtSkillLevel->setAlignment(Qt::AlignCenter);
    txtSkillLevel->setToolTip(QStringLiteral("Minimum skill level"));
    cbxUnit = popup("cbxUnit");
    cbxSkill = popup("cbxSkill");
    chBySkill = check("chBySkill", QStringLiteral("By Skill:"), false);
    chByUnit = check("chByUnit", QStringLiteral("By <unit>"), false);
    cbxDept = popup("cbxDept");
    chByDept = check("chByDept", QStringLiteral("By Department:"), false);
    cmdInvert = button("cmdInvert", QStringLiteral("Invert Selection"));
    cmdInvert->setEnabled(false);
    chCAL2 = check("chCAL2", QStringLiteral("<CAL>"), true);
    cbxNitOff = popup("cbxNitOff");
    cbxDayOff = popup("cbxDayOff");
    cbxTimeOffPlan = popup("cbxTimeOffPlan");
    chByTimeOff = check("chByTimeOff", QStringLiteral("By Time Off Plan:"), false);
    chByDayOff = check("chByDayOff", QStringLiteral("By Day Off:"), false);
    chByNitOff = check("chByNitOff", QStringLiteral("By Night Off:"), false);
    cbxBunk = popup("cbxBunk");
    chByBunk = check("chByBunk", QStringLiteral("By <bunk>"), false);
    chHasMeds = check("chHasMeds", QStringLiteral("Has Medications"), false);
    // Event_Open shows it for a user with the medical privilege.
    chHasMeds->setVisible(false);
    cbxSortBy = popup("cbxSortBy");
    Label5 = new QLabel(QStringLiteral("Sort by:"), this);
    place(Label5, "Label5");
    cbxActive = popup("cbxActive");
    Label6 = new QLabel(QStringLiteral("Active Status:"), this);
    place(Label6, "Label6");
    Separator1 = new QFrame(this);
    place(Separator1, "Separator1");
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Separator2 = new QFrame(this);
    place(Separator2, "Separator2");
    Separator2->setFrameShape(QFrame::HLine);
    Separator2->setFrameShadow(QFrame::Sunken);
    chByArrival = check("chByArrival", QStringLiteral("By Arrival Date:"), false);
    txtArrival = field("txtArrival");
    txtArrival->setAlignment(Qt::AlignCenter);
    chByDeparture = check("chByDeparture", QStringLiteral("By Departure Date:"), false);
    txtDeparture = field("txtDeparture");
    txtDeparture->setAlignment(Qt::AlignCenter);

    // Which edges each control keeps its distance to when the window is resized.
    for (const DesignedControl& designed : kDesign) {
        // Looks among direct children only, so the inner widgets of a popup or list cannot be
        // taken for a designed control.
        QWidget* control = findChild<QWidget*>(QLatin1String(designed.Name), Qt::FindDirectChildrenOnly);
        if (!control) continue;
        const QString name = QLatin1String(designed.Name);
        // The designed rectangle is kept with the control, because ApplyAnchors works out each
        // place from it afresh.
        Anchor anchor{control, DesignRect(name), false, false, false, false};
        if (name == QLatin1String("lstStaff")) {
            anchor.GrowX = anchor.GrowY = true;
        } else if (name == QLatin1String("lblSelect") || name == QLatin1String("txtInput")) {
            anchor.GrowX = true;
        } else if (name == QLatin1String("cmdSelectAll") || name == QLatin1String("cmdInvert")) {
            // Stays at the left and moves with the bottom edge.
            anchor.Bottom = true;
        } else if (name == QLatin1String("cmdOK") || name == QLatin1String("cmdCancel")) {
            anchor.Right = anchor.Bottom = true;
        } else {
            anchor.Right = true;  // the right column
        }
        anchors_.push_back(anchor);
    }
}

void frmStaffSelect::SetTabOrder()
{
    // Follows the work from the search field and list through the filters, types and order to the
    // buttons. A hidden chHasMeds may stay in the chain, since Tab passes over hidden controls.
    const std::vector<QWidget*> order{
        txtInput,    lstStaff,   chByDept,   cbxDept,      chBySkill,   cbxSkill,      txtSkillLevel,
        chByUnit,    cbxUnit,    chByBunk,   cbxBunk,      chByTimeOff, cbxTimeOffPlan, chByDayOff,
        cbxDayOff,   chByNitOff, cbxNitOff,  chHasMeds,    chByArrival, txtArrival,    chByDeparture,
        txtDeparture, cmdAll,    cmdStaff,   cmdNone,      cmdCampers,  chBunk,        chCAL1,
        chCAL2,      chUnitLdr,  chDeptHd,   chDeptSp,     chOther,     chCIT,         chCA,
        chCamper,    cbxActive,  cbxSortBy,  cmdSelectAll, cmdInvert,   cmdOK,         cmdCancel};
    // Each call links one pair, so the loop starts at the second control and ties it to the one
    // before.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void frmStaffSelect::ConnectHandlers()
{
    connect(lstStaff, &QTreeWidget::itemSelectionChanged, this, &frmStaffSelect::lstStaff_Change);
    // A double click anywhere in the list, also below the last row.
    lstStaff->viewport()->installEventFilter(this);
    // The filter sees Return before the field and the dialog do, and a FocusOut of the two date
    // fields starts their check.
    txtInput->installEventFilter(this);
    txtArrival->installEventFilter(this);
    txtDeparture->installEventFilter(this);
    connect(txtInput, &QLineEdit::textChanged, this, &frmStaffSelect::txtInput_TextChange);
    connect(Timer1, &QTimer::timeout, this, &frmStaffSelect::Timer1_Action);

    connect(cmdSelectAll, &QPushButton::clicked, this, &frmStaffSelect::cmdSelectAll_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmStaffSelect::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmStaffSelect::cmdCancel_Action);
    connect(cmdStaff, &QPushButton::clicked, this, &frmStaffSelect::cmdStaff_Action);
    connect(cmdAll, &QPushButton::clicked, this, &frmStaffSelect::cmdAll_Action);
    connect(cmdNone, &QPushButton::clicked, this, &frmStaffSelect::cmdNone_Action);
    connect(cmdCampers, &QPushButton::clicked, this, &frmStaffSelect::cmdCampers_Action);
    connect(cmdInvert, &QPushButton::clicked, this, &frmStaffSelect::cmdInvert_Action);

    // Check boxes raise their action on every change of state, also by code.
    const std::pair<QCheckBox*, void (frmStaffSelect::*)()> checks[] = {
        {chBunk, &frmStaffSelect::chBunk_Action},
        {chCAL1, &frmStaffSelect::chCAL1_Action},
        {chUnitLdr, &frmStaffSelect::chUnitLdr_Action},
        {chDeptHd, &frmStaffSelect::chDeptHd_Action},
        {chDeptSp, &frmStaffSelect::chDeptSp_Action},
        {chOther, &frmStaffSelect::chOther_Action},
        {chCIT, &frmStaffSelect::chCIT_Action},
        {chCA, &frmStaffSelect::chCA_Action},
        {chCamper, &frmStaffSelect::chCamper_Action},
        {chBySkill, &frmStaffSelect::chBySkill_Action},
        {chByUnit, &frmStaffSelect::chByUnit_Action},
        {chByDept, &frmStaffSelect::chByDept_Action},
        {chCAL2, &frmStaffSelect::chCAL2_Action},
        {chByTimeOff, &frmStaffSelect::chByTimeOff_Action},
        {chByDayOff, &frmStaffSelect::chByDayOff_Action},
        {chByNitOff, &frmStaffSelect::chByNitOff_Action},
        {chByBunk, &frmStaffSelect::chByBunk_Action},
        {chHasMeds, &frmStaffSelect::chHasMeds_Action},
        {chByArrival, &frmStaffSelect::chByArrival_Action},
        {chByDeparture, &frmStaffSelect::chByDeparture_Action},
    };
    // Because code raises toggled too, All and SetTypes set Freeze before they tick several boxes;
    // otherwise each box would run its own query.
    for (const auto& [box, handler] : checks) connect(box, &QCheckBox::toggled, this, handler);
    connect(txtSkillLevel, &QLineEdit::textChanged, this, &frmStaffSelect::txtSkillLevel_TextChange);

    // Popups raise their change on every change of the chosen row, also by code.
    const std::pair<QComboBox*, void (frmStaffSelect::*)()> popups[] = {
        {cbxUnit, &frmStaffSelect::cbxUnit_Change},
        {cbxSkill, &frmStaffSelect::cbxSkill_Change},
        {cbxDept, &frmStaffSelect::cbxDept_Change},
        {cbxNitOff, &frmStaffSelect::cbxNitOff_Change},
        {cbxDayOff, &frmStaffSelect::cbxDayOff_Change},
        {cbxTimeOffPlan, &frmStaffSelect::cbxTimeOffPlan_Change},
        {cbxBunk, &frmStaffSelect::cbxBunk_Change},
        {cbxSortBy, &frmStaffSelect::cbxSortBy_Change},
        {cbxActive, &frmStaffSelect::cbxActive_Change},
    };
    // The init capture copies the handler under the same name, as a structured binding cannot be
    // captured directly before C++20.
    for (const auto& [box, handler] : popups)
        connect(box, &QComboBox::currentIndexChanged, this, [this, handler = handler] { (this->*handler)(); });
}

// ---------------------------------------------------------------- window events

void frmStaffSelect::Event_Open()
{
    Globals::RestoreWindowPlace(kWindowName, this);
    ApplyAnchors();  // a hidden window gets its resize event only when shown
    // The sort and status popups and the date fields are filled below with their handlers
    // attached; Freeze lets those handlers run without a query.
    Freeze = true;

    // The words for unit, bunk and the person types come from Data, so the captions can be set
    // only now and not when the controls are made.
    chByUnit->setText(QStringLiteral("By ") + Data::UnitWord + QStringLiteral(":"));
    chByBunk->setText(QStringLiteral("By ") + Data::BunkWord + QStringLiteral(":"));
    chBunk->setText(Data::BunkWord);
    chCAL1->setText(Data::CALWord);
    chCAL2->setText(Data::CAL2Word);
    chUnitLdr->setText(Data::UnitWord + QStringLiteral(" Leader"));
    chCIT->setText(Data::CITWord);
    chCA->setText(Data::CAWord);

    chHasMeds->setVisible(Data::MedicalPriv);

    {
        // Filling a popup chooses no row and so switches on no filter.
        const QSignalBlocker deptBlock(cbxDept), skillBlock(cbxSkill), unitBlock(cbxUnit), bunkBlock(cbxBunk),
            planBlock(cbxTimeOffPlan), dayBlock(cbxDayOff), nightBlock(cbxNitOff);
        // Signals are blocked here because Freeze would not be enough: a change of row also ticks
        // the popup's filter box through SwitchFilters.
        Lists::FillPopup(cbxDept, ItemType::Dept, false, 0, QStringLiteral("Description"));
        Lists::FillPopup(cbxSkill, ItemType::Act, false, 0);
        Lists::FillPopup(cbxUnit, ItemType::Unit, false, 0);
        Lists::FillPopup(cbxBunk, ItemType::Bunk, false, 0);
        Lists::FillPopup(cbxTimeOffPlan, ItemType::TimeOffPlan, false, 0);
        Lists::FillWeekdayPopup(cbxDayOff, false, 0);
        Lists::FillWeekdayPopup(cbxNitOff, false, 0);
        for (QComboBox* popup : {cbxDept, cbxSkill, cbxUnit, cbxBunk, cbxTimeOffPlan, cbxDayOff, cbxNitOff})
            popup->setCurrentIndex(-1);
    }

    cbxSortBy->clear();
    // The row's index goes into the query as the order: 0 for last name first, 1 for first name
    // first, 2 for unit and bunk.
    cbxSortBy->addItems({QStringLiteral("Last, First"), QStringLiteral("First Last"),
                         Data::UnitWord + QStringLiteral(", ") + Data::BunkWord});
    cbxSortBy->setCurrentIndex(0);
    cbxActive->clear();
    cbxActive->addItems(ActiveItems());
    cbxActive->setCurrentIndex(0);

    // Both dates start at tomorrow. They narrow nothing until their boxes are ticked.
    const QString tomorrow = DateText(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    txtArrival->setText(tomorrow);
    txtDeparture->setText(tomorrow);

    // Remembered so that Event_Activate can tell when another database has been opened since.
    Last_DBID = Data::DBID;
    // No query is run here; Event_Activate fills the list when ListStale is set.
    Freeze = false;
}

void frmStaffSelect::Event_Activate()
{
    // In another database every row may be out of date, though no change of a staff record was
    // reported.
    if (Last_DBID != Data::DBID) {
        Last_DBID = Data::DBID;
        ListStale = true;
    }
    if (ListStale) {
        // The refresh answers the mark; an activation that follows a message of
        // this very query (an unreadable date) does not start it again.
        ListStale = false;
        UpdateList();
    }
    // Each activation puts the cursor into the search field, so the user can type a name at once.
    txtInput->setFocus(Qt::ActiveWindowFocusReason);
}

void frmStaffSelect::Event_Close() { Globals::SaveWindowPlace(kWindowName, this); }

bool frmStaffSelect::event(QEvent* event)
{
    // Comes with every activation, not just the first showing, so a return from another window
    // also refreshes a stale list.
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QDialog::event(event);
}

void frmStaffSelect::closeEvent(QCloseEvent* event)
{
    // Saves the place while the window is still on screen, since the base class hides it below.
    Event_Close();
    // For a visible dialog Qt calls reject here, which leads to cmdCancel_Action; that hides the
    // window, and the event stays accepted.
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        // The window ends here; the next use creates a fresh picker.
        closed_ = true;
        // Keeps PreType from running between the close and the deletion.
        Timer1->stop();
        // Deferred, because this handler and a running exec still use the object.
        deleteLater();
    }
}

void frmStaffSelect::reject()
{
    // Escape and the close box reach the Cancel button's handler.
    cmdCancel_Action();
}

void frmStaffSelect::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ApplyAnchors();
}

// Fits the controls to the present size. At 690 x 714 both differences are 100: the list grows
// from 240 x 509 to 340 x 609, cmdOK moves from 384, 578 to 484, 678, and cbxDept moves from 418
// to 518 and keeps its top of 10.
void frmStaffSelect::ApplyAnchors()
{
    const int dx = width() - kDesignWidth;
    const int dy = height() - kDesignHeight;
    for (const Anchor& anchor : anchors_) {
        // Starts from the designed rectangle, not the present one, so repeated resizing does not
        // add up.
        QRect r = anchor.Design;
        if (anchor.GrowX)
            r.setWidth(r.width() + dx);
        else if (anchor.Right)
            r.moveLeft(r.left() + dx);
        if (anchor.GrowY)
            r.setHeight(r.height() + dy);
        else if (anchor.Bottom)
            r.moveTop(r.top() + dy);
        anchor.Control->setGeometry(r);
    }
}

bool frmStaffSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtInput && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QString text;
        if (key->key() == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (key->key() == Qt::Key_Enter)
            text = QString(QChar(3));
        else
            text = key->text();
        // A taken key must not go on to the dialog, where Return would also press the default
        // button.
        if (txtInput_KeyDown(text)) return true;
        // A character typed over a selected stretch replaces it: the field gets
        // shorter, yet the user is typing, so the match must not be skipped.
        if (!text.isEmpty() && text.at(0).isPrint() && txtInput->hasSelectedText())
            nameLength_ = txtInput->text().length() - txtInput->selectedText().length();
        // Leaves the key to the field, which then raises txtInput_TextChange.
        return false;
    }
    if ((watched == txtArrival || watched == txtDeparture) && event->type() == QEvent::FocusOut) {
        // Let the field finish losing the focus first: the check may give it back.
        const bool result = QDialog::eventFilter(watched, event);
        if (watched == txtArrival)
            txtArrival_LostFocus();
        else
            txtDeparture_LostFocus();
        return result;
    }
    // The first click of the pair has already changed the selection, so OK takes what is selected
    // now.
    if (watched == lstStaff->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstStaff_DoubleClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the list

int frmStaffSelect::RowCount() const { return lstStaff->topLevelItemCount(); }

// The row must lie between 0 and RowCount() - 1, since the item is used without a test; the same
// holds for the row methods that follow.
qint64 frmStaffSelect::RowStaffID(int row) const
{
    return lstStaff->topLevelItem(row)->text(kStaffIDColumn).toLongLong();
}

bool frmStaffSelect::RowIsNickname(int row) const
{
    // Anything but "0" counts as a nickname row; UpdateList writes "1" or "0".
    return lstStaff->topLevelItem(row)->text(kNicknameColumn) != QLatin1String("0");
}

QString frmStaffSelect::RowText(int row) const { return lstStaff->topLevelItem(row)->text(kNameColumn); }

bool frmStaffSelect::RowSelected(int row) const { return lstStaff->topLevelItem(row)->isSelected(); }

void frmStaffSelect::SetRowSelected(int row, bool selected) { lstStaff->topLevelItem(row)->setSelected(selected); }

// Replaces the whole selection in one step, so lstStaff_Change is not run once per row. Rows 0, 1
// and 3, for example, become the ranges 0 to 1 and 3 to 3.
void frmStaffSelect::SelectRows(const std::vector<bool>& selected)
{
    QItemSelection selection;
    QAbstractItemModel* model = lstStaff->model();
    // The ranges span all columns, hidden ones included, because Qt's selectedRows counts a row
    // only when every column of it is selected.
    const int columns = model->columnCount();
    for (int row = 0; row < static_cast<int>(selected.size()); ++row) {
        if (!selected[row]) continue;
        // Runs of selected rows become one range.
        int last = row;
        while (last + 1 < static_cast<int>(selected.size()) && selected[last + 1]) ++last;
        selection.select(model->index(row, 0), model->index(last, columns - 1));
        // Jumps to the end of the run; the loop's own step then goes on behind it.
        row = last;
    }
    // Clears first, so a vector without a true entry leaves nothing selected.
    lstStaff->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Gathers the controls into a filter and lets the people picker's code build the query; nothing is
// read from the database here.
frmStaffSelect::ListQuery frmStaffSelect::BuildListQuery()
{
    People::PickerFilter filter;
    filter.Order = cbxSortBy->currentIndex();
    qint64 key = 0;
    // A filter counts only when its box is ticked and its popup has a row; a ticked box without a
    // choice narrows nothing.
    if (chByDept->isChecked() && PopupKey(cbxDept, key)) filter.DeptID = key;
    if (chByUnit->isChecked() && PopupKey(cbxUnit, key)) filter.UnitID = key;
    if (chByBunk->isChecked() && PopupKey(cbxBunk, key)) filter.BunkID = key;
    if (chBySkill->isChecked() && PopupKey(cbxSkill, key)) {
        filter.SkillActID = key;
        // Passed on as typed, and only together with a chosen skill.
        filter.SkillLevel = txtSkillLevel->text();
    }
    if (chByTimeOff->isChecked() && PopupKey(cbxTimeOffPlan, key)) filter.TimeOffPlanID = key;
    if (chByDayOff->isChecked() && PopupKey(cbxDayOff, key)) filter.DayOff = key;
    if (chByNitOff->isChecked() && PopupKey(cbxNitOff, key)) filter.NitOff = key;
    filter.HasMedication = chHasMeds->isChecked();
    filter.ByArrival = chByArrival->isChecked();
    // Both date texts are handed over even when their filter is off; the flag beside each tells
    // whether it counts.
    filter.ArrivalText = txtArrival->text();
    filter.ByDeparture = chByDeparture->isChecked();
    filter.DepartureText = txtDeparture->text();
    // Each box with its type code in the query. The codes do not follow the order of the boxes:
    // chCAL2 is 7, though it stands next to chCAL1 with 2.
    const std::pair<QCheckBox*, int> types[] = {{chBunk, 1},  {chCAL1, 2},  {chCAL2, 7},   {chUnitLdr, 3},
                                                {chDeptHd, 4}, {chDeptSp, 5}, {chOther, 6},  {chCIT, 12},
                                                {chCA, 13},    {chCamper, 14}};
    for (const auto& [box, code] : types) {
        if (box->isChecked()) filter.StaffTypes << code;
    }
    filter.Active = cbxActive->currentIndex();
    filter.RequiresSlackID = RequiresSlackID;
    return People::BuildPickerQuery(filter);
}

// Refills the list from the present filters. The old rows go only after the new ones have been
// read, so an invalid query or a failed read leaves the list as it was.
void frmStaffSelect::UpdateList()
{
    if (Freeze) return;
    const ListQuery query = BuildListQuery();
    // With no type ticked no one can match, so the list is emptied without a query and counts as
    // up to date.
    if (query.NoTypes) {
        lstStaff->clear();
        ListStale = false;
        return;
    }
    if (!query.Valid) return;

    QList<People::PickerRow> rows;
    if (!People::PickerRows(query, rows)) return;

    lstStaff->clear();
    // The rows are built first and added in one call, so the view takes in one insertion instead
    // of one per person.
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const People::PickerRow& row : std::as_const(rows)) {
        items << new QTreeWidgetItem(QStringList{QString::number(row.StaffID),
                                                 row.NicknameUsed ? QStringLiteral("1") : QStringLiteral("0"),
                                                 row.DisplayName});
    }
    lstStaff->addTopLevelItems(items);
    ListStale = false;
    txtInput->setFocus(Qt::OtherFocusReason);
    // The new rows are not selected, so no characters are added; the cursor goes to the end and
    // the text's length is noted for the next key.
    PreType();
}

void frmStaffSelect::SetTimer()
{
    Timer1->setSingleShot(true);
    // A negative period is raised to 0, as a timer cannot wait less.
    Timer1->setInterval(static_cast<int>(qMax<qint64>(0, Data::SearchTimerPeriod)));
    // Starting a running timer begins its wait again, so PreType runs only after the user has
    // paused for the whole period.
    Timer1->start();
}

// Completes the typed text from the selected rows: with one row its full name, with several the
// beginning they share.
void frmStaffSelect::PreType()
{
    QList<int> selectedRows;
    for (int row = 0; row < RowCount(); ++row) {
        if (RowSelected(row)) selectedRows << row;
    }

    if (selectedRows.size() == 1) {
        // Setting the text raises txtInput_TextChange; without Freeze that would search again and
        // restart the timer.
        Freeze = true;
        txtInput->setText(RowText(selectedRows.first()));
        txtInput->setCursorPosition(txtInput->text().length());
        txtInput->deselect();
        // Noted by hand, because the change handler stops at Freeze; a deletion is recognised by
        // the text being shorter than this.
        nameLength_ = txtInput->text().length();
        Freeze = false;
        return;
    }

    // Several rows (or none): extend the text by the characters all their names share.
    for (qsizetype p = txtInput->text().length(); p < kTypeAheadLimit; ++p) {
        // Holds the character at place p that the rows agree on. For "sm" with "Smith, Ann" and
        // "Smith, Bo" the text grows to "smith, " and stops at place 7, where A and B differ.
        QString candidate;
        for (int row : selectedRows) {
            const QString name = RowText(row);
            // Empty when the name has ended. Once an earlier row has given a character, such an
            // ended name counts as a difference and stops the completion.
            const QString here = p < name.length() ? name.mid(p, 1) : QString();
            if (candidate.isEmpty()) {
                candidate = here;  // rows before the first with a character are passed over
            } else if (here.compare(candidate, Qt::CaseInsensitive) != 0) {
                // Ends the whole method; the characters added in earlier rounds stay.
                return;
            }
        }
        Freeze = true;
        // Reached only when no row disagrees. With no character left in any row the text stays the
        // same.
        txtInput->setText(txtInput->text() + candidate);
        txtInput->setCursorPosition(txtInput->text().length());
        txtInput->deselect();
        nameLength_ = txtInput->text().length();
        Freeze = false;
    }
}

// Stores the pick and hides the window. The ids follow the order of the list from top to bottom.
void frmStaffSelect::OK()
{
    QList<qint64> ids;
    for (int row = 0; row < RowCount(); ++row) {
        if (!RowSelected(row)) continue;
        // A person with a nickname is listed twice; both rows name one person.
        const qint64 id = RowStaffID(row);
        if (!ids.contains(id)) ids << id;
    }
    // With nothing selected the window stays open.
    if (ids.isEmpty()) return;

    // A multiple pick fills the list and its comma text, such as "12,7" for the ids 12 and 7; a
    // single pick fills only SelectedStaffID.
    if (Multiple) {
        SelectedStaffIDs = ids;
        QStringList texts;
        for (qint64 id : ids) texts << QString::number(id);
        SelectedStaffIDList = texts.join(QLatin1Char(','));
    } else {
        SelectedStaffID = ids.first();
    }
    // The results must be set before hide, which ends exec and lets the caller go on.
    Cancelled = false;
    hide();
}

void frmStaffSelect::All()
{
    Freeze = true;
    // chBunk speaks for the whole staff group and chCamper for the other three; a group that is
    // disabled keeps its ticks.
    if (chBunk->isEnabled()) {
        for (QCheckBox* box : {chBunk, chCAL1, chCAL2, chUnitLdr, chDeptHd, chDeptSp, chOther}) box->setChecked(true);
    }
    if (chCamper->isEnabled()) {
        for (QCheckBox* box : {chCIT, chCA, chCamper}) box->setChecked(true);
    }
    Freeze = false;
    // One query for up to ten changed boxes, whose own handlers did nothing under Freeze.
    UpdateList();
}

// ---------------------------------------------------------------- type-ahead

void frmStaffSelect::txtInput_TextChange()
{
    const QString text = txtInput->text();
    // An emptied field starts afresh, so the first character typed into it matches.
    if (text.isEmpty()) nameLength_ = 0;
    // Stands below the reset of nameLength_, so a field emptied by code also starts afresh.
    if (Freeze) return;
    // Upper or lower case and outer spaces do not matter for the match.
    const QString key = text.trimmed().toUpper();
    if (key.isEmpty()) return;
    // Suppose "sm" was completed to "smith, ", seven characters. A backspace leaves six, and a new
    // search here would start the timer and put the deleted character back.
    if (text.length() < nameLength_) {
        // Deleting: the selection stays.
        nameLength_ = text.length();
        return;
    }

    // One entry per row, all false, so a text without a match clears the selection and thereby
    // disables OK.
    std::vector<bool> selected(static_cast<size_t>(RowCount()), false);
    int first = -1;
    for (int row = 0; row < RowCount(); ++row) {
        // Compares the beginning of the name only: "SM" finds "Smith, Ann" but not "Ann Smith".
        if (RowText(row).left(key.length()).toUpper() == key) {
            selected[static_cast<size_t>(row)] = true;
            if (first < 0) first = row;
        }
    }
    SelectRows(selected);
    // Without a match there is nothing to complete, so the timer is not started.
    if (first < 0)
        Beep();
    else
        SetTimer();
    nameLength_ = text.length();
    // Brings the first match to the top, so the rows after it are in view.
    if (first >= 0) lstStaff->scrollToItem(lstStaff->topLevelItem(first), QAbstractItemView::PositionAtTop);
}

bool frmStaffSelect::txtInput_KeyDown(const QString& key)
{
    // While OK is disabled the key is not taken and goes on to the field.
    if ((key == QLatin1String("\r") || key == QString(QChar(3))) && cmdOK->isEnabled()) {
        OK();
        return true;
    }
    return false;
}

void frmStaffSelect::Timer1_Action() { PreType(); }

// ---------------------------------------------------------------- list and buttons

void frmStaffSelect::lstStaff_Change()
{
    const int count = static_cast<int>(lstStaff->selectionModel()->selectedRows().size());
    // A single pick needs exactly one row, a multiple pick at least one.
    cmdOK->setEnabled(Multiple ? count >= 1 : count == 1);
}

void frmStaffSelect::lstStaff_DoubleClick() { OK(); }

void frmStaffSelect::cmdOK_Action() { OK(); }

void frmStaffSelect::cmdCancel_Action()
{
    // An id of 0 tells the caller that no one was picked. Hiding ends exec but keeps the window
    // for the next use.
    SelectedStaffID = 0;
    hide();
}

void frmStaffSelect::cmdSelectAll_Action()
{
    // Nickname rows are not added, as the person is already listed under the name; rows selected
    // before stay selected. From name A, nickname A and name B, the two names are chosen.
    std::vector<bool> selected(static_cast<size_t>(RowCount()));
    for (int row = 0; row < RowCount(); ++row)
        selected[static_cast<size_t>(row)] = RowSelected(row) || !RowIsNickname(row);
    SelectRows(selected);
}

void frmStaffSelect::cmdInvert_Action()
{
    // A nickname row ends up unselected whatever it was before. With name A selected out of name
    // A, nickname A and name B, only name B is selected afterwards.
    std::vector<bool> selected(static_cast<size_t>(RowCount()));
    for (int row = 0; row < RowCount(); ++row)
        selected[static_cast<size_t>(row)] = !RowSelected(row) && !RowIsNickname(row);
    SelectRows(selected);
}

namespace {
// Shared body of the Staff, Campers and None buttons: sets both groups of types under Freeze and
// then runs one query.
void SetTypes(frmStaffSelect& w, bool staff, bool campers)
{
    w.Freeze = true;
    for (QCheckBox* box : {w.chBunk, w.chCAL1, w.chCAL2, w.chUnitLdr, w.chDeptHd, w.chDeptSp, w.chOther})
        box->setChecked(staff);
    for (QCheckBox* box : {w.chCIT, w.chCA, w.chCamper}) box->setChecked(campers);
    w.Freeze = false;
    w.UpdateList();
}
}  // namespace

void frmStaffSelect::cmdStaff_Action() { SetTypes(*this, true, false); }
void frmStaffSelect::cmdCampers_Action() { SetTypes(*this, false, true); }
void frmStaffSelect::cmdNone_Action() { SetTypes(*this, false, false); }
void frmStaffSelect::cmdAll_Action() { All(); }

// ---------------------------------------------------------------- filters

// The person types and the filter switches all share one body: query again.
void frmStaffSelect::chBunk_Action() { UpdateList(); }
void frmStaffSelect::chCAL1_Action() { UpdateList(); }
void frmStaffSelect::chCAL2_Action() { UpdateList(); }
void frmStaffSelect::chUnitLdr_Action() { UpdateList(); }
void frmStaffSelect::chDeptHd_Action() { UpdateList(); }
void frmStaffSelect::chDeptSp_Action() { UpdateList(); }
void frmStaffSelect::chOther_Action() { UpdateList(); }
void frmStaffSelect::chCIT_Action() { UpdateList(); }
void frmStaffSelect::chCA_Action() { UpdateList(); }
void frmStaffSelect::chCamper_Action() { UpdateList(); }
void frmStaffSelect::chBySkill_Action() { UpdateList(); }
void frmStaffSelect::chByUnit_Action() { UpdateList(); }
void frmStaffSelect::chByDept_Action() { UpdateList(); }
void frmStaffSelect::chByTimeOff_Action() { UpdateList(); }
void frmStaffSelect::chByDayOff_Action() { UpdateList(); }
void frmStaffSelect::chByNitOff_Action() { UpdateList(); }
void frmStaffSelect::chByBunk_Action() { UpdateList(); }
void frmStaffSelect::chHasMeds_Action() { UpdateList(); }
void frmStaffSelect::chByArrival_Action() { UpdateList(); }
void frmStaffSelect::chByDeparture_Action() { UpdateList(); }
// Queries at each typed digit, though the level has an effect only while By Skill is ticked and a
// skill is chosen.
void frmStaffSelect::txtSkillLevel_TextChange() { UpdateList(); }

void frmStaffSelect::SwitchFilters(QCheckBox* on, QCheckBox* off)
{
    // Choosing a value is enough to filter by it; the switches change under
    // Freeze so that the popup costs one query.
    const bool wasFrozen = Freeze;
    Freeze = true;
    // Ticking raises the box's own handler, whose UpdateList returns at once under Freeze.
    if (on) on->setChecked(true);
    if (off) off->setChecked(false);
    // Restores the former value instead of false: if a caller had already frozen the window, the
    // query below is left to that caller.
    Freeze = wasFrozen;
    UpdateList();
}

// Choosing a unit switches the bunk filter off, and choosing a bunk switches off the unit filter.
// Ticking the boxes by hand can still turn on both.
void frmStaffSelect::cbxUnit_Change() { SwitchFilters(chByUnit, chByBunk); }
void frmStaffSelect::cbxBunk_Change() { SwitchFilters(chByBunk, chByUnit); }
// The remaining filters exclude no other, so they have nothing to switch off and add up.
void frmStaffSelect::cbxSkill_Change() { SwitchFilters(chBySkill, nullptr); }
void frmStaffSelect::cbxDept_Change() { SwitchFilters(chByDept, nullptr); }
void frmStaffSelect::cbxTimeOffPlan_Change() { SwitchFilters(chByTimeOff, nullptr); }
void frmStaffSelect::cbxDayOff_Change() { SwitchFilters(chByDayOff, nullptr); }
void frmStaffSelect::cbxNitOff_Change() { SwitchFilters(chByNitOff, nullptr); }

void frmStaffSelect::SortOrStatusChanged(QComboBox* popup)
{
    // Without a chosen row in this popup the search field is disabled.
    txtInput->setEnabled(popup->currentIndex() >= 0);
    UpdateList();
}

void frmStaffSelect::cbxSortBy_Change() { SortOrStatusChanged(cbxSortBy); }
void frmStaffSelect::cbxActive_Change() { SortOrStatusChanged(cbxActive); }

void frmStaffSelect::txtArrival_LostFocus()
{
    // A date that does not pass gets the focus back and runs no query, so the list keeps its rows
    // until the date is put right.
    if (ValidateDateText(txtArrival->text(), QStringLiteral("Arrival Date"), true))
        UpdateList();
    else
        txtArrival->setFocus(Qt::OtherFocusReason);
}

void frmStaffSelect::txtDeparture_LostFocus()
{
    if (ValidateDateText(txtDeparture->text(), QStringLiteral("Departure Date"), true))
        UpdateList();
    else
        txtDeparture->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- showing

void frmStaffSelect::ShowModal()
{
    if (Script()) {
        // The showing activates the window once; the script then acts as the user.
        Event_Activate();
        // The script drives the same handlers as a user would, without the window being shown or
        // an event loop started.
        Script()(*this);
        return;
    }
    // Ends when OK, Cancel or closing hides the window; its result code is not used.
    exec();
}
