/*
 * Lists the reports of missing and extra persons, shows the selected one in a form and saves its
 * notes and its resolved state through MissingPersonStore. UpdateList rebuilds the list and
 * selects a row, that selection runs lstMissing_Change, and UpdateForm then loads the report. MPID
 * names the report in the form, Modified tells of unsaved edits, and filling_ keeps changes made
 * by the code from counting as the user's. Timer1 refreshes the list at intervals; when it meets
 * unsaved edits it stops and leaves it to the one-shot Timer2 to save them and start the refresh
 * again.
 */
#include "ui/camplife/frmMissingPersons.h"

#include "camplife/MissingPersonStore.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/ScopedFlag.h"
#include "model/People.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The status swatch of column 0: green when resolved, else red for a missing
// person and yellow for an extra one. A row without tags (the empty-list row)
// counts as an open missing report.
class MissingSwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class draws the cell first and the swatch goes over it, so the selection colour
    // does not cover the status.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() == 0) {
            // Red is the starting value, and resolved is tested before extra: a resolved extra
            // person is green, not yellow. The two facts come from different cells of the row,
            // resolved from column 0 and extra from column 2, as UpdateList stores them.
            QColor colour(255, 0, 0);
            if (index.data(frmMissingPersons::kCellTagRole).toBool())
                colour = QColor(0, 255, 0);
            else if (index.siblingAtColumn(2).data(frmMissingPersons::kCellTagRole).toLongLong() != 0)
                colour = QColor(255, 255, 0);
            const QRect cell = option.rect;
            // Leaves a gap of two pixels at the left and the top only: a cell of 20 by 18 gets a
            // swatch of 18 by 16 that reaches its right and bottom edges.
            painter->fillRect(QRect(cell.left() + 2, cell.top() + 2, cell.width() - 2, cell.height() - 2), colour);
        }
    }
};

// The list's columns in per cent of its width.
constexpr int kMissingColumnShares[] = {5, 15, 10, 30, 40};

const QString kMissingSaveQuestion = QStringLiteral("Do you want to save the updated record?");

}  // namespace

// The names given here are the ones the constructor looks the controls up by, so the two must be
// changed together. The table is built on the first call and shared by later ones.
const FormDesign& frmMissingPersons::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    auto text = [](const char* caption) { return QString::fromUtf8(caption); };
    static const FormDesign design{
        text("frmMissingPersons"),
        text("Missing Persons"),
        QSize(450, 450),
        QSize(450, 400),
        QSize(32000, 32000),
        {
            {text("cmdClose"), K::Button, QRect(359, 408, 80, 22), RB, text("Close"), {}, 22},
            {text("lstMissing"), K::Tree, QRect(20, 14, 410, 115), AnchorAll, {}, {}, 0},
            {text("txtReportedBy"), K::Edit, QRect(291, 212, 139, 22), LRB, {}, {}, 6},
            {text("Label1"), K::Label, QRect(248, 212, 31, 20), LB, text("By:")},
            {text("Label5"), K::Label, QRect(20, 212, 76, 20), LB, text("Reported:")},
            {text("txtReportDate"), K::Edit, QRect(100, 212, 136, 22), LB, {}, {}, 2},
            {text("txtNotes1"), K::PlainTextEdit, QRect(100, 246, 330, 53), LRB, {}, {}, 16},
            {text("Label3"), K::Label, QRect(20, 246, 44, 20), LB, text("Notes:")},
            {text("cmdSave"), K::Button, QRect(20, 408, 80, 22), LB, text("Save"), {}, 17},
            {text("chResolved"), K::Check, QRect(20, 311, 76, 20), LB, text("Resolved"), {}, 23},
            {text("Label2"), K::Label, QRect(248, 311, 31, 20), LB, text("By:")},
            {text("txtResolvedDate"), K::Edit, QRect(100, 311, 136, 22), LB, {}, {}, 25},
            {text("txtResolvedBy"), K::Edit, QRect(291, 311, 139, 22), LRB, {}, {}, 26},
            {text("Label4"), K::Label, QRect(20, 343, 44, 20), LB, text("Notes:")},
            {text("txtNotes2"), K::PlainTextEdit, QRect(100, 343, 330, 53), LRB, {}, {}, 28},
            {text("lblName"), K::Label, QRect(20, 145, 76, 20), LB, text("Name:")},
            {text("txtName"), K::Edit, QRect(100, 144, 330, 22), LRB, {}, {}, 30},
            {text("Label7"), K::Label, QRect(20, 178, 76, 20), LB, text("Event:")},
            {text("txtEvent"), K::Edit, QRect(100, 178, 330, 22), LRB, {}, {}, 32},
            {text("cmdRefresh"), K::Button, QRect(120, 408, 80, 22), LB, text("Refresh"), {}, 33},
        },
    };
    return design;
}

frmMissingPersons* frmMissingPersons::Instance() { return SingleWindow<frmMissingPersons>::Instance(); }

frmMissingPersons* frmMissingPersons::OpenInstance() { return SingleWindow<frmMissingPersons>::OpenInstance(); }

void frmMissingPersons::RegisterOpener()
{
    // There is no id to pass on: the window is about all reports, so the number given by the
    // caller is ignored. The second opener below gives the People code its own way to the same
    // single window.
    Windows::SetOpener(WindowId::MissingPersons, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
    People::SetMissingPersonsOpener([] { Windows::ShowInFront(Instance()); });
}

frmMissingPersons::frmMissingPersons(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable())
{
    // Closing destroys the window, so the next Instance call has to build a new one and no pointer
    // to it may be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));
    lstMissing = Control<QTreeWidget>(QStringLiteral("lstMissing"));
    txtReportedBy = Control<QLineEdit>(QStringLiteral("txtReportedBy"));
    txtReportDate = Control<QLineEdit>(QStringLiteral("txtReportDate"));
    txtNotes1 = Control<QPlainTextEdit>(QStringLiteral("txtNotes1"));
    cmdSave = Control<QPushButton>(QStringLiteral("cmdSave"));
    chResolved = Control<QCheckBox>(QStringLiteral("chResolved"));
    txtResolvedDate = Control<QLineEdit>(QStringLiteral("txtResolvedDate"));
    txtResolvedBy = Control<QLineEdit>(QStringLiteral("txtResolvedBy"));
    txtNotes2 = Control<QPlainTextEdit>(QStringLiteral("txtNotes2"));
    lblName = Control<QLabel>(QStringLiteral("lblName"));
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtEvent = Control<QLineEdit>(QStringLiteral("txtEvent"));
    cmdRefresh = Control<QPushButton>(QStringLiteral("cmdRefresh"));

    lstMissing->setColumnCount(5);
    lstMissing->setHeaderHidden(true);
    lstMissing->setRootIsDecorated(false);
    lstMissing->setItemsExpandable(false);
    lstMissing->setSelectionMode(QAbstractItemView::SingleSelection);
    lstMissing->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstMissing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstMissing->setDragEnabled(false);
    lstMissing->header()->setStretchLastSection(false);
    // The view does not take ownership of a delegate; the list is given as its parent so that it
    // is deleted with it.
    lstMissing->setItemDelegate(new MissingSwatchDelegate(lstMissing));
    // The filter sits on the viewport because its width, without the scroll bar, is what
    // SizeListColumns divides up.
    lstMissing->viewport()->installEventFilter(this);
    SizeListColumns();

    // The code fills these fields. Read-only stops typing but not the textChanged signal, so
    // setText still reaches the handlers connected below.
    for (QLineEdit* field : {txtReportedBy, txtReportDate, txtResolvedDate, txtResolvedBy, txtName, txtEvent})
        field->setReadOnly(true);
    txtReportDate->setAlignment(Qt::AlignCenter);
    txtResolvedDate->setAlignment(Qt::AlignCenter);
    for (QPlainTextEdit* notes : {txtNotes1, txtNotes2}) {
        notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        notes->setTabChangesFocus(true);
        notes->setEnabled(false);
    }
    // The Resolved box is not disabled here; that happens when Event_Open calls UpdateList, which
    // goes through EnableForm(false).
    cmdSave->setEnabled(false);
    for (QPushButton* button : {cmdClose, cmdSave, cmdRefresh}) button->setAutoDefault(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kRefreshPeriod);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kPendingSavePeriod);
    // Fires once per start, so a pending save is tried once and Timer1 then takes over again.
    Timer2->setSingleShot(true);

    connect(cmdClose, &QPushButton::clicked, this, &frmMissingPersons::cmdClose_Action);
    connect(lstMissing, &QTreeWidget::itemSelectionChanged, this, &frmMissingPersons::lstMissing_Change);
    connect(txtNotes1, &QPlainTextEdit::textChanged, this, &frmMissingPersons::txtNotes1_TextChange);
    connect(cmdSave, &QPushButton::clicked, this, &frmMissingPersons::cmdSave_Action);
    connect(chResolved, &QCheckBox::toggled, this, &frmMissingPersons::chResolved_Action);
    connect(txtResolvedDate, &QLineEdit::textChanged, this, &frmMissingPersons::txtResolvedDate_TextChange);
    connect(txtResolvedBy, &QLineEdit::textChanged, this, &frmMissingPersons::txtResolvedBy_TextChange);
    connect(txtNotes2, &QPlainTextEdit::textChanged, this, &frmMissingPersons::txtNotes2_TextChange);
    connect(Timer1, &QTimer::timeout, this, &frmMissingPersons::Timer1_Action);
    connect(Timer2, &QTimer::timeout, this, &frmMissingPersons::Timer2_Action);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMissingPersons::cmdRefresh_Action);

    Timer1->start();
    // Started along with the refresh, so Timer2_Action also runs once some time after opening;
    // without edits it just refreshes the list.
    Timer2->start();
}

// Also covers a window destroyed without a close event, for example together with its parent.
// After a normal close this is the second call.
frmMissingPersons::~frmMissingPersons() { SingleWindow<frmMissingPersons>::Release(this); }

// ---------------------------------------------------------------- opening and closing

void frmMissingPersons::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as when a minimized window is
    // restored. Only the first show made by the program counts as opening.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void frmMissingPersons::Event_Open()
{
    RestorePlace();
    // However it was opened, the window is shown now: the automatic opening
    // leaves it alone until it closes.
    People::MissingPersonsShown = true;
    // No report is asked for, so the list opens without a selection and the form stays empty.
    UpdateList(0);
    // UpdateList leaves this mark alone when the read fails, so it is cleared here in either case.
    Modified = false;
}

void frmMissingPersons::changeEvent(QEvent* event)
{
    // Activation can change before the first list is read and while the window is closing; opened_
    // and closed_ keep the database from being read at those times.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_ && !closed_) Event_Activate();
    QWidget::changeEvent(event);
}

// Coming back to the window refreshes it. Passing Modified on means that a visit to another window
// does not cost the user what was typed.
void frmMissingPersons::Event_Activate() { UpdateList(MPID, Modified); }

void frmMissingPersons::Event_Close()
{
    People::MissingPersonsShown = false;
    SavePlace();
}

void frmMissingPersons::closeEvent(QCloseEvent* event)
{
    // The close box drops unsaved edits without a question.
    if (!closed_) {
        // Set first, so that the activation changes of the closing itself no longer cause a
        // refresh, and so that a second close event does not repeat the steps.
        closed_ = true;
        SingleWindow<frmMissingPersons>::Release(this);
        // Deletion on close is deferred, so the object lives on for a moment; a timer still
        // running could fire in that time.
        Timer1->stop();
        Timer2->stop();
        Event_Close();
    }
    QWidget::closeEvent(event);
}

void frmMissingPersons::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the way of the Close button and so asks about unsaved edits, unlike the
        // close box.
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmMissingPersons::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport narrows too when the scroll bar comes.
    if (watched == lstMissing->viewport() && event->type() == QEvent::Resize) SizeListColumns();
    return QWidget::eventFilter(watched, event);
}

void frmMissingPersons::SizeListColumns()
{
    const int width = lstMissing->viewport()->width();
    // The shares add up to 100 and each width is rounded down, so the columns never exceed the
    // viewport. At 410 pixels they are 20, 61, 41, 123 and 164, together 409. This matters because
    // the horizontal scroll bar is switched off.
    for (int column = 0; column < 5; ++column)
        lstMissing->setColumnWidth(column, width * kMissingColumnShares[column] / 100);
}

bool frmMissingPersons::AskToSave()
{
    // True only for the Save button. Any other answer makes the callers go on without saving.
    return MessageBox(kIconQuestion, kMissingSaveQuestion, QString(), QStringLiteral("Save"), QString(),
                      QStringLiteral("Cancel"), 1) == 1;
}

void frmMissingPersons::cmdClose_Action()
{
    if (Modified && AskToSave()) SaveRecord();
    close();
}

// ---------------------------------------------------------------- the list

void frmMissingPersons::UpdateList(qint64 mpid, bool keepEdits)
{
    // The list is emptied and filled under filling_, because clearing it and selecting a row both
    // signal a selection change. With keepEdits the row is selected again under the flag, so the
    // form is not reloaded over the edits. Without it the row is selected after the flag is gone,
    // just so that the form does load.
    std::vector<MissingPersonStore::ListRow> rows;
    const bool read = Data::DBConnected && MissingPersonStore::LoadList(rows);
    int toSelect = -1;
    {
        const Data::ScopedFlag filling(filling_);
        lstMissing->clear();
        if (read && rows.empty()) {
            auto* item = new QTreeWidgetItem(
                QStringList{QString(), QString(), QString(), QStringLiteral("No Missing Campers or Staff"), QString()});
            // The tag 0 marks a row without a report. It can be selected like the others, and
            // UpdateForm then asks for report 0.
            item->setData(0, kRowTagRole, QStringLiteral("0"));
            lstMissing->addTopLevelItem(item);
        }
        for (const MissingPersonStore::ListRow& row : rows) {
            auto* item = new QTreeWidgetItem(QStringList{
                QString(), row.ReportDate.isValid() ? TimeText(row.ReportDate) : QString(),
                row.Extra != 0 ? QStringLiteral("Extra") : QStringLiteral("Missing"), row.Person, row.Event});
            // The tags carry what the texts cannot: the key that UpdateForm loads by, and the two
            // values MissingSwatchDelegate picks its colour from.
            item->setData(0, kRowTagRole, row.MPID);
            item->setData(0, kCellTagRole, row.Resolved);
            item->setData(2, kCellTagRole, row.Extra);
            lstMissing->addTopLevelItem(item);
            // Remembers the position of the wanted report. It stays -1 when the report is no
            // longer listed or when mpid is 0 and no row has that number.
            if (row.MPID == mpid) toSelect = lstMissing->topLevelItemCount() - 1;
        }
        // Unsaved edits stay in the form; only the list follows the database.
        if (keepEdits && toSelect >= 0) lstMissing->setCurrentItem(lstMissing->topLevelItem(toSelect));
    }
    // MPID and the form are kept even when the edited report has dropped out of the list.
    // SaveRecord goes by MPID and not by the selected row, so the edits still reach their own
    // report.
    if (keepEdits) {
        // Begins a full new period after a successful read. A timer that Timer1_Action stopped
        // because of pending edits must stay stopped until Timer2 has run, hence the test.
        if (read && Timer1->isActive()) Timer1->start();
        return;
    }
    // The form shown so far goes with the old list.
    MPID = 0;
    // Callers pass MPID itself as the argument. It is taken by value, so setting the member to 0
    // above does not lose the report to select.
    EnableForm(false);
    if (!read) return;
    // Must be false before the next line: selecting the row runs lstMissing_Change, which would
    // otherwise ask to save a form that has just been emptied.
    Modified = false;
    if (toSelect >= 0) lstMissing->setCurrentItem(lstMissing->topLevelItem(toSelect));
    if (Timer1->isActive()) Timer1->start();
}

void frmMissingPersons::lstMissing_Change()
{
    // UpdateList is at work and decides by itself what becomes of the form.
    if (filling_) return;
    const QList<QTreeWidgetItem*> selected = lstMissing->selectedItems();
    if (selected.isEmpty()) {
        MPID = 0;
        EnableForm(false);
        return;
    }
    // Asked before UpdateForm, which overwrites the fields and clears Modified.
    if (Modified && AskToSave()) SaveRecord();
    UpdateForm();
}

// ---------------------------------------------------------------- the form

void frmMissingPersons::UpdateForm()
{
    const QList<QTreeWidgetItem*> selected = lstMissing->selectedItems();
    if (selected.isEmpty()) return;
    // The empty-list row holds its tag as text and real rows as a number; both convert here.
    const qint64 id = selected.front()->data(0, kRowTagRole).toLongLong();
    MissingPersonStore::Report report;
    // A failed read leaves the form, its report and the flags as they were.
    if (!Data::DBConnected || !MissingPersonStore::LoadReport(id, report)) return;
    if (report.MPID != 0) {
        // Covers all the fields below. Without it each setText would mark the report as edited the
        // moment it is shown.
        const Data::ScopedFlag filling(filling_);
        EnableForm(true);
        lblName->setText(report.Extra == 1 ? QStringLiteral("Extra") : QStringLiteral("Missing"));
        txtName->setText(report.Person);
        txtEvent->setText(report.Event);
        txtReportDate->setText(report.ReportDate.isValid() ? DateTimeText(report.ReportDate) : QString());
        txtReportedBy->setText(report.ReportedBy);
        txtNotes1->setPlainText(report.ReportNotes);
        // A changed tick fires chResolved_Action. Under filling_ that returns at once; otherwise
        // the present time and user would take the place of the stored ones.
        chResolved->setChecked(report.Resolved);
        txtResolvedDate->setText(report.Resolved && report.ResolvedDate.isValid() ? DateTimeText(report.ResolvedDate)
                                                                                   : QString());
        txtResolvedBy->setText(report.Resolved ? report.ResolvedBy : QString());
        txtNotes2->setPlainText(report.ResolvedNotes);
        // Kept for SaveRecord, which sends Seq and the person's id back to the store along with
        // the edits. Neither is shown in the form.
        Seq = report.Seq;
        staffId_ = report.StaffId;
    }
    // A report gone meanwhile (or the empty-list row) leaves the form as it was.
    MPID = report.MPID;
    Modified = false;
    // Shows that the Resolved box has not been touched since loading; from here on only
    // chResolved_Action sets it.
    ResolvedTimeChanged = false;
    // Started without a test, unlike in UpdateList: a freshly loaded report has no edits, so a
    // refresh stopped for earlier ones can go on.
    Timer1->start();
}

void frmMissingPersons::EnableForm(bool enabled)
{
    // The other fields are read-only throughout and need no switching.
    for (QWidget* control : std::initializer_list<QWidget*>{txtNotes1, chResolved, txtNotes2, cmdSave})
        control->setEnabled(enabled);
    if (enabled) return;
    // Emptying the form is the program's doing, so it must not set Modified or run the Resolved
    // action.
    const Data::ScopedFlag filling(filling_);
    txtName->clear();
    txtEvent->clear();
    txtReportDate->clear();
    txtReportedBy->clear();
    txtNotes1->clear();
    chResolved->setChecked(false);
    txtResolvedBy->clear();
    txtResolvedDate->clear();
    txtNotes2->clear();
}

void frmMissingPersons::MarkEdited()
{
    // The one place where the text handlers tell typing from filling; code that sets these fields
    // without meaning an edit has to hold filling_.
    if (filling_) return;
    Modified = true;
}

void frmMissingPersons::txtNotes1_TextChange() { MarkEdited(); }
void frmMissingPersons::txtResolvedDate_TextChange() { MarkEdited(); }
void frmMissingPersons::txtResolvedBy_TextChange() { MarkEdited(); }
void frmMissingPersons::txtNotes2_TextChange() { MarkEdited(); }

void frmMissingPersons::chResolved_Action()
{
    if (filling_) return;
    Modified = true;
    if (chResolved->isChecked()) {
        // Ticking the box stamps the present time and the current user into the form; unticking
        // clears both. They reach the database only with a save.
        txtResolvedDate->setText(DateTimeText(QDateTime::currentDateTime()));
        txtResolvedBy->setText(UserFullName(Data::CurrentUserID));
    } else {
        txtResolvedDate->clear();
        txtResolvedBy->clear();
    }
    // Tells the store that the resolved stamp is new. It stays set when the box is toggled back:
    // unticking and ticking a resolved report leaves it resolved, but with a new time.
    ResolvedTimeChanged = true;
}

bool frmMissingPersons::SaveRecord()
{
    // True means that nothing is left to save, also when there was nothing to begin with; false
    // means that the edits are still waiting.
    if (!Modified) return true;
    // Nothing is shown: there is nothing to save.
    if (MPID == 0) {
        // Dropping the mark lets Timer1 go on with plain refreshes and not wait for a save that
        // has no report.
        Modified = false;
        return true;
    }
    MissingPersonStore::ReportEdit edit;
    edit.MPID = MPID;
    edit.StaffId = staffId_;
    edit.Seq = Seq;
    edit.ReportNotes = txtNotes1->toPlainText();
    edit.Resolved = chResolved->isChecked();
    edit.ResolvedTimeChanged = ResolvedTimeChanged;
    edit.ResolvedNotes = txtNotes2->toPlainText();
    // A refused or failed save keeps Seq as loaded and the edits in the form.
    if (MissingPersonStore::Save(edit) != MissingPersonStore::SaveResult::Saved) return false;
    // Follows the save by one: a report loaded with 7 is now held as 8. When UpdateList finds the
    // row again, UpdateForm replaces this with the number read from the store.
    Seq = edit.Seq + 1;
    // Cleared before the refresh, so that the row selected by UpdateList does not bring up the
    // save question for edits just written.
    Modified = false;
    UpdateList(MPID);
    return true;
}

void frmMissingPersons::cmdSave_Action()
{
    if (Modified) SaveRecord();
}

// ---------------------------------------------------------------- refreshing

void frmMissingPersons::Timer1_Action()
{
    // Without edits the list and the form can both be read again, and the same report is selected
    // anew.
    if (!Modified) {
        UpdateList(MPID);
        return;
    }
    // Pending edits: no refresh until the one-shot save has run.
    Timer1->stop();
    // From here the user has one period of Timer2 before the edits are saved without a question.
    Timer2->start();
}

void frmMissingPersons::Timer2_Action()
{
    // Saved first, because the refresh that follows reloads the form from the database.
    if (Modified) SaveRecord();
    UpdateList(MPID);
    // The refresh goes on, whether or not the edited report is still listed.
    if (!closed_) Timer1->start();
}

// With unsaved edits only the list is read again; otherwise the report in the form is loaded anew
// as well.
void frmMissingPersons::cmdRefresh_Action() { UpdateList(MPID, Modified); }
