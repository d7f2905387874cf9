/*
 * Runs the single sign-up preparation window, whose pages collect choices and pass them to the
 * printing and barcode functions. Instance creates the window and loads it once with Event_Open;
 * the constructor alone leaves it in its design state. The print handlers read selected keys from
 * a list, or one event type from a combo, and add the shared day range from Data. Labels and
 * barcode lists must first pass BarcodesReady, which otherwise leads the user to the barcode page.
 * That page's texts and buttons follow UpdateBarcodeStatus, which runs at opening and after
 * repairs.
 */
#include "ui/people/frmPrepSignup.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "people/CamperBarcodes.h"
#include "people/SignupPrepLists.h"
#include "people/SignupPrintouts.h"
#include "reports/signup/ChoiceSheets.h"
#include "reports/signup/RequestSheets.h"
#include "ui/app/Windows.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/FaceButton.h"
#include "ui/widgets/EditableLists.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Creates the control for the table's Custom rows. The constructor fetches those controls as
// ReportButton, so this must keep making that type.
QWidget* MakePrepReportButton(QWidget* parent) { return new ReportButton(parent); }

// The two-column lists: column 0 (no width) the key, column 1 the text.
void SetUpKeyedList(QTreeWidget* list)
{
    // The key column has no width but still holds its text, which is where SelectedKeys reads the
    // keys. The stretched last section gives the visible text the full width.
    list->setColumnCount(2);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(0, 0);
}

// Replaces all rows, and the selection with them. The Id is stored as text, so 42 becomes "42"
// here and is turned back into 42 by SelectedKeys.
void FillKeyedList(QTreeWidget* list, const std::vector<SignupPrep::ListedRow>& rows)
{
    list->clear();
    for (const SignupPrep::ListedRow& row : rows)
        list->addTopLevelItem(new QTreeWidgetItem({QString::number(row.Id), row.Text}));
    list->setColumnWidth(0, 0);
}

// Black is set explicitly when there is no alarm; otherwise a label that was red would stay red
// after the problem was solved. Only the text colour changes, the rest of the label's palette is
// kept.
void ShowStatus(QLabel* label, const QString& text, bool alarm)
{
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, alarm ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
    label->setPalette(palette);
}

// The keys (column 0) of the selected rows, top to bottom.
QList<qint64> SelectedKeys(const QTreeWidget* list)
{
    // Walks the rows by position because selectedItems() promises no order, and the keys should
    // follow the list as the user sees it. With nothing selected the result is empty.
    QList<qint64> keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) keys << list->topLevelItem(i)->text(0).toLongLong();
    return keys;
}

}  // namespace

frmPrepSignup* frmPrepSignup::Instance()
{
    // Has to be asked before the next line, which creates the window if there is none; afterwards
    // one would be found every time. Event_Open therefore runs once per window, and later calls
    // return it with its lists and choices untouched.
    const bool fresh = !SingleWindow<frmPrepSignup>::OpenInstance();
    frmPrepSignup* window = SingleWindow<frmPrepSignup>::Instance();
    if (fresh) window->Event_Open();
    return window;
}

frmPrepSignup* frmPrepSignup::OpenInstance() { return SingleWindow<frmPrepSignup>::OpenInstance(); }

void frmPrepSignup::RegisterOpener()
{
    // The second argument is ignored because this window belongs to no single record; opening it
    // again brings the same one to the front.
    Windows::SetOpener(WindowId::PrepSignup, [](QWidget* parent, qint64) {
        Windows::ShowInFront(Instance(), parent);
        return true;
    });
}

const FormDesign& frmPrepSignup::DesignTable()
{
    using K = ControlKind;
    using namespace Qt::StringLiterals;
    using namespace Controls;
    constexpr unsigned L = AnchorLeft, T = AnchorTop, R = AnchorRight, B = AnchorBottom;
    constexpr unsigned LT = L | T, LTR = L | T | R, LRB = L | R | B, All = L | T | R | B;
    const QString panel = u"tabSignups"_s;
    const QString barcodes = u"pageBarcodes"_s, signups = u"pageSignups"_s, bunks = u"pageBunks"_s,
                  scanning = u"pageScanning"_s;
    // Built once, on the first call. Captions that depend on Data, such as the bunk words and the
    // weeks line, are set again by Event_Open, since a table built once could not follow them.
    static const FormDesign design{
        u"frmPrepSignup"_s,
        u"Prepare Signups"_s,
        QSize(568, 300),
        {},
        {},
        {
            {panel, K::Tabs, QRect(20, 13, 528, 235), 0, {}, {}, 0},
            {barcodes, K::Page, {}, 0, u"Barcodes"_s, panel},
            {signups, K::Page, {}, 0, u"Signups"_s, panel},
            {bunks, K::Page, {}, 0, u"<Bunks>"_s, panel},
            {scanning, K::Page, {}, 0, u"Scanning Sheets"_s, panel},
            {u"lblSelect"_s, K::Label, QRect(40, 49, 151, 17), LT, u"Select Event Type:"_s, signups},
            {u"lstEType"_s, K::Tree, QRect(40, 69, 228, 160), All, {}, signups, 0},
            {u"cmdSignupSheet"_s, K::Button, QRect(280, 69, 130, 22), 0, u"Signup Sheets"_s, signups, 1},
            {u"StaticText1"_s, K::Label, QRect(280, 97, 247, 20), 0, u"(One sheet for each Event Group)"_s, signups},
            {u"lblBunkSelect"_s, K::Label, QRect(40, 49, 151, 17), LT, u"Select <bunks>"_s, bunks},
            {u"lstBunks"_s, K::Tree, QRect(40, 69, 126, 160), All, {}, bunks, 0},
            {u"chAdvance"_s, K::Check, QRect(190, 76, 332, 20), 0, u"Advance..."_s, bunks, 2},
            {u"chSkip"_s, K::Check, QRect(190, 101, 332, 20), 0, u"Skip..."_s, bunks, 3},
            {u"lblCount"_s, K::Label, QRect(190, 51, 290, 20), 0, u"Number of labels for each camper:"_s, bunks},
            {u"txtCount"_s, K::Edit, QRect(492, 51, 30, 22), 0, u"1"_s, bunks, 1},
            {u"lblCount1"_s, K::Label, QRect(190, 126, 222, 20), 0, u"Identify each label:"_s, bunks},
            {u"cbxIdentify"_s, K::Combo, QRect(424, 123, 98, 20), 0, {}, bunks, 4},
            {u"txtCustomSequence"_s, K::Edit, QRect(190, 175, 332, 22), 0, {}, bunks, 5},
            {u"lblCount2"_s, K::Label, QRect(190, 155, 332, 20), 0, u"Custom identity sequence (1,2,A,B,C):"_s, bunks},
            {u"cmdLabels"_s, K::Button, QRect(190, 207, 80, 22), 0, u"Labels"_s, bunks, 6},
            {u"cmdList"_s, K::Button, QRect(372, 207, 150, 22), 0, u"List with barcodes"_s, bunks, 7},
            {u"StaticText2"_s, K::Label, QRect(40, 58, 100, 20), 0, u"Event Type:"_s, scanning},
            {u"cbxEType"_s, K::Combo, QRect(152, 58, 170, 20), 0, {}, scanning, 0},
            {u"StaticText3"_s, K::Label, QRect(126, 105, 273, 20), 0, u"Event list with 1st, 2nd and 3rd choices"_s,
             scanning},
            {u"StaticText4"_s, K::Label, QRect(126, 140, 273, 20), 0, u"Event list with 1st through 9th choices"_s,
             scanning},
            {u"cmdActivityList"_s, K::Button, QRect(280, 145, 130, 22), 0, u"Activity List"_s, signups, 2},
            {u"cmdPrintEventList"_s, K::Custom, QRect(89, 99, 32, 32), LT, {}, scanning, -1, -1, MakePrepReportButton},
            {u"cmdPrintEventListChoices"_s, K::Custom, QRect(89, 134, 32, 32), LT, {}, scanning, -1, -1,
             MakePrepReportButton},
            {u"cmdRequests"_s, K::Button, QRect(280, 187, 130, 22), 0, u"Camper Requests"_s, signups, 3},
            {u"lblMissingBarcodes"_s, K::Label, QRect(175, 52, 353, 20), LTR, u"Some campers are missing barcodes!"_s,
             barcodes},
            {u"cmdAssignBarcodes"_s, K::Button, QRect(40, 51, 120, 22), LT, u"Assign Barcodes"_s, barcodes, 0},
            {u"cmdFixDupBarcodes"_s, K::Button, QRect(40, 84, 120, 22), LT, u"Fix Duplicates"_s, barcodes, 1},
            {u"lblDuplicateBarcodes"_s, K::Label, QRect(175, 85, 353, 20), LTR, u"Duplicate barcodes found!"_s, barcodes},
            {u"lblWeeksInfo"_s, K::Label, QRect(20, 261, 436, 20), LRB, u"<Weeks>"_s},
            {u"cmdClose"_s, K::Button, QRect(467, 260, 80, 22), 0, u"Close"_s, {}, 1},
        }};
    return design;
}

frmPrepSignup::frmPrepSignup() : QWidget(nullptr, Qt::Window), Form(this, DesignTable())
{
    // Closing also deletes the window, so closeEvent has to release it from SingleWindow; a
    // pointer kept elsewhere is not valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    tabSignups = Control<QTabWidget>(QStringLiteral("tabSignups"));
    lblSelect = Control<QLabel>(QStringLiteral("lblSelect"));
    lstEType = Control<QTreeWidget>(QStringLiteral("lstEType"));
    cmdSignupSheet = Control<QPushButton>(QStringLiteral("cmdSignupSheet"));
    StaticText1 = Control<QLabel>(QStringLiteral("StaticText1"));
    lblBunkSelect = Control<QLabel>(QStringLiteral("lblBunkSelect"));
    lstBunks = Control<QTreeWidget>(QStringLiteral("lstBunks"));
    chAdvance = Control<QCheckBox>(QStringLiteral("chAdvance"));
    chSkip = Control<QCheckBox>(QStringLiteral("chSkip"));
    lblCount = Control<QLabel>(QStringLiteral("lblCount"));
    txtCount = Control<QLineEdit>(QStringLiteral("txtCount"));
    lblCount1 = Control<QLabel>(QStringLiteral("lblCount1"));
    cbxIdentify = Control<QComboBox>(QStringLiteral("cbxIdentify"));
    txtCustomSequence = Control<QLineEdit>(QStringLiteral("txtCustomSequence"));
    lblCount2 = Control<QLabel>(QStringLiteral("lblCount2"));
    cmdLabels = Control<QPushButton>(QStringLiteral("cmdLabels"));
    cmdList = Control<QPushButton>(QStringLiteral("cmdList"));
    StaticText2 = Control<QLabel>(QStringLiteral("StaticText2"));
    cbxEType = Control<QComboBox>(QStringLiteral("cbxEType"));
    StaticText3 = Control<QLabel>(QStringLiteral("StaticText3"));
    StaticText4 = Control<QLabel>(QStringLiteral("StaticText4"));
    cmdActivityList = Control<QPushButton>(QStringLiteral("cmdActivityList"));
    cmdPrintEventList = Control<ReportButton>(QStringLiteral("cmdPrintEventList"));
    cmdPrintEventListChoices = Control<ReportButton>(QStringLiteral("cmdPrintEventListChoices"));
    cmdRequests = Control<QPushButton>(QStringLiteral("cmdRequests"));
    lblMissingBarcodes = Control<QLabel>(QStringLiteral("lblMissingBarcodes"));
    cmdAssignBarcodes = Control<QPushButton>(QStringLiteral("cmdAssignBarcodes"));
    cmdFixDupBarcodes = Control<QPushButton>(QStringLiteral("cmdFixDupBarcodes"));
    lblDuplicateBarcodes = Control<QLabel>(QStringLiteral("lblDuplicateBarcodes"));
    lblWeeksInfo = Control<QLabel>(QStringLiteral("lblWeeksInfo"));
    cmdClose = Control<QPushButton>(QStringLiteral("cmdClose"));

    // Design values the table cannot say.
    SetUpKeyedList(lstEType);
    SetUpKeyedList(lstBunks);
    txtCount->setAlignment(Qt::AlignCenter);
    chSkip->setChecked(true);
    StaticText1->setWordWrap(true);
    for (QComboBox* combo : {cbxIdentify, cbxEType}) {
        // Must come before the completer is used, because a combo has none until it is editable.
        Lists::MakeEditable(combo);
        // Without this, pressing Enter on free text would add it as a new row with no item data,
        // and the lookups by text would then find that row.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    }
    // A click on these buttons leaves the keyboard focus where it was.
    for (ReportButton* button : {cmdPrintEventList, cmdPrintEventListChoices}) button->setFocusPolicy(Qt::NoFocus);
    tabSignups->setCurrentIndex(0);

    connect(cmdSignupSheet, &QPushButton::clicked, this, &frmPrepSignup::cmdSignupSheet_Action);
    connect(cmdLabels, &QPushButton::clicked, this, &frmPrepSignup::cmdLabels_Action);
    connect(cmdList, &QPushButton::clicked, this, &frmPrepSignup::cmdList_Action);
    connect(cmdActivityList, &QPushButton::clicked, this, &frmPrepSignup::cmdActivityList_Action);
    connect(cmdPrintEventList, &ReportButton::Action, this, &frmPrepSignup::cmdPrintEventList_Action);
    connect(cmdPrintEventListChoices, &ReportButton::Action, this, &frmPrepSignup::cmdPrintEventListChoices_Action);
    connect(cmdRequests, &QPushButton::clicked, this, &frmPrepSignup::cmdRequests_Action);
    connect(cmdAssignBarcodes, &QPushButton::clicked, this, &frmPrepSignup::cmdAssignBarcodes_Action);
    connect(cmdFixDupBarcodes, &QPushButton::clicked, this, &frmPrepSignup::cmdFixDupBarcodes_Action);
    connect(cmdClose, &QPushButton::clicked, this, &frmPrepSignup::cmdClose_Action);
}

void frmPrepSignup::Event_Open()
{
    // Set before the reads below, which may end the loading early, so that activating the window
    // shows the day range in any case.
    opened_ = true;
    RestorePlace();
    lblWeeksInfo->setText(QStringLiteral("Signups for ") + Data::WeeksText(0, 0));

    std::vector<SignupPrep::ListedRow> rows;
    // A read that answers false ends the loading at that point; the controls filled further down
    // keep their design state.
    if (!SignupPrep::EventTypes(rows)) return;
    FillKeyedList(lstEType, rows);

    tabSignups->setTabText(2, Data::BunkWordPlural);
    lblBunkSelect->setText(QStringLiteral("Select ") + Data::BunkWordPlural);
    chAdvance->setText(QStringLiteral("Advance to new sheet after each ") + Data::BunkWord);
    chSkip->setText(QStringLiteral("Skip a label between each Camper"));

    if (!SignupPrep::BunksSpanning(Data::DayBegin, Data::DayEnd, rows)) return;
    FillKeyedList(lstBunks, rows);

    cbxIdentify->clear();
    const QStringList modes{QStringLiteral("(None)"), QStringLiteral("Number"), QStringLiteral("Letter"),
                            QStringLiteral("Custom")};
    // The row's index is stored as its data and cmdLabels_Action casts it to LabelIdentity, so the
    // order of these texts must match the values of that enum. "Letter", for example, is stored as
    // 2.
    for (int i = 0; i < modes.size(); ++i) cbxIdentify->addItem(modes.at(i), QVariant::fromValue<qlonglong>(i));
    cbxIdentify->setCurrentIndex(0);

    // The rows' item data is what ChosenEventType later returns as the event type's key.
    Lists::FillPopup(cbxEType, ItemType::EType, false, 0, QStringLiteral("Description"));
    UpdateBarcodeStatus();
}

void frmPrepSignup::Event_Activate()
{
    // The day range is shared by the whole program and may have changed while another window was
    // in front, so the line is written anew on each activation. It replaces the shorter text set
    // by Event_Open.
    lblWeeksInfo->setText(Data::WeeksText(0, 0) + QStringLiteral("   ") + Data::DayRangeText(0, 0));
}

void frmPrepSignup::Event_Close() { SavePlace(); }

// Released only once the close is accepted, so a window that stays open remains the known
// instance. After the release the next Instance() makes a new window and does not return the one
// about to be deleted.
void frmPrepSignup::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
    if (event->isAccepted()) SingleWindow<frmPrepSignup>::Release(this);
}

// Qt sends ActivationChange both when a window gains and when it loses activation; the
// isActiveWindow test keeps only the gain.
void frmPrepSignup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A form not loaded yet (the design catalogue) has no day range to show.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) Event_Activate();
}

// The two checks are reported separately. If the missing count was not read, nothing changes; if
// only the duplicates were not read, the first label and button are updated and the second pair
// stays as it was. Each button is enabled only when there is work for it: 3 missing gives a red
// text and an active Assign button, 0 gives black and a disabled one.
void frmPrepSignup::UpdateBarcodeStatus()
{
    const CamperBarcodes::Status status = CamperBarcodes::ReadStatus();
    if (!status.MissingRead) return;
    if (status.Missing == 0)
        ShowStatus(lblMissingBarcodes, QStringLiteral("All active campers have barcodes"), false);
    else
        ShowStatus(lblMissingBarcodes,
                   QString::number(status.Missing) + QStringLiteral(" active campers are missing barcodes"), true);
    cmdAssignBarcodes->setEnabled(status.Missing > 0);
    if (!status.DuplicatesRead) return;
    ShowStatus(lblDuplicateBarcodes,
               status.Duplicates ? QStringLiteral("Duplicate barcodes founed") : QStringLiteral("No duplicate barcodes"),
               status.Duplicates);
    cmdFixDupBarcodes->setEnabled(status.Duplicates);
}

void frmPrepSignup::cmdAssignBarcodes_Action()
{
    CamperBarcodes::AssignMissing();
    // The status is read again and not assumed, so campers still without a barcode keep the red
    // text and the button.
    UpdateBarcodeStatus();
}

void frmPrepSignup::cmdFixDupBarcodes_Action()
{
    // A failed repair leaves the page as it was; every other outcome reads the status again.
    if (CamperBarcodes::FixDuplicates().Outcome == CamperBarcodes::BarcodeOutcome::Failed) return;
    UpdateBarcodeStatus();
}

void frmPrepSignup::cmdClose_Action() { close(); }

// An empty selection is not stopped here; it goes on as an empty list.
void frmPrepSignup::cmdSignupSheet_Action()
{
    SignupPrep::PrintSignupSheets(SelectedKeys(lstEType), Data::DayBegin, Data::DayEnd);
}

void frmPrepSignup::cmdActivityList_Action()
{
    SignupPrep::PrintActivityLists(SelectedKeys(lstEType), Data::DayBegin, Data::DayEnd);
}

// The labels and lists need every camper's own barcode: the barcode page
// shows why not.
bool frmPrepSignup::BarcodesReady()
{
    if (SignupPrep::CheckBarcodes()) return true;
    // Index 0 is the barcode page because its Page row comes first in DesignTable. Moving the
    // pages there means changing this number and the tab index used in Event_Open.
    tabSignups->setCurrentIndex(0);
    return false;
}

void frmPrepSignup::cmdLabels_Action()
{
    if (!BarcodesReady()) return;
    SignupPrep::LabelChoice choice;
    // The number and the typed text both go along, so LabelRefusal can look at what was entered
    // and not only at what was parsed from it.
    choice.LabelsPerCamper = Data::LeadingInteger(txtCount->text());
    choice.LabelsPerCamperText = txtCount->text();
    // Typed text that names no row counts as no mark.
    const int chosen = cbxIdentify->findText(cbxIdentify->currentText());
    // The index of the typed text is used because the current index of an editable combo can
    // differ from what its field shows. findText compares exactly and with case, so "letter" is
    // not found, gives -1 and falls back to 0, the "(None)" row.
    choice.Identify = SignupPrep::LabelIdentity(chosen < 0 ? 0 : cbxIdentify->itemData(chosen).toLongLong());
    choice.CustomSequence = txtCustomSequence->text();
    choice.Advance = chAdvance->isChecked();
    choice.Skip = chSkip->isChecked();
    // An empty answer means the choice can be printed. Otherwise the answer is itself the message
    // for the user, and nothing is printed.
    const QString refusal = SignupPrep::LabelRefusal(choice);
    if (!refusal.isEmpty()) {
        MessageBox(kIconStop, refusal, QString(), QString(), QString(), QString(), 1);
        return;
    }
    SignupPrep::PrintCamperLabels(SelectedKeys(lstBunks), choice, Data::DayBegin, Data::DayEnd);
}

void frmPrepSignup::cmdList_Action()
{
    // Checked on every click, since the barcodes may have changed since the page was last shown.
    if (!BarcodesReady()) return;
    SignupPrep::PrintCamperBarcodeLists(SelectedKeys(lstBunks), Data::DayBegin, Data::DayEnd);
}

void frmPrepSignup::cmdPrintEventList_Action()
{
    // A key of 0 means no event type was chosen, and the click then does nothing. The choices list
    // below works the same way.
    if (const qint64 eTypeId = ChosenEventType()) SignupPrep::PrintPeriodEventList(eTypeId, Data::DayBegin, Data::DayEnd);
}

void frmPrepSignup::cmdPrintEventListChoices_Action()
{
    if (const qint64 eTypeId = ChosenEventType()) Reports::PrintEventListChoices(eTypeId, Data::DayBegin, Data::DayEnd);
}

// Here an empty selection is stopped with a message before the report starts.
void frmPrepSignup::cmdRequests_Action()
{
    const QList<qint64> eTypeIds = SelectedKeys(lstEType);
    if (eTypeIds.isEmpty()) {
        MessageBox(kIconStop, QStringLiteral("Select at least one Event Type"), QString(), QString(), QString(),
                   QString(), 1);
        return;
    }
    Reports::PrintCamperRequests(eTypeIds, Data::DayBegin, Data::DayEnd);
}

qint64 frmPrepSignup::ChosenEventType() const
{
    // Looks up the text shown in the field, for the same reason as in cmdLabels_Action. Text that
    // matches no row exactly gives 0, and of two rows with the same description the first is
    // taken.
    const int chosen = cbxEType->findText(cbxEType->currentText());
    return chosen < 0 ? 0 : cbxEType->itemData(chosen).toLongLong();
}
