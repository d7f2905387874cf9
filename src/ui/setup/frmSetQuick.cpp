/*
 * Lets the user pick one activity-location, or a special row, from a searchable list in a modal
 * dialog. The opener puts the caller's target into the static QuickActLocID; ShowModal fills the
 * list, selects that target's row and then zeroes the value, so that OK is what sets it again.
 * Typing and the timer go to the type-ahead helper, which can also call OK. Each use ends by
 * releasing the single instance, while the result stays in the static.
 */
#include "ui/setup/frmSetQuick.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "setup/SelectorList.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/widgets/TypeAhead.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

frmSetQuick::ModalScript& Script()
{
    static frmSetQuick::ModalScript script;
    return script;
}

constexpr int kKeyRole = Qt::UserRole;

}  // namespace

qint64 frmSetQuick::QuickActLocID = 0;

frmSetQuick* frmSetQuick::Instance() { return SingleWindow<frmSetQuick>::Instance(); }

void frmSetQuick::SetModalScript(ModalScript script) { Script() = std::move(script); }

void frmSetQuick::RegisterOpener()
{
    // The opener blocks until the window is closed and returns true after Cancel too; the result
    // is in QuickActLocID, not in the return value.
    Windows::SetOpener(WindowId::SetQuick, [](QWidget*, qint64 target) {
        QuickActLocID = target;
        Instance()->ShowModal();
        return true;
    });
}

const FormDesign& frmSetQuick::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    constexpr unsigned kAcross = AnchorLeft | AnchorTop | AnchorRight;
    static const FormDesign design{
        QStringLiteral("frmSetQuick"),
        QStringLiteral("Set Lightning Mode"),
        QSize(275, 400),
        QSize(275, 315),
        QSize(32000, 32000),
        {
            {QStringLiteral("StaticText4"), K::Label, QRect(20, 10, 235, 20), kAcross, QStringLiteral("Select Activity:")},
            {QStringLiteral("txtInput"), K::Edit, QRect(20, 32, 235, 22), kAcross, {}, {}, 0},
            {QStringLiteral("lstQuickActLoc"), K::List, QRect(20, 62, 235, 290), AnchorAll, {}, {}, 1},
            {QStringLiteral("cmdOK"), K::Button, QRect(20, 364, 80, 22), AnchorLeft | AnchorBottom, QStringLiteral("OK"),
             {}, 2},
            {QStringLiteral("cmdCancel"), K::Button, QRect(110, 364, 80, 22), AnchorLeft | AnchorBottom,
             QStringLiteral("Cancel"), {}, 3},
        }};
    return design;
}

frmSetQuick::frmSetQuick(QWidget* parent) : QDialog(parent), Form(this, DesignTable())
{
    setModal(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    lstQuickActLoc()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstQuickActLoc()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdOK()->setDefault(true);
    // Built before the connections below, because the text and timer slots go straight through
    // typeAhead_. Timer1 has to exist by now, as it is handed over here.
    typeAhead_ = new TypeAheadSearch(txtInput(), lstQuickActLoc(), Timer1, cmdOK(), [this] { OK(); },
                                     {/*TrimKey*/ true, /*TakesEnter*/ false});

    connect(cmdOK(), &QPushButton::clicked, this, &frmSetQuick::cmdOK_Action);
    connect(cmdCancel(), &QPushButton::clicked, this, &frmSetQuick::cmdCancel_Action);
    connect(lstQuickActLoc(), &QListWidget::itemDoubleClicked, this, &frmSetQuick::lstQuickActLoc_DoubleClick);
    connect(txtInput(), &QLineEdit::textChanged, this, &frmSetQuick::txtInput_TextChange);
    connect(Timer1, &QTimer::timeout, this, &frmSetQuick::Timer1_Action);
}

QPushButton* frmSetQuick::cmdOK() const { return Control<QPushButton>(QStringLiteral("cmdOK")); }
QPushButton* frmSetQuick::cmdCancel() const { return Control<QPushButton>(QStringLiteral("cmdCancel")); }
QListWidget* frmSetQuick::lstQuickActLoc() const { return Control<QListWidget>(QStringLiteral("lstQuickActLoc")); }
QLabel* frmSetQuick::StaticText4() const { return Control<QLabel>(QStringLiteral("StaticText4")); }
QLineEdit* frmSetQuick::txtInput() const { return Control<QLineEdit>(QStringLiteral("txtInput")); }

qint64 frmSetQuick::ShowModal()
{
    Event_Open();
    // The guard turns null if the window is destroyed during the modal loop; the steps after the
    // loop touch the window only while it is set, and the returned value is static.
    QPointer<frmSetQuick> self(this);
    if (Script()) {
        show();
        txtInput()->setFocus(Qt::OtherFocusReason);
        Script()(*this);
        if (self && isVisible()) reject();
    } else {
        exec();
    }
    if (self) {
        // The instance is released before the deletion is queued; deleteLater keeps this object
        // alive until control is back in an event loop.
        SingleWindow<frmSetQuick>::Release(this);
        deleteLater();
    }
    return QuickActLocID;
}

void frmSetQuick::Event_Open()
{
    RestorePlace();
    QList<Selector::Row> rows;
    const bool read = Selector::QuickRows(rows);
    lstQuickActLoc()->clear();
    // One flag per row, in list order: with keys -1, 12 and 15 and a target of 12 the flags are
    // false, true, false.
    QList<bool> selected;
    for (const Selector::Row& row : std::as_const(rows)) {
        auto* item = new QListWidgetItem(row.Text, lstQuickActLoc());
        item->setData(kKeyRole, row.Key);
        // The unschedule row is never selected at the start.
        selected << (row.Key != Selector::kQuickUnschedule && row.Key == QuickActLocID);
    }
    SelectListRows(lstQuickActLoc(), selected);
    // Zeroed only after the loop has compared the rows with it. When the read fails the caller's
    // target stays, and Cancel then returns it unchanged.
    if (read) QuickActLocID = 0;
}

// Both accept and reject end here, so the place is saved whichever way the user leaves.
void frmSetQuick::done(int result)
{
    SavePlace();
    QDialog::done(result);
}

// Extended selection allows no row or several, so the count is checked here: anything but one row
// shows the message and keeps the window open with QuickActLocID untouched.
void frmSetQuick::OK()
{
    const QList<QListWidgetItem*> chosen = lstQuickActLoc()->selectedItems();
    if (chosen.size() != 1) {
        MessageBox(kIconStop, QStringLiteral("Select an Activity and Level"), QString(), QString(), QString(), QString(),
                   1);
        return;
    }
    QuickActLocID = chosen.first()->data(kKeyRole).toLongLong();
    accept();
}

void frmSetQuick::cmdOK_Action() { OK(); }

void frmSetQuick::lstQuickActLoc_DoubleClick() { OK(); }

void frmSetQuick::cmdCancel_Action() { reject(); }

void frmSetQuick::txtInput_TextChange() { typeAhead_->TextChange(); }

void frmSetQuick::Timer1_Action() { typeAhead_->PreType(); }
