/*
 * Gathers what to schedule and hands it to CounselorFollow, then reports the outcome. The
 * constructor builds the controls and lists the periods; a caller then sets StaffID and calls
 * Init, which reads it to prepare the captions, the bunk and the OK button. OK checks the choices
 * and goes through Run, where one known person and a picked group take separate paths that meet
 * again in the counters and the summary. Freeze and periodsByCode_ mark changes made by code, so
 * the handlers of linked controls do not answer one another.
 */
#include "ui/supportdata/frmWithBunk.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/ScopedFlag.h"
#include "model/People.h"
#include "supportdata/CounselorFollow.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/Colours.h"
#include "ui/controls/DisabledWhileRunning.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/widgets/ListControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>

namespace {

// The default for PickPeople. It returns the whole list of StaffIDs, with nullopt for no pick,
// which Run takes as a reason to stop without touching the status lines.
std::optional<QList<qint64>> PickStaff()
{
    const std::optional<People::PeoplePick> picked = People::PickPeople({true, People::kPickStaff, false});
    if (!picked) return std::nullopt;
    return picked->StaffIDs;
}

}  // namespace

const FormDesign& frmWithBunk::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // A lambda fills the table because the seven day boxes are added in a loop. As the initialiser
    // of a static it runs once, on the first call.
    static const FormDesign design = [] {
        FormDesign made{
            QStringLiteral("frmWithBunk"),
            QStringLiteral("Schedule Counselor with <bunk>"),
            QSize(510, 365),
            QSize(510, 366),
            QSize(32000, 32000),
            {
                {QStringLiteral("cbxEType"), K::Combo, QRect(112, 159, 378, 20), LRB, {}, {}, 12},
                {QStringLiteral("StaticText8"), K::Label, QRect(20, 159, 80, 20), LB, QStringLiteral("Event Type:"), {},
                 -1},
                {QStringLiteral("lblWeeks"), K::Label, QRect(294, 14, 196, 20), TR, QStringLiteral("Weeks..."), {}, -1},
                {QStringLiteral("slLevel"), K::Slider, QRect(140, 249, 100, 25), LB, {}, {}, 16},
                {QStringLiteral("StaticText9"), K::Label, QRect(20, 249, 115, 20), LB,
                 QStringLiteral("Assignment Level:"), {}, -1},
                {QStringLiteral("lblAssignmentLevel"), K::Label, QRect(263, 249, 130, 20), LB,
                 QStringLiteral("<Assignment Level>"), {}, -1},
                {QStringLiteral("lblStaffName"), K::Label, QRect(20, 14, 302, 20), LT, QStringLiteral("<name>"), {}, -1},
                {QStringLiteral("txtStatus2"), K::Edit, QRect(0, 343, 510, 22), LRB, {}, {}, -1},
                {QStringLiteral("txtStatus1"), K::Edit, QRect(0, 322, 510, 22), LRB, {}, {}, -1},
                {QStringLiteral("cmdOK"), K::Button, QRect(65, 284, 80, 22), LB, QStringLiteral("OK"), {}, 18},
                {QStringLiteral("cmdCancel"), K::Button, QRect(365, 284, 80, 22), RB, QStringLiteral("Cancel"), {}, 19},
                {QStringLiteral("chSignups"), K::Check, QRect(20, 189, 292, 20), LB,
                 QStringLiteral("Schedule for Signup Event Types"), {}, 13},
                {QStringLiteral("lblSignupWarning"), K::Label, QRect(20, 209, 470, 35), LRB, QStringLiteral("Caution!"),
                 {}, -1},
                {QStringLiteral("chEveryDay"), K::Check, QRect(20, 45, 100, 20), LT, QStringLiteral("Every Day"), {}, 3},
            }};
        // The first day box sits on the row of "Every Day", and the other six follow in two
        // columns, 25 apart. The array counts from 0 and the boxes from 1, hence index - 1.
        const QPoint places[] = {{140, 45}, {50, 70}, {140, 70}, {50, 95}, {140, 95}, {50, 120}, {140, 120}};
        // All seven share the name chDay and are told apart by the last value, the index that
        // chDay(index) looks up. The value before it runs from 4 to 10, following the 3 of "Every
        // Day".
        for (int index = 1; index <= 7; ++index)
            made.Controls.push_back({QStringLiteral("chDay"), K::Check, QRect(places[index - 1], QSize(88, 20)), LT,
                                     QStringLiteral("<xxxday>"), {}, 3 + index, index});
        made.Controls.push_back(
            {QStringLiteral("lblSelect"), K::Label, QRect(273, 45, 127, 17), LT, QStringLiteral("Period(s):"), {}, -1});
        made.Controls.push_back({QStringLiteral("lstPeriod"), K::Tree, QRect(273, 63, 217, 77), AnchorAll, {}, {}, 23});
        made.Controls.push_back(
            {QStringLiteral("chAllDay"), K::Check, QRect(412, 42, 78, 20), LT, QStringLiteral("All Day"), {}, 24});
        return made;
    }();
    return design;
}

frmWithBunk* frmWithBunk::Instance() { return SingleWindow<frmWithBunk>::Instance(); }

frmWithBunk* frmWithBunk::OpenInstance() { return SingleWindow<frmWithBunk>::OpenInstance(); }

// Valid for 1 to 7, the indexes given in the design table.
QCheckBox* frmWithBunk::chDay(int index) const { return Control<QCheckBox>(QStringLiteral("chDay"), index); }

// QWidget comes before Form among the bases, so the widget is already constructed when Form
// receives it along with the design.
frmWithBunk::frmWithBunk(QWidget* parent) : QWidget(parent, Qt::Window), Form(this, DesignTable()), PickPeople(PickStaff)
{
    // The window deletes itself once a close is accepted, so a pointer kept by a caller is dead
    // after that. closeEvent gives up the single-window slot before this happens.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    cbxEType = Control<QComboBox>(QStringLiteral("cbxEType"));
    lblWeeks = Control<QLabel>(QStringLiteral("lblWeeks"));
    slLevel = Control<QSlider>(QStringLiteral("slLevel"));
    lblAssignmentLevel = Control<QLabel>(QStringLiteral("lblAssignmentLevel"));
    lblStaffName = Control<QLabel>(QStringLiteral("lblStaffName"));
    txtStatus1 = Control<QLineEdit>(QStringLiteral("txtStatus1"));
    txtStatus2 = Control<QLineEdit>(QStringLiteral("txtStatus2"));
    cmdOK = Control<QPushButton>(QStringLiteral("cmdOK"));
    cmdCancel = Control<QPushButton>(QStringLiteral("cmdCancel"));
    chSignups = Control<QCheckBox>(QStringLiteral("chSignups"));
    lblSignupWarning = Control<QLabel>(QStringLiteral("lblSignupWarning"));
    chEveryDay = Control<QCheckBox>(QStringLiteral("chEveryDay"));
    chAllDay = Control<QCheckBox>(QStringLiteral("chAllDay"));
    lstPeriod = Control<QTreeWidget>(QStringLiteral("lstPeriod"));

    lblWeeks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slLevel->setOrientation(Qt::Horizontal);
    // The three positions match the cases in UpdateLevelSlider, so a wider range would need more
    // cases there.
    slLevel->setRange(1, 3);
    slLevel->setValue(3);
    slLevel->setSingleStep(1);
    slLevel->setPageStep(1);
    // With tracking on, the level caption follows the handle while it is being dragged and not
    // just after its release.
    slLevel->setTracking(true);
    for (QLineEdit* status : {txtStatus1, txtStatus2}) {
        status->setReadOnly(true);
        status->setFocusPolicy(Qt::NoFocus);
        QPalette colours = status->palette();
        colours.setColor(QPalette::Base, Controls::ToneColour(Controls::Tone::FieldBase, colours));
        colours.setColor(QPalette::Text, Controls::ToneColour(Controls::Tone::FieldText, colours));
        status->setPalette(colours);
    }
    cmdOK->setEnabled(false);
    cmdOK->setDefault(true);
    lblSignupWarning->setWordWrap(true);
    lblSignupWarning->hide();
    // These starting ticks are set before the signals are connected, so no handler runs for them.
    // They agree with the period list, which Event_Open selects in full.
    chEveryDay->setChecked(true);
    chAllDay->setChecked(true);
    for (int index = 1; index <= 7; ++index) chDay(index)->setChecked(true);
    // Column 0 holds the PeriodID and is hidden; column 1 shows the name. Choices reads the ID
    // back from column 0, so the order of the two matters.
    lstPeriod->setColumnCount(2);
    lstPeriod->setHeaderHidden(true);
    lstPeriod->setRootIsDecorated(false);
    lstPeriod->setColumnHidden(0, true);
    // In this mode a plain click switches one row on or off and leaves the others as they are.
    lstPeriod->setSelectionMode(QAbstractItemView::MultiSelection);
    lstPeriod->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(cbxEType, &QComboBox::currentIndexChanged, this, &frmWithBunk::cbxEType_Change);
    connect(slLevel, &QSlider::valueChanged, this, &frmWithBunk::slLevel_ValueChanged);
    connect(cmdOK, &QPushButton::clicked, this, &frmWithBunk::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWithBunk::cmdCancel_Action);
    connect(chSignups, &QCheckBox::toggled, this, &frmWithBunk::chSignups_Action);
    connect(chEveryDay, &QCheckBox::toggled, this, &frmWithBunk::chEveryDay_Action);
    // The toggled signal does not say which box sent it, so the lambda carries the index along.
    for (int index = 1; index <= 7; ++index)
        connect(chDay(index), &QCheckBox::toggled, this, [this, index] { chDay_Action(index); });
    connect(lstPeriod, &QTreeWidget::itemSelectionChanged, this, &frmWithBunk::lstPeriod_Change);
    connect(chAllDay, &QCheckBox::toggled, this, &frmWithBunk::chAllDay_Action);
    // Runs after the connections, so selecting all the periods also reaches lstPeriod_Change.
    Event_Open();
}

// ---------------------------------------------------------------- opening

void frmWithBunk::Event_Open()
{
    RestorePlace();
    // Without a connection there is nothing to list.
    if (!Data::DBConnected) return;
    // No value means the query failed; the list is then left as it is, which during construction
    // means empty.
    const std::optional<QList<CounselorFollow::PeriodRow>> periods = CounselorFollow::Periods();
    if (!periods) return;
    // Covers both the clearing and the filling. Without it, lstPeriod_Change could take a moment
    // with no selection for the user's doing and select a row again.
    const Data::ScopedFlag byCode(periodsByCode_);
    lstPeriod->clear();
    for (const CounselorFollow::PeriodRow& period : *periods)
        lstPeriod->addTopLevelItem(new QTreeWidgetItem({QString::number(period.PeriodID), period.Name}));
    lstPeriod->selectAll();
}

void frmWithBunk::Init()
{
    RestorePlace();
    setWindowTitle(QStringLiteral("Schedule Counselor with ") + Data::BunkWord);
    {
        // Adding the first item to an empty combo box makes it current, which would run
        // cbxEType_Change halfway through the filling. The block prevents that, and the index is
        // put back to -1 before it ends.
        const QSignalBlocker block(cbxEType);
        Lists::FillPopup(cbxEType, ItemType::EType, false, 0);
        // The item data is what the handlers use: 0 for a regular event and -1 for all types.
        // "(All)" has to stay the last item, because it is selected below by its position.
        cbxEType->addItem(QStringLiteral("[Regular Event]"), QVariant::fromValue<qlonglong>(0));
        cbxEType->addItem(QStringLiteral("(All)"), QVariant::fromValue<qlonglong>(-1));
        cbxEType->setCurrentIndex(-1);
    }
    // Going from -1 to the last row is a real change, so the signal fires and cbxEType_Change sets
    // up the signup box for "(All)".
    cbxEType->setCurrentIndex(cbxEType->count() - 1);
    UpdateLevelSlider();
    lblSignupWarning->setText(QStringLiteral("CAUTION! This will schedule counselors with their ") +
                              Data::BunkWordPlural +
                              QStringLiteral(" while campers are participating in individual (signup) activities!"));
    // With -1 nobody is known yet, so OK is available at once and the people are asked for when it
    // is pressed.
    if (StaffID == -1) {
        txtStatus2->clear();
        cmdOK->setEnabled(true);
        lblStaffName->clear();
    } else {
        const std::optional<CounselorFollow::PersonBunk> bunk = CounselorFollow::BunkOfPerson(StaffID);
        // A failed lookup ends Init here, before the day boxes get their names and before show().
        if (!bunk) return;
        const QString name = People::PersonName(StaffID, false, false);
        BunkID = bunk->BunkID;
        const QString bunkName = bunk->BunkName;
        // Somebody without a bunk has no events to follow, so the reason is shown and OK is not
        // enabled.
        if (BunkID == 0)
            txtStatus2->setText(name + QStringLiteral(" is not in a ") + Data::BunkWord);
        else
            cmdOK->setEnabled(true);
        lblStaffName->setText(name + QStringLiteral(" (") + bunkName + QLatin1Char(')'));
    }
    // The day boxes start at the camp's opening weekday.
    const qint64 opening = Data::OpeningWeekday();
    for (int index = 1; index <= 7; ++index) {
        // Counts on from the opening weekday and wraps after 7. With an opening weekday of 3, box
        // 1 gets (3 - 1 + 0) % 7 + 1 = 3, box 5 gets 7 and box 6 gets (3 - 1 + 5) % 7 + 1 = 1.
        const qint64 weekday = (opening - 1 + index - 1) % 7 + 1;
        // Remembered because a box number is not a weekday; Choices translates through this array.
        Days[size_t(index)] = weekday;
        chDay(index)->setText(WeekdayName(weekday, 1));
    }
    Event_Activate();
    show();
}

void frmWithBunk::UpdateLevelSlider()
{
    // The camp's own words name the three levels. A value outside them would leave the caption
    // unchanged, but the slider's range rules that out.
    switch (slLevel->value()) {
    case 1: lblAssignmentLevel->setText(Data::StktLevel1Word); break;
    case 2: lblAssignmentLevel->setText(Data::StktLevel2Word); break;
    case 3: lblAssignmentLevel->setText(Data::StktLevel3Word); break;
    default: break;
    }
}

// ---------------------------------------------------------------- choices

void frmWithBunk::cbxEType_Change()
{
    const int row = cbxEType->currentIndex();
    // An index of -1 means that no row is chosen, and there is no item data to read.
    if (row < 0) return;
    const qint64 tag = cbxEType->itemData(row).toLongLong();
    // With all types included, whether signup types count is the user's decision, so the box is
    // opened and its tick kept.
    if (tag == -1) {
        chSignups->setEnabled(true);
        return;
    }
    // A single type settles the question itself, so the box shows the answer and is locked. After
    // a failed lookup the old tick stays, still locked. A changed tick also updates the warning
    // through chSignups_Action.
    if (const std::optional<bool> signup = CounselorFollow::IsSignupType(tag)) chSignups->setChecked(*signup);
    chSignups->setEnabled(false);
}

void frmWithBunk::chSignups_Action() { lblSignupWarning->setVisible(chSignups->isChecked()); }

void frmWithBunk::chEveryDay_Action()
{
    // Ignores a tick that chDay_Action set. Otherwise unticking one day would untick "Every Day",
    // and that in turn would clear the other six.
    if (Freeze) return;
    const bool on = chEveryDay->isChecked();
    for (int index = 1; index <= 7; ++index) chDay(index)->setChecked(on);
}

void frmWithBunk::chDay_Action(int index)
{
    // Held until the method returns, so both changes to "Every Day" below pass through
    // chEveryDay_Action without effect.
    const Data::ScopedFlag freeze(Freeze);
    if (!chDay(index)->isChecked()) {
        chEveryDay->setChecked(false);
        return;
    }
    // "Every Day" comes back when the last open box is ticked: with six ticked the loop finds the
    // seventh and returns, with seven it runs through.
    for (int other = 1; other <= 7; ++other)
        if (!chDay(other)->isChecked()) return;
    chEveryDay->setChecked(true);
}

void frmWithBunk::lstPeriod_Change()
{
    // The user cannot clear the last selected row.
    if (!periodsByCode_ && lstPeriod->selectedItems().isEmpty() && lstPeriod->currentItem()) {
        // Selecting the row again fires the selection signal and enters this handler a second
        // time; the flag keeps that inner call from doing the same again.
        const Data::ScopedFlag byCode(periodsByCode_);
        lstPeriod->currentItem()->setSelected(true);
    }
    const Data::ScopedFlag freeze(Freeze);
    // Compares counts: with 5 periods, 4 selected rows untick "All Day" and the fifth ticks it
    // again. Freeze is needed because chAllDay_Action would otherwise answer the untick by
    // deselecting the remaining rows.
    chAllDay->setChecked(lstPeriod->selectedItems().size() == lstPeriod->topLevelItemCount());
}

void frmWithBunk::chAllDay_Action()
{
    if (Freeze) return;
    const bool on = chAllDay->isChecked();
    {
        const Data::ScopedFlag byCode(periodsByCode_);
        // Holds back the list's selection signal, so lstPeriod_Change does not run row by row.
        // Unticking "All Day" can therefore leave no period selected, which clicking rows away
        // cannot.
        const QSignalBlocker block(lstPeriod);
        for (int row = 0; row < lstPeriod->topLevelItemCount(); ++row) lstPeriod->topLevelItem(row)->setSelected(on);
    }
    lstPeriod->viewport()->update();
}

CounselorFollow::Choices frmWithBunk::Choices() const
{
    CounselorFollow::Choices choices;
    choices.EveryDay = chEveryDay->isChecked();
    // Gives weekday numbers and not box numbers. The list is filled even when "Every Day" is
    // ticked, and then holds all seven.
    for (int index = 1; index <= 7; ++index)
        if (chDay(index)->isChecked()) choices.Weekdays << Days[size_t(index)];
    choices.AllDay = chAllDay->isChecked();
    // Goes through the rows from top to bottom, so the PeriodIDs come in list order and not in the
    // order they were clicked.
    for (int row = 0; row < lstPeriod->topLevelItemCount(); ++row)
        if (lstPeriod->topLevelItem(row)->isSelected()) choices.PeriodIDs << lstPeriod->topLevelItem(row)->text(0).toLongLong();
    const int type = cbxEType->currentIndex();
    // No chosen row is treated like "(All)", both giving -1.
    choices.ETypeID = type >= 0 ? cbxEType->itemData(type).toLongLong() : -1;
    choices.Signups = chSignups->isChecked();
    choices.Level = slLevel->value();
    // The day range is read at the moment of the call, so a run uses the range active when it
    // starts and not the one from when the window opened.
    choices.DayBegin = Data::DayBegin;
    choices.DayEnd = Data::DayEnd;
    return choices;
}

// ---------------------------------------------------------------- running

void frmWithBunk::Status(QLineEdit* line, const QString& text)
{
    line->setText(text);
    // setText merely schedules a paint, which waits for the event loop. Painting at once keeps the
    // progress visible while a run is busy.
    line->repaint();
}

void frmWithBunk::cmdOK_Action()
{
    // A second click while a question of the run waits does not start another.
    const DisabledWhileRunning running{cmdOK};
    // Asked before Run, so nobody has to pick people for choices that cannot lead to any event.
    if (!CounselorFollow::HasSomethingToSchedule(Choices())) {
        Status(txtStatus2, CounselorFollow::kNothingToSchedule);
        return;
    }
    // The name is shown here for one known person; in a picked run the callback in Run shows it
    // for each person in turn.
    if (StaffID > 0) {
        Status(txtStatus1, People::PersonName(StaffID, false, false));
        Status(txtStatus2, QString());
        Run();
    } else if (StaffID == -1) {
        Run();
    }
}

void frmWithBunk::Count(const CounselorFollow::PersonResult& result)
{
    // A deleted person counts once as gone, and any skipped events in that result are not added.
    if (result.Gone) ++gone_;
    else skipped_ += result.SkippedMeanwhile.size();
}

qint64 frmWithBunk::ScheduleCounselor()
{
    // The callback puts each description it receives on the second status line while the
    // scheduling is still going on.
    const CounselorFollow::PersonResult result = CounselorFollow::ScheduleCounselor(
        StaffID, BunkID, Choices(), [this](const QString& description) { Status(txtStatus2, description); });
    // A BunkID of -1 asks for the bunk to be looked up; the one found is kept, so a later run for
    // this person starts from it.
    if (BunkID == -1 && result.BunkID > 0) BunkID = result.BunkID;
    Count(result);
    return result.Inserted;
}

void frmWithBunk::Run()
{
    qint64 people = 0;
    qint64 events = 0;
    // The window stays open after a run, so the counters start again from 0 or a second summary
    // would include the first run's numbers.
    skipped_ = 0;
    gone_ = 0;
    if (StaffID > 0) {
        events = ScheduleCounselor();
    } else {
        const std::optional<QList<qint64>> picked = PickPeople ? PickPeople() : std::nullopt;
        // Cancelling leaves before any status is written, so no summary appears for a run that did
        // not take place.
        if (!picked) return;
        // The picked people are scheduled as one run, each with the bunk of
        // their own; a refused run ends at its first person, told once.
        std::vector<CounselorFollow::PersonRequest> requests;
        // The -1 asks for each person's own bunk to be looked up, since BunkID belongs to the
        // single-person case.
        for (qint64 staffId : *picked) requests.push_back({staffId, -1});
        // Two callbacks report progress: the first shows an event's description, the second starts
        // a new person by showing the name and clearing the previous description.
        const std::vector<CounselorFollow::PersonResult> results = CounselorFollow::ScheduleCounselors(
            requests, Choices(), [this](const QString& description) { Status(txtStatus2, description); },
            [this](const QString& name) {
                Status(txtStatus1, name);
                Status(txtStatus2, QString());
            });
        for (const CounselorFollow::PersonResult& result : results) {
            ++people;
            events += result.Inserted;
            Count(result);
        }
        // Leaves the window ready for another group: the next OK asks for people again.
        StaffID = -1;
        BunkID = -1;
    }
    Status(txtStatus1, QString());
    // People are counted in the picked branch alone, so a run for one known person passes 0 here.
    QString summary = CounselorFollow::Summary(people, events);
    // The extra parts appear just when their count is above 0. With 2 skipped and 1 gone, the
    // summary goes on ", 2 skipped (scheduled meanwhile by another user), 1 person not scheduled
    // (deleted meanwhile by another user)".
    if (skipped_ > 0)
        summary += QStringLiteral(", ") + QString::number(skipped_) +
                   QStringLiteral(" skipped (scheduled meanwhile by another user)");
    if (gone_ > 0)
        summary += QStringLiteral(", ") + QString::number(gone_) +
                   (gone_ == 1 ? QStringLiteral(" person") : QStringLiteral(" people")) +
                   QStringLiteral(" not scheduled (deleted meanwhile by another user)");
    Status(txtStatus2, summary);
    // Once events have been added, leaving the window does not take them back, so the button no
    // longer says Cancel. Its action is the same in either case.
    if (events > 0) cmdCancel->setText(QStringLiteral("Close"));
}

// ---------------------------------------------------------------- closing

void frmWithBunk::Event_Close() { SavePlace(); }

void frmWithBunk::Event_Activate()
{
    // Called by Init and on each activation, so a day range changed elsewhere shows up when the
    // user returns to this window.
    if (Data::DBConnected) lblWeeks->setText(Data::DayRangeText(0, 0));
}

void frmWithBunk::changeEvent(QEvent* event)
{
    // The event arrives when the window loses activation as well as when it gains it; the second
    // test picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activate();
    QWidget::changeEvent(event);
}

void frmWithBunk::keyPressEvent(QKeyEvent* event)
{
    // Enter presses OK while it is enabled; Escape presses nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() takes the same path as the mouse. The key is used up even when OK is disabled,
        // so it is not passed on to the base class.
        if (cmdOK->isEnabled()) cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmWithBunk::closeEvent(QCloseEvent* event)
{
    // A widget can receive more than one close event. The flag makes sure that the place is saved
    // and the slot released a single time.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        // Done before the deletion that follows the close, so a later Instance() does not hand out
        // a window about to vanish.
        SingleWindow<frmWithBunk>::Release(this);
    }
    QWidget::closeEvent(event);
}
