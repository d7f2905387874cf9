// The event editor window as built: its controls' initial states, the control
// sets, the frame's own handlers and the opener. Where each control lies and
// how it follows a resize is checked over the design table by
// tests/ui/controls/form_designs_test.cpp; the state model is tested in
// tests/store/events/editor_model_test.cpp.

#include "data/Data.h"
#include "events/EventEditorModel.h"
#include "model/EventTexts.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/controls/SwitchButton.h"
#include "ui/events/frmEvent.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Events::EditorMark;
using Events::EventEditorModel;

// A shown editor, deleted at the end of the test (if it has not closed itself).
class EditorWindow : public ::testing::Test {
protected:
    // The window is created on the heap because it may delete itself on closing. Running the event
    // loop once lets the show and layout events arrive before a test measures anything.
    void SetUp() override
    {
        Data::ResetGlobals();  // no database: the window keeps its layout's texts and empty lists
        window = new frmEvent;
        window->show();
        QCoreApplication::processEvents();
    }
    // If the window has already deleted itself the pointer is null, and deleting null does
    // nothing.
    void TearDown() override { delete window.data(); }

    // A QPointer turns null when its window is destroyed, which is how the Escape test sees that
    // the editor is gone.
    QPointer<frmEvent> window;
};

// Members of the control sets: set, index, caption.
struct Member {
    // Serves both to choose the accessor in MemberOf and as the object name that every member of
    // the set carries.
    const char* Set;
    qint64 Index;
    // Null where the caption is not checked, as for StaticText1 member 6.
    const char* Caption;
};
// The labels count from 0 and the radio buttons from 1, so an index has a meaning only together
// with its set.
const Member kMembers[] = {
    {"StaticText1", 0, "Activity & Location:"},
    {"StaticText1", 1, "Event Type:"},
    {"StaticText1", 2, "Week, Day, Period:"},
    {"StaticText1", 3, "Choice:"},
    {"StaticText1", 4, "Signup Description:"},
    {"StaticText1", 5, "Signup Information for Precedence Event Types"},
    {"StaticText1", 6, nullptr},
    {"radChoice", 1, "1"},
    {"radChoice", 2, "2"},
    {"radChoice", 3, "3"},
    {"radStaffLevel", 1, "Primary"},
    {"radStaffLevel", 2, "Secondary"},
    {"radStaffLevel", 3, "Assist"},
};

// Any name other than the first two falls through to radStaffLevel, so a further set in the table
// needs its own branch here.
QWidget* MemberOf(frmEvent& w, const QString& set, qint64 index)
{
    if (set == QLatin1String("StaticText1")) return w.StaticText1(index);
    if (set == QLatin1String("radChoice")) return w.radChoice(index);
    return w.radStaffLevel(index);
}

// A key pressed and released on the widget.
void Key(QWidget* target, Qt::Key key, const QString& text)
{
    // sendEvent runs the handlers before it returns, so callers can check the result at once. The
    // text matters as well as the key code: a line edit inserts the text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// A left click in the middle of the widget.
void ClickAt(QWidget* target)
{
    // The events go straight to the given widget, whatever may lie over it on the screen. Both the
    // local and the global position are filled in, as for a real click.
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // On release the left button is the one that changed, but no button is held any more, hence
    // NoButton for the state.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Covers labels and all button kinds, radio buttons and check boxes included. Any other widget
// gives an empty string, which would fail against a caption in the table.
QString Caption(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    return QString();
}

// ---------------------------------------------------------------- the window and its controls

TEST_F(EditorWindow, OpensAtDesignSizeOnTheEventPageAndCannotShrink)
{
    EXPECT_EQ(window->size(), QSize(740, 468));
    EXPECT_EQ(window->minimumSize(), QSize(740, 468));
    EXPECT_EQ(window->maximumSize(), QSize(32000, 32000));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Event"));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // A resize below the minimum is clamped: asking for 500 x 300 leaves the window at 740 x 468.
    window->resize(500, 300);
    EXPECT_EQ(window->size(), QSize(740, 468));

    QTabWidget* tabs = window->tabEvent();
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The second caption is the layout's own text with its marker still in place, because nothing
    // has been loaded to replace it.
    const QStringList captions{"Event", "<bunks>", "Staff", "Campers", "Group", "Signup", "Notes"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tabs->tabText(i), captions[i]) << i;
    // All seven tabs are in view at once, without scrolling.
    EXPECT_LE(tabs->tabBar()->tabRect(6).right(), tabs->width());
    // Together with the check of the last tab's right edge this rules out a scrolled tab bar,
    // which would push the first tab to a negative position.
    EXPECT_GE(tabs->tabBar()->tabRect(0).left(), 0);
}

TEST_F(EditorWindow, ControlSetMembersCarryTheirSetsNameIndexAndCaption)
{
    for (const Member& m : kMembers) {
        QWidget* member = MemberOf(*window, QLatin1String(m.Set), m.Index);
        ASSERT_NE(member, nullptr) << m.Set << m.Index;
        // Members of a set share one object name, so the index property is what tells them apart.
        EXPECT_EQ(member->objectName(), QLatin1String(m.Set));
        EXPECT_EQ(member->property("index").toLongLong(), m.Index) << m.Set << m.Index;
        if (m.Caption) {
            EXPECT_EQ(Caption(member), QString::fromUtf8(m.Caption)) << m.Set << m.Index;
        }
    }
}

TEST_F(EditorWindow, EveryAccessorReachesTheControlOfItsName)
{
    // Counts the controls in the list as the macro expands, for the total checked afterwards.
    int plain = 0;
// For one entry of the control list: the accessor returns a control, the control has the
// accessor's name, and a search of the window by that name finds the same object. The last check
// also proves that the control is a child of the window. The cast brings both pointers to one type
// for the comparison.
#define CHECK_ACCESSOR(Type, name)                                                                  \
    ++plain;                                                                                        \
    ASSERT_NE(window->name(), nullptr) << #name;                                                    \
    EXPECT_EQ(window->name()->objectName(), QStringLiteral(#name));                                 \
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral(#name)), static_cast<QWidget*>(window->name()));
    // Expands the check once for each control in the list, so a control added there is tested
    // without a new line here, though the total below must then be raised.
    BRELLWICK_EVENT_CONTROLS(CHECK_ACCESSOR)
#undef CHECK_ACCESSOR
    // With the three private controls and the three control sets: 121.
    EXPECT_EQ(plain + 3 + 3, 121);
    // These three have no accessor and can be reached only by object name. The total of 121 thus
    // stands for 115 listed controls, these 3, and 3 sets counted as one each.
    for (const char* name : {"lblGroupLocked", "swGroupLocked", "segGender"})
        EXPECT_NE(window->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    // Seven labels answer to the one name, indexes 0 to 6, which is why 7 and -1 below give null.
    EXPECT_EQ(window->findChildren<QLabel*>(QStringLiteral("StaticText1")).size(), 7);
    // The radio sets have members 1 to 3 only.
    for (qint64 index : {0, 4}) {
        // An index outside the set gives a null pointer and not a neighbouring member, so callers
        // with a computed index must check the result.
        EXPECT_EQ(window->radChoice(index), nullptr) << index;
        EXPECT_EQ(window->radStaffLevel(index), nullptr) << index;
    }
    EXPECT_EQ(window->StaticText1(7), nullptr);
    EXPECT_EQ(window->StaticText1(-1), nullptr);
}

TEST_F(EditorWindow, BuildingRaisesNoHandlerAndLeavesTheStoredStates)
{
    // Building the window sets values such as the slider's position, and none of that may count as
    // a user's action. Otherwise a fresh editor could already look changed.
    EXPECT_EQ(window->HandlersRaised(), 0);
    // findChildren searches all levels, so boxes and radio buttons on the pages not in front are
    // covered too.
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QRadioButton* radio : window->findChildren<QRadioButton*>()) EXPECT_FALSE(radio->isChecked());
    for (QComboBox* combo : window->findChildren<QComboBox*>()) EXPECT_EQ(combo->count(), 0);
    for (QLineEdit* field : {window->txtCustom(), window->txtMinCampers(), window->txtTargetCampers(),
                             window->txtMaxCampers(), window->txtLiveCheck(), window->txtScanCamper()})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();

    // Shown but not changeable, read-only, hidden until scanning.
    EXPECT_FALSE(window->chChain()->isEnabled());
    EXPECT_TRUE(window->txtLiveCheck()->isReadOnly());
    EXPECT_FALSE(window->cvScan()->isVisible());
    EXPECT_FALSE(window->txtScanCamper()->isVisibleTo(window));
    EXPECT_TRUE(window->txtGroupEventInfo()->isReadOnly());
    // Commands that loading or opening enables.
    for (QPushButton* button : {window->cmdDelete(), window->cmdApply(), window->cmdOK(), window->cmdOKGroup(),
                                window->cmdDeleteEventGroup(), window->cmdUngroup(), window->cmdRegroup(),
                                window->cmdEditContinued(), window->cmdGroup(), window->cmdReplicateEven(),
                                window->cmdReplcateOdd(), window->cmdReplicateWeekly()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    for (QPushButton* button : {window->cmdEdit(), window->cmdAutoGroup(), window->cmdNewGroup(), window->cmdCancel()})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    // OK is the default button even while disabled; Return then does nothing until it is enabled.
    EXPECT_TRUE(window->cmdOK()->isDefault());
    // Never reachable from the window.
    for (QWidget* hidden : {static_cast<QWidget*>(window->cmdGroup()), static_cast<QWidget*>(window->Label1()),
                            static_cast<QWidget*>(window->cmdReplicateEven()),
                            static_cast<QWidget*>(window->cmdReplcateOdd()),
                            static_cast<QWidget*>(window->cmdReplicateWeekly()),
                            static_cast<QWidget*>(window->lblWarnings())})
        EXPECT_FALSE(hidden->isVisibleTo(window)) << hidden->objectName().toStdString();

    // Three positions, starting in the middle one. That position belongs to the match of 75
    // expected from the model further down, so slider and model must start out in agreement.
    EXPECT_EQ(window->slAutoGroupBunks()->minimum(), 1);
    EXPECT_EQ(window->slAutoGroupBunks()->maximum(), 3);
    EXPECT_EQ(window->slAutoGroupBunks()->value(), 2);
    auto* lock = window->findChild<SwitchButton*>(QStringLiteral("swGroupLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->Value());
    EXPECT_FALSE(lock->TwoWay());
    EXPECT_TRUE(lock->DrawOvalWhenOff());
    auto* gender = window->findChild<SegmentedSelector*>(QStringLiteral("segGender"));
    ASSERT_NE(gender, nullptr);
    ASSERT_EQ(gender->SegmentCount(), 3);
    EXPECT_EQ(gender->SegmentCaption(0), QStringLiteral("Mixed"));
    EXPECT_EQ(gender->SegmentCaption(2), QStringLiteral("Girls"));
    // -1 means that no segment is chosen: the selector starts without an answer and not on
    // "Mixed".
    EXPECT_EQ(gender->SelectedSegment(), -1);

    EXPECT_EQ(window->lblBunks()->text(), QStringLiteral("0 <bunks>"));
    EXPECT_EQ(window->lblNotesLength()->text(), QStringLiteral("0 / 2000 Characters"));
    EXPECT_EQ(window->chStaffFlagged()->text(), QStringLiteral("<flagged>"));
    EXPECT_EQ(window->chModBunks()->text(), QStringLiteral("<bunks>"));
    EXPECT_TRUE(window->chModMinMaxTarget()->text().isEmpty());
    EXPECT_EQ(window->lstCampers()->toolTip(), QStringLiteral("Right-click to copy camper names"));
    EXPECT_EQ(window->lstBunks()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(window->lstSignupUnits()->selectionMode(), QAbstractItemView::ExtendedSelection);

    const EventEditorModel& state = window->Editor();
    // -1 is no valid list position, so a new editor does not take row 0 for the row last worked
    // on.
    EXPECT_EQ(state.LastBtkt(), -1);
    EXPECT_EQ(state.LastStkt(), -1);
    EXPECT_EQ(state.LastCtkt(), -1);
    EXPECT_EQ(state.AutoGroupBunkMatch, 75);
    EXPECT_FALSE(state.StktModified);
    EXPECT_FALSE(state.CtktModified);
    EXPECT_FALSE(state.CamperScanningActive);
    EXPECT_TRUE(state.MarkedList().isEmpty());
}

// ---------------------------------------------------------------- the control sets and the frame's handlers

TEST_F(EditorWindow, ChoiceAndLevelSetsAreExclusiveAndMarkOnlyTheirOwnPane)
{
    window->tabEvent()->setCurrentIndex(3);
    // The first click only gives the set a starting choice. The flag is then cleared, so that
    // finding it set later can come only from the click on the second button.
    window->radChoice(1)->click();
    window->Editor().CtktModified = false;
    window->radChoice(2)->click();
    EXPECT_FALSE(window->radChoice(1)->isChecked());
    EXPECT_TRUE(window->radChoice(2)->isChecked());
    EXPECT_FALSE(window->radChoice(3)->isChecked());
    EXPECT_TRUE(window->Editor().CtktModified);
    // The camper and staff panes keep separate flags; a choice made for a camper must not make the
    // staff pane ask about unsaved changes.
    EXPECT_FALSE(window->Editor().StktModified);

    window->tabEvent()->setCurrentIndex(2);
    window->radStaffLevel(3)->click();
    EXPECT_TRUE(window->radStaffLevel(3)->isChecked());
    EXPECT_TRUE(window->Editor().StktModified);
    // The sets are separate groups.
    EXPECT_TRUE(window->radChoice(2)->isChecked());

    // Cleared again so that the check box alone has to set it. The staff flag is treated the same
    // way below.
    window->Editor().CtktModified = false;
    window->chNoShow()->click();
    EXPECT_TRUE(window->Editor().CtktModified);
    window->Editor().StktModified = false;
    window->chStaffFlagged()->click();
    EXPECT_TRUE(window->Editor().StktModified);
}

TEST_F(EditorWindow, ChangeMarksAreTickedByHandWithoutAnyHandler)
{
    // The counter is compared with its value at the start, so the test asks only whether the
    // clicks below add to it.
    const int before = window->HandlersRaised();
    for (EditorMark mark : Events::AllEditorMarks()) {
        // The box is found by the name the model gives for the mark, which ties each mark to a
        // real check box in the window.
        auto* box = window->findChild<QCheckBox*>(Events::EditorMarkBox(mark));
        ASSERT_NE(box, nullptr) << Events::EditorMarkBox(mark).toStdString();
        EXPECT_EQ(box->parentWidget(), window->GroupBox4());
        box->click();
        EXPECT_TRUE(box->isChecked());
        // The second click puts the box back, so each mark is tried with the earlier ones
        // unticked.
        box->click();
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(window->HandlersRaised(), before);
    // The label beside the limits box does not toggle it.
    ClickAt(window->Label2());
    EXPECT_FALSE(window->chModMinMaxTarget()->isChecked());
    // The chain box cannot be clicked.
    window->chChain()->click();
    // click() does nothing on a disabled button, and the chain box starts disabled.
    EXPECT_FALSE(window->chChain()->isChecked());
}

TEST_F(EditorWindow, SliderPositionsGiveTheBunkMatchAndSwitchTicksTheLockMark)
{
    // The tips are built from the configured word for bunks, so the expected text takes the same
    // word and does not spell it out.
    const QString bunks = Data::BunkWordPlural;
    struct Case {
        int Position;
        qint64 Match;
        const char* Tip;
    };
    // Position 2 comes last on purpose. The slider starts there, and setting a value it already
    // has signals nothing, so the handler would not run. Going 2, 1, 3, 2 makes each step a real
    // change.
    for (const Case& c : {Case{1, 0, "Any "}, Case{3, 100, "Same "}, Case{2, 75, "Similar "}}) {
        window->slAutoGroupBunks()->setValue(c.Position);
        EXPECT_EQ(window->Editor().AutoGroupBunkMatch, c.Match) << c.Position;
        EXPECT_EQ(window->slAutoGroupBunks()->toolTip(), QLatin1String(c.Tip) + bunks) << c.Position;
    }
    auto* lock = window->findChild<SwitchButton*>(QStringLiteral("swGroupLocked"));
    // Switching from code raises the same handler as the user would. The switch starts off, so
    // this is a real change, and the lock's change mark follows it.
    lock->SetValue(true);
    EXPECT_TRUE(window->chModLocked()->isChecked());
}

TEST_F(EditorWindow, ScanningShowsTheFrameAndReturnIsConsumedByTheScanField)
{
    Data::UpdatePriv = true;  // scanning is for a user who may change the event
    window->tabEvent()->setCurrentIndex(3);
    // The scan frame hides when its field loses the focus, so the window is made active before
    // scanning starts.
    window->activateWindow();
    window->cmdScanCampers()->click();
    EXPECT_TRUE(window->cvScan()->isVisible());
    EXPECT_TRUE(window->txtScanCamper()->isVisible());
    EXPECT_TRUE(window->Editor().CamperScanningActive);

    // (Not a camper code, so the scan reader needs no database.)
    for (QChar c : QStringLiteral("X12")) Key(window->txtScanCamper(), Qt::Key(c.unicode()), QString(c));
    EXPECT_EQ(window->txtScanCamper()->text(), QStringLiteral("X12"));
    // Return goes to the scan reader, not to the window's default button.
    window->cmdOK()->setEnabled(true);
    int okPressed = 0;
    // OK is enabled at this point, so a count that stays at 0 shows that the scan field consumed
    // Return. With OK disabled it would prove nothing.
    QObject::connect(window->cmdOK(), &QPushButton::clicked, [&] { ++okPressed; });
    Key(window->txtScanCamper(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(okPressed, 0);

    // Leaving the field hides the frame; scanning stays on.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // The focus event is sent directly and the focus itself is not moved, so the result does not
    // depend on the window system.
    QApplication::sendEvent(window->txtScanCamper(), &leave);
    EXPECT_FALSE(window->cvScan()->isVisible());
    // The frame's visibility and the scanning state are separate: code that needs to know whether
    // scanning is on must ask the model, not the frame.
    EXPECT_TRUE(window->Editor().CamperScanningActive);
}

TEST_F(EditorWindow, ReturnPressesOkOnlyWhileEnabledAndEscapeCloses)
{
    int okPressed = 0;
    QObject::connect(window->cmdOK(), &QPushButton::clicked, [&] { ++okPressed; });
    // OK starts disabled, so the first Return must not reach its handler; the same key after
    // enabling gives exactly one click.
    Key(window.data(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(okPressed, 0);
    window->cmdOK()->setEnabled(true);
    Key(window.data(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(okPressed, 1);

    Key(window.data(), Qt::Key_Escape, QString(QChar(27)));
    // Closing only posts the deletion, and no event loop is running here to carry it out. Sending
    // the posted deletions makes it happen now, after which the QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());  // closed and deleted
}

TEST_F(EditorWindow, CamperListMenuCopiesSelectedOrAllNames)
{
    for (const char* name : {"Ann Lee (Oak)", "Bo Ray (Elm)", "Cy Moe (Oak)"}) window->lstCampers()->addItem(name);
    // Rows 0 and 2 are chosen with a gap between them, so copying a whole range would show up as
    // Bo's name in the result.
    window->lstCampers()->item(0)->setSelected(true);
    window->lstCampers()->item(2)->setSelected(true);

    QStringList offered;
    QString choose;
    // Stands in for the user at the menu: it notes every entry offered and returns the one whose
    // text equals choose, or null if there is none. Without it the menu would wait for a real
    // click.
    Controls::SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* item : menu.actions()) {
            offered << item->text();
            if (item->text() == choose) chosen = item;
        }
        return chosen;
    });
    choose = QStringLiteral("Copy Selected");
    emit window->lstCampers()->customContextMenuRequested(QPoint(5, 5));
    // Checked after the first run only, because the second run appends its entries to the same
    // list.
    EXPECT_EQ(offered, (QStringList{"Copy Selected", "Copy All"}));
    // Every name ends with a line break, the last one included.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ann Lee (Oak)\nCy Moe (Oak)\n"));
    choose = QStringLiteral("Copy All");
    // The selection is still rows 0 and 2, yet "Copy All" must give all three names in list order.
    emit window->lstCampers()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ann Lee (Oak)\nBo Ray (Elm)\nCy Moe (Oak)\n"));
    // The runner holds references to local variables of this test, so it has to be taken out
    // before they go.
    Controls::SetMenuRunner(nullptr);
}

// The pictures of the window, one per page: to look at by hand in the folder
// BRELLWICK_SHOTS_DIR names (frmEvent.png, frmEvent-Bunks.png ...); otherwise
// in a folder of this run's own, so that runs side by side never share one.
TEST_F(EditorWindow, SavesPicturesOfEveryPage)
{
    // The folder and its contents are removed when this object goes, so pictures last only in a
    // folder named from outside.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    // The temporary path is used only when the variable is not set.
    const QString folder = qEnvironmentVariable("BRELLWICK_SHOTS_DIR", own.path());
    QDir().mkpath(folder);
    Data::UpdatePriv = true;  // the scan frame is shown for a user who may change the event
    // File names use these plain words and not the tab captions, one of which still holds the
    // marker "<bunks>".
    const QStringList pages{"Event", "Bunks", "Staff", "Campers", "Group", "Signup", "Notes"};
    for (int page = 6; page >= 0; --page) {
        window->tabEvent()->setCurrentIndex(page);
        // Scanning is started on the campers page so that its picture includes the scan frame,
        // which is hidden otherwise.
        if (page == 3) window->cmdScanCampers()->click();
        // Lets the page change and the layout take effect before the picture is taken.
        QCoreApplication::processEvents();
        const QPixmap picture = window->grab();
        // A pixmap's size is in device pixels, so this holds at a scale factor of 1.
        ASSERT_EQ(picture.size(), QSize(740, 468));
        // The first page is saved without a suffix; page 3, for example, becomes
        // frmEvent-Campers.png.
        const QString file = folder + (page == 0 ? QStringLiteral("/frmEvent.png")
                                                 : QStringLiteral("/frmEvent-%1.png").arg(pages[page]));
        EXPECT_TRUE(picture.save(file)) << file.toStdString();
    }
}

// ---------------------------------------------------------------- the opener

TEST(EventEditorOpener, EditEventOpensANewWindowPerEventWithItsOwnState)
{
    Data::ResetGlobals();  // no database: the editors open without loading
    // The setter hands back the opener that was in place. It is kept and put back at the end, so
    // that other tests find the opener they expect.
    auto previous = Events::SetEventEditorOpener(nullptr);
    frmEvent::RegisterEditorOpener();
    // Windows left from elsewhere may still exist, so the ones already there are noted and only
    // new editors are counted.
    const auto before = QApplication::topLevelWidgets();
    Events::EditEvent(41);
    // The same event is opened twice on purpose: the second call must give a second window and not
    // bring the first one forward.
    Events::EditEvent(41);
    QList<frmEvent*> opened;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<frmEvent*>(top); editor && !before.contains(top)) opened << editor;
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    for (frmEvent* editor : opened) {
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->EventID, 41);
        // The id is held both by the window and by its model, and the opener has to set the two
        // alike.
        EXPECT_EQ(editor->Editor().EventID, 41);
    }
    // A change flag set in one window must not appear in the other, although both show event 41.
    opened[0]->Editor().StktModified = true;
    EXPECT_FALSE(opened[1]->Editor().StktModified);
    // No fixture cleans up here, so the test deletes the windows it opened itself.
    for (frmEvent* editor : opened) delete editor;
    Events::SetEventEditorOpener(previous);
}

}  // namespace
