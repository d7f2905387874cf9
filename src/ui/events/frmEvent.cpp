#include "events/frmEvent.h"

#include "controls/Anchors.h"
#include "controls/Canvas.h"
#include "controls/ControlSupport.h"
#include "controls/SwitchButton.h"
#include "data/Data.h"
#include "events/frmEventControls.h"
#include "model/EventTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Controls;

namespace {

constexpr int kPageCount = 7;

// White field, black text.
void WhiteField(QWidget* control)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    control->setPalette(colours);
}

void TextColour(QWidget* control, const QColor& colour)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::WindowText, colour);
    control->setPalette(colours);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setText(caption);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    WhiteField(field);
    return field;
}

QComboBox* MakeCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return combo;
}

// One column, no header, several rows selectable, rows neither dragged nor
// reordered.
QListWidget* MakeList(QWidget* parent, const char* name, bool horizontalBar)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragEnabled(false);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    return list;
}

frmEvent::RoundRect_* MakeRect(QWidget* parent, const char* name)
{
    auto* rect = new frmEvent::RoundRect_(parent);
    rect->setObjectName(QLatin1String(name));
    rect->BorderColor = Qt::black;
    rect->FillColor = Qt::white;
    rect->BorderWidth = 1;
    rect->CornerSize = 16;
    return rect;
}

// The updated-by text over its rectangle: centred, wrapping, dark grey.
QLabel* MakeInfoLabel(QWidget* parent, const char* name)
{
    QLabel* label = MakeLabel(parent, name, QString());
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    TextColour(label, QColor(16, 16, 16));
    return label;
}

void Centre(QLabel* label) { label->setAlignment(Qt::AlignCenter); }

}  // namespace

// ---------------------------------------------------------------- opening

frmEvent::frmEvent(QWidget* parent)
    : QWidget(parent),
      changes_(model_, this, [this] {
          if (isActiveWindow()) QTimer::singleShot(0, this, [this] { TakeChangesMadeElsewhere(); });
      })
{
    setObjectName(QStringLiteral("frmEvent"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    ApplyTabOrder();
}

frmEvent::~frmEvent() = default;

frmEvent* frmEvent::OpenEditor(qint64 eventId)
{
    auto* window = new frmEvent;
    window->show();
    window->EventID = eventId;
    window->UpdateForm();
    return window;
}

void frmEvent::RegisterEditorOpener()
{
    Events::SetEventEditorOpener([](qint64 eventId) { OpenEditor(eventId); });
}

// ---------------------------------------------------------------- construction

void frmEvent::Layout()
{
    setWindowTitle(QStringLiteral("Event"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(kDesignWidth, kDesignHeight);
    setMaximumSize(kMaximumSize, kMaximumSize);
    resize(kDesignWidth, kDesignHeight);
}

void frmEvent::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
}

QWidget* frmEvent::Page(int number) const { return pages_.at(size_t(number - 1)); }

void frmEvent::Place(QWidget* control, int left, int top, int width, int height, unsigned anchors, int tabOrder)
{
    const QRect design(left, top, width, height);
    design_.insert(control, design);
    QWidget* parent = control->parentWidget();
    if (tabOrder >= 0) tabOrder_[parent].push_back({tabOrder, control});
    const auto paged = paged_.find(parent);
    if (paged != paged_.end()) {
        // Placed with its page, whenever the page or the panel changes size.
        paged->push_back({control, design, anchors});
        control->resize(width, height);
        return;
    }
    const QPoint offset = parent == this ? QPoint() : design_.value(parent).topLeft();
    control->setGeometry(design.translated(-offset));
    SetAnchors(control, anchors);
}

void frmEvent::PlacePage(QWidget* page)
{
    const auto paged = paged_.constFind(page);
    if (paged == paged_.constEnd() || !tabEvent_) return;
    const QRect panelDesign = design_.value(tabEvent_);
    const QPoint pageInPanel = page->mapTo(tabEvent_, QPoint(0, 0));
    for (const PagedControl& control : *paged) {
        if (!control.Control) continue;
        const QRect inPanel = control.Design.translated(-panelDesign.topLeft());
        const QRect now = AnchoredRect(inPanel, panelDesign.size(), tabEvent_->size(), control.Anchors);
        control.Control->setGeometry(now.translated(-pageInPanel));
    }
}

void frmEvent::ApplyTabOrder()
{
    for (auto it = tabOrder_.begin(); it != tabOrder_.end(); ++it) {
        auto& controls = it.value();
        std::stable_sort(controls.begin(), controls.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QWidget* previous = nullptr;
        for (const auto& [order, control] : controls) {
            if (control->focusPolicy() == Qt::NoFocus) continue;
            if (previous) QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

// The tab panel, the Event page's placement of the event, and the lists of
// the bunk, staff and camper pages with their count labels and updated-by boxes.
void frmEvent::_CreateControls0()
{
    tabEvent_ = new QTabWidget(this);
    tabEvent_->setObjectName(QStringLiteral("tabEvent"));
    const char* pageNames[kPageCount] = {"pageEvent", "pageBunks", "pageStaff", "pageCampers",
                                         "pageGroup", "pageSignup", "pageNotes"};
    const QString captions[kPageCount] = {QStringLiteral("Event"),  QStringLiteral("<bunks>"),
                                          QStringLiteral("Staff"),  QStringLiteral("Campers"),
                                          QStringLiteral("Group"),  QStringLiteral("Signup"),
                                          QStringLiteral("Notes")};
    for (int i = 0; i < kPageCount; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(pageNames[i]));
        tabEvent_->addTab(page, captions[i]);
        pages_.push_back(page);
        paged_.insert(page, {});
        page->installEventFilter(this);
    }
    tabEvent_->setCurrentIndex(0);
    // The seven tabs share the panel's 413 pixels without scrolling.
    tabEvent_->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 4px; border: 1px solid #a0a0a0; border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #e4e4e4; }"
        " QTabBar::tab:selected { background: #fafafa; }"));
    tabEvent_->setUsesScrollButtons(false);
    Place(tabEvent_, 20, 18, 413, 430, AnchorLeft | AnchorTop | AnchorBottom, 0);
    tabEvent_->installEventFilter(this);

    QWidget* event = Page(1);
    QWidget* bunks = Page(2);
    QWidget* staff = Page(3);
    QWidget* campers = Page(4);

    cbxWeek_ = MakeCombo(event, "cbxWeek");
    Place(cbxWeek_, 160, 104, 63, 20, AnchorLeft | AnchorTop, 5);
    cbxDay_ = MakeCombo(event, "cbxDay");
    Place(cbxDay_, 248, 104, 63, 20, AnchorLeft | AnchorTop, 6);
    cbxEType_ = MakeCombo(event, "cbxEType");
    Place(cbxEType_, 248, 74, 166, 20, AnchorLeft | AnchorTop, 3);

    auto makeStatic = [this](QWidget* parent, qint64 index, const QString& text) {
        auto* label = new StaticText1_(index, parent);
        staticText1_[index] = label;
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    };
    Place(makeStatic(event, 1, QStringLiteral("Event Type:")), 248, 54, 96, 20, AnchorLeft | AnchorTop, -1);
    // The stored caption doubles the ampersand; it shows as one.
    Place(makeStatic(event, 0, QStringLiteral("Activity & Location:")), 40, 54, 138, 20, AnchorLeft | AnchorTop, -1);

    cbxActLoc_ = MakeCombo(event, "cbxActLoc");
    Place(cbxActLoc_, 40, 74, 183, 20, AnchorLeft | AnchorTop, 1);
    Place(makeStatic(event, 2, QStringLiteral("Week, Day, Period:")), 40, 105, 115, 20, AnchorLeft | AnchorTop, -1);
    cbxPeriod_ = MakeCombo(event, "cbxPeriod");
    Place(cbxPeriod_, 329, 104, 85, 20, AnchorLeft | AnchorTop, 7);

    chContinues_ = MakeCheck(event, "chContinues", QStringLiteral("Event continues into next period:"));
    Place(chContinues_, 40, 193, 239, 20, AnchorLeft | AnchorTop, 11);
    chHidden_ = MakeCheck(event, "chHidden", QStringLiteral("Hidden Event"));
    chHidden_->setToolTip(QStringLiteral("Event remains in the system but hidden from all schedules.  Useful for "
                                         "removing things that you might need later - just unhide it."));
    Place(chHidden_, 40, 248, 183, 20, AnchorLeft | AnchorTop, 14);
    chTemporary_ = MakeCheck(event, "chTemporary", QStringLiteral("Temporary Event"));
    chTemporary_->setToolTip(QStringLiteral("Use this for events that will not occur next year. There is an easy "
                                            "way to delete all temporary events."));
    Place(chTemporary_, 40, 268, 183, 20, AnchorLeft | AnchorTop, 15);
    chCustom_ = MakeCheck(event, "chCustom", QStringLiteral("Custom Event:"));
    Place(chCustom_, 40, 288, 183, 20, AnchorLeft | AnchorTop, 16);
    txtCustom_ = MakeField(event, "txtCustom");
    Place(txtCustom_, 60, 312, 353, 22, AnchorLeft | AnchorTop | AnchorRight, 17);

    const unsigned infoAnchors = AnchorLeft | AnchorRight | AnchorBottom;
    RectUpdateBunk_ = MakeRect(bunks, "RectUpdateBunk");
    Place(RectUpdateBunk_, 40, 380, 157, 51, infoAnchors, -1);
    UpdateInfoBunk_ = MakeInfoLabel(bunks, "UpdateInfoBunk");
    Place(UpdateInfoBunk_, 45, 388, 145, 34, infoAnchors, -1);
    RectUpdateStaff_ = MakeRect(staff, "RectUpdateStaff");
    Place(RectUpdateStaff_, 40, 380, 157, 51, infoAnchors, -1);
    UpdateInfoStaff_ = MakeInfoLabel(staff, "UpdateInfoStaff");
    Place(UpdateInfoStaff_, 46, 388, 145, 34, infoAnchors, -1);
    RectUpdateCamper_ = MakeRect(campers, "RectUpdateCamper");
    Place(RectUpdateCamper_, 40, 372, 157, 65, infoAnchors, -1);
    UpdateInfoCamper_ = MakeInfoLabel(campers, "UpdateInfoCamper");
    Place(UpdateInfoCamper_, 46, 378, 145, 55, infoAnchors, -1);

    lstBunks_ = MakeList(bunks, "lstBunks", false);
    Place(lstBunks_, 40, 54, 157, 297, AnchorAll, 19);
    lstStaff_ = MakeList(staff, "lstStaff", false);
    Place(lstStaff_, 40, 54, 157, 297, AnchorAll, 0);
    lstCampers_ = MakeList(campers, "lstCampers", false);
    lstCampers_->setToolTip(QStringLiteral("Right-click to copy camper names"));
    lstCampers_->setContextMenuPolicy(Qt::CustomContextMenu);
    Place(lstCampers_, 40, 54, 157, 292, AnchorAll, 2);

    cmdAddBunks_ = MakeButton(bunks, "cmdAddBunks", QStringLiteral("Add"));
    Place(cmdAddBunks_, 225, 140, 80, 22, AnchorTop | AnchorRight, 22);
    cmdRemoveBunks_ = MakeButton(bunks, "cmdRemoveBunks", QStringLiteral("Remove"));
    Place(cmdRemoveBunks_, 325, 140, 80, 22, AnchorTop | AnchorRight, 23);

    lblBunks_ = MakeLabel(bunks, "lblBunks", QStringLiteral("0 <bunks>"));
    Place(lblBunks_, 40, 356, 157, 20, AnchorLeft | AnchorBottom, -1);
    lblStaff_ = MakeLabel(staff, "lblStaff", QStringLiteral("0 Staff"));
    Place(lblStaff_, 40, 356, 157, 20, AnchorLeft | AnchorBottom, -1);
    lblCampers_ = MakeLabel(campers, "lblCampers", QStringLiteral("0 Campers"));
    Place(lblCampers_, 40, 351, 157, 20, AnchorLeft | AnchorBottom, -1);

    cmdRemoveStaff_ = MakeButton(staff, "cmdRemoveStaff", QStringLiteral("Remove"));
    Place(cmdRemoveStaff_, 325, 140, 80, 22, AnchorTop | AnchorRight, 6);
    cmdAddStaff_ = MakeButton(staff, "cmdAddStaff", QStringLiteral("Add"));
    Place(cmdAddStaff_, 225, 140, 80, 22, AnchorTop | AnchorRight, 5);

    // Handlers, once every control has its settings.
    auto comboHandler = [this](QComboBox* combo, void (frmEvent::*handler)(QComboBox*, int)) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo, handler](int item) { Raise([&] { (this->*handler)(combo, item); }); });
    };
    comboHandler(cbxWeek_, &frmEvent::cbxWeek_SelectionChanged);
    comboHandler(cbxDay_, &frmEvent::cbxDay_SelectionChanged);
    comboHandler(cbxEType_, &frmEvent::cbxEType_SelectionChanged);
    comboHandler(cbxActLoc_, &frmEvent::cbxActLoc_SelectionChanged);
    comboHandler(cbxPeriod_, &frmEvent::cbxPeriod_SelectionChanged);
    auto checkHandler = [this](QCheckBox* box, void (frmEvent::*handler)(QCheckBox*)) {
        connect(box, &QCheckBox::toggled, this, [this, box, handler] { Raise([&] { (this->*handler)(box); }); });
    };
    checkHandler(chContinues_, &frmEvent::chContinues_Action);
    checkHandler(chHidden_, &frmEvent::chHidden_Action);
    checkHandler(chTemporary_, &frmEvent::chTemporary_Action);
    checkHandler(chCustom_, &frmEvent::chCustom_Action);
    connect(txtCustom_, &QLineEdit::textChanged, this, [this] { Raise([&] { txtCustom_TextChange(txtCustom_); }); });
    auto listHandler = [this](QListWidget* list, void (frmEvent::*handler)(QListWidget*)) {
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, list, handler] { Raise([&] { (this->*handler)(list); }); });
    };
    listHandler(lstBunks_, &frmEvent::lstBunks_Change);
    listHandler(lstStaff_, &frmEvent::lstStaff_Change);
    listHandler(lstCampers_, &frmEvent::lstCampers_Change);
    connect(lstCampers_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        if (!Raise([&] { return lstCampers_ConstructContextualMenu(lstCampers_, &menu, at.x(), at.y()); })) return;
        if (QAction* chosen = PopupMenu(menu, lstCampers_->viewport()->mapToGlobal(at)))
            Raise([&] { return lstCampers_ContextualMenuAction(lstCampers_, chosen); });
    });
    auto buttonHandler = [this](QPushButton* button, void (frmEvent::*handler)(QPushButton*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { Raise([&] { (this->*handler)(button); }); });
    };
    buttonHandler(cmdAddBunks_, &frmEvent::cmdAddBunks_Action);
    buttonHandler(cmdRemoveBunks_, &frmEvent::cmdRemoveBunks_Action);
    buttonHandler(cmdRemoveStaff_, &frmEvent::cmdRemoveStaff_Action);
    buttonHandler(cmdAddStaff_, &frmEvent::cmdAddStaff_Action);
}

// The working controls of the camper and staff pages, the chain indicator,
// the next event and the attendance line.
void frmEvent::_CreateControls1()
{
    QWidget* event = Page(1);
    QWidget* staff = Page(3);
    QWidget* campers = Page(4);
    const unsigned topRight = AnchorTop | AnchorRight;
    const unsigned bottomRight = AnchorRight | AnchorBottom;

    cmdRemoveCampers_ = MakeButton(campers, "cmdRemoveCampers", QStringLiteral("Remove"));
    Place(cmdRemoveCampers_, 320, 110, 90, 22, topRight, 10);
    cmdAddCampers_ = MakeButton(campers, "cmdAddCampers", QStringLiteral("Add"));
    Place(cmdAddCampers_, 220, 110, 90, 22, topRight, 9);
    const int choiceLeft[] = {291, 337, 380};
    for (qint64 index = 1; index <= 3; ++index) {
        auto* member = new radChoice_(index, campers);
        radChoice_set_[index] = member;
        member->setText(QString::number(index));
        Place(member, choiceLeft[index - 1], 55, 40, 20, topRight, int(3 + index));
    }
    chHiddenCamper_ = MakeCheck(campers, "chHiddenCamper", QStringLiteral("Hidden"));
    Place(chHiddenCamper_, 225, 80, 88, 20, topRight, 7);
    chShowHiddenCampers_ = MakeCheck(campers, "chShowHiddenCampers", QStringLiteral("Show Hidden Campers"));
    Place(chShowHiddenCampers_, 225, 310, 197, 20, bottomRight, 19);
    cmdScanCampers_ = MakeButton(campers, "cmdScanCampers", QStringLiteral("Scan"));
    Place(cmdScanCampers_, 220, 230, 90, 22, topRight, 16);

    chChain_ = MakeCheck(event, "chChain", QStringLiteral("Event is continued from previous period"));
    chChain_->setEnabled(false);  // shows a state the user cannot change
    Place(chChain_, 40, 173, 372, 20, AnchorLeft | AnchorTop, 10);
    cmdFindStaff_ = MakeButton(staff, "cmdFindStaff", QStringLiteral("Find"));
    Place(cmdFindStaff_, 225, 200, 80, 22, topRight, 9);

    const QString levelCaptions[] = {QStringLiteral("Primary"), QStringLiteral("Secondary"),
                                     QStringLiteral("Assist")};
    auto makeLevel = [&](qint64 index) {
        auto* member = new radStaffLevel_(index, staff);
        radStaffLevel_set_[index] = member;
        member->setText(levelCaptions[index - 1]);
        Place(member, 225, int(55 + 20 * (index - 1)), 100, 20, topRight, int(index));
    };
    makeLevel(1);
    cmdUpdateCamper_ = MakeButton(campers, "cmdUpdateCamper", QStringLiteral("Update"));
    Place(cmdUpdateCamper_, 220, 140, 90, 22, topRight, 11);
    cmdUpdateStaff_ = MakeButton(staff, "cmdUpdateStaff", QStringLiteral("Update"));
    Place(cmdUpdateStaff_, 225, 170, 80, 22, topRight, 7);
    makeLevel(2);
    makeLevel(3);
    chStaffFlagged_ = MakeCheck(staff, "chStaffFlagged", QStringLiteral("<flagged>"));
    Place(chStaffFlagged_, 225, 115, 188, 20, topRight, 4);

    auto limitField = [&](const char* name, int left, int tab) {
        QLineEdit* field = MakeField(campers, name);
        field->setAlignment(Qt::AlignCenter);
        Place(field, left, 407, 33, 22, bottomRight, tab);
        field->installEventFilter(this);
        return field;
    };
    txtMinCampers_ = limitField("txtMinCampers", 250, 23);
    txtTargetCampers_ = limitField("txtTargetCampers", 299, 25);
    txtMaxCampers_ = limitField("txtMaxCampers", 347, 27);
    auto limitLabel = [&](const char* name, const QString& text, int left, int width) {
        QLabel* label = MakeLabel(campers, name, text);
        Centre(label);
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        Place(label, left, 388, width, 17, bottomRight, -1);
        return label;
    };
    StaticText7_ = limitLabel("StaticText7", QStringLiteral("Max"), 331, 64);
    StaticText8_ = limitLabel("StaticText8", QStringLiteral("Min"), 235, 64);
    StaticText6_ = limitLabel("StaticText6", QStringLiteral("Target"), 287, 56);
    auto* choiceLabel = new StaticText1_(3, campers);
    staticText1_[3] = choiceLabel;
    choiceLabel->setText(QStringLiteral("Choice:"));
    Place(choiceLabel, 225, 55, 51, 20, topRight, -1);
    cmdRestoreStaff_ = MakeButton(staff, "cmdRestoreStaff", QStringLiteral("Restore"));
    Place(cmdRestoreStaff_, 325, 170, 80, 22, topRight, 8);
    cmdRestoreCamper_ = MakeButton(campers, "cmdRestoreCamper", QStringLiteral("Restore"));
    Place(cmdRestoreCamper_, 320, 140, 90, 22, topRight, 12);

    txtNextEvent_ = MakeLabel(event, "txtNextEvent", QString());
    txtNextEvent_->setWordWrap(true);
    txtNextEvent_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(txtNextEvent_, 60, 213, 269, 30, AnchorNone, -1);
    StaticText9_ = MakeLabel(event, "StaticText9", QStringLiteral("Attendance:"));
    Place(StaticText9_, 40, 350, 88, 17, AnchorLeft | AnchorTop, -1);
    txtLiveCheck_ = MakeField(event, "txtLiveCheck");
    txtLiveCheck_->setReadOnly(true);
    Place(txtLiveCheck_, 140, 350, 273, 22, AnchorLeft | AnchorTop | AnchorRight, 19);

    cvScan_ = new Canvas(campers);
    cvScan_->setObjectName(QStringLiteral("cvScan"));
    cvScan_->setFocusPolicy(Qt::NoFocus);
    cvScan_->hide();
    Place(cvScan_, 213, 264, 202, 38, bottomRight, -1);
    txtScanCamper_ = MakeField(cvScan_, "txtScanCamper");
    Place(txtScanCamper_, 221, 272, 80, 22, AnchorNone, 0);
    txtScanCamper_->installEventFilter(this);

    // Handlers.
    auto buttonHandler = [this](QPushButton* button, void (frmEvent::*handler)(QPushButton*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { Raise([&] { (this->*handler)(button); }); });
    };
    auto checkHandler = [this](QCheckBox* box, void (frmEvent::*handler)(QCheckBox*)) {
        connect(box, &QCheckBox::toggled, this, [this, box, handler] { Raise([&] { (this->*handler)(box); }); });
    };
    buttonHandler(cmdRemoveCampers_, &frmEvent::cmdRemoveCampers_Action);
    buttonHandler(cmdAddCampers_, &frmEvent::cmdAddCampers_Action);
    for (auto& [index, member] : radChoice_set_) {
        radChoice_* chosen = member;
        connect(chosen, &QRadioButton::toggled, this, [this, chosen](bool on) {
            if (on) Raise([&] { radChoice_Action(chosen); });
        });
    }
    checkHandler(chHiddenCamper_, &frmEvent::chHiddenCamper_Action);
    checkHandler(chShowHiddenCampers_, &frmEvent::chShowHiddenCampers_Action);
    buttonHandler(cmdScanCampers_, &frmEvent::cmdScanCampers_Action);
    buttonHandler(cmdFindStaff_, &frmEvent::cmdFindStaff_Action);
    auto levelHandler = [this](radStaffLevel_* member) {
        connect(member, &QRadioButton::toggled, this, [this, member](bool on) {
            if (on) Raise([&] { radStaffLevel_Action(member); });
        });
    };
    levelHandler(radStaffLevel_set_[1]);
    buttonHandler(cmdUpdateCamper_, &frmEvent::cmdUpdateCamper_Action);
    buttonHandler(cmdUpdateStaff_, &frmEvent::cmdUpdateStaff_Action);
    levelHandler(radStaffLevel_set_[2]);
    levelHandler(radStaffLevel_set_[3]);
    checkHandler(chStaffFlagged_, &frmEvent::chStaffFlagged_Action);
    // The limit fields' lost focus and the scan field's keys come through eventFilter.
    buttonHandler(cmdRestoreStaff_, &frmEvent::cmdRestoreStaff_Action);
    buttonHandler(cmdRestoreCamper_, &frmEvent::cmdRestoreCamper_Action);
    cvScan_->Paint = [this](QPainter& g) { Raise([&] { cvScan_Paint(cvScan_, g, {cvScan_->rect()}); }); };
}

// The second half of the Event, Staff and Campers pages, and the Notes page.
void frmEvent::_CreateControls2()
{
    QWidget* event = Page(1);
    QWidget* staff = Page(3);
    QWidget* campers = Page(4);
    QWidget* notes = Page(7);
    const unsigned leftTop = AnchorLeft | AnchorTop;
    const unsigned topRight = AnchorTop | AnchorRight;

    lblWarnings_ = MakeLabel(event, "lblWarnings", QStringLiteral("Meds Prepared!"));
    lblWarnings_->setAlignment(Qt::AlignCenter);
    lblWarnings_->setWordWrap(true);
    QFont bold = lblWarnings_->font();
    bold.setBold(true);
    lblWarnings_->setFont(bold);
    TextColour(lblWarnings_, QColor(0x80, 0, 0));
    lblWarnings_->hide();
    Place(lblWarnings_, 235, 255, 177, 45, leftTop, 20);
    lblEventDate_ = MakeLabel(event, "lblEventDate", QString());
    Centre(lblEventDate_);
    Place(lblEventDate_, 160, 135, 253, 20, leftTop, 9);
    EvQualColor_ = MakeRect(event, "EvQualColor");
    EvQualColor_->BorderWidth = 0;
    Place(EvQualColor_, 40, 408, 20, 20, AnchorLeft | AnchorBottom, 22);
    lblQualityInfo_ = MakeLabel(event, "lblQualityInfo", QString());
    Place(lblQualityInfo_, 70, 408, 344, 20, AnchorLeft | AnchorRight | AnchorBottom, 23);
    chSecretSignup_ = MakeCheck(event, "chSecretSignup", QStringLiteral("Secret Signup - do not include with signups"));
    chSecretSignup_->setToolTip(QStringLiteral("If checked, do not display this event in the online signup system."));
    Place(chSecretSignup_, 40, 380, 373, 20, leftTop, 21);
    cmdEditContinued_ = MakeButton(event, "cmdEditContinued", QStringLiteral("Edit..."));
    cmdEditContinued_->setEnabled(false);
    Place(cmdEditContinued_, 341, 204, 80, 22, topRight, 13);
    cmdGetEventDate_ = new QToolButton(event);
    cmdGetEventDate_->setObjectName(QStringLiteral("cmdGetEventDate"));
    cmdGetEventDate_->setIcon(QIcon(Picture(QStringLiteral("calendardate"))));
    cmdGetEventDate_->setIconSize(QSize(30, 30));
    cmdGetEventDate_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Place(cmdGetEventDate_, 119, 130, 36, 36, leftTop, 8);

    cmdMissingStaff_ = MakeButton(staff, "cmdMissingStaff", QStringLiteral("Missing"));
    Place(cmdMissingStaff_, 225, 230, 80, 22, leftTop, 10);
    cmdExtraStaff_ = MakeButton(staff, "cmdExtraStaff", QStringLiteral("Extra..."));
    Place(cmdExtraStaff_, 325, 230, 80, 22, leftTop, 29);

    StaticText10_ = MakeLabel(cvScan_, "StaticText10", QStringLiteral("Ready to Scan"));
    Centre(StaticText10_);
    Place(StaticText10_, 310, 273, 100, 20, AnchorNone, 1);
    chNoShow_ = MakeCheck(campers, "chNoShow", QStringLiteral("No-Show"));
    Place(chNoShow_, 325, 80, 88, 20, topRight, 8);
    cmdMissingCamper_ = MakeButton(campers, "cmdMissingCamper", QStringLiteral("Missing"));
    Place(cmdMissingCamper_, 220, 200, 90, 22, topRight, 14);
    cmdImport_ = MakeButton(campers, "cmdImport", QStringLiteral("Import"));
    Place(cmdImport_, 320, 230, 90, 22, topRight, 17);
    cmdRequests_ = MakeButton(campers, "cmdRequests", QStringLiteral("Requests..."));
    Place(cmdRequests_, 220, 170, 90, 22, topRight, 13);
    cmdExtraCamper_ = MakeButton(campers, "cmdExtraCamper", QStringLiteral("Extra..."));
    Place(cmdExtraCamper_, 320, 200, 90, 22, topRight, 15);
    segGender_ctl_ = new segGender_(campers);
    segGender_ctl_->setObjectName(QStringLiteral("segGender"));
    segGender_ctl_->AddSegment(QStringLiteral("Mixed"), 55);
    segGender_ctl_->AddSegment(QStringLiteral("Boys"), 55);
    segGender_ctl_->AddSegment(QStringLiteral("Girls"), 55);
    Place(segGender_ctl_, 220, 342, 178, 24, AnchorRight | AnchorBottom, 20);

    auto replicate = [&](const char* name, const QString& caption, int top, int tab) {
        QPushButton* button = MakeButton(notes, name, caption);
        button->setEnabled(false);
        button->hide();
        Place(button, 74, top, 95, 22, AnchorLeft | AnchorBottom, tab);
        return button;
    };
    cmdReplicateEven_ = replicate("cmdReplicateEven", QStringLiteral("Even Weeks"), 406, 5);
    cmdReplcateOdd_ = replicate("cmdReplcateOdd", QStringLiteral("Odd Weeks"), 376, 4);
    cmdReplicateWeekly_ = replicate("cmdReplicateWeekly", QStringLiteral("Every Week"), 346, 3);
    Label1_ = MakeLabel(notes, "Label1", QStringLiteral("Replicate this event:"));
    Label1_->hide();
    Place(Label1_, 40, 321, 242, 20, AnchorLeft | AnchorBottom, 2);
    Label4_ = MakeLabel(notes, "Label4", QStringLiteral("Notes:"));
    Place(Label4_, 40, 54, 100, 20, leftTop, 0);
    txtNotes_ = new QTextEdit(notes);
    txtNotes_->setObjectName(QStringLiteral("txtNotes"));
    txtNotes_->setAcceptRichText(true);
    txtNotes_->setTabChangesFocus(true);
    txtNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtNotes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtNotes_->setContextMenuPolicy(Qt::CustomContextMenu);
    WhiteField(txtNotes_);
    Place(txtNotes_, 40, 74, 373, 200, AnchorAll, 1);
    lblNotesLength_ = MakeLabel(notes, "lblNotesLength", QStringLiteral("0 / 2000 Characters"));
    Place(lblNotesLength_, 40, 280, 373, 20, AnchorLeft | AnchorRight | AnchorBottom, 6);

    // Handlers.
    auto buttonHandler = [this](QPushButton* button, void (frmEvent::*handler)(QPushButton*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { Raise([&] { (this->*handler)(button); }); });
    };
    connect(chSecretSignup_, &QCheckBox::toggled, this,
            [this] { Raise([&] { chSecretSignup_Action(chSecretSignup_); }); });
    buttonHandler(cmdEditContinued_, &frmEvent::cmdEditContinued_Action);
    connect(cmdGetEventDate_, &QToolButton::clicked, this,
            [this] { Raise([&] { cmdGetEventDate_Pressed(cmdGetEventDate_); }); });
    buttonHandler(cmdMissingStaff_, &frmEvent::cmdMissingStaff_Action);
    buttonHandler(cmdExtraStaff_, &frmEvent::cmdExtraStaff_Action);
    connect(chNoShow_, &QCheckBox::toggled, this, [this] { Raise([&] { chNoShow_Action(chNoShow_); }); });
    buttonHandler(cmdMissingCamper_, &frmEvent::cmdMissingCamper_Action);
    buttonHandler(cmdImport_, &frmEvent::cmdImport_Action);
    buttonHandler(cmdRequests_, &frmEvent::cmdRequests_Action);
    buttonHandler(cmdExtraCamper_, &frmEvent::cmdExtraCamper_Action);
    connect(segGender_ctl_, &segGender_::Pressed, this,
            [this](int index) { Raise([&] { segGender_Pressed(segGender_ctl_, index); }); });
    buttonHandler(cmdReplicateEven_, &frmEvent::cmdReplicateEven_Action);
    buttonHandler(cmdReplcateOdd_, &frmEvent::cmdReplcateOdd_Action);
    buttonHandler(cmdReplicateWeekly_, &frmEvent::cmdReplicateWeekly_Action);
    connect(txtNotes_, &QTextEdit::textChanged, this, [this] { Raise([&] { txtNotes_TextChanged(txtNotes_); }); });
    connect(txtNotes_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        if (!Raise([&] { return txtNotes_ConstructContextualMenu(txtNotes_, &menu, at.x(), at.y()); })) return;
        if (QAction* chosen = PopupMenu(menu, txtNotes_->viewport()->mapToGlobal(at)))
            Raise([&] { return txtNotes_ContextualMenuItemSelected(txtNotes_, chosen); });
    });
}

// The Group and Signup pages.
void frmEvent::_CreateControls3()
{
    QWidget* group = Page(5);
    QWidget* signup = Page(6);
    const unsigned leftTop = AnchorLeft | AnchorTop;
    const unsigned topRight = AnchorTop | AnchorRight;
    const unsigned bottomRight = AnchorRight | AnchorBottom;

    lstGroup_ = MakeList(group, "lstGroup", true);
    Place(lstGroup_, 40, 56, 281, 256, AnchorAll, 0);
    cmdGroup_ = MakeButton(group, "cmdGroup", QStringLiteral("Group..."));
    cmdGroup_->setEnabled(false);
    cmdGroup_->hide();
    Place(cmdGroup_, 333, 267, 80, 22, bottomRight, 4);
    cmdUngroup_ = MakeButton(group, "cmdUngroup", QStringLiteral("Ungroup"));
    cmdUngroup_->setToolTip(QStringLiteral("Remove selected events from this group"));
    cmdUngroup_->setEnabled(false);
    Place(cmdUngroup_, 333, 101, 80, 22, topRight, 1);
    cmdRegroup_ = MakeButton(group, "cmdRegroup", QStringLiteral("Regroup"));
    cmdRegroup_->setToolTip(QStringLiteral("Move selected events to a new group"));
    cmdRegroup_->setEnabled(false);
    Place(cmdRegroup_, 333, 136, 80, 22, topRight, 2);
    cmdEdit_ = MakeButton(group, "cmdEdit", QStringLiteral("Edit Event"));
    Place(cmdEdit_, 333, 211, 80, 22, topRight, 3);
    txtGroupEventInfo_ = new QTextEdit(group);
    txtGroupEventInfo_->setObjectName(QStringLiteral("txtGroupEventInfo"));
    txtGroupEventInfo_->setReadOnly(true);
    txtGroupEventInfo_->setAcceptRichText(false);
    txtGroupEventInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtGroupEventInfo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WhiteField(txtGroupEventInfo_);
    Place(txtGroupEventInfo_, 40, 324, 281, 72, AnchorLeft | AnchorRight | AnchorBottom, 6);
    lblGroupLocked_ = MakeLabel(group, "lblGroupLocked", QStringLiteral("Grouping Locked"));
    Place(lblGroupLocked_, 85, 408, 117, 20, AnchorLeft | AnchorBottom, 8);
    cmdAutoGroup_ = MakeButton(group, "cmdAutoGroup", QStringLiteral("Auto Group"));
    Place(cmdAutoGroup_, 231, 407, 90, 22, bottomRight, 9);
    slAutoGroupBunks_ = new QSlider(Qt::Horizontal, group);
    slAutoGroupBunks_->setObjectName(QStringLiteral("slAutoGroupBunks"));
    slAutoGroupBunks_->setRange(1, 3);
    slAutoGroupBunks_->setValue(2);
    slAutoGroupBunks_->setSingleStep(1);
    slAutoGroupBunks_->setPageStep(1);
    slAutoGroupBunks_->setTickPosition(QSlider::NoTicks);
    slAutoGroupBunks_->setTracking(true);
    Place(slAutoGroupBunks_, 333, 407, 80, 22, bottomRight, 10);
    swGroupLocked_ = new SwitchButton(group);
    swGroupLocked_->setObjectName(QStringLiteral("swGroupLocked"));
    swGroupLocked_->SetTwoWay(false);
    swGroupLocked_->SetDrawOvalWhenOff(true);
    swGroupLocked_->setFocusPolicy(Qt::NoFocus);
    swGroupLocked_->setAttribute(Qt::WA_TranslucentBackground);
    Place(swGroupLocked_, 40, 408, 35, 20, AnchorLeft | AnchorBottom, 7);
    cmdNewGroup_ = MakeButton(group, "cmdNewGroup", QStringLiteral("New Group"));
    cmdNewGroup_->setToolTip(QStringLiteral("Create a new group for this event"));
    Place(cmdNewGroup_, 333, 56, 80, 22, topRight, 11);

    auto* signupDescription = new StaticText1_(4, signup);
    staticText1_[4] = signupDescription;
    signupDescription->setText(QStringLiteral("Signup Description:"));
    Place(signupDescription, 40, 85, 150, 20, leftTop, 0);
    cbxSignupDesc_ = new QComboBox(signup);
    cbxSignupDesc_->setObjectName(QStringLiteral("cbxSignupDesc"));
    Place(cbxSignupDesc_, 202, 85, 211, 20, AnchorLeft | AnchorTop | AnchorRight, 1);
    lblSignupUnits_ = MakeLabel(signup, "lblSignupUnits", QStringLiteral("<unit>"));
    lblSignupUnits_->setWordWrap(true);
    Place(lblSignupUnits_, 43, 125, 154, 40, AnchorLeft | AnchorTop | AnchorRight, 14);
    cmdAddSignupUnits_ = MakeButton(signup, "cmdAddSignupUnits", QStringLiteral("Add"));
    Place(cmdAddSignupUnits_, 220, 175, 80, 22, topRight, 15);
    cmdRemoveSignupUnits_ = MakeButton(signup, "cmdRemoveSignupUnits", QStringLiteral("Remove"));
    Place(cmdRemoveSignupUnits_, 322, 175, 80, 22, topRight, 16);
    lstSignupUnits_ = MakeList(signup, "lstSignupUnits", false);
    Place(lstSignupUnits_, 40, 175, 157, 253, AnchorAll, 18);
    auto* precedence = new StaticText1_(5, signup);
    staticText1_[5] = precedence;
    precedence->setText(QStringLiteral("Signup Information for Precedence Event Types"));
    precedence->setAlignment(Qt::AlignCenter);
    Place(precedence, 40, 54, 373, 20, leftTop, 19);
    auto* note = new StaticText1_(6, signup);
    staticText1_[6] = note;
    note->setText(QStringLiteral("NOTE: Provide signup information for just one Event in each Event Group. This "
                                 "information will not be copied to other events."));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(note, 220, 322, 195, 106, leftTop, 20);

    // Handlers.
    auto buttonHandler = [this](QPushButton* button, void (frmEvent::*handler)(QPushButton*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { Raise([&] { (this->*handler)(button); }); });
    };
    connect(lstGroup_, &QListWidget::itemSelectionChanged, this, [this] { Raise([&] { lstGroup_Change(lstGroup_); }); });
    buttonHandler(cmdGroup_, &frmEvent::cmdGroup_Action);
    buttonHandler(cmdUngroup_, &frmEvent::cmdUngroup_Action);
    buttonHandler(cmdRegroup_, &frmEvent::cmdRegroup_Action);
    buttonHandler(cmdEdit_, &frmEvent::cmdEdit_Action);
    buttonHandler(cmdAutoGroup_, &frmEvent::cmdAutoGroup_Action);
    connect(slAutoGroupBunks_, &QSlider::valueChanged, this,
            [this] { Raise([&] { slAutoGroupBunks_ValueChanged(slAutoGroupBunks_); }); });
    connect(swGroupLocked_, &SwitchButton::Action, this,
            [this] { Raise([&] { swGroupLocked_Action(swGroupLocked_); }); });
    buttonHandler(cmdNewGroup_, &frmEvent::cmdNewGroup_Action);
    connect(cbxSignupDesc_, &QComboBox::currentIndexChanged, this,
            [this] { Raise([&] { cbxSignupDesc_Change(cbxSignupDesc_); }); });
    buttonHandler(cmdAddSignupUnits_, &frmEvent::cmdAddSignupUnits_Action);
    buttonHandler(cmdRemoveSignupUnits_, &frmEvent::cmdRemoveSignupUnits_Action);
}

// Beside the tab panel: the change marks, the group and this-event commands,
// Cancel and the updated-by strip.
void frmEvent::_CreateControls4()
{
    const unsigned bottomRight = AnchorRight | AnchorBottom;
    const unsigned leftTop = AnchorLeft | AnchorTop;
    const unsigned topRight = AnchorTop | AnchorRight;

    RectUpdate_ = MakeRect(this, "RectUpdate");
    Place(RectUpdate_, 471, 397, 157, 51, bottomRight, 1);
    UpdateInfo_ = MakeInfoLabel(RectUpdate_, "UpdateInfo");
    Place(UpdateInfo_, 477, 404, 145, 34, bottomRight, 0);
    cmdCancel_ = MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    Place(cmdCancel_, 650, 426, 70, 22, bottomRight, 9);

    grpEventGroup_ = new QGroupBox(QStringLiteral("All Events in Group for Weeks..."), this);
    grpEventGroup_->setObjectName(QStringLiteral("grpEventGroup"));
    Place(grpEventGroup_, 445, 250, 275, 55, bottomRight, 10);
    cmdOKGroup_ = MakeButton(grpEventGroup_, "cmdOKGroup", QStringLiteral("OK Events"));
    cmdOKGroup_->setEnabled(false);
    Place(cmdOKGroup_, 602, 272, 100, 22, bottomRight, 1);
    cmdDeleteEventGroup_ = MakeButton(grpEventGroup_, "cmdDeleteEventGroup", QStringLiteral("Delete Events"));
    cmdDeleteEventGroup_->setEnabled(false);
    Place(cmdDeleteEventGroup_, 465, 272, 120, 22, bottomRight, 0);

    GroupBox4_ = new QGroupBox(QStringLiteral("Modify These Event Elements"), this);
    GroupBox4_->setObjectName(QStringLiteral("GroupBox4"));
    Place(GroupBox4_, 445, 37, 275, 201, topRight, 10);
    auto mark = [&](const char* name, const QString& caption, int left, int top, int width, unsigned anchors,
                    int tab) {
        QCheckBox* box = MakeCheck(GroupBox4_, name, caption);
        Place(box, left, top, width, 20, anchors, tab);
        return box;
    };
    chModActLoc_ = mark("chModActLoc", QStringLiteral("Activity / Location"), 458, 56, 135, leftTop, 0);
    chModEType_ = mark("chModEType", QStringLiteral("Event Type"), 458, 76, 108, leftTop, 1);
    chModWeek_ = mark("chModWeek", QStringLiteral("Week"), 458, 96, 100, leftTop, 2);
    chModDay_ = mark("chModDay", QStringLiteral("Day of Week"), 458, 116, 100, leftTop, 3);
    chModPeriod_ = mark("chModPeriod", QStringLiteral("Period"), 458, 156, 100, leftTop, 5);
    chModContinues_ = mark("chModContinues", QStringLiteral("Continues"), 458, 176, 100, leftTop, 6);
    chModHidden_ = mark("chModHidden", QStringLiteral("Hidden"), 458, 196, 100, leftTop, 7);
    chModTemporary_ = mark("chModTemporary", QStringLiteral("Temporary"), 458, 216, 113, leftTop, 8);
    chModBunks_ = mark("chModBunks", QStringLiteral("<bunks>"), 596, 56, 100, topRight, 9);
    chModStaff_ = mark("chModStaff", QStringLiteral("Staff"), 596, 76, 100, topRight, 10);
    chModCampers_ = mark("chModCampers", QStringLiteral("Campers"), 596, 96, 100, topRight, 11);
    chModGender_ = mark("chModGender", QStringLiteral("Gender"), 596, 116, 100, topRight, 12);
    chModSecretSignup_ = mark("chModSecretSignup", QStringLiteral("Secret Signup"), 596, 186, 120, topRight, 16);
    Label2_ = MakeLabel(GroupBox4_, "Label2", QStringLiteral("Min / Target / Max"));
    Label2_->setToolTip(QStringLiteral("Min / Target / Max"));
    Label2_->setWordWrap(true);
    Place(Label2_, 615, 138, 80, 35, leftTop, 14);
    chModMinMaxTarget_ = mark("chModMinMaxTarget", QString(), 596, 136, 20, topRight, 13);
    chModLocked_ = mark("chModLocked", QStringLiteral("Group Lock"), 596, 166, 102, topRight, 15);
    chModNotes_ = mark("chModNotes", QStringLiteral("Notes"), 596, 206, 100, leftTop, 17);
    chModDayOfCamp_ = mark("chModDayOfCamp", QStringLiteral("Date"), 458, 136, 100, leftTop, 4);

    grpThisEvent_ = new QGroupBox(QStringLiteral("This Event"), this);
    grpThisEvent_->setObjectName(QStringLiteral("grpThisEvent"));
    Place(grpThisEvent_, 445, 330, 275, 55, bottomRight, 11);
    cmdDelete_ = MakeButton(grpThisEvent_, "cmdDelete", QStringLiteral("Delete"));
    cmdDelete_->setEnabled(false);
    Place(cmdDelete_, 458, 353, 75, 22, bottomRight, 0);
    cmdApply_ = MakeButton(grpThisEvent_, "cmdApply", QStringLiteral("Apply"));
    cmdApply_->setEnabled(false);
    Place(cmdApply_, 547, 353, 75, 22, bottomRight, 2);
    cmdOK_ = MakeButton(grpThisEvent_, "cmdOK", QStringLiteral("OK"));
    cmdOK_->setEnabled(false);
    cmdOK_->setDefault(true);
    Place(cmdOK_, 636, 354, 75, 22, bottomRight, 1);

    // Handlers (the change marks have none).
    auto buttonHandler = [this](QPushButton* button, void (frmEvent::*handler)(QPushButton*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { Raise([&] { (this->*handler)(button); }); });
    };
    buttonHandler(cmdCancel_, &frmEvent::cmdCancel_Action);
    buttonHandler(cmdOKGroup_, &frmEvent::cmdOKGroup_Action);
    buttonHandler(cmdDeleteEventGroup_, &frmEvent::cmdDeleteEventGroup_Action);
    buttonHandler(cmdDelete_, &frmEvent::cmdDelete_Action);
    buttonHandler(cmdApply_, &frmEvent::cmdApply_Action);
    buttonHandler(cmdOK_, &frmEvent::cmdOK_Action);
}

// ---------------------------------------------------------------- control sets

frmEvent::StaticText1_* frmEvent::StaticText1(qint64 index) const
{
    const auto it = staticText1_.find(index);
    return it == staticText1_.end() ? nullptr : it->second;
}

frmEvent::radChoice_* frmEvent::radChoice(qint64 index) const
{
    const auto it = radChoice_set_.find(index);
    return it == radChoice_set_.end() ? nullptr : it->second;
}

frmEvent::radStaffLevel_* frmEvent::radStaffLevel(qint64 index) const
{
    const auto it = radStaffLevel_set_.find(index);
    return it == radStaffLevel_set_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- window events

void frmEvent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    for (QWidget* page : pages_) PlacePage(page);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void frmEvent::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
}

void frmEvent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activate();
}

void frmEvent::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (cmdOK_->isEnabled()) cmdOK_->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        cmdCancel_->click();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool frmEvent::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Resize || type == QEvent::Move) && watched == tabEvent_) {
        for (QWidget* page : pages_) PlacePage(page);
    } else if ((type == QEvent::Resize || type == QEvent::Move) && paged_.contains(static_cast<QWidget*>(watched))) {
        PlacePage(static_cast<QWidget*>(watched));
    } else if (type == QEvent::FocusOut) {
        if (watched == txtMinCampers_) Raise([&] { txtMinCampers_LostFocus(txtMinCampers_); });
        else if (watched == txtTargetCampers_) Raise([&] { txtTargetCampers_LostFocus(txtTargetCampers_); });
        else if (watched == txtMaxCampers_) Raise([&] { txtMaxCampers_LostFocus(txtMaxCampers_); });
        else if (watched == txtScanCamper_) Raise([&] { txtScanCamper_LostFocus(txtScanCamper_); });
    } else if (type == QEvent::KeyPress && watched == txtScanCamper_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QString text = key->text();
        // Return and Enter arrive as the characters 13 and 3.
        if (key->key() == Qt::Key_Return) text = QString(QChar(13));
        else if (key->key() == Qt::Key_Enter) text = QString(QChar(3));
        if (!text.isEmpty() && Raise([&] { return txtScanCamper_KeyDown(txtScanCamper_, text); })) return true;
    }
    return QWidget::eventFilter(watched, event);
}
