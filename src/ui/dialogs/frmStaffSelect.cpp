/*
 * Lets the user pick people from a list that is narrowed by filters and searched by typing a name.
 * The filter controls lead to UpdateList, which turns their state into a query through
 * BuildListQuery and rebuilds the rows; Freeze holds this back while code changes several
 * controls. Typing selects matching rows at once, and a timer later completes the name in the
 * field. OK and Cancel write answer_ and hide the window, which ends the modal loop in ShowModal.
 * ListStale marks rows that may be out of date, and the next activation of the window answers it.
 * The window survives its picks and ends only through its close box.
 */
#include "ui/dialogs/frmStaffSelect.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "model/Lists.h"
#include "model/PeoplePicker.h"
#include "setup/TypeAheadText.h"
#include "ui/controls/Anchors.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <array>

namespace {

frmStaffSelect::PickScript& Script()
{
    static frmStaffSelect::PickScript script;
    return script;
}

// The rows of the active-status popup.
const QStringList& ActiveItems()
{
    // The position of each text is its meaning: BuildListQuery passes the popup's index on as
    // filter.Active, so "Active" is 0 and "Inactive" is 3. Reordering the texts would change what
    // the query returns.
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
    // Without a chosen row key is left as it was; with data that is not a number it becomes 0.
    // Both cases return false, and callers must not use key then.
    if (popup->currentIndex() < 0) return false;
    bool ok = false;
    key = popup->currentData().toLongLong(&ok);
    return ok;
}

// The first two columns are hidden and hold the row's data as text; the third is the name the user
// sees and searches.
constexpr int kStaffIDColumn = 0;
constexpr int kNicknameColumn = 1;
constexpr int kNameColumn = 2;

}  // namespace

// ---------------------------------------------------------------- accessor

frmStaffSelect* frmStaffSelect::Instance() { return SingleWindow<frmStaffSelect>::Instance(); }

frmStaffSelect* frmStaffSelect::OpenInstance() { return SingleWindow<frmStaffSelect>::OpenInstance(); }

void frmStaffSelect::PeopleChanged(const Data::RecordChange& change)
{
    // Only marks the list. The query waits for the next activation, so many changes in a row cost
    // one refresh.
    if (change.ItemType == ItemType::Staff) ListStale = true;
}

void frmStaffSelect::SetPickScript(PickScript script) { Script() = std::move(script); }

// ---------------------------------------------------------------- creation

// The left column is the list; the right column the filters, the person
// types, the status and the order. The list grows with the window, the fields
// above it grow in width, the buttons below it keep to their corners, and the
// right column follows the right edge.
const FormDesign& frmStaffSelect::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    constexpr unsigned kList = AnchorAll;
    constexpr unsigned kAcross = AnchorLeft | AnchorTop | AnchorRight;
    constexpr unsigned kLeftBottom = AnchorLeft | AnchorBottom;
    constexpr unsigned kRightBottom = AnchorRight | AnchorBottom;
    constexpr unsigned kRight = AnchorTop | AnchorRight;
    // Reads the captions as UTF-8, so a caption outside ASCII would come through intact.
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    // Captions in angle brackets are placeholders; Event_Open replaces them with the words held in
    // Data.
    static const FormDesign design{
        QStringLiteral("frmStaffSelect"),
        QStringLiteral("Select Person"),
        QSize(590, 614),
        QSize(590, 550),
        QSize(32000, 32000),
        {
            {text("lstStaff"), K::Tree, QRect(20, 60, 240, 509), kList, {}, {}, 1},
            {text("lblSelect"), K::Label, QRect(20, 10, 240, 20), kAcross, text("Select ...")},
            {text("txtInput"), K::Edit, QRect(20, 32, 240, 22), kAcross, {}, {}, 0},
            {text("cmdSelectAll"), K::Button, QRect(20, 578, 110, 24), kLeftBottom, text("Select All"), {}, 38},
            {text("cmdOK"), K::Button, QRect(384, 578, 90, 24), kRightBottom, text("OK"), {}, 40},
            {text("cmdCancel"), K::Button, QRect(480, 578, 90, 24), kRightBottom, text("Cancel"), {}, 41},
            {text("cmdStaff"), K::Button, QRect(496, 290, 74, 24), kRight, text("Staff"), {}, 23},
            {text("cmdAll"), K::Button, QRect(418, 290, 74, 24), kRight, text("All"), {}, 22},
            {text("cmdNone"), K::Button, QRect(418, 318, 74, 24), kRight, text("None"), {}, 24},
            {text("chBunk"), K::Check, QRect(287, 290, 120, 20), kRight, text("<bunk>"), {}, 26},
            {text("chCAL1"), K::Check, QRect(286, 312, 132, 20), kRight, text("<CAL>"), {}, 27},
            {text("chUnitLdr"), K::Check, QRect(287, 356, 120, 20), kRight, text("<unit> ldr"), {}, 29},
            {text("chDeptHd"), K::Check, QRect(287, 378, 120, 20), kRight, text("Dept Head"), {}, 30},
            {text("chDeptSp"), K::Check, QRect(287, 400, 120, 20), kRight, text("Dept Specialist"), {}, 31},
            {text("chOther"), K::Check, QRect(287, 422, 120, 20), kRight, text("Other"), {}, 32},
            {text("chCIT"), K::Check, QRect(418, 378, 152, 20), kRight, text("<CIT>"), {}, 33},
            {text("chCA"), K::Check, QRect(418, 400, 152, 20), kRight, text("<CA>"), {}, 34},
            {text("chCamper"), K::Check, QRect(418, 422, 152, 20), kRight, text("Camper"), {}, 35},
            {text("cmdCampers"), K::Button, QRect(496, 318, 74, 24), kRight, text("Campers"), {}, 25},
            {text("txtSkillLevel"), K::Edit, QRect(538, 34, 32, 22), kRight, {}, {}, 6},
            {text("cbxUnit"), K::Combo, QRect(418, 58, 152, 22), kRight, {}, {}, 8},
            {text("cbxSkill"), K::Combo, QRect(418, 34, 114, 22), kRight, {}, {}, 5},
            {text("chBySkill"), K::Check, QRect(287, 36, 128, 20), kRight, text("By Skill:"), {}, 4},
            {text("chByUnit"), K::Check, QRect(287, 60, 128, 20), kRight, text("By <unit>"), {}, 7},
            {text("cbxDept"), K::Combo, QRect(418, 10, 152, 22), kRight, {}, {}, 3},
            {text("chByDept"), K::Check, QRect(287, 12, 128, 20), kRight, text("By Department:"), {}, 2},
            {text("cmdInvert"), K::Button, QRect(136, 578, 124, 24), kLeftBottom, text("Invert Selection"), {}, 39},
            {text("chCAL2"), K::Check, QRect(286, 334, 132, 20), kRight, text("<CAL>"), {}, 28},
            {text("cbxNitOff"), K::Combo, QRect(418, 180, 152, 22), kRight, {}, {}, 16},
            {text("cbxDayOff"), K::Combo, QRect(418, 156, 152, 22), kRight, {}, {}, 14},
            {text("cbxTimeOffPlan"), K::Combo, QRect(307, 130, 263, 22), kRight, {}, {}, 12},
            {text("chByTimeOff"), K::Check, QRect(287, 108, 283, 20), kRight, text("By Time Off Plan:"), {}, 11},
            {text("chByDayOff"), K::Check, QRect(287, 158, 128, 20), kRight, text("By Day Off:"), {}, 13},
            {text("chByNitOff"), K::Check, QRect(287, 182, 128, 20), kRight, text("By Night Off:"), {}, 15},
            {text("cbxBunk"), K::Combo, QRect(418, 82, 152, 22), kRight, {}, {}, 10},
            {text("chByBunk"), K::Check, QRect(287, 84, 128, 20), kRight, text("By <bunk>"), {}, 9},
            {text("chHasMeds"), K::Check, QRect(287, 206, 283, 20), kRight, text("Has Medications"), {}, 17},
            {text("cbxSortBy"), K::Combo, QRect(400, 486, 170, 22), kRight, {}, {}, 37},
            {text("Label5"), K::Label, QRect(287, 488, 110, 20), kRight, text("Sort by:")},
            {text("cbxActive"), K::Combo, QRect(400, 460, 170, 22), kRight, {}, {}, 36},
            {text("Label6"), K::Label, QRect(287, 462, 110, 20), kRight, text("Active Status:")},
            {text("Separator1"), K::Frame, QRect(287, 282, 283, 2), kRight},
            {text("Separator2"), K::Frame, QRect(287, 450, 283, 2), kRight},
            {text("chByArrival"), K::Check, QRect(287, 230, 128, 20), kRight, text("By Arrival Date:"), {}, 18},
            {text("txtArrival"), K::Edit, QRect(418, 228, 152, 22), kRight, {}, {}, 19},
            {text("chByDeparture"), K::Check, QRect(286, 254, 132, 20), kRight, text("By Departure Date:"), {}, 20},
            {text("txtDeparture"), K::Edit, QRect(418, 252, 152, 22), kRight, {}, {}, 21},
        }};
    return design;
}

frmStaffSelect::frmStaffSelect(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      Form(this, DesignTable())
{
    // The callback captures this, so the subscription is kept in a member and must not outlive the
    // picker.
    peopleChanges_ = Data::ChangeSubscription([this](const Data::RecordChange& change) { PeopleChanged(change); });
    // Not Qt::WA_DeleteOnClose: QDialog::exec would then delete the picker after
    // every pick, and the picker outlives its picks. The close box ends it below.
    setModal(true);
    setSizeGripEnabled(false);

    // The order matters: the handlers need the control pointers that TakeControls fetches, and
    // Event_Open relies on Freeze to keep the handlers connected before it from starting queries.
    TakeControls();
    ConnectHandlers();
    Event_Open();
}

void frmStaffSelect::TakeControls()
{
    // The controls' initial state; no handler is attached yet, so setting it runs none.
    auto check = [this](const char* name, bool checked) {
        auto* box = Control<QCheckBox>(QLatin1String(name));
        box->setChecked(checked);
        return box;
    };
    auto button = [this](const char* name) { return Control<QPushButton>(QLatin1String(name)); };
    auto popup = [this](const char* name) { return Control<QComboBox>(QLatin1String(name)); };
    auto field = [this](const char* name) { return Control<QLineEdit>(QLatin1String(name)); };

    lstStaff = Control<QTreeWidget>(QStringLiteral("lstStaff"));
    lstStaff->setColumnCount(3);
    lstStaff->setHeaderHidden(true);
    lstStaff->setRootIsDecorated(false);
    lstStaff->setItemsExpandable(false);
    lstStaff->setUniformRowHeights(true);
    // Several rows can be marked even when one person is wanted; lstStaff_Change then keeps OK
    // switched off.
    lstStaff->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstStaff->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStaff->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstStaff->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstStaff->setDragEnabled(false);
    lstStaff->setSortingEnabled(false);
    lstStaff->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStaff->setColumnHidden(kStaffIDColumn, true);
    lstStaff->setColumnHidden(kNicknameColumn, true);
    lstStaff->header()->setStretchLastSection(true);
    lstStaff->header()->setSectionsMovable(false);

    lblSelect = Control<QLabel>(QStringLiteral("lblSelect"));
    txtInput = field("txtInput");

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Starting values only; SetTimer sets both again before each start.
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);

    cmdSelectAll = button("cmdSelectAll");
    cmdSelectAll->setEnabled(false);
    cmdOK = button("cmdOK");
    cmdOK->setEnabled(false);
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel");
    cmdStaff = button("cmdStaff");
    cmdAll = button("cmdAll");
    cmdNone = button("cmdNone");
    // The starting ticks match what the Staff button gives: the seven staff types on, and chCIT,
    // chCA and chCamper off.
    chBunk = check("chBunk", true);
    chCAL1 = check("chCAL1", true);
    chUnitLdr = check("chUnitLdr", true);
    chDeptHd = check("chDeptHd", true);
    chDeptSp = check("chDeptSp", true);
    chOther = check("chOther", true);
    chCIT = check("chCIT", false);
    chCA = check("chCA", false);
    chCamper = check("chCamper", false);
    cmdCampers = button("cmdCampers");
    txtSkillLevel = field("txtSkillLevel");
    txtSkillLevel->setMaxLength(2);
    txtSkillLevel->setAlignment(Qt::AlignCenter);
    txtSkillLevel->setToolTip(QStringLiteral("Minimum skill level"));
    cbxUnit = popup("cbxUnit");
    cbxSkill = popup("cbxSkill");
    chBySkill = check("chBySkill", false);
    chByUnit = check("chByUnit", false);
    cbxDept = popup("cbxDept");
    chByDept = check("chByDept", false);
    cmdInvert = button("cmdInvert");
    cmdInvert->setEnabled(false);
    chCAL2 = check("chCAL2", true);
    cbxNitOff = popup("cbxNitOff");
    cbxDayOff = popup("cbxDayOff");
    cbxTimeOffPlan = popup("cbxTimeOffPlan");
    chByTimeOff = check("chByTimeOff", false);
    chByDayOff = check("chByDayOff", false);
    chByNitOff = check("chByNitOff", false);
    cbxBunk = popup("cbxBunk");
    chByBunk = check("chByBunk", false);
    chHasMeds = check("chHasMeds", false);
    // Stays hidden until Event_Open has looked at the user's medical privilege.
    chHasMeds->setVisible(false);
    cbxSortBy = popup("cbxSortBy");
    Label5 = Control<QLabel>(QStringLiteral("Label5"));
    cbxActive = popup("cbxActive");
    Label6 = Control<QLabel>(QStringLiteral("Label6"));
    Separator1 = Control<QFrame>(QStringLiteral("Separator1"));
    Separator2 = Control<QFrame>(QStringLiteral("Separator2"));
    for (QFrame* separator : {Separator1, Separator2}) {
        separator->setFrameShape(QFrame::HLine);
        separator->setFrameShadow(QFrame::Sunken);
    }
    chByArrival = check("chByArrival", false);
    txtArrival = field("txtArrival");
    txtArrival->setAlignment(Qt::AlignCenter);
    chByDeparture = check("chByDeparture", false);
    txtDeparture = field("txtDeparture");
    txtDeparture->setAlignment(Qt::AlignCenter);
}

void frmStaffSelect::ConnectHandlers()
{
    connect(lstStaff, &QTreeWidget::itemSelectionChanged, this, &frmStaffSelect::lstStaff_Change);
    // A double click anywhere in the list, also below the last row.
    lstStaff->viewport()->installEventFilter(this);
    // The filter catches Return and Enter in the name field and the loss of focus in the two date
    // fields; eventFilter tells them apart by the watched object.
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
    // A box missing from this table would change its tick without a new query. A new person type
    // also needs its pair in BuildListQuery.
    for (const auto& [box, handler] : checks) connect(box, &QCheckBox::toggled, this, handler);
    // Each keystroke asks for a new list, even while the skill filter is off.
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
    // The lambda drops the index that the signal carries. It keeps its own copy of the handler,
    // because the popups table is gone once this method returns.
    for (const auto& [box, handler] : popups)
        connect(box, &QComboBox::currentIndexChanged, this, [this, handler = handler] { (this->*handler)(); });
}

// ---------------------------------------------------------------- window events

void frmStaffSelect::Event_Open()
{
    RestorePlace();
    if (!isVisible()) {
        // A hidden window gets its resize event only when shown: the anchored
        // controls follow the remembered size now.
        QResizeEvent resized(size(), size());
        // Sent directly and not posted, so the controls are in place before the rest of the setup
        // runs.
        QCoreApplication::sendEvent(this, &resized);
    }
    // From here to the end of the method the texts, sort order and status change through controls
    // with live handlers. UpdateList returns at once while Freeze is set, so opening the window
    // runs no query.
    Freeze = true;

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
        // Without a database the lists stay empty: reading them would only
        // repeat the connection error.
        if (Data::DBConnected) {
            Lists::FillPopup(cbxDept, ItemType::Dept, false, 0, QStringLiteral("Description"));
            Lists::FillPopup(cbxSkill, ItemType::Act, false, 0);
            Lists::FillPopup(cbxUnit, ItemType::Unit, false, 0);
            Lists::FillPopup(cbxBunk, ItemType::Bunk, false, 0);
            Lists::FillPopup(cbxTimeOffPlan, ItemType::TimeOffPlan, false, 0);
        }
        // The weekday rows need no database, so these two popups are filled even without a
        // connection.
        Lists::FillWeekdayPopup(cbxDayOff, false, 0);
        Lists::FillWeekdayPopup(cbxNitOff, false, 0);
        // Filling may leave a row chosen, so the choice is taken back while the signals are still
        // blocked. Freeze alone would not be enough here: SwitchFilters ticks its By box even when
        // frozen, and the window would open with filters on.
        for (QComboBox* popup : {cbxDept, cbxSkill, cbxUnit, cbxBunk, cbxTimeOffPlan, cbxDayOff, cbxNitOff})
            popup->setCurrentIndex(-1);
    }

    cbxSortBy->clear();
    cbxSortBy->addItems({QStringLiteral("Last, First"), QStringLiteral("First Last"),
                         Data::UnitWord + QStringLiteral(", ") + Data::BunkWord});
    // The index doubles as the sort code in filter.Order: 0 for "Last, First", 1 for "First Last",
    // 2 for unit and bunk. It must not stay at -1, because SortOrStatusChanged would then leave
    // the name field disabled.
    cbxSortBy->setCurrentIndex(0);
    cbxActive->clear();
    cbxActive->addItems(ActiveItems());
    cbxActive->setCurrentIndex(0);

    // Both dates start at tomorrow: opened on 30 June, the fields show 1 July. Their boxes start
    // unticked, so the dates are only a suggestion until one is ticked.
    const QString tomorrow = DateText(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    txtArrival->setText(tomorrow);
    txtDeparture->setText(tomorrow);

    Last_DBID = Data::DBID;
    Freeze = false;
}

void frmStaffSelect::Event_Activate()
{
    // Another database has been opened since the last activation, so the listed people may belong
    // to the old one.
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
    // Runs whether or not the list was refreshed, so each activation leaves the user ready to type
    // a name.
    txtInput->setFocus(Qt::ActiveWindowFocusReason);
}

void frmStaffSelect::Event_Close() { SavePlace(); }

bool frmStaffSelect::event(QEvent* event)
{
    // Comes on every activation, also on return from another window or a message box, and not just
    // on the first show.
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QDialog::event(event);
}

void frmStaffSelect::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // QDialog answers a close with reject(), which this class sends to the Cancel handler. That
    // hides the window, and the event stays accepted.
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        // The window ends here and the pick counts as cancelled; the next use
        // creates a fresh picker.
        answer_.reset();
        // The object lives on until the deferred deletion runs, so ShowModal may still find it
        // after the loop. This flag tells it that the pick has ended.
        closed_ = true;
        SingleWindow<frmStaffSelect>::Release(this);
        // A pending name completion must not run on a window that has already been released.
        Timer1->stop();
        deleteLater();
    }
}

void frmStaffSelect::reject()
{
    // Escape and the close box reach the Cancel button's handler.
    cmdCancel_Action();
}

bool frmStaffSelect::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter are turned into fixed characters, so txtInput_KeyDown does not depend on
    // the text the platform supplies. For a replaced selection the remembered length leaves out
    // the marked part: with "Smith" in the field and "mith" marked it becomes 5 - 4 = 1, so typing
    // "t" gives "St", which is longer than 1 and counts as typing.
    if (watched == txtInput && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QString text;
        if (key->key() == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (key->key() == Qt::Key_Enter)
            text = QString(QChar(3));
        else
            text = key->text();
        if (txtInput_KeyDown(text)) return true;
        // A character typed over a selected stretch replaces it: the field gets
        // shorter, yet the user is typing, so the match must not be skipped.
        if (!text.isEmpty() && text.at(0).isPrint() && txtInput->hasSelectedText())
            nameLength_ = txtInput->text().length() - txtInput->selectedText().length();
        return false;
    }
    if ((watched == txtArrival || watched == txtDeparture) && event->type() == QEvent::FocusOut) {
        // Let the field finish losing the focus first: the check may give it back.
        const bool result = QDialog::eventFilter(watched, event);
        // Runs after the base call. A bad date moves the focus back into the field, and that would
        // be undone if the field were still in the middle of losing it.
        if (watched == txtArrival)
            txtArrival_LostFocus();
        else
            txtDeparture_LostFocus();
        return result;
    }
    if (watched == lstStaff->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lstStaff_DoubleClick();
        // Handled here, so the tree does not act on the double click as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the list

int frmStaffSelect::RowCount() const { return lstStaff->topLevelItemCount(); }

// The row must lie between 0 and RowCount() - 1, since the tree returns a null item for others.
// This holds for all the Row methods below.
qint64 frmStaffSelect::RowStaffID(int row) const
{
    return lstStaff->topLevelItem(row)->text(kStaffIDColumn).toLongLong();
}

// UpdateList writes "1" or "0" into this column, and whatever is not "0" counts as a nickname row.
bool frmStaffSelect::RowIsNickname(int row) const
{
    return lstStaff->topLevelItem(row)->text(kNicknameColumn) != QLatin1String("0");
}

QString frmStaffSelect::RowText(int row) const { return lstStaff->topLevelItem(row)->text(kNameColumn); }

bool frmStaffSelect::RowSelected(int row) const { return lstStaff->topLevelItem(row)->isSelected(); }

// Each call that changes a row raises its own selection change; use SelectRows to set many rows at
// once.
void frmStaffSelect::SetRowSelected(int row, bool selected) { lstStaff->topLevelItem(row)->setSelected(selected); }

// Replaces the whole selection in one step, so lstStaff_Change runs once and not for each row.
// Flags {1, 1, 0, 1} become two ranges, rows 0 to 1 and row 3. Rows beyond the end of a shorter
// vector end up unselected.
void frmStaffSelect::SelectRows(const std::vector<bool>& selected)
{
    QItemSelection selection;
    QAbstractItemModel* model = lstStaff->model();
    const int columns = model->columnCount();
    for (int row = 0; row < static_cast<int>(selected.size()); ++row) {
        if (!selected[row]) continue;
        // Runs of selected rows become one range.
        int last = row;
        while (last + 1 < static_cast<int>(selected.size()) && selected[last + 1]) ++last;
        selection.select(model->index(row, 0), model->index(last, columns - 1));
        // Continues after the run just added; the loop's own increment moves on to the row behind
        // it.
        row = last;
    }
    lstStaff->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Gathers the state of the controls into a filter and leaves building the query to the People
// model. A popup filter counts only when its box is ticked and a row is chosen; a ticked box with
// no choice adds no condition.
frmStaffSelect::ListQuery frmStaffSelect::BuildListQuery()
{
    People::PickerFilter filter;
    filter.Order = cbxSortBy->currentIndex();
    // Shared by all the popup filters. PopupKey writes it just before each use, and the && keeps a
    // leftover value from being taken.
    qint64 key = 0;
    if (chByDept->isChecked() && PopupKey(cbxDept, key)) filter.DeptID = key;
    if (chByUnit->isChecked() && PopupKey(cbxUnit, key)) filter.UnitID = key;
    if (chByBunk->isChecked() && PopupKey(cbxBunk, key)) filter.BunkID = key;
    // The level goes along only with a chosen skill. It is passed as typed, at most two
    // characters.
    if (chBySkill->isChecked() && PopupKey(cbxSkill, key)) {
        filter.SkillActID = key;
        filter.SkillLevel = txtSkillLevel->text();
    }
    if (chByTimeOff->isChecked() && PopupKey(cbxTimeOffPlan, key)) filter.TimeOffPlanID = key;
    if (chByDayOff->isChecked() && PopupKey(cbxDayOff, key)) filter.DayOff = key;
    if (chByNitOff->isChecked() && PopupKey(cbxNitOff, key)) filter.NitOff = key;
    filter.HasMedication = chHasMeds->isChecked();
    filter.ByArrival = chByArrival->isChecked();
    filter.ArrivalText = txtArrival->text();
    filter.ByDeparture = chByDeparture->isChecked();
    filter.DepartureText = txtDeparture->text();
    // Ties each box to its type code. The boxes the Staff button ticks use 1 to 7, and those of
    // the Campers button 12 to 14; the pairs follow the boxes, so 7 stands beside 2.
    const std::pair<QCheckBox*, int> types[] = {{chBunk, 1},  {chCAL1, 2},  {chCAL2, 7},   {chUnitLdr, 3},
                                                {chDeptHd, 4}, {chDeptSp, 5}, {chOther, 6},  {chCIT, 12},
                                                {chCA, 13},    {chCamper, 14}};
    for (const auto& [box, code] : types) {
        if (box->isChecked()) filter.StaffTypes << code;
    }
    filter.Active = cbxActive->currentIndex();
    // Comes from the window's own member and not from a control, so the user's filters cannot
    // switch it off.
    filter.RequiresSlackID = RequiresSlackID;
    return People::BuildPickerQuery(filter);
}

void frmStaffSelect::UpdateList()
{
    // ListStale is left alone here, so a refresh that was held back is still due at the next
    // activation.
    if (Freeze) return;
    const ListQuery query = BuildListQuery();
    // Having no person type ticked is a valid state with an empty result, so the list is emptied
    // and counts as up to date.
    if (query.NoTypes) {
        lstStaff->clear();
        ListStale = false;
        return;
    }
    // An unusable filter, or a failed read below, leaves the old rows in place and ListStale
    // unchanged. For this reason the rows are read in full before the list is cleared.
    if (!query.Valid) return;

    QList<People::PickerRow> rows;
    if (!People::PickerRows(query, rows)) return;

    lstStaff->clear();
    QList<QTreeWidgetItem*> items;
    // The items are built outside the tree and added in one call, which spares it an update for
    // each row. The tree owns them from then on.
    items.reserve(rows.size());
    for (const People::PickerRow& row : std::as_const(rows)) {
        items << new QTreeWidgetItem(QStringList{QString::number(row.StaffID),
                                                 row.NicknameUsed ? QStringLiteral("1") : QStringLiteral("0"),
                                                 row.DisplayName});
    }
    lstStaff->addTopLevelItems(items);
    ListStale = false;
    // A filter change takes the focus away from the name field; giving it back lets the user go on
    // typing.
    txtInput->setFocus(Qt::OtherFocusReason);
    PreType();
}

// Starting a running timer begins its wait again, so while the user types quickly the completion
// waits for a pause. A negative period is raised to 0.
void frmStaffSelect::SetTimer()
{
    Timer1->setSingleShot(true);
    Timer1->setInterval(static_cast<int>(qMax<qint64>(0, Data::SearchTimerPeriod)));
    Timer1->start();
}

// Completes the typed text from the names of the selected rows. It looks at the selection and not
// at the whole list, so it works on what txtInput_TextChange has just matched.
void frmStaffSelect::PreType()
{
    QStringList selectedNames;
    for (int row = 0; row < RowCount(); ++row) {
        if (RowSelected(row)) selectedNames << RowText(row);
    }
    const TypeAhead::Completion completion = TypeAhead::Complete(txtInput->text(), selectedNames);
    if (!completion.Written) return;
    // setText raises textChanged at once. txtInput_TextChange hands Freeze on to the search, which
    // can then tell this change from the user's typing.
    Freeze = true;
    txtInput->setText(completion.Text);
    txtInput->setCursorPosition(int(completion.Text.length()));
    txtInput->deselect();
    // Later input is measured against the completed text: after a completion to 10 characters, the
    // next typed one makes 11 and counts as typing.
    nameLength_ = completion.Text.length();
    Freeze = false;
}

void frmStaffSelect::OK()
{
    QList<qint64> ids;
    for (int row = 0; row < RowCount(); ++row) {
        if (!RowSelected(row)) continue;
        // A person with a nickname is listed twice; both rows name one person.
        const qint64 id = RowStaffID(row);
        // Rows for persons 7, 7 and 12 give the answer {7, 12}, in list order.
        if (!ids.contains(id)) ids << id;
    }
    // A double click below the last row can get here with nothing selected; the window then stays
    // open.
    if (ids.isEmpty()) return;

    // A single choice takes the first selected person.
    if (!Multiple) ids = {ids.first()};
    // Stored before hiding, because hiding a modal QDialog ends its loop and ShowModal reads the
    // answer right after that.
    answer_ = ids;
    hide();
}

// Ticks the two groups of types separately and leaves out a group that is switched off; chBunk
// stands for the seven staff types and chCamper for the other three. Freeze turns up to ten box
// changes into one query.
void frmStaffSelect::All()
{
    Freeze = true;
    if (chBunk->isEnabled()) {
        for (QCheckBox* box : {chBunk, chCAL1, chCAL2, chUnitLdr, chDeptHd, chDeptSp, chOther}) box->setChecked(true);
    }
    if (chCamper->isEnabled()) {
        for (QCheckBox* box : {chCIT, chCA, chCamper}) box->setChecked(true);
    }
    Freeze = false;
    UpdateList();
}

// ---------------------------------------------------------------- type-ahead

void frmStaffSelect::txtInput_TextChange()
{
    // The names are taken in row order, so that an index in the search result is also a row number
    // in the list.
    QStringList names;
    names.reserve(RowCount());
    for (int row = 0; row < RowCount(); ++row) names << RowText(row);
    const TypeAhead::SearchResult pass =
        TypeAhead::Search(txtInput->text(), nameLength_, Freeze, names, TypeAhead::KeyBlanks::Trimmed);
    // Kept even when no search took place, since the next change is compared with this length.
    nameLength_ = pass.NameLength;
    if (pass.Step != TypeAhead::SearchStep::Searched) return;  // deleting keeps the selection

    SelectRows(std::vector<bool>(pass.Selected.cbegin(), pass.Selected.cend()));
    // No row matched, so there is no name to complete and nothing to scroll to.
    if (pass.First < 0) return;
    // The completion waits for the timer; writing it now would change the field between two
    // keystrokes.
    SetTimer();
    lstStaff->scrollToItem(lstStaff->topLevelItem(pass.First), QAbstractItemView::PositionAtTop);
}

bool frmStaffSelect::txtInput_KeyDown(const QString& key)
{
    // With OK disabled the key is not consumed and goes on to the field and the window.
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
    // Counts rows and not people: a person marked by both name and nickname counts as two, which
    // keeps OK off for a single choice.
    const int count = static_cast<int>(lstStaff->selectionModel()->selectedRows().size());
    cmdOK->setEnabled(Multiple ? count >= 1 : count == 1);
}

// Does not ask whether the OK button is enabled. OK() itself ignores an empty selection and, for a
// single choice, takes the first marked person.
void frmStaffSelect::lstStaff_DoubleClick() { OK(); }

void frmStaffSelect::cmdOK_Action() { OK(); }

void frmStaffSelect::cmdCancel_Action()
{
    answer_.reset();
    // Hiding is enough to end the modal loop, and the emptied answer is what tells the caller of a
    // cancel. Escape and the close box come through here as well.
    hide();
}

// Marks the main row of each person and keeps nickname rows that were already marked. With a main
// row, its unmarked nickname row and a marked nickname row, the result is marked, unmarked,
// marked.
void frmStaffSelect::cmdSelectAll_Action()
{
    std::vector<bool> selected(static_cast<size_t>(RowCount()));
    for (int row = 0; row < RowCount(); ++row)
        selected[static_cast<size_t>(row)] = RowSelected(row) || !RowIsNickname(row);
    SelectRows(selected);
}

// Nickname rows always end up unmarked. Otherwise a person chosen by the main row would be chosen
// again through the nickname row, and inverting would not drop anyone.
void frmStaffSelect::cmdInvert_Action()
{
    std::vector<bool> selected(static_cast<size_t>(RowCount()));
    for (int row = 0; row < RowCount(); ++row)
        selected[static_cast<size_t>(row)] = !RowSelected(row) && !RowIsNickname(row);
    SelectRows(selected);
}

namespace {
// Sets both groups of types to the given states with a single query. Unlike All() it does not look
// at whether the boxes are enabled, so a disabled box changes too.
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
// With all ten boxes off, BuildListQuery passes on an empty list of types.
void frmStaffSelect::cmdNone_Action() { SetTypes(*this, false, false); }
// Goes through All() and not SetTypes, so a disabled group keeps its ticks.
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
void frmStaffSelect::txtSkillLevel_TextChange() { UpdateList(); }

// Either pointer may be null when there is nothing to switch. The earlier value of Freeze is put
// back, and not simply false, so a call made inside a frozen stretch does not end it early.
void frmStaffSelect::SwitchFilters(QCheckBox* on, QCheckBox* off)
{
    // Choosing a value is enough to filter by it; the switches change under
    // Freeze so that the popup costs one query.
    const bool wasFrozen = Freeze;
    Freeze = true;
    if (on) on->setChecked(true);
    if (off) off->setChecked(false);
    Freeze = wasFrozen;
    UpdateList();
}

// Choosing a unit turns the bunk filter off, and the other way round. This applies to choices in
// the popups only; a user who ticks both boxes by hand gets both filters.
void frmStaffSelect::cbxUnit_Change() { SwitchFilters(chByUnit, chByBunk); }
void frmStaffSelect::cbxBunk_Change() { SwitchFilters(chByBunk, chByUnit); }
void frmStaffSelect::cbxSkill_Change() { SwitchFilters(chBySkill, nullptr); }
void frmStaffSelect::cbxDept_Change() { SwitchFilters(chByDept, nullptr); }
void frmStaffSelect::cbxTimeOffPlan_Change() { SwitchFilters(chByTimeOff, nullptr); }
void frmStaffSelect::cbxDayOff_Change() { SwitchFilters(chByDayOff, nullptr); }
void frmStaffSelect::cbxNitOff_Change() { SwitchFilters(chByNitOff, nullptr); }

void frmStaffSelect::SortOrStatusChanged(QComboBox* popup)
{
    // With no row chosen in the sort or status popup, the name field is locked until one is chosen
    // again.
    txtInput->setEnabled(popup->currentIndex() >= 0);
    UpdateList();
}

void frmStaffSelect::cbxSortBy_Change() { SortOrStatusChanged(cbxSortBy); }
void frmStaffSelect::cbxActive_Change() { SortOrStatusChanged(cbxActive); }

// Runs each time the focus leaves the field, even if the text is unchanged. A readable date asks
// for a new list; otherwise the focus comes back and the old rows stay.
void frmStaffSelect::txtArrival_LostFocus()
{
    if (ValidateDateText(txtArrival->text(), QStringLiteral("Arrival Date"), true))
        UpdateList();
    else
        txtArrival->setFocus(Qt::OtherFocusReason);
}

void frmStaffSelect::txtDeparture_LostFocus()
{
    // The same check as for the arrival date, with the focus returning to this field when it
    // fails.
    if (ValidateDateText(txtDeparture->text(), QStringLiteral("Departure Date"), true))
        UpdateList();
    else
        txtDeparture->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- showing

std::optional<QList<qint64>> frmStaffSelect::ShowModal()
{
    // Drops the answer of the previous pick, which stays on the window until now.
    answer_.reset();
    QPointer<frmStaffSelect> self(this);
    if (Script()) {
        // The showing activates the window once; the script then acts as the user.
        Event_Activate();
        Script()(*this);
    } else {
        // Returns once OK, Cancel or the close box has hidden the window. Its result code is not
        // used, because answer_ tells the outcomes apart.
        exec();
    }
    // The close box ends the pick (and the window) without an answer.
    if (!self || closed_) return std::nullopt;
    // Holds at least one person after OK, since OK() refuses an empty selection, and is empty
    // after Cancel.
    return answer_;
}
