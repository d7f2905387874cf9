// The person picker window: its controls, their state after opening, resizing,
// the keyboard, the remembered place, and the filter controls' events.

#include "people/staffselect_fixture.h"

#include "controls/CaptionFaults.h"
#include "data/DBParams.h"

#include "session/Globals.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

using namespace PickerFixture;

namespace {

using PickerWindowTest = PickerTest;

// The layout and existence checks walk this list, so a control missing from it is never tested for
// overlaps. It holds 47 names, and adding one also means changing the count of 48 checked below.
const char* const kControls[] = {
    "lstStaff",   "lblSelect",   "txtInput",     "cmdSelectAll",  "cmdOK",         "cmdCancel",     "cmdStaff",
    "cmdAll",     "cmdNone",     "chBunk",       "chCAL1",        "chUnitLdr",     "chDeptHd",      "chDeptSp",
    "chOther",    "chCIT",       "chCA",         "chCamper",      "cmdCampers",    "txtSkillLevel", "cbxUnit",
    "cbxSkill",   "chBySkill",   "chByUnit",     "cbxDept",       "chByDept",      "cmdInvert",     "chCAL2",
    "cbxNitOff",  "cbxDayOff",   "cbxTimeOffPlan", "chByTimeOff", "chByDayOff",    "chByNitOff",    "cbxBunk",
    "chByBunk",   "chHasMeds",   "cbxSortBy",    "Label5",        "cbxActive",     "Label6",        "Separator1",
    "Separator2", "chByArrival", "txtArrival",   "chByDeparture", "txtDeparture"};

QRect Geometry(const frmStaffSelect& p, const char* name)
{
    // geometry() is relative to the control's parent, so it can be compared with the window's own
    // rectangle only for direct children of the window.
    const QWidget* control = p.findChild<QWidget*>(QLatin1String(name));
    // An unknown name gives a null rectangle, which no rectangle contains or intersects.
    // LayoutFaults therefore reports a missing control once as "outside" and never as overlapping.
    return control ? control->geometry() : QRect();
}

// Every pair of controls that overlap, and every control outside the window.
QStringList LayoutFaults(const frmStaffSelect& p)
{
    QStringList faults;
    // The window is taken at its current size with the origin at 0, 0, matching the coordinates of
    // its children, so the same check works after every resize. Hidden controls count too, since
    // geometry() does not depend on visibility.
    const QRect window(QPoint(0, 0), p.size());
    for (size_t i = 0; i < std::size(kControls); ++i) {
        const QRect a = Geometry(p, kControls[i]);
        if (!window.contains(a)) faults << QStringLiteral("%1 outside").arg(QLatin1String(kControls[i]));
        // Starting at i + 1 compares each pair once and never a control with itself: 47 controls
        // give 1081 pairs.
        for (size_t j = i + 1; j < std::size(kControls); ++j) {
            // Controls that only touch are no fault. Two 10 pixel wide boxes at x = 0 and x = 10
            // cover 0 to 9 and 10 to 19 and do not intersect.
            if (a.intersects(Geometry(p, kControls[j])))
                faults << QStringLiteral("%1 over %2").arg(QLatin1String(kControls[i]), QLatin1String(kControls[j]));
        }
    }
    return faults;
}

TEST_F(PickerWindowTest, HasEveryControlByNameAndKind)
{
    const frmStaffSelect& p = Picker();
    const std::pair<const char*, const char*> kinds[] = {
        {"lstStaff", "QTreeWidget"}, {"lblSelect", "QLabel"},      {"txtInput", "QLineEdit"},
        {"cmdOK", "QPushButton"},    {"chBunk", "QCheckBox"},      {"cbxDept", "QComboBox"},
        {"Separator1", "QFrame"},    {"txtArrival", "QLineEdit"},  {"Label5", "QLabel"}};
    for (const char* name : kControls)
        EXPECT_NE(p.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // className() gives the exact class, so a subclass with its own meta-object would fail here
    // even where it could stand in for the base class.
    for (const auto& [name, kind] : kinds)
        EXPECT_STREQ(p.findChild<QWidget*>(QLatin1String(name))->metaObject()->className(), kind) << name;
    // A QTimer is not a widget, so the loop over kControls cannot cover it and it needs a lookup
    // of its own.
    ASSERT_NE(p.findChild<QTimer*>(QStringLiteral("Timer1")), nullptr);
    EXPECT_FALSE(p.Timer1->isActive());
    EXPECT_EQ(std::size(kControls) + 1, 48u);  // and Timer1
}

// Where each control sits and which edges it keeps is the design table's, checked
// with every window's table in tests/ui/controls; here: none of them overlap
// another at the design size, grown, or at the smallest size the window allows.
TEST_F(PickerWindowTest, LaysOutWithoutOverlapsAtAnySizeDownToItsSmallest)
{
    frmStaffSelect& p = Picker();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Select Person"));
    EXPECT_EQ(p.size(), QSize(590, 614));
    EXPECT_EQ(LayoutFaults(p), QStringList());

    p.show();
    // Qt holds back the resize event of a hidden widget until it is shown, so the window is shown
    // first and the events are processed before measuring. This step grows it to 700 x 700.
    p.resize(590 + 110, 614 + 86);
    QApplication::processEvents();
    EXPECT_EQ(LayoutFaults(p), QStringList());

    // Never smaller than 590 x 550, and nothing overlaps down there either.
    p.resize(300, 300);
    QApplication::processEvents();
    // The smallest width equals the design width, so only the height can shrink, by 64 pixels from
    // 614 to 550.
    EXPECT_EQ(p.size(), QSize(590, 550));
    EXPECT_EQ(LayoutFaults(p), QStringList());
    p.hide();
}

// A new camp leaves its second counselor word empty: every person-type box
// still reads as its kind, no two alike, each caption whole.
TEST_F(PickerWindowTest, ANewCampsPersonTypesEachHaveALabelThatFits)
{
    ASSERT_TRUE(Data::ConnectDatabase());  // the words as a new camp holds them
    // The test means something only while this word is empty. With a word stored, the check for
    // "Counselor Type 2" would no longer exercise the caption used in its absence.
    ASSERT_EQ(Data::FindDBParam(QStringLiteral("CAL2Word")), QString());
    // Declared before the window is made and kept in scope to the end, so the picker is built,
    // shown and measured while this object exists.
    const LayoutChecks::WindowsFont font;
    frmStaffSelect& p = Picker();
    p.show();
    QApplication::processEvents();
    QStringList kinds;
    for (QCheckBox* box : {p.chBunk, p.chCAL1, p.chCAL2, p.chUnitLdr, p.chDeptHd, p.chDeptSp, p.chOther, p.chCIT,
                           p.chCA, p.chCamper}) {
        EXPECT_FALSE(box->text().trimmed().isEmpty()) << box->objectName().toStdString();
        kinds << box->text();
    }
    // Ten boxes went in, so ten texts must be left. Two boxes with the same caption would leave
    // nine, and the message then lists the ones that remain.
    kinds.removeDuplicates();
    EXPECT_EQ(kinds.size(), 10) << kinds.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(p.chCAL2->text(), QStringLiteral("Counselor Type 2"));
    for (const std::string& fault : LayoutChecks::CaptionFaults(p)) ADD_FAILURE() << fault;
    p.hide();
}

TEST_F(PickerWindowTest, OpensWithTheCampWordsFilledPopupsAndNoFilterOn)
{
    frmStaffSelect& p = Picker();
    EXPECT_EQ(p.RowCount(), 0);  // opening fills the popups but does not query the people
    EXPECT_FALSE(p.Freeze);
    EXPECT_EQ(p.Last_DBID, Data::DBID);

    // These captions come from the words of the fixture's camp, so "By Village:" and "Leader B"
    // show that the stored words reach the boxes, where the test above sees the caption for an
    // empty word.
    const std::pair<QCheckBox*, const char*> captions[] = {
        {p.chByUnit, "By Village:"}, {p.chByBunk, "By Cabin:"},      {p.chBunk, "Cabin"},   {p.chCAL1, "Leader A"},
        {p.chCAL2, "Leader B"},      {p.chUnitLdr, "Village Leader"}, {p.chCIT, "Trainee"}, {p.chCA, "Aide"},
        {p.chDeptHd, "Dept Head"},   {p.chCamper, "Camper"}};
    for (const auto& [box, caption] : captions) EXPECT_EQ(box->text(), QLatin1String(caption));

    // Staff types on, camper types and every filter off; medication hidden without the right.
    for (QCheckBox* box : {p.chBunk, p.chCAL1, p.chCAL2, p.chUnitLdr, p.chDeptHd, p.chDeptSp, p.chOther})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    for (QCheckBox* box : {p.chCIT, p.chCA, p.chCamper, p.chByDept, p.chBySkill, p.chByUnit, p.chByBunk,
                           p.chByTimeOff, p.chByDayOff, p.chByNitOff, p.chHasMeds, p.chByArrival, p.chByDeparture})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // The window has not been shown here, so isVisible() would be false for every control.
    // isHidden() is true only for a control that is itself hidden, which is what the medical right
    // decides.
    EXPECT_TRUE(p.chHasMeds->isHidden());

    const std::pair<QComboBox*, int> popups[] = {{p.cbxDept, 2}, {p.cbxSkill, 2},      {p.cbxUnit, 2},  {p.cbxBunk, 2},
                                                 {p.cbxTimeOffPlan, 1}, {p.cbxDayOff, 7}, {p.cbxNitOff, 7}};
    for (const auto& [popup, count] : popups) {
        EXPECT_EQ(popup->count(), count) << popup->objectName().toStdString();
        // The popups are filled but nothing is chosen. An index of 0 would look like a choice
        // already made while the filter box beside it is off.
        EXPECT_EQ(popup->currentIndex(), -1) << popup->objectName().toStdString();
    }
    EXPECT_EQ(p.cbxDept->itemText(0), QStringLiteral("Arts and Crafts"));  // departments by description
    EXPECT_EQ(p.cbxSortBy->currentText(), QStringLiteral("Last, First"));
    EXPECT_EQ(p.cbxSortBy->itemText(2), QStringLiteral("Village, Cabin"));
    EXPECT_EQ(p.cbxActive->count(), 7);
    EXPECT_EQ(p.cbxActive->currentText(), QStringLiteral("Active"));
    // The expected date is worked out from Today() instead of being written down, and both date
    // boxes start on the day after it.
    const QString tomorrow = DateText(QDateTime(Today().addDays(1), QTime(0, 0)));
    EXPECT_EQ(p.txtArrival->text(), tomorrow);
    EXPECT_EQ(p.txtDeparture->text(), tomorrow);
    EXPECT_TRUE(p.txtInput->text().isEmpty());

    // With no rows listed there is nothing to confirm, select or invert, so these three buttons
    // start disabled while Cancel stays usable.
    EXPECT_FALSE(p.cmdOK->isEnabled());
    EXPECT_FALSE(p.cmdSelectAll->isEnabled());
    EXPECT_FALSE(p.cmdInvert->isEnabled());
    EXPECT_TRUE(p.cmdCancel->isEnabled());
    EXPECT_TRUE(p.cmdOK->isDefault());
}

TEST_F(PickerWindowTest, MedicationFilterShowsOnlyWithTheMedicalRight)
{
    // The right is set before Picker() is called, so it is already in force when the window opens.
    // The opening test covers the case without it.
    Data::MedicalPriv = true;
    EXPECT_FALSE(Picker().chHasMeds->isHidden());
}

TEST_F(PickerWindowTest, SkillLevelTakesTwoCharacters)
{
    frmStaffSelect& p = Picker();
    // The third character is dropped and the first two stay, so "123" leaves "12" and does not
    // replace what was typed earlier.
    Type(p.txtSkillLevel, QStringLiteral("123"));
    EXPECT_EQ(p.txtSkillLevel->text(), QStringLiteral("12"));
    EXPECT_EQ(p.txtSkillLevel->toolTip(), QStringLiteral("Minimum skill level"));
}

TEST_F(PickerWindowTest, TabWalksTheControlsInOrder)
{
    frmStaffSelect& p = Picker();
    // These are 42 of the 47 controls; the three labels and two separators are left out. Each
    // filter box comes directly before the popup or date it switches on.
    const QStringList expected{
        "txtInput",   "lstStaff",  "chByDept",     "cbxDept",    "chBySkill",  "cbxSkill",   "txtSkillLevel",
        "chByUnit",   "cbxUnit",   "chByBunk",     "cbxBunk",    "chByTimeOff", "cbxTimeOffPlan", "chByDayOff",
        "cbxDayOff",  "chByNitOff", "cbxNitOff",   "chHasMeds",  "chByArrival", "txtArrival", "chByDeparture",
        "txtDeparture", "cmdAll",  "cmdStaff",     "cmdNone",    "cmdCampers", "chBunk",     "chCAL1",
        "chCAL2",     "chUnitLdr", "chDeptHd",     "chDeptSp",   "chOther",    "chCIT",      "chCA",
        "chCamper",   "cbxActive", "cbxSortBy",    "cmdSelectAll", "cmdInvert", "cmdOK",     "cmdCancel"};
    QStringList chain;
    QWidget* w = p.txtInput;
    do {
        // The focus chain is a ring that can also hold the window itself and inner parts of
        // controls, so names outside the expected list are skipped. The walk ends when it is back
        // at txtInput.
        if (expected.contains(w->objectName()) && !chain.contains(w->objectName())) chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != p.txtInput);
    EXPECT_EQ(chain, expected);
    // The walk above ignores names it does not expect, so it would not notice a label that takes
    // the focus. This checks the labels directly.
    for (QLabel* label : {p.lblSelect, p.Label5, p.Label6}) EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

TEST_F(PickerWindowTest, EscapeCancels)
{
    frmStaffSelect::SetPickScript([](frmStaffSelect& w) {
        w.show();
        // A person is selected before Escape, so the empty result of Pick shows that cancelling
        // drops a selection and not merely that there was none.
        SelectTexts(w, {"Adams, Ann"});
        Key(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(Pick(false), std::nullopt);
    EXPECT_NE(frmStaffSelect::OpenInstance(), nullptr) << "Escape hides the picker; only the close box ends it";
}

TEST_F(PickerWindowTest, RestoresItsPlaceAndRemembersItWhenClosed)
{
    // A fixed 1920 x 1080 screen makes the result independent of the machine, and the stored place
    // lies wholly inside it. The source is reset at the end so that later tests do not inherit it.
    Globals::SetScreenAreasSource([] { return QList<QRect>{QRect(0, 0, 1920, 1080)}; });
    Data::ScreenGeometry place;
    place.SetName(QStringLiteral("frmStaffSelect"));
    place.LayoutVersion = 6;
    place.Left = 120;
    place.Top = 80;
    place.Width = 700;
    place.Height = 650;
    // The place has to be stored before Picker() is called, because the window takes its position
    // and size while opening.
    Data::ScreenGeometries[7] = place;

    frmStaffSelect* p = &Picker();
    EXPECT_EQ(p->geometry(), QRect(120, 80, 700, 650));
    // The list's size shows that the restored window size reached the controls as well as the
    // frame.
    EXPECT_EQ(Geometry(*p, "lstStaff").size(), QSize(350, 545));

    p->setGeometry(200, 150, 640, 600);
    // The slot is emptied after the window has moved, so the values read below can only have been
    // written by close().
    Data::ScreenGeometries[7] = Data::ScreenGeometry();
    p->close();
    const Data::ScreenGeometry& saved = Data::ScreenGeometries[7];
    EXPECT_EQ(saved.GetName(), QStringLiteral("frmStaffSelect"));
    EXPECT_EQ(saved.LayoutVersion, 6);
    EXPECT_EQ(QRect(int(saved.Left), int(saved.Top), int(saved.Width), int(saved.Height)), QRect(200, 150, 640, 600));

    // The closed picker is gone; the next use makes a fresh one.
    EXPECT_EQ(frmStaffSelect::OpenInstance(), nullptr);
    EXPECT_NE(&Picker(), p);
    Globals::SetScreenAreasSource(nullptr);
}

// ---------------------------------------------------------------- filter events

TEST_F(PickerWindowTest, ChoosingAValueSwitchesItsFilterOnAndUnitAndBunkExcludeEachOther)
{
    frmStaffSelect& p = ListedPicker();
    const std::pair<QComboBox*, QCheckBox*> pairs[] = {{p.cbxDept, p.chByDept},         {p.cbxSkill, p.chBySkill},
                                                       {p.cbxTimeOffPlan, p.chByTimeOff}, {p.cbxDayOff, p.chByDayOff},
                                                       {p.cbxNitOff, p.chByNitOff}};
    for (const auto& [popup, box] : pairs) {
        // A combo box signals only when its index changes, so this relies on the popups starting
        // at -1. Choosing index 0 is then a real change that switches the filter on.
        popup->setCurrentIndex(0);
        EXPECT_TRUE(box->isChecked()) << popup->objectName().toStdString();
    }

    ChoosePopup(p.cbxUnit, kUnitPines);
    EXPECT_TRUE(p.chByUnit->isChecked());
    // The cabin filter takes over from the village filter, and the next choice hands it back, so
    // both directions are covered.
    ChoosePopup(p.cbxBunk, kBunkB1);
    EXPECT_TRUE(p.chByBunk->isChecked());
    EXPECT_FALSE(p.chByUnit->isChecked());
    ChoosePopup(p.cbxUnit, kUnitOaks);
    EXPECT_TRUE(p.chByUnit->isChecked());
    EXPECT_FALSE(p.chByBunk->isChecked());

    // Switching a filter off by hand keeps its value for later.
    p.chByUnit->setChecked(false);
    EXPECT_EQ(p.cbxUnit->currentData().toLongLong(), kUnitOaks);
}

TEST_F(PickerWindowTest, APopupChoiceCostsOneQuery)
{
    frmStaffSelect& p = ListedPicker();
    ChoosePopup(p.cbxUnit, kUnitOaks);  // prepares the unit statement
    ChoosePopup(p.cbxBunk, kBunkB1);    // and the bunk statement
    // The cabin filter is on at this point, so choosing a village changes the popup, switches one
    // box on and the other off. A query for each of those changes would cost more than one round
    // trip; the two choices above keep statement preparation out of the count.
    EXPECT_EQ(RoundTripsOf([&] { ChoosePopup(p.cbxUnit, kUnitPines); }), 1u);
    EXPECT_EQ(Listed(p), (QStringList{"Adams, Ann", "Hill, Hal"}));
}

TEST_F(PickerWindowTest, LosingTheFocusChecksTheDateQuietly)
{
    frmStaffSelect& p = ListedPicker();
    p.txtArrival->setText(QStringLiteral("not a date"));
    EXPECT_EQ(RoundTripsOf([&] { p.txtArrival_LostFocus(); }), 0u);  // the scripted prompter fails on any message
    // This has the shape of a date but is none, since 31 is no month in either order.
    p.txtDeparture->setText(QStringLiteral("31/31/2024"));
    EXPECT_EQ(RoundTripsOf([&] { p.txtDeparture_LostFocus(); }), 0u);

    // An empty or readable date queries again, whether or not its filter is on.
    p.txtArrival->clear();
    // The handlers are called directly, so these counts need neither a visible window nor real
    // focus. The next test covers the focus itself.
    EXPECT_EQ(RoundTripsOf([&] { p.txtArrival_LostFocus(); }), 1u);
    p.txtDeparture->setText(QStringLiteral("7/4/2024"));
    EXPECT_EQ(RoundTripsOf([&] { p.txtDeparture_LostFocus(); }), 1u);
}

TEST_F(PickerWindowTest, AnUnreadableDateTakesTheFocusBack)
{
    frmStaffSelect& p = ListedPicker();
    p.show();
    p.activateWindow();
    QApplication::processEvents();
    p.txtArrival->setText(QStringLiteral("soon"));
    p.txtArrival->setFocus();
    QApplication::processEvents();
    // The rest proves nothing unless the field really had the focus first, so the test stops here
    // if the window could not be activated.
    ASSERT_TRUE(p.txtArrival->hasFocus());
    p.txtDeparture->setFocus();
    // Processing events lets a queued change of focus take effect before the result is read.
    QApplication::processEvents();
    EXPECT_TRUE(p.txtArrival->hasFocus());
    p.hide();
}

TEST_F(PickerWindowTest, SortAndStatusEnableTheTypeAheadWhileTheyHaveAChoice)
{
    frmStaffSelect& p = ListedPicker();
    p.cbxActive->setCurrentIndex(-1);
    EXPECT_FALSE(p.txtInput->isEnabled());
    EXPECT_EQ(Listed(p), (QStringList{"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Gray, Gus",
                                      "Hill, Hal"}));  // no status chosen counts as "Active"
    p.cbxActive->setCurrentIndex(0);
    EXPECT_TRUE(p.txtInput->isEnabled());
}

TEST_F(PickerWindowTest, SelectAllAndInvertTakeEachPersonOnce)
{
    frmStaffSelect& p = Picker();
    // Picker() and ListedPicker() work on the same open window, so p stays valid and the rows are
    // listed with multiple choice already on.
    p.Multiple = true;
    ListedPicker();
    SelectTexts(p, {"Al (Baker, Alan)"});
    // "Al (Baker, Alan)" is a nickname row of Alan Baker. Select All keeps it because it was
    // already selected and adds the other five, which makes six rows.
    p.cmdSelectAll_Action();
    EXPECT_EQ(Selected(p), (QStringList{"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Gray, Gus",
                                        "Hill, Hal"}));
    p.lstStaff->clearSelection();
    // From an empty selection only the five main rows are taken, so the nickname row does not
    // bring in the same person twice.
    p.cmdSelectAll_Action();
    EXPECT_EQ(Selected(p), (QStringList{"Adams, Ann", "Adler, Bo", "Baker, Alan", "Gray, Gus", "Hill, Hal"}));
    p.cmdInvert_Action();
    EXPECT_TRUE(Selected(p).isEmpty());
    EXPECT_FALSE(p.cmdOK->isEnabled());
    SelectTexts(p, {"Adams, Ann", "Al (Baker, Alan)"});
    // Adams and the nickname row are switched off. Baker's main row was not selected, so it is
    // switched on along with Adler, Gray and Hill.
    p.cmdInvert_Action();
    EXPECT_EQ(Selected(p), (QStringList{"Adler, Bo", "Baker, Alan", "Gray, Gus", "Hill, Hal"}));
}

TEST_F(PickerWindowTest, TheOKRuleFollowsTheKindOfChoice)
{
    frmStaffSelect& p = ListedPicker();
    struct Case {
        bool Multiple;
        QStringList Rows;
        bool Enabled;
    };
    const Case cases[] = {
        {false, {}, false},
        {false, {"Gray, Gus"}, true},
        {false, {"Gray, Gus", "Hill, Hal"}, false},
        {true, {}, false},
        {true, {"Gray, Gus"}, true},
        {true, {"Gray, Gus", "Hill, Hal"}, true},
    };
    for (const Case& c : cases) {
        // Multiple is set before the rows are selected, so OK is judged under the rule of this
        // case: exactly one row for a single choice, at least one for a multiple choice. No case
        // repeats the rows of the one before it.
        p.Multiple = c.Multiple;
        SelectTexts(p, c.Rows);
        EXPECT_EQ(p.cmdOK->isEnabled(), c.Enabled) << c.Multiple << " " << c.Rows.join(';').toStdString();
    }
}

}  // namespace
