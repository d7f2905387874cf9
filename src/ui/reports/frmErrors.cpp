#include "reports/frmErrors.h"

#include "app/Pictures.h"
#include "controls/Anchors.h"
#include "controls/SwitchButton.h"
#include "data/Data.h"
#include "orvo/Orvo.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace Controls;

namespace {

constexpr int kItemTypeRole = Qt::UserRole + 1;
constexpr int kRecordIdRole = Qt::UserRole + 2;

}  // namespace

const FormDesign& frmErrors::DesignTable()
{
    using K = ControlKind;
    static const FormDesign design{
        QStringLiteral("frmErrors"),
        QStringLiteral("Untitled"),
        QSize(650, 300),
        QSize(650, 300),
        QSize(32000, 32000),
        {
            {QStringLiteral("cmdDays"), K::Button, QRect(20, 10, 40, 40), AnchorLeft | AnchorTop, {}, {}, 1},
            {QStringLiteral("cmdRefresh"), K::Button, QRect(320, 10, 120, 40), AnchorRight | AnchorTop, QStringLiteral("Refresh"), {}, 2},
            {QStringLiteral("swAutoRefresh"), K::Custom, QRect(465, 17, 35, 20), AnchorRight | AnchorTop, {}, {}, 3, -1,
             [](QWidget* parent) -> QWidget* { return new SwitchButton(parent); }},
            {QStringLiteral("lblAutoRefresh"), K::Label, QRect(510, 12, 95, 35), AnchorRight | AnchorTop,
             QStringLiteral("Automatic Refresh")},
            {QStringLiteral("lstItems"), K::Tree, QRect(10, 60, 630, 230), AnchorAll, {}, {}, 0},
        }};
    return design;
}

frmErrors::frmErrors(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    lstItems = Control<QTreeWidget>(QStringLiteral("lstItems"));
    cmdRefresh = Control<QPushButton>(QStringLiteral("cmdRefresh"));
    swAutoRefresh = Control<SwitchButton>(QStringLiteral("swAutoRefresh"));
    lblAutoRefresh = Control<QLabel>(QStringLiteral("lblAutoRefresh"));
    cmdDays = Control<QPushButton>(QStringLiteral("cmdDays"));
    lstItems->setColumnCount(1);
    lstItems->setHeaderHidden(true);
    lstItems->setRootIsDecorated(false);
    lstItems->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdDays->setIcon(Pictures::calendar());
    cmdRefresh->setIcon(Pictures::refresh());
    lblAutoRefresh->setWordWrap(true);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { Rerun(); });
    connect(swAutoRefresh, &SwitchButton::Action, this, [this] {
        if (swAutoRefresh->Value() && isVisible()) Rerun();
    });
    connect(cmdDays, &QPushButton::clicked, this, [this] {
        if (orvo::ReportRunning()) return;
        orvo::ChooseReportDays(Params, windowTitle());
        Rerun();
    });
}

void frmErrors::Rerun()
{
    if (orvo::ReportRunning()) return;
    if (!orvo::RerunIssueList(*this)) {
        if (!Params.Contains(orvo::kCallbackKey)) swAutoRefresh->SetValue(false);
    }
}

qint64 frmErrors::RowItemType(int row, const QTreeWidget& list)
{
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item ? item->data(0, kItemTypeRole).toLongLong() : 0;
}

qint64 frmErrors::RowRecordID(int row, const QTreeWidget& list)
{
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item ? item->data(0, kRecordIdRole).toLongLong() : 0;
}

void frmErrors::AddRow(const QString& text, qint64 itemType, qint64 recordId)
{
    auto* item = new QTreeWidgetItem(lstItems, QStringList{text});
    item->setData(0, kItemTypeRole, itemType);
    item->setData(0, kRecordIdRole, recordId);
}

void frmErrors::SetTitle(const QString& title) { setWindowTitle(title); }

void frmErrors::HideControls(bool rerunnable, bool dayRange)
{
    if (!rerunnable) {
        cmdRefresh->hide();
        swAutoRefresh->hide();
        lblAutoRefresh->hide();
        cmdDays->hide();
    }
    if (!dayRange) cmdDays->hide();
}

void frmErrors::ClearRows() { lstItems->clear(); }

void frmErrors::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && swAutoRefresh->Value() &&
        !cmdRefresh->isHidden() && cmdRefresh->isEnabled())
        Rerun();
}

void frmErrors::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RestorePlace();
}

void frmErrors::closeEvent(QCloseEvent* event)
{
    SavePlace();
    QWidget::closeEvent(event);
}
