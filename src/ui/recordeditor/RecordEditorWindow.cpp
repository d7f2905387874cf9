/*
 * Runs the life of a list-and-form editor window: opening, loading, saving, adding, deleting and
 * closing. State ties the steps together, holding the key and Seq of the loaded record and its
 * edit flags, and the save, delete and reselect paths read it. Picking a row runs List_Change,
 * which settles the old record's edits, then LoadRecord, which fills the form and moves State on.
 * Freeze mutes selection signals while the program changes the list, and filling_ mutes edit
 * signals while it fills the fields. Lists, records and writes go through virtual store calls that
 * a derived window may replace.
 */
#include "ui/recordeditor/RecordEditorWindow.h"

#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/ScopedFlag.h"
#include "ui/app/Windows.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ColumnLimits.h"
#include "ui/widgets/UpdateInfo.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

template <typename T>
T* EditorControl(const Form& form, const QString& name)
{
    // A wrong name or type fails here, during construction, so the later code can use list_ and
    // updateInfo_ without testing them for null.
    T* control = form.Control<T>(name);
    if (!control) throw std::logic_error("record editor without control " + name.toStdString());
    return control;
}

// A command the window has; nullptr for one it has not.
QPushButton* EditorCommand(const Form& form, const QString& name)
{
    // Only an empty name means "no such command"; a name the form lacks throws like any other
    // missing control. Users of the command pointers must therefore allow for nullptr.
    return name.isEmpty() ? nullptr : EditorControl<QPushButton>(form, name);
}

// The commands that are there.
std::vector<QPushButton*> Present(std::initializer_list<QPushButton*> commands)
{
    std::vector<QPushButton*> present;
    for (QPushButton* command : commands)
        if (command) present.push_back(command);
    return present;
}


}  // namespace

RecordEditorWindow::RecordEditorWindow(const FormDesign& design, const RecordEditor::RecordTable& table,
                                       const QString& listName, QWidget* parent)
    : RecordEditorWindow(design, table, listName, Commands(), parent)
{
}

// The table is kept by reference, so it must outlive the window. The Form base is built before the
// body runs, which is why the body can already look controls up by name.
RecordEditorWindow::RecordEditorWindow(const FormDesign& design, const RecordEditor::RecordTable& table,
                                       const QString& listName, const Commands& commands, QWidget* parent)
    : QWidget(parent, Qt::Window), Form(this, design), table_(table)
{
    // close() ends in the window's deletion, so nothing may rely on the window after it has been
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    list_ = EditorControl<QTreeWidget>(*this, listName);
    updateInfo_ = EditorControl<QLabel>(*this, QStringLiteral("UpdateInfo"));
    ok_ = EditorCommand(*this, commands.OK);
    apply_ = EditorCommand(*this, commands.Apply);
    cancel_ = EditorCommand(*this, commands.Cancel);
    add_ = EditorCommand(*this, commands.Add);
    delete_ = EditorCommand(*this, commands.Delete);

    // Column 0 holds the key and is never seen; column 1 the name.
    list_->setColumnCount(2 + int(table.ListExtraColumns.size()));
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    // Hidden, but still the place where SelectedKey and SelectKey read a row's key from, as
    // decimal text.
    list_->setColumnHidden(0, true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->header()->setStretchLastSection(true);

    updateInfo_->setAlignment(Qt::AlignCenter);
    updateInfo_->setWordWrap(true);
    Controls::SetTextColour(updateInfo_, Controls::StripTextColour());

    // Off until Event_Open knows the table's right; Cancel stays usable throughout.
    for (QPushButton* command : Present({ok_, apply_, add_, delete_})) command->setEnabled(false);
    // The default mark by itself presses nothing in a window that is no QDialog; keyPressEvent
    // picks the same button and clicks it.
    if (QPushButton* enter = ok_ ? ok_ : apply_) enter->setDefault(true);

    connect(list_, &QTreeWidget::itemSelectionChanged, this, &RecordEditorWindow::List_Change);
    if (ok_) connect(ok_, &QPushButton::clicked, this, &RecordEditorWindow::cmdOK_Action);
    if (apply_) connect(apply_, &QPushButton::clicked, this, &RecordEditorWindow::cmdApply_Action);
    if (cancel_) connect(cancel_, &QPushButton::clicked, this, &RecordEditorWindow::cmdCancel_Action);
    if (add_) connect(add_, &QPushButton::clicked, this, &RecordEditorWindow::cmdAdd_Action);
    if (delete_) connect(delete_, &QPushButton::clicked, this, &RecordEditorWindow::cmdDelete_Action);
}

RecordEditorWindow::~RecordEditorWindow() = default;

// ---------------------------------------------------------------- opening and closing

void RecordEditorWindow::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as a restore from minimized. Together
    // with opened_ this makes Event_Open run once, on the program's first show.
    if (!opened_ && !event->spontaneous()) {
        opened_ = true;
        Event_Open();
    }
    QWidget::showEvent(event);
}

void RecordEditorWindow::ShowInFront(QWidget* from) { Windows::ShowInFront(this, from); }

void RecordEditorWindow::Event_Open()
{
    RestorePlace();
    SetupUpdateInfo(this);
    // Asked with key 0, as no record is loaded yet; OfferSave asks again with the key of the
    // loaded record.
    const bool right = RecordEditor::MayChange(table_, 0);
    for (QPushButton* command : Present({ok_, apply_, add_, delete_})) command->setEnabled(right);
    // Without a connection there is nothing to list.
    if (!Data::DBConnected) return;
    // The text fields named after their columns ("txtName" for Name) hold no
    // more than the column; a window may name its other fields itself.
    for (const RecordEditor::Field& field : table_.Fields) {
        if (field.Kind != RecordEditor::Compare::Text) continue;
        const QString name = QStringLiteral("txt") + field.Column;
        for (QLineEdit* edit : findChildren<QLineEdit*>(name)) Controls::LimitToColumn(edit, table_.Table, field.Column);
    }
    // On a first opening State is not loaded, so the list comes up with no row selected and the
    // form waits for a pick.
    UpdateList();
    AfterOpen();
}

void RecordEditorWindow::Event_Close() { SavePlace(); }

void RecordEditorWindow::closeEvent(QCloseEvent* event)
{
    // Unsaved edits are dropped without a question.
    if (!closed_) {
        // A window can receive more than one close event; the flag keeps the withdrawal, the saved
        // place and the release from running twice.
        closed_ = true;
        WithdrawFailedAdd();
        Event_Close();
        ReleaseInstance();
    }
    QWidget::closeEvent(event);
}

void RecordEditorWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A disabled button is not clicked, yet the key is still used up, so Enter does nothing
        // for a user without the right.
        if (QPushButton* enter = ok_ ? ok_ : apply_; enter && enter->isEnabled()) enter->click();
        return;
    case Qt::Key_Escape:
        if (cancel_) cancel_->click();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------- the store calls

bool RecordEditorWindow::ReadList(std::vector<RecordEditor::ListRow>& rows) { return RecordEditor::LoadList(table_, rows); }

bool RecordEditorWindow::ReadRecord(qint64 key, RecordEditor::LoadedRecord& record)
{
    return RecordEditor::LoadRecord(table_, key, record);
}

// State goes along with the values so that the store knows which record, and which Seq of it, the
// form was filled from.
RecordEditor::SaveResult RecordEditorWindow::WriteRecord() { return RecordEditor::Save(table_, State, FormValues()); }

qint64 RecordEditorWindow::AddRecord() { return RecordEditor::Add(table_); }

RecordEditor::Outcome RecordEditorWindow::DeleteRecord() { return RecordEditor::Delete(table_, State, ShownName()); }

// ---------------------------------------------------------------- the list

qint64 RecordEditorWindow::SelectedKey() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? 0 : selected.front()->text(0).toLongLong();
}

void RecordEditorWindow::SelectKey(qint64 key)
{
    // Clearing and setting the selection both raise itemSelectionChanged. Unmuted, List_Change
    // would treat this as a user's pick and could ask to save or load again from inside
    // LoadRecord.
    const Data::ScopedFlag freeze(Freeze);
    list_->clearSelection();
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list_->topLevelItem(row);
        // A key of 0 or less, or one without a row, leaves the list with nothing selected.
        if (key > 0 && item->text(0).toLongLong() == key) {
            list_->setCurrentItem(item);
            item->setSelected(true);
            list_->scrollToItem(item);
            return;
        }
    }
}

void RecordEditorWindow::UpdateList()
{
    std::vector<RecordEditor::ListRow> rows;
    // A failed read keeps the old rows; the list is cleared only once the new ones are in hand.
    if (!ReadList(rows)) return;
    {
        const Data::ScopedFlag freeze(Freeze);
        list_->clear();
        for (const RecordEditor::ListRow& row : rows)
            list_->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(row.Key), row.Name} + row.Extra));
    }
    // The old items are gone, so the selection is made anew from State. With record 7 loaded, row
    // 7 is selected again; if 7 is no longer listed, nothing is selected while the form still
    // holds 7.
    SelectKey(State.Loaded ? State.Key : 0);
}

void RecordEditorWindow::List_Change()
{
    if (Freeze) return;
    // Taken before anything else runs: a save in OfferSave may refill the list and select the old
    // record again, and the picked key would be lost.
    const qint64 key = SelectedKey();
    if (key == 0) {
        SelectionCleared();  // most editors leave the form as it is
        return;
    }
    // Picking the loaded record again does nothing, and edits of child rows alone stay. With
    // Modified set it goes on, offers the save and reads the record afresh.
    if (State.Loaded && key == State.Key && !State.Modified) return;
    // Must come before LoadRecord, because a save writes the form's values into the record State
    // still names.
    OfferSave();
    // Example: Add made record 12, its save failed, and the user picks 5. Record 12 is withdrawn
    // and the list refilled, which loses the selection as State was reset, so row 5 is selected
    // again before it is loaded.
    if (addedKey_ != 0 && addedKey_ != key && addedSaveFailed_) {
        WithdrawFailedAdd();
        UpdateList();
        if (SelectedKey() != key) SelectKey(key);
    }
    // The form still shows the previous record after a failed load, so the selection goes back to
    // it.
    if (!LoadRecord(key)) SelectKey(State.Loaded ? State.Key : 0);
}

void RecordEditorWindow::WithdrawFailedAdd()
{
    // The key is forgotten whatever follows, so a withdrawal is tried at most once. An added
    // record whose save has not failed stays in the store.
    const qint64 key = std::exchange(addedKey_, 0);
    if (key == 0 || !std::exchange(addedSaveFailed_, false)) return;
    // The record belongs to the session the window was loaded in; after it the
    // same key may name another camp's record.
    if (SessionOver()) return;
    // Never saved: nothing of it is worth keeping, and a "[New]" row would
    // stay behind in every list.
    if (RecordEditor::WithdrawAdded(table_, key, addedSeq_) && State.Key == key) {
        // With State empty, a following UpdateList selects nothing and SaveRecord finds nothing to
        // write for the withdrawn key.
        State = RecordEditor::EditorState{};
        EnableForm(false);
    }
}

void RecordEditorWindow::OfferSave()
{
    // Without the right to change the record there is no question; the edits are simply dropped
    // below.
    if (State.Modified && RecordEditor::MayChange(table_, State.Key)) {
        const int answer = MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(),
                                      QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1);
        // Has to run while Modified is still set, since SaveRecord returns at once when no edit is
        // marked. Its result is not looked at: the flags are cleared after a refused save too.
        if (answer == 1) SaveRecord();
    }
    // Child edits alone are dropped without a question.
    State.Modified = false;
    State.ChildrenModified = false;
}

// ---------------------------------------------------------------- the form

void RecordEditorWindow::UpdateForm()
{
    const qint64 key = SelectedKey();
    // No save question here: unsaved edits in the form are overwritten by the stored record.
    if (key != 0) LoadRecord(key);
}

bool RecordEditorWindow::LoadRecord(qint64 key)
{
    RecordEditor::LoadedRecord record;
    if (!ReadRecord(key, record)) return false;
    // The read itself went through but found no such record. The list is refilled to drop the
    // stale row, and State stays with the record shown before.
    if (record.Key == 0) {
        MessageBox(kIconStop, QStringLiteral("This record no longer exists."), QString(), QString(), QString(),
                   QString(), 1);
        UpdateList();
        return false;
    }
    {
        // Setting the controls raises the same change signals as typing. While this flag is on,
        // Edited ignores them, so a freshly loaded record does not count as modified.
        const Data::ScopedFlag filling(filling_);
        // The order gives the derived window the last word: FillForm can disable single fields
        // again or overwrite what the bindings filled.
        EnableForm(true);
        if (bindings_) bindings_->Fill(record);
        FillForm(record);
        updateInfo_->setText(record.UpdatedBy);
    }
    // State moves on only now that the read has succeeded, and before AfterLoad, which can rely on
    // the new key.
    State.Key = record.Key;
    State.Seq = record.Seq;
    State.Session = session_;
    State.Loaded = true;
    State.Modified = false;
    State.ChildrenModified = false;
    // Needed when the record was not picked in the list, as after Add, where the new row is not
    // yet selected.
    SelectKey(record.Key);
    AfterLoad();
    return true;
}

void RecordEditorWindow::Bind(const std::vector<RecordBinding::Binding>& bindings)
{
    bindings_ = std::make_unique<RecordBinding::Bindings>(*this, bindings);
    bindings_->Watch(this, [this] { Edited(); });
}

RecordEditor::Values RecordEditorWindow::FormValues() const
{
    RecordEditor::Values values = bindings_ ? bindings_->Read() : RecordEditor::Values{};
    // Columns are matched without regard to case. If the bindings give Name = "a" and ReadForm
    // gives name = "b", one entry remains, in its old place under Name, with the value "b"; an
    // unmatched column is added at the end.
    for (auto& [column, value] : ReadForm()) {
        auto same = std::find_if(values.begin(), values.end(), [&column](const auto& bound) {
            return bound.first.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (same != values.end())
            same->second = std::move(value);
        else
            values.emplace_back(column, std::move(value));
    }
    return values;
}

void RecordEditorWindow::Edited()
{
    if (!filling_) State.MarkModified();
}

void RecordEditorWindow::WatchEdits(QLineEdit* field)
{
    // textChanged, unlike textEdited, also fires when the program sets the text, so a change made
    // outside LoadRecord's filling counts as an edit.
    connect(field, &QLineEdit::textChanged, this, &RecordEditorWindow::Edited);
}

void RecordEditorWindow::WatchEdits(QPlainTextEdit* field)
{
    connect(field, &QPlainTextEdit::textChanged, this, &RecordEditorWindow::Edited);
}

void RecordEditorWindow::CheckOnLeaving(QLineEdit* field, std::function<bool(const QString&)> check)
{
    // A field may be given several checks. Qt keeps a single installation of the same filter
    // object, so each focus loss runs the loop in eventFilter once, and that loop runs them all.
    leaveChecks_.emplace_back(field, std::move(check));
    field->installEventFilter(this);
}

bool RecordEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or menu taking the focus is no leaving of the field.
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        for (const auto& [field, check] : leaveChecks_) {
            // Disabled fields are passed over: disabling a focused field takes its focus away, and
            // it could not take the focus back.
            if (field != watched || !left || !field->isEnabled()) continue;
            if (!check(field->text())) field->setFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordEditorWindow::WatchEdits(QComboBox* field)
{
    connect(field, &QComboBox::currentIndexChanged, this, &RecordEditorWindow::Edited);
}

void RecordEditorWindow::KeepPopupFilled(QComboBox* popup, qint64 itemType, std::function<void()> fill)
{
    {
        // Refilling a combo box changes its current index; blocked, that does not reach Edited as
        // a user's choice.
        const QSignalBlocker quiet(popup);
        fill();
    }
    std::erase_if(keptPopups_, [popup](const KeptPopup& kept) { return kept.Popup == popup; });
    keptPopups_.push_back({popup, itemType, std::move(fill)});
    // One subscription serves all kept drop-downs; it looks into keptPopups_ at each change, so
    // those added later are covered too.
    if (popupChanges_) return;
    popupChanges_ = std::make_unique<Data::ChangeSubscription>([this](const Data::RecordChange& change) {
        if (change.Part != 0) return;
        const bool kept = std::any_of(keptPopups_.begin(), keptPopups_.end(),
                                      [&](const KeptPopup& p) { return p.ItemType == change.ItemType; });
        if (!kept || popupRefillsDue_.contains(change.ItemType)) return;
        // The feed may tell of a write just before it is made: refill once
        // control is back with the window.
        const bool first = popupRefillsDue_.isEmpty();
        // Changes arriving before the timer fires share one refill. Types 3, 5 and 3 again leave 3
        // and 5 in the list and start a single timer, which is dropped if the window is destroyed
        // first.
        popupRefillsDue_ << change.ItemType;
        if (first) QTimer::singleShot(0, this, &RecordEditorWindow::RefillKeptPopups);
    });
}

void RecordEditorWindow::RefillKeptPopups()
{
    // Emptied before the fills run, so a change reported meanwhile finds an empty list and starts
    // a new timer.
    const QList<qint64> due = std::exchange(popupRefillsDue_, {});
    if (!Data::DBConnected) return;
    for (const KeptPopup& kept : keptPopups_) {
        if (!due.contains(kept.ItemType)) continue;
        QComboBox* popup = kept.Popup;
        // The choice is noted before Fill replaces the entries, because row numbers may shift when
        // entries are added, removed or renamed.
        const bool chosen = popup->currentIndex() >= 0;
        const QVariant key = popup->currentData();
        const QString text = popup->currentText();
        const QSignalBlocker quiet(popup);
        kept.Fill();
        int row = -1;
        // An entry with item data is found again by its key, so a renamed one stays chosen; one
        // without is found by its text. If neither search finds it, row is -1 and nothing is
        // chosen.
        if (chosen) row = key.isValid() ? popup->findData(key) : popup->findText(text);
        popup->setCurrentIndex(row);
    }
}

void RecordEditorWindow::WatchEdits(QAbstractButton* field)
{
    // A radio button of a set counts once, when it comes on; a check box
    // counts both ways.
    connect(field, &QAbstractButton::toggled, this, [this, field](bool on) {
        // Radio buttons are autoExclusive by default and check boxes are not, which is how the two
        // are told apart.
        if (on || !field->autoExclusive()) Edited();
    });
}

// ---------------------------------------------------------------- commands

bool RecordEditorWindow::SaveRecord()
{
    // Nothing to save counts as success, so OK on an untouched form closes the window.
    if (!State.Modified && !State.ChildrenModified) return true;
    // A window of a session that ended writes nothing (its keys are the old camp's).
    if (SessionOver()) return false;
    const RecordEditor::SaveResult result = WriteRecord();
    // For a record made by Add, a completed save ends its provisional standing and a failed one
    // marks it for withdrawal. An outcome of Nothing leaves both marks as they were.
    if (addedKey_ != 0 && State.Key == addedKey_) {
        if (result.Result == RecordEditor::Outcome::Done) {
            addedKey_ = 0;
            addedSaveFailed_ = false;
        } else if (result.Result != RecordEditor::Outcome::Nothing) {
            addedSaveFailed_ = true;
        }
    }
    if (result.Result == RecordEditor::Outcome::Done) {
        updateInfo_->setText(result.UpdatedBy);
        if (result.Refill) UpdateList();
        AfterSave();
    }
    return result.Result == RecordEditor::Outcome::Done || result.Result == RecordEditor::Outcome::Nothing;
}

void RecordEditorWindow::cmdOK_Action()
{
    // A refused or failed save keeps the window open with the user's entries still in the form.
    if (SaveRecord()) close();
}

void RecordEditorWindow::cmdApply_Action()
{
    SaveRecord();
    if (ApplyReloads) UpdateForm();
}

void RecordEditorWindow::cmdCancel_Action() { close(); }

void RecordEditorWindow::cmdAdd_Action()
{
    // Edits go into their own record first (or are dropped), never into the new one.
    OfferSave();
    // Stands before the withdrawal and the insert, so neither runs in an ended session.
    if (SessionOver()) return;
    WithdrawFailedAdd();
    const qint64 key = AddRecord();
    if (key <= 0) {
        UpdateList();
        return;
    }
    // The list is refilled before loading so that the new row exists when LoadRecord selects it.
    UpdateList();
    if (LoadRecord(key)) {
        // Noted only after a successful load, because the Seq to withdraw the record by comes from
        // State.
        addedKey_ = key;
        addedSeq_ = State.Seq;
        addedSaveFailed_ = false;
    }
    AfterAdd();
}

void RecordEditorWindow::cmdDelete_Action()
{
    // The session is tested first, so DeleteRecord is not called at all once it has ended. An
    // outcome other than Done leaves form and list untouched.
    if (SessionOver() || DeleteRecord() != RecordEditor::Outcome::Done) return;
    EnableForm(false);
    UpdateList();
    AfterDelete();
}
