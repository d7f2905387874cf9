/*
 * Lists the free times of a finished search and creates events from the rows the user selects.
 * Open fills the window from the results before showing it, and AddRow puts each result both in
 * the visible list and in rows_, at the same position. OK maps the selected list rows back to
 * rows_ by that position and hands them to FindTime::CreateEvents with BunkID. The outcome decides
 * whether the window closes or stays for another choice.
 */
#include "ui/mainwindow/frmFindTime.h"

#include "data/MessageBox.h"
#include "grid/FreeTimeEvents.h"
#include "ui/controls/Anchors.h"
#include "ui/dialogs/GridDialogs.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// Built on the first call and shared by all windows of this class; the constructor finds its
// controls by the names given here.
const FormDesign& frmFindTime::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    static const FormDesign design{
        text("frmFindTime"),
        text("Find Time"),
        QSize(275, 350),
        QSize(275, 350),
        QSize(32000, 32000),
        {
            {text("lblSelect"), K::Label, QRect(20, 4, 235, 41), AnchorLeft | AnchorTop | AnchorRight, text("Select...")},
            {text("lstSelect"), K::Tree, QRect(20, 54, 235, 242), AnchorAll, {}, {}, 2},
            {text("cmdOK"), K::Button, QRect(20, 308, 80, 22), AnchorLeft | AnchorBottom, text("OK"), {}, 7},
            {text("cmdCancel"), K::Button, QRect(175, 308, 80, 22), AnchorRight | AnchorBottom, text("Cancel"), {}, 8},
        }};
    return design;
}

void frmFindTime::RegisterOpener()
{
    FindTime::SetResultsOpener([](const FindTime::Results& results) { Open(results); });
}

frmFindTime* frmFindTime::Open(const FindTime::Results& results)
{
    auto* window = new frmFindTime;
    window->lblSelect->setText(results.Prompt);
    window->lstSelect->setHeaderLabels(results.Headings);
    window->BunkID = results.BunkID;
    for (const FindTime::Row& row : results.Rows) window->AddRow(row);
    window->show();
    return window;
}

frmFindTime::frmFindTime(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    // Open creates the window without a parent, so closing it is what frees it. A pointer returned
    // by Open must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Design().Title);
    lblSelect = Control<QLabel>(QStringLiteral("lblSelect"));
    lstSelect = Control<QTreeWidget>(QStringLiteral("lstSelect"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));

    lblSelect->setWordWrap(true);
    lstSelect->setColumnCount(2);
    lstSelect->setHeaderLabels({QStringLiteral("Time"), QString()});
    lstSelect->setRootIsDecorated(false);
    lstSelect->setUniformRowHeights(true);
    lstSelect->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSelect->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSelect->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSelect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The first column gets 60 percent of the list's design width of 235, which is 141 pixels. The
    // horizontal scroll bar is off, so a much wider first column would push the second out of
    // view.
    lstSelect->setColumnWidth(0, 235 * 60 / 100);
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmFindTime::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFindTime::cmdCancel_Action);
    connect(lstSelect, &QTreeWidget::itemDoubleClicked, this, &frmFindTime::lstSelect_DoubleClick);
    Event_Open();
}

void frmFindTime::Event_Open() { RestorePlace(); }
void frmFindTime::Event_Close() { SavePlace(); }

void frmFindTime::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
}

// Item i of the list and rows_[i] must describe the same result, because OK uses the list index on
// rows_. Sorting the list, or removing an item from it alone, would create events for the wrong
// rows.
void frmFindTime::AddRow(const FindTime::Row& row)
{
    auto* item = new QTreeWidgetItem(QStringList{row.TimeText, row.ActLocName});
    item->setData(0, Qt::UserRole, row.Tag);
    item->setData(1, Qt::UserRole, row.ActLocID);
    lstSelect->addTopLevelItem(item);
    rows_.push_back(row);
}

void frmFindTime::OK()
{
    std::vector<FindTime::Row> chosen;
    // Walking the list from the top gives the chosen rows in list order, whatever order they were
    // selected in.
    for (int i = 0; i < lstSelect->topLevelItemCount(); ++i)
        if (lstSelect->topLevelItem(i)->isSelected()) chosen.push_back(rows_[static_cast<size_t>(i)]);
    const qint64 n = static_cast<qint64>(chosen.size());
    // With nothing selected, the rights check, the question and the creation are all skipped and
    // the window just closes. One row is created without a question; three rows ask "Really create
    // 3 Events?", and any answer but the first button leaves the window open with its selection.
    if (n > 0 && !GridDialogs::CheckUpdateRight()) return;
    if (n > 1 &&
        MessageBox(kIconQuestion, QStringLiteral("Really create ") + QString::number(n) + QStringLiteral(" Events?"),
                   QString(), QStringLiteral("Create ") + QString::number(n) + QStringLiteral(" Events"), QString(),
                   QStringLiteral("Cancel"), 1) != 1)
        return;
    if (n > 0) {
        switch (FindTime::CreateEvents(BunkID, chosen)) {
        case FindTime::Created::Done:
        case FindTime::Created::NothingToDo: break;
        case FindTime::Created::OutsideDept:
            // The window stays open after the message, so the user can choose other rows.
            GridDialogs::TellActLocOutsideDept();
            return;
        // Nothing was written (the failure has been shown): the rows stay for another try.
        case FindTime::Created::Failed: return;
        }
    }
    close();
}

void frmFindTime::cmdOK_Action() { OK(); }
// Acts on the whole selection, just as the OK button does, and not on the clicked item as such.
void frmFindTime::lstSelect_DoubleClick() { OK(); }
void frmFindTime::cmdCancel_Action() { close(); }
