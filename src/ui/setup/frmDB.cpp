/*
 * Edits the camp-wide settings of the connected database on a window of tabs. Event_Open loads a
 * DatabaseSettings and Fill spreads it over the controls; OK and Apply go through SaveInfo, which
 * collects the controls with Read and stores the result against the loaded copy. That copy,
 * filled_, is both the source of values that Read leaves alone and the old side of the save, so it
 * moves on only after a successful one. Leaving a date field refreshes its weekday, and leaving a
 * number field checks it. The flags filling_, closing_ and checking_ hold these reactions back.
 */
#include "ui/setup/frmDB.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Session.h"
#include "data/TextHelpers.h"
#include "model/People.h"
#include "recordeditor/RecordEditor.h"
#include "setup/DatabaseSettingsStore.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Pictures.h"
#include "ui/app/Windows.h"
#include "ui/controls/Canvas.h"
#include "ui/dialogs/DatePicker.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/widgets/EditableLists.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>

using DbSettings::DatabaseSettings;

// ---------------------------------------------------------------- LimitedTextArea

LimitedTextArea::LimitedTextArea(int limit, QWidget* parent) : QPlainTextEdit(parent), limit_(limit) {}

// Counts the characters that still fit, including the selected ones, since typing or pasting
// replaces them. With a limit of 100, 98 characters in the area and 5 of them selected, 7 fit. The
// result is negative when a text longer than the limit was loaded, because setPlainText does not
// pass through here.
int LimitedTextArea::room() const
{
    return limit_ - static_cast<int>(toPlainText().size()) + static_cast<int>(textCursor().selectedText().size());
}

void LimitedTextArea::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Backspace and Delete carry no printable text, so they still work in a full area. Return is
    // named because its text is not printable either, yet it adds a line.
    const bool adds = !typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Return ||
                                           event->key() == Qt::Key_Enter);
    // Key presses with Ctrl go through to the base class, so copy and undo work in a full area. A
    // paste is cut to size in insertFromMimeData.
    if (adds && !(event->modifiers() & Qt::ControlModifier) && typed.size() > room()) {
        // Accepted although nothing is inserted, so the key does not travel on to the parent
        // widgets.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextArea::insertFromMimeData(const QMimeData* source)
{
    // Takes plain text only: pictures and other content without text are dropped.
    if (!source || !source->hasText()) return;
    // The lower bound matters, because QString::left gives the whole string for a negative count.
    // With room for 4, a pasted "abcdefg" goes in as "abcd".
    const int fits = std::max(0, room());
    insertPlainText(source->text().left(fits));
}

// ---------------------------------------------------------------- the window

frmDB* frmDB::Instance() { return SingleWindow<frmDB>::Instance(); }

frmDB* frmDB::OpenInstance() { return SingleWindow<frmDB>::OpenInstance(); }

void frmDB::RegisterOpener()
{
    Windows::SetOpener(WindowId::DB, [](QWidget* parent, qint64 panel) {
        // An open window comes forward as the user left it; a new one loads.
        const bool fresh = !OpenInstance();
        // Instance makes the window when there is none, so the question whether it is new has to
        // be asked before this line.
        frmDB* window = Instance();
        // Settings that cannot be loaded close the new window before it is shown, and the caller
        // gets false.
        if (fresh && !window->Event_Open()) {
            window->close();
            return false;
        }
        Windows::ShowInFront(window, parent);
        // A panel of 0 keeps the current tab, and a number beyond the last tab is ignored. With 3
        // tabs, 1 and 2 switch and 3 does nothing.
        if (panel > 0 && panel < window->tabDB()->count()) window->tabDB()->setCurrentIndex(static_cast<int>(panel));
        return true;
    });
}

frmDB::frmDB(QWidget* parent) : QWidget(parent), Form(this, DesignTable())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    // Both stay off until Event_Open has loaded the settings and found the update right, so empty
    // controls cannot be saved over the stored values.
    cmdOK()->setEnabled(false);
    cmdApply()->setEnabled(false);
    tabDB()->setCurrentIndex(0);

    // Texts of more than one line wrap within their labels.
    for (QLabel* label : {StaticText21(), Label01(), StaticText711(), Label001(), StaticText29(), StaticText28(),
                          StaticText19(), Label1(), lblDefault(), Label24()})
        label->setWordWrap(true);
    for (QLabel* weekday : {txtOpenDay(), txtPubBeginDay(), txtPubEndDay(), txtSignupBeginDay(), txtSignupEndDay(),
                            txtTimeOffBeginsDay(), txtTimeOffEndsDay()})
        weekday->setAlignment(Qt::AlignCenter);
    lblDefault()->setAttribute(Qt::WA_TranslucentBackground);

    // Every field holds one parameter, whose value is at most 100 characters.
    for (QLineEdit* field : findChildren<QLineEdit*>()) field->setMaxLength(DbSettings::kParamValueWidth);
    for (QLineEdit* field : {txtOpenDate(), txtMaxWeek(), txtPubBegin(), txtPubEnd(), txtSignupBegin(), txtSignupEnd(),
                             txtTimeOffBegins(), txtTimeOffEnds(), txtMaxSkillLevel(), txtFreePeriods(),
                             txtCSBaseScore(), txtCSPreviousTrip(), txtCSPreviousCutoff(), txtCSPermission(),
                             txtCSAgeFactor(), txtCSNoShow(), txtCSFirstChoices()})
        field->setAlignment(Qt::AlignCenter);
    for (int i = 1; i <= 9; ++i) txtCSChoice(i)->setAlignment(Qt::AlignCenter);
    // The ID and the person's name change through their buttons only, as the ID is generated and
    // the name is looked up from DefaultStaffID.
    txtDBID()->setReadOnly(true);
    txtDefaultName()->setReadOnly(true);
    txtSlackAuthToken()->setEchoMode(QLineEdit::Password);

    for (QComboBox* list : {cbxDayOffActLoc(), cbxNitOffActLoc(), cbxDayOffPeriod(), cbxDayOffEndPeriod(),
                            cbxNitOffPeriod()}) {
        Lists::MakeEditable(list);
        // A typed text is neither added as a new row nor completed to an existing one. ChosenKey
        // relies on this: it compares the text with the chosen row, and an added row would carry
        // no record key.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
    }

    for (LimitedTextArea* areaControl : {txtMedPrep(), txtMealPrep()}) {
        // Tab moves to the next control instead of putting a tab character into the warning text.
        areaControl->setTabChangesFocus(true);
        areaControl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        areaControl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    for (QPushButton* button : {cmdGetOpenDate(), cmdGetPubBegin(), cmdGetPubEnd(), cmdGetSignupBegin(),
                                cmdGetSignupEnd(), cmdGettimeOffBegins(), cmdGettimeOffEnds()}) {
        button->setIcon(QIcon(Pictures::calendardate()));
        button->setIconSize(QSize(24, 24));
    }
    // The person buttons leave the focus where it is.
    for (QPushButton* button : {cmdSelectDefault(), cmdDelDefault()}) button->setFocusPolicy(Qt::NoFocus);
    QFont bold = cmdSelectDefault()->font();
    bold.setBold(true);
    cmdSelectDefault()->setFont(bold);

    Controls::Canvas* swatch = imgSmile();
    swatch->setFocusPolicy(Qt::NoFocus);
    swatch->Paint = [this](QPainter& g) { imgSmile_Paint(g); };
    swatch->MouseDown = [this](int x, int y, Qt::MouseButton) { return imgSmile_MouseDown(x, y); };

    // Held in a member so that it can be replaced. It gives nullopt for a cancelled pick, which
    // cmdSelectDefault_Action takes as "keep the person".
    PickDefaultPerson = []() -> std::optional<qint64> {
        const std::optional<People::PeoplePick> pick = People::PickPeople({false, People::kPickStaff, false});
        if (!pick) return std::nullopt;
        return pick->StaffID();
    };
    // QColorDialog reports a cancel as an invalid colour, turned here into nullopt so that it is
    // not stored as a colour.
    ChooseColor = [this](const QColor& start, const QString& prompt) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(start, this, prompt);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };

    connect(cmdOK(), &QPushButton::clicked, this, &frmDB::cmdOK_Action);
    connect(cmdCancel(), &QPushButton::clicked, this, &frmDB::cmdCancel_Action);
    connect(cmdApply(), &QPushButton::clicked, this, &frmDB::cmdApply_Action);
    connect(cmdResetDBID(), &QPushButton::clicked, this, &frmDB::cmdResetDBID_Action);
    connect(cmdSelectDefault(), &QPushButton::clicked, this, &frmDB::cmdSelectDefault_Action);
    connect(cmdDelDefault(), &QPushButton::clicked, this, &frmDB::cmdDelDefault_Action);
    connect(cmdGetOpenDate(), &QPushButton::clicked, this, &frmDB::cmdGetOpenDate_Pressed);
    connect(cmdGetPubBegin(), &QPushButton::clicked, this, &frmDB::cmdGetPubBegin_Pressed);
    connect(cmdGetPubEnd(), &QPushButton::clicked, this, &frmDB::cmdGetPubEnd_Pressed);
    connect(cmdGetSignupBegin(), &QPushButton::clicked, this, &frmDB::cmdGetSignupBegin_Pressed);
    connect(cmdGetSignupEnd(), &QPushButton::clicked, this, &frmDB::cmdGetSignupEnd_Pressed);
    connect(cmdGettimeOffBegins(), &QPushButton::clicked, this, &frmDB::cmdGettimeOffBegins_Pressed);
    connect(cmdGettimeOffEnds(), &QPushButton::clicked, this, &frmDB::cmdGettimeOffEnds_Pressed);
    // These are the fields whose loss of focus eventFilter reacts to. A field added there has to
    // be added here too, or its handler never runs.
    for (QLineEdit* field : {txtOpenDate(), txtPubBegin(), txtPubEnd(), txtSignupBegin(), txtSignupEnd(),
                             txtTimeOffBegins(), txtTimeOffEnds(), txtMaxWeek(), txtMaxSkillLevel(), txtFreePeriods()})
        field->installEventFilter(this);
}

// Covers a window destroyed without a close event, for which closeEvent had no chance to release
// it.
frmDB::~frmDB() { SingleWindow<frmDB>::Release(this); }

QLineEdit* frmDB::txtCSChoice(int index) const { return Control<QLineEdit>(QStringLiteral("txtCSChoice"), index); }

// Fixes which field belongs to which place in ShownWeights::Items: choices 1 to 9 are Items[0] to
// Items[8], the base score is Items[9] and the first choices are Items[14]. Fill and Read both
// walk this array, so the order must agree with the one in DbSettings. The cutoff is not among
// them and travels as ShownWeights::Cutoff.
std::array<QLineEdit*, DbSettings::kWeightCount> frmDB::weightFields() const
{
    return {txtCSChoice(1),    txtCSChoice(2),      txtCSChoice(3),     txtCSChoice(4),  txtCSChoice(5),
            txtCSChoice(6),    txtCSChoice(7),      txtCSChoice(8),     txtCSChoice(9),  txtCSBaseScore(),
            txtCSPreviousTrip(), txtCSPermission(), txtCSAgeFactor(), txtCSNoShow(), txtCSFirstChoices()};
}

bool frmDB::Event_Open()
{
    RestorePlace();
    const std::optional<DatabaseSettings> settings = DbSettings::DatabaseSettingsStore::Load();
    // Returning here leaves the controls unfilled and OK and Apply off; the opener then closes the
    // window.
    if (!settings) return false;
    Fill(*settings);
    // Without the update right the settings can be looked at but not saved.
    cmdOK()->setEnabled(Data::UpdatePriv);
    cmdApply()->setEnabled(Data::UpdatePriv);
    return true;
}

void frmDB::Event_Close() { SavePlace(); }

void frmDB::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // Set before the window goes away, since fields lose the focus while it closes and eventFilter
    // must not start a check with a message then.
    closing_ = true;
    SingleWindow<frmDB>::Release(this);
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- filling and reading

namespace {

void SelectByKey(QComboBox* list, qint64 key)
{
    // Setting the row from code must not look like a choice by the user, so the list's signals are
    // blocked until the function ends.
    const QSignalBlocker quiet(list);
    // findData gives -1 for a key that is not in the list, so a stored record that is not offered
    // shows as an empty field, the same as key 0.
    list->setCurrentIndex(key > 0 ? list->findData(key) : -1);
    if (list->currentIndex() < 0) list->setEditText(QString());
}

// The key of the row chosen; a typed text that names no row counts as none.
std::optional<qint64> ChosenKey(const QComboBox* list)
{
    const int row = list->currentIndex();
    // In an editable list the row stays current while its text is typed over: with "Lake" chosen
    // and "Lak" left in the field, the index still points to "Lake". The comparison keeps that
    // from being saved as Lake.
    if (row < 0 || list->currentText() != list->itemText(row)) return std::nullopt;
    return list->itemData(row).toLongLong();
}

void FillList(QComboBox* list, qint64 itemType, const QString& stored)
{
    // SelectByKey blocks the signals again inside this. That is harmless, because a QSignalBlocker
    // restores the state it found. The rows must be filled before the key is looked for.
    const QSignalBlocker quiet(list);
    Lists::FillPopup(list, itemType, false, 0);
    SelectByKey(list, DbSettings::RecordId(stored));
}

}  // namespace

void frmDB::showDate(QLineEdit* field, QLabel* weekday, const QDate& date)
{
    field->setText(DateText(QDateTime(date, QTime(0, 0))));
    weekday->setText(DbSettings::WeekdayOf(date));
}

void frmDB::showDefaultPerson()
{
    txtDefaultName()->setText(DefaultStaffID > 0 ? People::PersonName(DefaultStaffID, false, false) : QString());
}

void frmDB::Fill(const DatabaseSettings& s)
{
    // Keeps eventFilter from reacting to focus changes while the controls are only partly filled.
    filling_ = true;
    // The copy stays as loaded while the user edits. Read starts from it and SaveInfo passes it on
    // as the old state.
    filled_ = s;
    // Remembers which session the values came from, so that SaveInfo can refuse to write them into
    // a later one.
    filledIn_ = Data::SessionSerial();
    // Read once, so that the dates below are worked out with the same day even when midnight
    // passes during the filling.
    const QDate today = QDate::currentDate();
    // Kept because the weights are worked out against this date. Read needs the same one later,
    // even if the user has changed the opening date by then.
    fillOpenDate_ = DbSettings::ShownDate(s.OpenDate, today);

    // Camp
    txtCampName()->setText(s.CampName);
    txtDatabaseTitle()->setText(s.DatabaseTitle);
    txtLoginBanner()->setText(s.LoginBanner);
    txtDBID()->setText(s.DBID);
    // Keeps the three colour bytes and drops the top one, as Read does, so an untouched colour
    // compares equal.
    dbColor = QColor::fromRgb(s.dbColor & 0xFFFFFFu);
    imgSmile()->update();
    // Dates
    showDate(txtOpenDate(), txtOpenDay(), fillOpenDate_);
    txtMaxWeek()->setText(s.MaxWeek);
    showDate(txtPubBegin(), txtPubBeginDay(), DbSettings::ShownDate(s.PublishDateBegin, today));
    showDate(txtPubEnd(), txtPubEndDay(), DbSettings::ShownDate(s.PublishDateEnd, today));
    showDate(txtSignupBegin(), txtSignupBeginDay(), DbSettings::ShownDate(s.SignupDateBegin, today));
    showDate(txtSignupEnd(), txtSignupEndDay(), DbSettings::ShownDate(s.SignupDateEnd, today));
    chSignupDiag()->setChecked(DbSettings::ShowInfoOn(s.SignupShowInfo));
    // Terminology
    txtUnitWord()->setText(s.UnitWord);
    txtUnitWordPlural()->setText(s.UnitWordPlural);
    txtBunkWord()->setText(s.BunkWord);
    txtBunkWordPlural()->setText(s.BunkWordPlural);
    txtCAL1Word()->setText(s.CALWord);
    txtCAL2Word()->setText(s.CAL2Word);
    txtCITWord()->setText(s.CITWord);
    txtCAWord()->setText(s.CAWord);
    txtLevel1()->setText(s.StktLevel1Word);
    txtLevel1Ind()->setText(s.StktLevel1Indicator);
    txtLevel2()->setText(s.StktLevel2Word);
    txtLevel2Ind()->setText(s.StktLevel2Indicator);
    txtLevel3()->setText(s.StktLevel3Word);
    txtLevel3Ind()->setText(s.StktLevel3Indicator);
    txtStktFlaggedWord()->setText(s.StktFlaggedWord);
    // Time Off
    FillList(cbxDayOffActLoc(), ItemType::ActActLoc, s.DayOffActLocID);
    FillList(cbxNitOffActLoc(), ItemType::ActActLoc, s.NitOffActLocID);
    FillList(cbxDayOffPeriod(), ItemType::Period, s.DayOffPeriodID);
    FillList(cbxDayOffEndPeriod(), ItemType::Period, s.DayOffEndPeriodID);
    // There is no stored flag for the box: it is on exactly when an end period is stored, and Read
    // turns box and list back into one value.
    chDayContinues()->setChecked(DbSettings::RecordId(s.DayOffEndPeriodID) != 0);
    FillList(cbxNitOffPeriod(), ItemType::Period, s.NitOffPeriodID);
    showDate(txtTimeOffBegins(), txtTimeOffBeginsDay(), DbSettings::ShownDate(s.TimeOffBegins, today));
    showDate(txtTimeOffEnds(), txtTimeOffEndsDay(), DbSettings::ShownDate(s.TimeOffEnds, today));
    // Skills, Staff / Bunks
    txtMaxSkillLevel()->setText(s.MaxSkillLevel);
    txtSkillSources()->setText(s.SkillSources);
    DefaultStaffID = DbSettings::RecordId(s.DefaultStaff);
    showDefaultPerson();
    chStaffConfidential()->setChecked(DbSettings::FlagOn(s.StaffConfidential));
    chBunksLocked()->setChecked(DbSettings::FlagOn(s.BunksLocked));
    // The caption contains the word for a bunk, so this has to follow the filling of txtBunkWord
    // above.
    chBunksLocked()->setText(DbSettings::BunksLockedCaption(txtBunkWord()->text()));
    txtFreePeriods()->setText(s.FreePeriods);
    // Warning Messages, Mobile
    txtMedPrep()->setPlainText(s.MedPrepWarning);
    txtMealPrep()->setPlainText(s.MealPrepWarning);
    chAllowEmailLogin()->setChecked(DbSettings::FlagOn(s.AllowEmailLogin));
    txtAltButton1Label()->setText(s.AlternateButton1Label);
    txtAltButton1URL()->setText(s.AltermateButton1URL);
    // Camper Scheduling
    const DbSettings::ShownWeights weights = DbSettings::WeightsOf(s.CamperScheduleParameters, fillOpenDate_);
    const auto fields = weightFields();
    // Pairs the fields with the weights by position alone, in the order given by weightFields.
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->setText(weights.Items[i]);
    txtCSPreviousCutoff()->setText(weights.Cutoff);
    // Slack
    txtSlackAuthToken()->setText(s.SlackAuthToken);
    lblSlackBunkMsg()->setText(DbSettings::SlackBunkCaption(Data::BunkWord));
    txtSlackBunkMsg()->setText(s.SlackBunkMsg);
    txtSlackStaffMsg()->setText(s.SlackStaffMsg);
    // Cleared last, when the controls show a complete set of values.
    filling_ = false;
}

DatabaseSettings frmDB::Read() const
{
    const DatabaseSettings& was = filled_;
    // Starts from the loaded values, so a setting without a control on this window keeps its
    // value. The helpers for dates, flags and keys below also get the loaded text, because the
    // control shows a converted form of it and not the text itself.
    DatabaseSettings s = was;
    // Camp
    s.CampName = txtCampName()->text();
    s.DatabaseTitle = txtDatabaseTitle()->text();
    s.LoginBanner = txtLoginBanner()->text();
    s.DBID = txtDBID()->text();
    // QColor::rgb adds an opaque alpha byte: 0x336699 comes back as 0xFF336699, and the mask makes
    // it 0x336699 again.
    s.dbColor = dbColor.rgb() & 0xFFFFFFu;
    // Dates
    s.OpenDate = DbSettings::DateParamText(txtOpenDate()->text(), was.OpenDate);
    s.MaxWeek = txtMaxWeek()->text();
    s.PublishDateBegin = DbSettings::DateParamText(txtPubBegin()->text(), was.PublishDateBegin);
    s.PublishDateEnd = DbSettings::DateParamText(txtPubEnd()->text(), was.PublishDateEnd);
    s.SignupDateBegin = DbSettings::DateParamText(txtSignupBegin()->text(), was.SignupDateBegin);
    s.SignupDateEnd = DbSettings::DateParamText(txtSignupEnd()->text(), was.SignupDateEnd);
    s.SignupShowInfo = DbSettings::ShowInfoText(chSignupDiag()->isChecked(), was.SignupShowInfo);
    // Terminology
    s.UnitWord = txtUnitWord()->text();
    s.UnitWordPlural = txtUnitWordPlural()->text();
    s.BunkWord = txtBunkWord()->text();
    s.BunkWordPlural = txtBunkWordPlural()->text();
    s.CALWord = txtCAL1Word()->text();
    s.CAL2Word = txtCAL2Word()->text();
    s.CITWord = txtCITWord()->text();
    s.CAWord = txtCAWord()->text();
    s.StktLevel1Word = txtLevel1()->text();
    s.StktLevel1Indicator = txtLevel1Ind()->text();
    s.StktLevel2Word = txtLevel2()->text();
    s.StktLevel2Indicator = txtLevel2Ind()->text();
    s.StktLevel3Word = txtLevel3()->text();
    s.StktLevel3Indicator = txtLevel3Ind()->text();
    s.StktFlaggedWord = txtStktFlaggedWord()->text();
    // Time Off
    s.DayOffActLocID = DbSettings::RecordIdText(ChosenKey(cbxDayOffActLoc()), was.DayOffActLocID);
    s.NitOffActLocID = DbSettings::RecordIdText(ChosenKey(cbxNitOffActLoc()), was.NitOffActLocID);
    s.DayOffPeriodID = DbSettings::RecordIdText(ChosenKey(cbxDayOffPeriod()), was.DayOffPeriodID);
    // Depends on two controls, as the box decides whether the period in the list counts at all.
    s.DayOffEndPeriodID =
        DbSettings::EndPeriodText(chDayContinues()->isChecked(), ChosenKey(cbxDayOffEndPeriod()), was.DayOffEndPeriodID);
    s.NitOffPeriodID = DbSettings::RecordIdText(ChosenKey(cbxNitOffPeriod()), was.NitOffPeriodID);
    s.TimeOffBegins = DbSettings::DateParamText(txtTimeOffBegins()->text(), was.TimeOffBegins);
    s.TimeOffEnds = DbSettings::DateParamText(txtTimeOffEnds()->text(), was.TimeOffEnds);
    // Skills, Staff / Bunks
    s.MaxSkillLevel = txtMaxSkillLevel()->text();
    s.SkillSources = txtSkillSources()->text();
    s.DefaultStaff = DbSettings::RecordIdText(DefaultStaffID, was.DefaultStaff);
    s.StaffConfidential = DbSettings::FlagText(chStaffConfidential()->isChecked(), was.StaffConfidential);
    s.BunksLocked = DbSettings::FlagText(chBunksLocked()->isChecked(), was.BunksLocked);
    s.FreePeriods = txtFreePeriods()->text();
    // Warning Messages, Mobile
    s.MedPrepWarning = txtMedPrep()->toPlainText();
    s.MealPrepWarning = txtMealPrep()->toPlainText();
    s.AllowEmailLogin = DbSettings::FlagText(chAllowEmailLogin()->isChecked(), was.AllowEmailLogin);
    s.AlternateButton1Label = txtAltButton1Label()->text();
    s.AltermateButton1URL = txtAltButton1URL()->text();
    // Camper Scheduling
    DbSettings::ShownWeights typed;
    const auto fields = weightFields();
    // The counterpart of the loop in Fill: the same array, so each text returns to the place it
    // was taken from.
    for (size_t i = 0; i < fields.size(); ++i) typed.Items[i] = fields[i]->text();
    typed.Cutoff = txtCSPreviousCutoff()->text();
    // Passes the opening date as it was at the filling and not the one now in the field, because
    // the weights on show were worked out against it.
    s.CamperScheduleParameters =
        DbSettings::WeightListText(typed, was.CamperScheduleParameters, fillOpenDate_, QDate::currentDate());
    // Slack
    s.SlackAuthToken = txtSlackAuthToken()->text();
    s.SlackBunkMsg = txtSlackBunkMsg()->text();
    s.SlackStaffMsg = txtSlackStaffMsg()->text();
    return s;
}

// ---------------------------------------------------------------- the buttons

bool frmDB::SaveInfo()
{
    // The values filled in belong to the session they were read in.
    if (RecordEditor::SessionEnded(filledIn_)) return false;
    const DatabaseSettings shown = Read();
    // The store gets both the old and the new state. When it fails, filled_ is left alone and the
    // next attempt starts from what was last loaded or saved.
    if (!DbSettings::DatabaseSettingsStore::SaveInfo(filled_, shown)) return false;
    // After Apply the window stays open, so the saved values become the old side of the next save.
    filled_ = shown;
    MainWindowSeam::ShowCampSettings();
    return true;
}

void frmDB::cmdOK_Action()
{
    // After a refused or failed save the window stays open with the entries as typed.
    if (SaveInfo()) close();
}

void frmDB::cmdApply_Action() { SaveInfo(); }

// Closes without asking, so entries not yet applied are dropped.
void frmDB::cmdCancel_Action() { close(); }

// ---------------------------------------------------------------- dates

QString frmDB::ShowDay(const QString& text) { return DbSettings::ShowDay(text); }

// Like the other date handlers below, it refreshes just the weekday beside the field. The typed
// text is left alone and the focus is not called back, in contrast to the number checks.
void frmDB::txtOpenDate_LostFocus()
{
    ran();
    txtOpenDay()->setText(ShowDay(txtOpenDate()->text()));
}

void frmDB::txtPubBegin_LostFocus()
{
    ran();
    txtPubBeginDay()->setText(ShowDay(txtPubBegin()->text()));
}

void frmDB::txtPubEnd_LostFocus()
{
    ran();
    txtPubEndDay()->setText(ShowDay(txtPubEnd()->text()));
}

void frmDB::txtSignupBegin_LostFocus()
{
    ran();
    txtSignupBeginDay()->setText(ShowDay(txtSignupBegin()->text()));
}

void frmDB::txtSignupEnd_LostFocus()
{
    ran();
    txtSignupEndDay()->setText(ShowDay(txtSignupEnd()->text()));
}

void frmDB::txtTimeOffBegins_LostFocus()
{
    ran();
    txtTimeOffBeginsDay()->setText(ShowDay(txtTimeOffBegins()->text()));
}

void frmDB::txtTimeOffEnds_LostFocus()
{
    ran();
    txtTimeOffEndsDay()->setText(ShowDay(txtTimeOffEnds()->text()));
}

void frmDB::pickDate(QLineEdit* field, QLabel* weekday, bool inCamp)
{
    ran();
    // The picker opens on the date in the field, or on today when the text cannot be read as a
    // date.
    const std::optional<QDateTime> typed = ParseDate(field->text());
    const QDate start = typed ? typed->date() : QDate::currentDate();
    // A cancelled picker changes nothing.
    if (const std::optional<QDate> picked = Events::PickDate(start, inCamp, this)) showDate(field, weekday, *picked);
}

// The one date picked with inCamp false; the publishing, sign-up and time-off dates pass true.
void frmDB::cmdGetOpenDate_Pressed() { pickDate(txtOpenDate(), txtOpenDay(), false); }

void frmDB::cmdGetPubBegin_Pressed() { pickDate(txtPubBegin(), txtPubBeginDay(), true); }

void frmDB::cmdGetPubEnd_Pressed() { pickDate(txtPubEnd(), txtPubEndDay(), true); }

void frmDB::cmdGetSignupBegin_Pressed() { pickDate(txtSignupBegin(), txtSignupBeginDay(), true); }

void frmDB::cmdGetSignupEnd_Pressed() { pickDate(txtSignupEnd(), txtSignupEndDay(), true); }

void frmDB::cmdGettimeOffBegins_Pressed() { pickDate(txtTimeOffBegins(), txtTimeOffBeginsDay(), true); }

void frmDB::cmdGettimeOffEnds_Pressed() { pickDate(txtTimeOffEnds(), txtTimeOffEndsDay(), true); }

// ---------------------------------------------------------------- numbers checked on leaving

bool frmDB::txtMaxWeek_LostFocus()
{
    ran();
    // False makes checkAfterLeaving bring the user back to the field. The check sits on leaving
    // the field only; SaveInfo does not repeat it.
    return Data::ValidateWholeNumber(txtMaxWeek()->text(), QStringLiteral("Number of weeks"), 1, 52);
}

bool frmDB::txtMaxSkillLevel_LostFocus()
{
    ran();
    return Data::ValidateWholeNumber(txtMaxSkillLevel()->text(), QStringLiteral("Maximum Skill Level"), 1, 99);
}

bool frmDB::txtFreePeriods_LostFocus()
{
    ran();
    // The lower bound is 0 here, where the weeks and the skill level start at 1.
    return Data::ValidateWholeNumber(txtFreePeriods()->text(), QStringLiteral("Number of free periods"), 0, 20);
}

bool frmDB::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, which makes the cast to QFocusEvent below valid.
    if (event->type() == QEvent::FocusOut && !filling_ && !closing_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box, a menu or another window taking the focus is no leaving of the field.
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // The date handlers run on any loss of focus, since refreshing a label disturbs nobody.
        // The number checks also need left, because a failing one shows a message and pulls the
        // focus back.
        if (watched == txtOpenDate()) txtOpenDate_LostFocus();
        else if (watched == txtPubBegin()) txtPubBegin_LostFocus();
        else if (watched == txtPubEnd()) txtPubEnd_LostFocus();
        else if (watched == txtSignupBegin()) txtSignupBegin_LostFocus();
        else if (watched == txtSignupEnd()) txtSignupEnd_LostFocus();
        else if (watched == txtTimeOffBegins()) txtTimeOffBegins_LostFocus();
        else if (watched == txtTimeOffEnds()) txtTimeOffEnds_LostFocus();
        else if (left && watched == txtMaxWeek()) checkAfterLeaving(txtMaxWeek(), &frmDB::txtMaxWeek_LostFocus);
        else if (left && watched == txtMaxSkillLevel())
            checkAfterLeaving(txtMaxSkillLevel(), &frmDB::txtMaxSkillLevel_LostFocus);
        else if (left && watched == txtFreePeriods())
            checkAfterLeaving(txtFreePeriods(), &frmDB::txtFreePeriods_LostFocus);
    }
    // The handlers do not swallow the event, so the field still gets its own loss of focus, for
    // example to hide its cursor.
    return QWidget::eventFilter(watched, event);
}

// The check runs once the focus has settled, and one at a time: while a check
// runs (its message shown, the focus put back), leaving another field starts
// no second check, so two failing fields cannot hand the focus and their
// messages back and forth.
void frmDB::checkAfterLeaving(QLineEdit* field, bool (frmDB::*check)())
{
    if (checking_) return;
    checking_ = true;
    // With this as the context, Qt drops the call if the window is destroyed first. The QPointer
    // becomes null if just the field is gone.
    QTimer::singleShot(0, this, [this, field = QPointer<QLineEdit>(field), check] {
        // The check stands last in the condition, so no message appears for a window that is
        // closing or already hidden.
        if (field && !closing_ && isVisible() && !(this->*check)()) {
            // The user may have left by switching tabs, so the field's page is brought forward
            // before the focus is set. This needs the field to be a direct child of its page,
            // since setCurrentWidget takes pages only.
            tabDB()->setCurrentWidget(field->parentWidget());
            field->setFocus(Qt::OtherFocusReason);
        }
        // Cleared after the focus is back, so leaving the other field on the way there starts no
        // check of its own.
        checking_ = false;
    });
}

// ---------------------------------------------------------------- identity, person, colour

void frmDB::cmdResetDBID_Action()
{
    ran();
    const int answer = MessageBox(kIconQuestion, QStringLiteral("Really reset the Database ID?"),
                                  QStringLiteral("If you do this, you will not be able to undo or redo from any "
                                                 "existing logs."),
                                  QStringLiteral("Reset"), QString(), QStringLiteral("Cancel"), 1);
    // 1 is the first button, Reset. Any other answer keeps the ID.
    if (answer != 1) return;
    // The new ID is only in the field so far. It is stored with the next OK or Apply, and Cancel
    // still drops it.
    txtDBID()->setText(DbSettings::NewDatabaseId());
}

void frmDB::cmdSelectDefault_Action()
{
    ran();
    // A cancelled picker keeps the default person; only "X" clears it.
    const std::optional<qint64> chosen = PickDefaultPerson ? PickDefaultPerson() : std::nullopt;
    if (!chosen) return;
    // Only the member and the shown name change here; Read passes the key on when the settings are
    // saved.
    DefaultStaffID = *chosen;
    showDefaultPerson();
}

void frmDB::cmdDelDefault_Action()
{
    ran();
    // 0 stands for no default person, the value for which showDefaultPerson shows an empty name.
    DefaultStaffID = 0;
    txtDefaultName()->clear();
}

// Draws white lines at the top and left and grey ones at the right and bottom for a raised look,
// then fills the inside with dbColor. For a swatch of 40 by 30 the fill covers x 2 to 38 and y 2
// to 28, which leaves the grey lines at x 39 and y 29 untouched.
void frmDB::imgSmile_Paint(QPainter& g)
{
    const int w = imgSmile()->width();
    const int h = imgSmile()->height();
    g.setPen(QColor(0xFF, 0xFF, 0xFF));
    g.drawLine(1, 1, w, 1);
    g.drawLine(1, h - 1, 1, 1);
    g.setPen(QColor(0x8C, 0x8C, 0x8C));
    g.drawLine(w - 1, 2, w - 1, h);
    g.drawLine(1, h - 1, w, h - 1);
    g.fillRect(QRect(2, 2, w - 3, h - 3), dbColor);
}

bool frmDB::imgSmile_MouseDown(int, int)
{
    ran();
    // A cancelled choice leaves dbColor as it was. A chosen colour shows at once in the swatch but
    // is stored only with the next save.
    if (ChooseColor) {
        if (const std::optional<QColor> chosen = ChooseColor(dbColor, QStringLiteral("Select color for normal events")))
            dbColor = *chosen;
    }
    imgSmile()->update();
    return false;
}
