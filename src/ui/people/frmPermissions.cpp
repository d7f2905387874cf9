/*
 * Edits the camper qualifications of a single activity in a two-column tree whose rows are the
 * only working copy. OpenOn sets ActID and then calls UpdateForm, which loads the store's campers
 * into rows through AddRow. Add, Remove and Restore change only those rows. SaveData turns them
 * back into campers with ListedCampers and hands the whole list to the store. A row's StaffID,
 * SkillID and deletion mark are kept as item data, so AddRow, ListedCampers, IsMarked and the row
 * delegate must agree on the same roles and columns.
 */
#include "ui/people/frmPermissions.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/dialogs/SelectPeople.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// StaffID and SkillID can share one role number because a tree item keeps its data separately for
// each column. The mark sits beside the StaffID in column 0 and so needs a role of its own.
constexpr int kStaffRole = Qt::UserRole;       // column 0: the camper's StaffID
constexpr int kSkillRole = Qt::UserRole;       // column 1: the SkillID, 0 for an unsaved addition
constexpr int kMarkRole = Qt::UserRole + 1;    // column 0: "D" for a row marked for deletion

// The default for PickCampers. Cancelling gives nullopt, which stays distinct from a confirmed
// pick with no campers in it.
std::optional<QList<qint64>> PickCampersWithPicker()
{
    const std::optional<People::PeoplePick> picked = People::PickPeople({true, People::kPickCampers, false});
    if (!picked) return std::nullopt;
    return picked->StaffIDs;
}

// Draws a marked row's cells as usual, struck through in red at half height.
class MarkedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Runs once per cell, while the mark is stored in column 0 only, so a cell in the bunk column
    // has to ask its sibling. The painter is shared with the cells drawn later, hence the save and
    // restore around the red pen. A cell with top 40 and height 17 gets its line at y = 48.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.siblingAtColumn(0).data(kMarkRole).toString() != QLatin1String("D")) return;
        painter->save();
        painter->setPen(QPen(QColor(255, 0, 0), 1));
        const int y = option.rect.top() + option.rect.height() / 2;
        painter->drawLine(option.rect.left(), y, option.rect.right(), y);
        painter->restore();
    }
};

}  // namespace

const FormDesign& frmPermissions::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    static const FormDesign design{
        QStringLiteral("frmPermissions"),
        QStringLiteral("Camper Qualifications"),
        QSize(360, 400),
        QSize(360, 250),
        QSize(32000, 32000),
        {
            {QStringLiteral("lstCampers"), K::Tree, QRect(20, 20, 320, 267), AnchorAll, {}, {}, 0},
            {QStringLiteral("cmdAdd"), K::Button, QRect(30, 306, 80, 22), LB, QStringLiteral("Add"), {}, 1},
            {QStringLiteral("cmdRemove"), K::Button, QRect(140, 306, 80, 22), LB, QStringLiteral("Remove"), {}, 2},
            {QStringLiteral("cmdRestore"), K::Button, QRect(250, 306, 80, 22), LB, QStringLiteral("Restore"), {}, 3},
            {QStringLiteral("cmdOK"), K::Button, QRect(30, 340, 80, 22), LB, QStringLiteral("OK"), {}, 4},
            {QStringLiteral("cmdApply"), K::Button, QRect(140, 340, 80, 22), LB, QStringLiteral("Apply"), {}, 5},
            {QStringLiteral("cmdCancel"), K::Button, QRect(250, 340, 80, 22), LB, QStringLiteral("Cancel"), {}, 6},
            {QStringLiteral("lblInfo"), K::Label, QRect(10, 371, 342, 20), LRB, {}, {}, 7},
        }};
    return design;
}

// ActID must be set before UpdateForm, since both the title and the list are read from it. The
// window deletes itself on closing, so nothing here has to free it.
bool frmPermissions::OpenOn(QWidget* parent, qint64 actId)
{
    auto* window = new frmPermissions;
    window->ActID = actId;
    window->UpdateForm();
    Windows::ShowInFront(window, parent);
    return true;
}

void frmPermissions::RegisterOpener() { Windows::SetOpener(WindowId::Permissions, &frmPermissions::OpenOn); }

frmPermissions::frmPermissions(QWidget* parent)
    : QWidget(parent, Qt::Window), Form(this, DesignTable()), PickCampers(PickCampersWithPicker)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    lstCampers = Control<QTreeWidget>(QStringLiteral("lstCampers"));
    cmdAdd = Control<QPushButton>(QStringLiteral("cmdAdd"));
    cmdRemove = Control<QPushButton>(QStringLiteral("cmdRemove"));
    cmdRestore = Control<QPushButton>(QStringLiteral("cmdRestore"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdApply = Control<QPushButton>(QStringLiteral("cmdApply"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    lblInfo = Control<QLabel>(QStringLiteral("lblInfo"));

    lstCampers->setColumnCount(2);
    lstCampers->setRootIsDecorated(false);
    lstCampers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCampers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstCampers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstCampers->header()->setSectionResizeMode(QHeaderView::Interactive);
    lstCampers->header()->setStretchLastSection(true);
    // Measured before Event_Open restores the saved place. At the design width of 320 this gives
    // the names 272 pixels, and the stretched last section takes the rest.
    lstCampers->setColumnWidth(0, lstCampers->width() * 85 / 100);
    // A view does not take ownership of its delegate; the list is passed as parent so that the
    // delegate is freed with it.
    lstCampers->setItemDelegate(new MarkedRowDelegate(lstCampers));
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QPushButton* button : {cmdAdd, cmdRemove, cmdRestore, cmdOK, cmdApply, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(cmdAdd, &QPushButton::clicked, this, &frmPermissions::cmdAdd_Action);
    connect(cmdRemove, &QPushButton::clicked, this, &frmPermissions::cmdRemove_Action);
    connect(cmdRestore, &QPushButton::clicked, this, &frmPermissions::cmdRestore_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmPermissions::cmdOK_Action);
    connect(cmdApply, &QPushButton::clicked, this, &frmPermissions::cmdApply_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPermissions::cmdCancel_Action);
    // Has to come last: it uses the buttons and the list fetched above.
    Event_Open();
}

void frmPermissions::Event_Open()
{
    RestorePlace();
    // Without both rights the window only shows the list.
    const bool editable = People::MayEditQualifications();
    // Cancel is left out on purpose of this loop, so the window can be closed by button or Escape
    // without the rights.
    for (QPushButton* button : {cmdOK, cmdApply, cmdAdd, cmdRemove, cmdRestore}) button->setEnabled(editable);
    lstCampers->setHeaderLabels({QStringLiteral("Camper"), Data::BunkWord});
}

void frmPermissions::Event_Close() { SavePlace(); }

// OK, Cancel, Escape and the title bar all end here, so the place is saved whichever way the
// window goes. The event is accepted without a question; additions and marks not yet saved are
// dropped with the rows.
void frmPermissions::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

// Only Escape without modifiers cancels. It goes through the button's click, so key and button
// share one path, and other keys keep their normal handling.
void frmPermissions::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPermissions::UpdateForm()
{
    setWindowTitle(QStringLiteral("Camper Qualifications: ") + Events::GetActDescription(ActID));
    UpdateList();
}

// The texts around the number bring their own spaces: "Added " ends with one and " restored"
// begins with one. Plural gets the count to choose the form of the word.
void frmPermissions::ShowCount(qint64 count, const QString& before, const QString& after)
{
    lblInfo->setText(before + QString::number(count) + Plural(QStringLiteral(" Camper"), count) + after);
}

void frmPermissions::UpdateList()
{
    const std::optional<std::vector<People::QualifiedCamper>> campers = People::LoadQualifiedCampers(ActID);
    if (!campers) {
        ShowCount(0);
        return;
    }
    // Every row is rebuilt from the loaded campers, so the selection and any additions or marks
    // that were not saved disappear.
    lstCampers->clear();
    for (const People::QualifiedCamper& camper : *campers) AddRow(camper);
    ShowCount(qint64(campers->size()));
}

// Giving the tree as parent appends the row and makes the tree its owner. ListedCampers reads back
// exactly what is stored here, so a new field has to be added in both.
void frmPermissions::AddRow(const People::QualifiedCamper& camper)
{
    auto* row = new QTreeWidgetItem(lstCampers, {camper.Name, camper.Bunk});
    row->setData(0, kStaffRole, camper.StaffID);
    row->setData(1, kSkillRole, camper.SkillID);
    row->setData(0, kMarkRole, camper.Marked ? QStringLiteral("D") : QString());
}

bool frmPermissions::IsMarked(const QTreeWidgetItem* row) { return row->data(0, kMarkRole).toString() == QLatin1String("D"); }

// Rows marked for deletion count as listed too. Picking such a camper again adds no second row;
// Restore takes the mark back.
bool frmPermissions::CamperInList(qint64 staffId) const
{
    for (int i = 0; i < lstCampers->topLevelItemCount(); ++i)
        if (lstCampers->topLevelItem(i)->data(0, kStaffRole).toLongLong() == staffId) return true;
    return false;
}

// Returns true only when a row was really added, which cmdAdd_Action counts. It is false when the
// store offers no candidate or the camper is listed already.
bool frmPermissions::AddCamper(qint64 staffId)
{
    const std::optional<People::QualifiedCamper> camper = People::QualificationCandidate(ActID, staffId);
    if (!camper || CamperInList(camper->StaffID)) return false;
    AddRow(*camper);
    return true;
}

void frmPermissions::cmdAdd_Action()
{
    qint64 added = 0;
    // Calling an empty std::function would throw, so an unset picker is treated like a cancelled
    // one. Each camper is checked against the rows added just before, so a repeated StaffID counts
    // once: five picks with two already listed show 3 added.
    if (const std::optional<QList<qint64>> picked = PickCampers ? PickCampers() : std::nullopt)
        for (qint64 staffId : *picked)
            if (AddCamper(staffId)) ++added;
    ShowCount(added, QStringLiteral("Added "));
}

// The flag is the state wanted, and selected rows already in that state are skipped, so the count
// covers real changes only. With four rows selected and one of them marked, Remove reports 3.
void frmPermissions::SetMarks(bool marked, const QString& doneText)
{
    qint64 count = 0;
    for (int i = 0; i < lstCampers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstCampers->topLevelItem(i);
        if (!row->isSelected() || IsMarked(row) == marked) continue;
        row->setData(0, kMarkRole, marked ? QStringLiteral("D") : QString());
        ++count;
    }
    // The data change concerns column 0 alone, but the strike line also crosses the bunk column,
    // so the whole view is repainted.
    lstCampers->viewport()->update();
    ShowCount(count, {}, doneText);
}

void frmPermissions::cmdRemove_Action() { SetMarks(true, QStringLiteral(" marked for deletion")); }

void frmPermissions::cmdRestore_Action() { SetMarks(false, QStringLiteral(" restored")); }

// The reverse of AddRow. It returns all rows, including marked ones and additions with SkillID 0,
// so the store receives the full list and not just the changes.
std::vector<People::QualifiedCamper> frmPermissions::ListedCampers() const
{
    std::vector<People::QualifiedCamper> campers;
    for (int i = 0; i < lstCampers->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lstCampers->topLevelItem(i);
        People::QualifiedCamper camper;
        camper.StaffID = row->data(0, kStaffRole).toLongLong();
        camper.SkillID = row->data(1, kSkillRole).toLongLong();
        camper.Name = row->text(0);
        camper.Bunk = row->text(1);
        camper.Marked = IsMarked(row);
        campers.push_back(camper);
    }
    return campers;
}

bool frmPermissions::SaveData()
{
    // A refusal is explained to the user here, while a failure only returns false. The return
    // after the switch covers values outside the three cases.
    switch (People::SaveQualifiedCampers(ActID, ListedCampers())) {
    case People::QualificationSave::Saved: return true;
    case People::QualificationSave::Refused:
        MessageBox(kIconStop, QStringLiteral("You are not allowed to change camper qualifications."), QString(),
                   QStringLiteral("OK"), QString(), QString(), 1);
        return false;
    case People::QualificationSave::Failed: return false;
    }
    return false;
}

void frmPermissions::cmdOK_Action()
{
    // The window closes only after a successful save; otherwise it stays open with the rows as
    // edited.
    if (SaveData()) close();
}

void frmPermissions::cmdApply_Action()
{
    SaveData();
    // Rows added here still carry SkillID 0 after the save. Without the reload, a second Apply
    // would send them as unsaved additions again.
    UpdateList();
}
