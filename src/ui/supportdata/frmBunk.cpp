/*
 * Builds the bunk editor from a table of controls, binds the plain fields to record columns and
 * handles gender, trainees and sessions itself. FillForm shows a loaded record, and ReadForm
 * returns the values that the bindings do not cover. Adding or removing a session changes just the
 * list on screen and marks it in State, which tells ReadForm to include the sessions. Copy and
 * merge work on stored bunks through the Bunks functions and refresh the list afterwards. State,
 * shared with the base window, holds the key of the loaded bunk, and the handlers rely on it.
 */
#include "ui/supportdata/frmBunk.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "session/Globals.h"
#include "supportdata/Bunks.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Colours.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/dialogs/SelectRecord.h"
#include "ui/supportdata/frmSession.h"
#include "ui/supportdata/frmUnit.h"
#include "ui/widgets/ListControls.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QWidget* MakeBunkStrip(QWidget* parent) { return new RoundedStrip(parent); }

QWidget* MakeGenderSegments(QWidget* parent)
{
    auto* selector = new SegmentedSelector(parent);
    // The order of the captions is the stored gender code: FillForm selects the segment by the
    // column's number and GetGenderValue returns the segment's index, so Girls is 2. Reordering
    // them would change the meaning of stored records.
    for (const char* caption : {"Mixed", "Boys", "Girls"}) selector->AddSegment(QString::fromLatin1(caption), 55);
    return selector;
}

QWidget* MakePencilButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(Pictures::pencil_24()));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(false);
    return button;
}

std::optional<qint64> PickBunk()
{
    const std::optional<qint64> picked = Data::PickRecord(ItemType::BunkList, 0);
    // A key of zero or below counts as no choice, so cmdMerge_Action gets either a positive key or
    // nothing.
    if (!picked || *picked <= 0) return std::nullopt;
    return picked;
}

void Note(const QString& message)
{
    MessageBox(kIconNote, message, QString(), QString(), QString(), QString(), 1);
}

// The fields the form shows as they are; the gender, the trainees and the
// sessions are the window's own.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // Each entry joins a record column to a control by the control's name. A control renamed in
    // DesignTable must be renamed here and in the constructor's lookups too.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("Description"), QStringLiteral("txtDescription"), K::Text},
        {QStringLiteral("ExternalName"), QStringLiteral("txtExternalName"), K::Text},
        {QStringLiteral("UnitID"), QStringLiteral("cbxUnit"), K::Key},
        {QStringLiteral("DisplayOrder"), QStringLiteral("txtDisplayOrder"), K::Number},
    };
}

}  // namespace

const FormDesign& frmBunk::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Built once, on the first call, and returned by reference afterwards. The words in angle
    // brackets are placeholders: the constructor replaces them in the title, lblSelect and
    // lblUnit, and cmdCopy_Action in txtCopying.
    static const FormDesign design{
        QStringLiteral("frmBunk"),
        QStringLiteral("<Bunks>"),
        QSize(600, 400),
        QSize(600, 400),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 259, 157, 51), LB, {}, {}, -1, -1, MakeBunkStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 268, 145, 34), LB, {}, QStringLiteral("RectUpdate"), -1},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select <bunk>"), {}, -1},
            {QStringLiteral("lstBunk"), K::Tree, QRect(20, 25, 250, 219), AnchorAll, {}, {}, 1},
            {QStringLiteral("StaticText2"), K::Label, QRect(300, 25, 75, 17), TR, QStringLiteral("Name:"), {}, -1},
            {QStringLiteral("txtName"), K::Edit, QRect(402, 25, 178, 22), TR, {}, {}, 2},
            {QStringLiteral("lblUnit"), K::Label, QRect(300, 145, 100, 17), TR, QStringLiteral("<unit>"), {}, -1},
            {QStringLiteral("cmdOK"), K::Button, QRect(300, 360, 80, 22), RB, QStringLiteral("OK"), {}, 17},
            {QStringLiteral("cmdApply"), K::Button, QRect(400, 360, 80, 22), RB, QStringLiteral("Apply"), {}, 18},
            {QStringLiteral("cmdCancel"), K::Button, QRect(500, 360, 80, 22), RB, QStringLiteral("Cancel"), {}, 19},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 320, 80, 22), LB, QStringLiteral("Add"), {}, 15},
            {QStringLiteral("cmdDelete"), K::Button, QRect(189, 320, 80, 22), RB, QStringLiteral("Delete"), {}, 16},
            {QStringLiteral("cbxUnit"), K::Combo, QRect(402, 145, 140, 20), TR, {}, {}, 5},
            {QStringLiteral("cmdCopy"), K::Button, QRect(200, 255, 70, 22), LB, QStringLiteral("Copy"), {}, 13},
            {QStringLiteral("txtDisplayOrder"), K::Edit, QRect(402, 175, 60, 22), TR, {}, {}, 7},
            {QStringLiteral("lblLevel"), K::Label, QRect(300, 175, 100, 21), TR, QStringLiteral("Display Order:"), {},
             -1},
            {QStringLiteral("txtCopying"), K::Edit, QRect(20, 360, 249, 22), RB,
             QStringLiteral("Adding new <bunk> to events"), {}, 20},
            {QStringLiteral("StaticText21"), K::Label, QRect(300, 55, 100, 17), TR, QStringLiteral("Description:"), {},
             -1},
            {QStringLiteral("txtDescription"), K::Edit, QRect(402, 55, 178, 22), TR, {}, {}, 3},
            {QStringLiteral("cbxAddSession"), K::Combo, QRect(402, 310, 139, 22), RB, {}, {}, 11},
            {QStringLiteral("cbxTrainees"), K::Combo, QRect(402, 205, 178, 20), TR, {}, {}, 8},
            {QStringLiteral("lblUnit1"), K::Label, QRect(300, 205, 72, 17), TR, QStringLiteral("Trainees:"), {}, -1},
            {QStringLiteral("lstSessions"), K::Tree, QRect(402, 235, 178, 65), TRB, {}, {}, 9},
            {QStringLiteral("lblUnit11"), K::Label, QRect(300, 235, 72, 17), TR, QStringLiteral("Sessions:"), {}, -1},
            {QStringLiteral("lblUnit111"), K::Label, QRect(300, 310, 100, 17), RB, QStringLiteral("Add Session:"), {},
             -1},
            {QStringLiteral("cmdRemoveSession"), K::Button, QRect(310, 278, 80, 22), RB, QStringLiteral("Remove"), {},
             10},
            {QStringLiteral("cmdMerge"), K::Button, QRect(200, 285, 70, 22), RB, QStringLiteral("Merge"), {}, 14},
            {QStringLiteral("Label1"), K::Label, QRect(300, 85, 100, 17), TR, QStringLiteral("External Name:"), {}, -1},
            {QStringLiteral("txtExternalName"), K::Edit, QRect(402, 85, 178, 22), TR, {}, {}, 4},
            {QStringLiteral("Label2"), K::Label, QRect(300, 115, 100, 17), TR, QStringLiteral("Gender:"), {}, -1},
            {QStringLiteral("segGender"), K::Custom, QRect(402, 114, 178, 24), TR, {}, {}, -1, -1, MakeGenderSegments},
            {QStringLiteral("cmdEditUnit"), K::Custom, QRect(550, 141, 30, 30), TR, {}, {}, 6, -1, MakePencilButton},
            {QStringLiteral("cmdEditSession"), K::Custom, QRect(550, 307, 30, 30), RB, {}, {}, 12, -1,
             MakePencilButton},
        }};
    return design;
}

frmBunk* frmBunk::Instance() { return SingleWindow<frmBunk>::Instance(); }

frmBunk* frmBunk::OpenInstance() { return SingleWindow<frmBunk>::OpenInstance(); }

frmBunk::frmBunk(QWidget* parent)
    : RecordEditorWindow(DesignTable(), Bunks::Table(), QStringLiteral("lstBunk"), parent), PickTarget(PickBunk)
{
    // Each lookup asks for the widget type that the design produces under that name. For the
    // Custom entries this is what the make function builds: cmdEditUnit is a QToolButton because
    // MakePencilButton creates one.
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtDescription = Control<QLineEdit>(QStringLiteral("txtDescription"));
    txtExternalName = Control<QLineEdit>(QStringLiteral("txtExternalName"));
    txtDisplayOrder = Control<QLineEdit>(QStringLiteral("txtDisplayOrder"));
    txtCopying = Control<QLineEdit>(QStringLiteral("txtCopying"));
    cbxUnit = Control<QComboBox>(QStringLiteral("cbxUnit"));
    cbxTrainees = Control<QComboBox>(QStringLiteral("cbxTrainees"));
    cbxAddSession = Control<QComboBox>(QStringLiteral("cbxAddSession"));
    lstSessions = Control<QTreeWidget>(QStringLiteral("lstSessions"));
    cmdRemoveSession = Control<QPushButton>(QStringLiteral("cmdRemoveSession"));
    cmdCopy = Control<QPushButton>(QStringLiteral("cmdCopy"));
    cmdMerge = Control<QPushButton>(QStringLiteral("cmdMerge"));
    segGender = Control<SegmentedSelector>(QStringLiteral("segGender"));
    cmdEditUnit = Control<QToolButton>(QStringLiteral("cmdEditUnit"));
    cmdEditSession = Control<QToolButton>(QStringLiteral("cmdEditSession"));

    // The camp's words.
    setWindowTitle(Data::BunkWordPlural);
    Control<QLabel>(QStringLiteral("lblSelect"))->setText(QStringLiteral("Select ") + Data::BunkWord + QLatin1Char(':'));
    Control<QLabel>(QStringLiteral("lblUnit"))->setText(Data::UnitWord + QLatin1Char(':'));
    Control<QLabel>(QStringLiteral("lblLevel"))->setWordWrap(true);
    cmdEditUnit->setToolTip(QStringLiteral("Edit ") + Data::UnitWordPlural);
    cmdEditSession->setToolTip(QStringLiteral("Edit Sessions"));

    txtDisplayOrder->setAlignment(Qt::AlignCenter);
    // This edit field serves as a progress banner, not as input: it is shown only while
    // cmdCopy_Action is copying.
    txtCopying->setReadOnly(true);
    txtCopying->hide();
    // Copy and Merge stay off until AfterOpen has checked the right to change bunks. EnableForm
    // leaves them alone, so they can be pressed with no bunk loaded, and their handlers have to
    // deal with that case.
    cmdCopy->setEnabled(false);
    cmdMerge->setEnabled(false);

    // Column 0 holds the SessionID and is hidden, column 1 holds the name. ListedSessions reads
    // the keys back from column 0, so every row added must fill both.
    lstSessions->setColumnCount(2);
    lstSessions->setHeaderHidden(true);
    lstSessions->setRootIsDecorated(false);
    lstSessions->setColumnHidden(0, true);
    lstSessions->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSessions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Bind(FieldBindings());
    // The trainee popup and the gender segments are not among the bindings, so their edits are
    // watched separately. Session changes go through State.MarkChildrenModified instead.
    WatchEdits(cbxTrainees);
    CheckOnLeaving(txtDisplayOrder, [](const QString& text) { return Bunks::CheckDisplayOrder(text); });
    connect(segGender, &SegmentedSelector::Pressed, this, [this](int) { Edited(); });
    connect(cbxAddSession, &QComboBox::currentIndexChanged, this, &frmBunk::cbxAddSession_Change);
    connect(cmdRemoveSession, &QPushButton::clicked, this, &frmBunk::cmdRemoveSession_Action);
    connect(cmdCopy, &QPushButton::clicked, this, &frmBunk::cmdCopy_Action);
    connect(cmdMerge, &QPushButton::clicked, this, &frmBunk::cmdMerge_Action);
    connect(cmdEditUnit, &QToolButton::clicked, this, &frmBunk::cmdEditUnit_Pressed);
    connect(cmdEditSession, &QToolButton::clicked, this, &frmBunk::cmdEditSession_Pressed);
    EnableForm(false);
    FitListColumns();
}

void frmBunk::AfterOpen()
{
    const bool right = RecordEditor::MayChange(Table(), 0);
    cmdCopy->setEnabled(right);
    cmdMerge->setEnabled(right);
    {
        // Filling a combo box can move its current index and emit the change signal. Blocking the
        // signals until the end of this scope keeps the filling from being taken for a session the
        // user picked or a field the user edited.
        const QSignalBlocker unitBlock(cbxUnit);
        const QSignalBlocker sessionBlock(cbxAddSession);
        const QSignalBlocker traineeBlock(cbxTrainees);
        KeepPopupFilled(cbxUnit, ItemType::Unit, [this] { Lists::FillPopup(cbxUnit, ItemType::Unit, true, 0); });
        KeepPopupFilled(cbxAddSession, ItemType::Session,
                        [this] { Lists::FillPopup(cbxAddSession, ItemType::Session, false, 0); });
        cbxAddSession->setCurrentIndex(-1);
        cbxTrainees->clear();
        // The row number is the stored trainee code: 0 for N/A, 1 for the CIT word, 2 for the CA
        // word. FillForm and ReadForm use the index directly, so the order must stay.
        cbxTrainees->addItems({QStringLiteral("N/A"), Data::CITWord, Data::CAWord});
        cbxTrainees->setCurrentIndex(-1);
    }
}

void frmBunk::resizeEvent(QResizeEvent* event)
{
    RecordEditorWindow::resizeEvent(event);
    FitListColumns();
}

void frmBunk::FitListColumns()
{
    // The names whole, the description in the rest.
    QHeaderView* header = List()->header();
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
}

// ---------------------------------------------------------------- the form

void frmBunk::FillForm(const RecordEditor::LoadedRecord& record)
{
    // toInt gives 0 for a column that holds no number, so a bunk without a gender shows as Mixed.
    segGender->SetSelectedSegment(record.Column(QStringLiteral("Gender")).toInt());
    const int trainee = record.Column(QStringLiteral("Trainee")).toInt();
    // With the three rows filled by AfterOpen, a stored 2 selects the last one, while a stored 3
    // or -1 selects none.
    cbxTrainees->setCurrentIndex(trainee >= 0 && trainee < cbxTrainees->count() ? trainee : -1);

    lstSessions->clear();
    std::vector<std::pair<qint64, QString>> sessions;
    // A failed read leaves the list empty; it is written only after an edit.
    Bunks::LoadSessions(record.Key, sessions);
    for (const auto& [id, name] : sessions)
        lstSessions->addTopLevelItem(new QTreeWidgetItem({QString::number(id), name}));
}

qint64 frmBunk::GetGenderValue() const
{
    const int selected = segGender->SelectedSegment();
    return selected >= 0 && selected <= 2 ? selected : 0;
}

QList<qint64> frmBunk::ListedSessions() const
{
    QList<qint64> ids;
    for (int row = 0; row < lstSessions->topLevelItemCount(); ++row)
        ids << lstSessions->topLevelItem(row)->text(0).toLongLong();
    return ids;
}

RecordEditor::Values frmBunk::ReadForm() const
{
    // No selection is index -1, which max raises to 0, so an empty popup is read as N/A and
    // itemText gets a row number that is not negative.
    const int trainee = std::max(0, cbxTrainees->currentIndex());
    std::optional<QList<qint64>> sessions;
    // No value and an empty list mean different things here: without a session edit the optional
    // stays unset, while removing the last session gives a list that is present but empty.
    if (State.ChildrenModified) sessions = ListedSessions();
    return Bunks::OwnFormValues(GetGenderValue(), trainee, cbxTrainees->itemText(trainee), sessions);
}

void frmBunk::EnableForm(bool enabled)
{
    for (QWidget* field :
         {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtDescription),
          static_cast<QWidget*>(txtExternalName), static_cast<QWidget*>(cbxUnit),
          static_cast<QWidget*>(txtDisplayOrder), static_cast<QWidget*>(cbxTrainees),
          static_cast<QWidget*>(lstSessions), static_cast<QWidget*>(cmdRemoveSession),
          static_cast<QWidget*>(cbxAddSession)})
        field->setEnabled(enabled);
}

QString frmBunk::ShownName() const { return txtName->text(); }

// SingleWindow is a template on the exact window class, so the base cannot release the instance
// itself and each editor names its own class here.
void frmBunk::ReleaseInstance() { SingleWindow<frmBunk>::Release(this); }

// ---------------------------------------------------------------- sessions

void frmBunk::cbxAddSession_Change()
{
    const int row = cbxAddSession->currentIndex();
    // Row -1 means that the popup was emptied, not that a session was chosen. Without a loaded
    // bunk there is nothing to add the session to.
    if (row < 0 || !State.Loaded) return;
    const qint64 sessionId = cbxAddSession->itemData(row).toLongLong();
    // A session listed already changes nothing; the popup keeps showing it.
    if (ListedSessions().contains(sessionId)) return;
    lstSessions->addTopLevelItem(new QTreeWidgetItem({QString::number(sessionId), cbxAddSession->itemText(row)}));
    {
        // The popup goes back to empty because currentIndexChanged fires only on a change: a
        // session added, then removed, can be picked again straight away. The blocker spares a
        // second run of this handler.
        const QSignalBlocker block(cbxAddSession);
        cbxAddSession->setCurrentIndex(-1);
    }
    // Without this mark ReadForm would leave the sessions out, and the new row would be shown but
    // not saved.
    State.MarkChildrenModified();
}

void frmBunk::cmdRemoveSession_Action()
{
    const QList<QTreeWidgetItem*> selected = lstSessions->selectedItems();
    if (selected.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select a session to remove"), QString(), QString(), QString(), QString(),
                   1);
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree. The list allows a single
    // selection, so the front item is the whole selection.
    delete selected.front();
    State.MarkChildrenModified();
}

void frmBunk::cmdEditUnit_Pressed() { Windows::ShowInFront(frmUnit::Instance(), this); }

void frmBunk::cmdEditSession_Pressed() { Windows::ShowInFront(frmSession::Instance(), this); }

// ---------------------------------------------------------------- copy and merge

void frmBunk::cmdCopy_Action()
{
    if (!State.Loaded) {
        MessageBox(kIconStop, Bunks::SelectABunk(), QString(), QString(), QString(), QString(), 1);
        return;
    }
    // The copy takes the stored bunk: edits go into it first, or are dropped.
    OfferSave();
    // Read after OfferSave and kept in a local, because LoadRecord moves the form on to the copy
    // while the closing note still names the source.
    const qint64 sourceId = State.Key;
    qint64 copyId = 0;
    {
        const Globals::WaitCursor waiting;
        txtCopying->setText(QStringLiteral("Adding new ") + Data::BunkWord + QStringLiteral(" to Events..."));
        txtCopying->setStyleSheet(QStringLiteral("background-color: %1;").arg(Controls::SmudgeColour().name()));
        txtCopying->show();
        // The copy runs on this thread and holds up the event loop, so the banner has to be
        // painted at once or it would not appear before the work is over.
        txtCopying->repaint();
        copyId = Bunks::Copy(sourceId);
        txtCopying->hide();
    }
    // Without a new key the list and the form stay on the source bunk, and no success note is
    // shown.
    if (copyId <= 0) return;
    // The list is refreshed before the copy is loaded, so that the new bunk can already have its
    // row.
    UpdateList();
    LoadRecord(copyId);
    Note(QStringLiteral("Copied ") + Data::BunkWord + QLatin1Char(' ') + Events::GetBunkName(sourceId) +
         QStringLiteral(" to ") + Events::GetBunkName(copyId));
}

void frmBunk::cmdMerge_Action()
{
    const qint64 bunkId = State.Loaded ? State.Key : 0;
    // MayMerge is asked with key 0 when no bunk is loaded, and the target is picked only once it
    // agrees. PickTarget can be replaced from outside, and calling an empty std::function would
    // throw.
    if (!Bunks::MayMerge(bunkId) || !PickTarget) return;
    const std::optional<qint64> target = PickTarget();
    if (!target) return;
    // Both names are read before the merge: the question needs them, and the closing note uses
    // them again after the form has been reset.
    const QString name = txtName->text();
    const QString targetName = Events::GetBunkName(*target);
    // Only the answer 1 goes on to the merge; any other answer leaves both bunks as they are.
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Really merge ") + Data::BunkWord + QLatin1Char(' ') + name + QStringLiteral(" into ") +
                       Data::BunkWord + QLatin1Char(' ') + targetName + QLatin1Char('?'),
                   QStringLiteral("Caution: You cannot undo this action!"), QStringLiteral("Merge"), QString(),
                   QStringLiteral("Cancel"), 1) != 1)
        return;
    RecordEditor::Outcome outcome;
    {
        const Globals::WaitCursor waiting;
        outcome = Bunks::Merge(bunkId, name, *target);
    }
    // Any outcome other than Done keeps the bunk loaded and the list unchanged.
    if (outcome != RecordEditor::Outcome::Done) return;
    // The loaded key belongs to the bunk just merged away. State is emptied and the fields are
    // turned off before the list is rebuilt, or a later Copy or Merge would still start from that
    // key.
    State.Clear();
    EnableForm(false);
    UpdateList();
    Note(QStringLiteral("Merged ") + Data::BunkWord + QLatin1Char(' ') + name + QStringLiteral(" into ") +
         Data::BunkWord + QLatin1Char(' ') + targetName);
}
