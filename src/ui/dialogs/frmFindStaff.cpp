/*
 * Lists staff who could take on one event and schedules the selected people onto it. FindStaff
 * reads the event into the member fields, and UpdateList asks StaffFinder for candidates from
 * those fields and the current filters; a change to any filter runs it again. Selecting a row
 * shows information on that person's current event. The Schedule button writes the selection with
 * the chosen staff level and closes the window. An EventID of 0 means no event, and then nothing
 * is looked up or scheduled.
 */
#include "ui/dialogs/frmFindStaff.h"

#include "data/Data.h"
#include "data/Debug.h"
#include "data/MessageBox.h"
#include "data/WaitCursor.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/dialogs/GridDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QWidget* MakeArrows(QWidget* parent) { return new UpDownArrows(parent); }

}  // namespace

frmFindStaff* frmFindStaff::Instance()
{
    frmFindStaff* window = SingleWindow<frmFindStaff>::Instance();
    window->show();
    return window;
}

frmFindStaff* frmFindStaff::OpenInstance() { return SingleWindow<frmFindStaff>::OpenInstance(); }

void frmFindStaff::Find(qint64 eventId) { Instance()->FindStaff(eventId); }

void frmFindStaff::RegisterOpener()
{
    // The widget passed in is ignored, because Instance takes no parent. The answer is true even
    // when the event could not be read and the list is left empty.
    Windows::SetOpener(WindowId::FindStaff, [](QWidget*, qint64 eventId) {
        Find(eventId);
        return true;
    });
}

const FormDesign& frmFindStaff::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    static const FormDesign design{
        text("frmFindStaff"),
        text("Find Staff"),
        QSize(485, 377),
        QSize(485, 377),
        QSize(32000, 32000),
        {
            {text("lstStaff"), K::Tree, QRect(20, 14, 445, 186), AnchorAll, {}, {}, 0},
            {text("cmdOK"), K::Button, QRect(295, 341, 80, 22), RB, text("Schedule"), {}, 9},
            {text("cmdCancel"), K::Button, QRect(385, 341, 80, 22), RB, text("Cancel"), {}, 10},
            {text("StaticText1"), K::Label, QRect(20, 276, 130, 20), LB, text("Minimum Skill Level:")},
            {text("txtMinSkillLevel"), K::Edit, QRect(152, 275, 40, 22), LB, {}, {}, 2},
            {text("updnMinSkillLevel"), K::Custom, QRect(194, 275, 16, 22), LB, {}, {}, -1, -1, MakeArrows},
            {text("chInterest"), K::Check, QRect(345, 276, 120, 20), RB, text("Interest +"), {}, 3},
            {text("chInDept"), K::Check, QRect(345, 306, 120, 20), RB, text("In Department"), {}, 5},
            {text("chAvailable"), K::Check, QRect(20, 306, 220, 20), LB, text("Available (not scheduled)"), {}, 4},
            {text("cmdFind"), K::Button, QRect(20, 341, 80, 22), LB, text("Refresh"), {}, 6},
            {text("cbxStaffLevel"), K::Combo, QRect(110, 341, 170, 22), LRB, {}, {}, 7},
            {text("txtInfo"), K::PlainTextEdit, QRect(20, 208, 445, 56), LRB, {}, {}, 1},
        }};
    return design;
}

frmFindStaff::frmFindStaff(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Design().Title);

    lstStaff = Control<QTreeWidget>(QStringLiteral("lstStaff"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    txtMinSkillLevel = Control<QLineEdit>(QStringLiteral("txtMinSkillLevel"));
    updnMinSkillLevel = Control<UpDownArrows>(QStringLiteral("updnMinSkillLevel"));
    chInterest = Control<QCheckBox>(QStringLiteral("chInterest"));
    chInDept = Control<QCheckBox>(QStringLiteral("chInDept"));
    chAvailable = Control<QCheckBox>(QStringLiteral("chAvailable"));
    cmdFind = Control<QPushButton>(QStringLiteral("cmdFind"));
    cbxStaffLevel = Control<QComboBox>(QStringLiteral("cbxStaffLevel"));
    txtInfo = Control<QPlainTextEdit>(QStringLiteral("txtInfo"));

    // Seven headings make seven columns: 0 is the staff key, hidden by SetUpList, 1 is the key of
    // the person's current event, hidden below, and 2 to 6 are the texts the user sees. The
    // headings stay blank until UpdateList names them.
    GridDialogs::SetUpList(lstStaff, {QString(), QString(), QString(), QString(), QString(), QString(), QString()},
                           true, true);
    lstStaff->setColumnHidden(1, true);
    // The starting values are set before the signals are connected, so they do not each run
    // UpdateList.
    txtMinSkillLevel->setText(QStringLiteral("4"));
    txtMinSkillLevel->setAlignment(Qt::AlignCenter);
    chInterest->setChecked(false);
    chInDept->setChecked(true);
    chAvailable->setChecked(true);
    txtInfo->setReadOnly(true);
    cmdOK->setDefault(true);

    connect(lstStaff, &QTreeWidget::itemSelectionChanged, this, &frmFindStaff::lstStaff_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmFindStaff::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFindStaff::cmdCancel_Action);
    connect(txtMinSkillLevel, &QLineEdit::textChanged, this, &frmFindStaff::txtMinSkillLevel_TextChange);
    connect(updnMinSkillLevel, &UpDownArrows::Down, this, &frmFindStaff::updnMinSkillLevel_Down);
    connect(updnMinSkillLevel, &UpDownArrows::Up, this, &frmFindStaff::updnMinSkillLevel_Up);
    connect(chInterest, &QCheckBox::toggled, this, &frmFindStaff::chInterest_Action);
    connect(chInDept, &QCheckBox::toggled, this, &frmFindStaff::chInDept_Action);
    connect(chAvailable, &QCheckBox::toggled, this, &frmFindStaff::chAvailable_Action);
    connect(cmdFind, &QPushButton::clicked, this, &frmFindStaff::cmdFind_Action);
    Event_Open();
}

void frmFindStaff::Event_Open()
{
    RestorePlace();
    cbxStaffLevel->clear();
    // The number stored with each word, 1 to 3, is what cmdOK_Action passes on as the staff level.
    cbxStaffLevel->addItem(Data::StktLevel1Word, 1);
    cbxStaffLevel->addItem(Data::StktLevel2Word, 2);
    cbxStaffLevel->addItem(Data::StktLevel3Word, 3);
    cbxStaffLevel->setCurrentIndex(0);
    // A user who belongs to a department cannot take the department filter off; with UserDeptID 0
    // the box stays free. It is already ticked by now, so ticking it again emits no toggled
    // signal.
    if (Data::UserDeptID != 0) {
        chInDept->setChecked(true);
        chInDept->setEnabled(false);
    }
}

void frmFindStaff::Event_Close() { SavePlace(); }

void frmFindStaff::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // Released before the close goes on, because WA_DeleteOnClose then deletes this window and the
    // next Instance call needs a new one.
    SingleWindow<frmFindStaff>::Release(this);
    QWidget::closeEvent(event);
}

StaffFinder::Filters frmFindStaff::CurrentFilters() const
{
    StaffFinder::Filters filters;
    // The arrow handlers read the box through MinLevelOf too, so list and arrows agree on what the
    // typed text means.
    filters.MinLevel = StaffFinder::MinLevelOf(txtMinSkillLevel->text());
    filters.Interest = chInterest->isChecked();
    filters.InDept = chInDept->isChecked();
    filters.Available = chAvailable->isChecked();
    return filters;
}

void frmFindStaff::FindStaff(qint64 eventId)
{
    const std::optional<StaffFinder::Target> target = StaffFinder::ReadTarget(eventId);
    if (!target) {
        // Nobody may go onto an event that could not be read.
        EventID = DayOfCamp = PeriodID = ActID = DeptID = 0;
        // The old rows belong to the event shown before. UpdateList could not remove them, since
        // it returns early when EventID is 0.
        lstStaff->clear();
        return;
    }
    // Kept in fields because the filters rerun UpdateList without reading the event again; a later
    // change to its day or period reaches these fields only through another FindStaff.
    EventID = target->EventID;
    DayOfCamp = target->DayOfCamp;
    PeriodID = target->PeriodID;
    ActID = target->ActID;
    DeptID = target->DeptID;
    UpdateList();
}

void frmFindStaff::UpdateList()
{
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Finding staff for EventID=") + QString::number(EventID));
    if (EventID == 0) return;
    const Globals::WaitCursor waiting;
    lstStaff->clear();
    lstStaff->setHeaderLabels({QString(), QString(), QStringLiteral("Name"), QStringLiteral("Type"),
                               QStringLiteral("Current Schedule"), QStringLiteral("Skill"), QStringLiteral("Alt. Act.")});
    const StaffFinder::Target target{EventID, DayOfCamp, PeriodID, ActID, DeptID};
    // Without a result the list stays empty, as it was cleared above.
    if (const auto rows = StaffFinder::Candidates(target, CurrentFilters())) {
        // The rows are collected first and added in one call, which spares the view an update per
        // row. The texts must follow the column order set in the constructor, with the staff key
        // first, because SelectedKeys reads column 0.
        QList<QTreeWidgetItem*> items;
        for (const StaffFinder::Candidate& c : *rows)
            items << new QTreeWidgetItem(QStringList{QString::number(c.StaffID), QString::number(c.EventID),
                                                     c.NameText(), c.TypeText(), c.ScheduleText(), c.SkillText(),
                                                     c.AltSkillActAbbrev});
        lstStaff->addTopLevelItems(items);
    }
}

void frmFindStaff::lstStaff_Change()
{
    const QList<QTreeWidgetItem*> selected = lstStaff->selectedItems();
    // With nothing selected, txtInfo keeps its last text.
    if (selected.isEmpty()) return;
    // The first selected row in list order.
    QTreeWidgetItem* first = nullptr;
    // selectedItems promises no order, so the rows are searched from the top. The selection is not
    // empty and every row is top-level, so first is set when the loop ends.
    for (int i = 0; i < lstStaff->topLevelItemCount() && !first; ++i)
        if (lstStaff->topLevelItem(i)->isSelected()) first = lstStaff->topLevelItem(i);
    // Hidden column 1 holds the current event's key; 0 means there is none to describe, and the
    // text is cleared.
    const qint64 eventId = first->text(1).toLongLong();
    if (eventId != 0)
        txtInfo->setPlainText(StaffFinder::CurrentEventInfo(eventId));
    else
        txtInfo->clear();
}

void frmFindStaff::cmdOK_Action()
{
    // On refusal the window stays open with its selection intact.
    if (!GridDialogs::CheckUpdateRight()) return;
    // Without an event the button just closes the window. Otherwise all selected people go onto
    // the event at the same staff level.
    if (EventID != 0) {
        QList<qint64> people = GridDialogs::SelectedKeys(lstStaff);
        StaffFinder::Schedule(EventID, people, cbxStaffLevel->currentData().toLongLong());
    }
    close();
}

void frmFindStaff::cmdCancel_Action() { close(); }

// Runs on every keystroke, and also after an arrow press, since setText emits textChanged; that is
// why the arrow handlers do not call UpdateList themselves.
void frmFindStaff::txtMinSkillLevel_TextChange() { UpdateList(); }
void frmFindStaff::chInterest_Action() { UpdateList(); }
void frmFindStaff::chInDept_Action() { UpdateList(); }
void frmFindStaff::chAvailable_Action() { UpdateList(); }
void frmFindStaff::cmdFind_Action() { UpdateList(); }

void frmFindStaff::updnMinSkillLevel_Down()
{
    const qint64 value = static_cast<qint64>(StaffFinder::MinLevelOf(txtMinSkillLevel->text()));
    // From 4 this gives 3. At 0 the text stays 0, and setting an unchanged text emits no signal,
    // so the list is not read again.
    txtMinSkillLevel->setText(QString::number(std::max<qint64>(0, value - 1)));
}

void frmFindStaff::updnMinSkillLevel_Up()
{
    const qint64 value = static_cast<qint64>(StaffFinder::MinLevelOf(txtMinSkillLevel->text()));
    // Stops at MaxSkillLevel; a typed value already above it drops to that limit on an Up press.
    txtMinSkillLevel->setText(QString::number(std::min<qint64>(StaffFinder::MaxSkillLevel(), value + 1)));
}
