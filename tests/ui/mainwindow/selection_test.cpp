// The selection panel on a small camp: the bunk popup, the record chooser and
// the person picker open their tabs and switch the grid once to the last;
// the Sets page opens the activity-locations of an event type or a department
// in the active days; the live activity summary and the activity editor
// are handed the activity of the shown activity-location.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/ItemTypes.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/TabButton.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/dialogs/frmStaffSelect.h"

#include <QListWidget>

// The same in every test file that uses it.
struct SelectionTestAccess {
    static qint64 ItemType(const frmMain* w) { return w->GridItemType; }
    static qint64 RecordID(const frmMain* w) { return w->GridRecordID; }
    static bool QuickMode(const frmMain* w) { return w->QuickModeEnabled; }
    static qint64 QuickChoice(const frmMain* w) { return w->QuickModeActLocID; }
    static std::vector<qint64> Rows(const frmMain* w) { return w->GridRowToPerID; }
};

namespace {

using namespace EventsFixture;

class MainWindowSelection : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        camp = MakeCamp();
        // The bunk lists offer the bunks of the sessions in the active days.
        const qint64 season = Make(ItemType::Session, {{QStringLiteral("DayBegin"), 0}, {QStringLiteral("DayEnd"), 55}});
        for (qint64 bunk : camp.Bunks)
            Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), season}});
        LogIn();
        window = frmMain::NewWindow();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        frmSelect::SetPickScript({});
        frmStaffSelect::SetPickScript({});
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }

    // (record type, record ID) of every tab, in bar order.
    std::vector<std::pair<qint64, qint64>> Tabs() const
    {
        std::vector<std::pair<qint64, qint64>> tabs;
        for (const TabButton* tab : std::as_const(window->tabMain->Buttons))
            tabs.emplace_back(tab->RecordType(), tab->RecordID());
        return tabs;
    }
    std::pair<qint64, qint64> Shown() const
    {
        return {SelectionTestAccess::ItemType(window), SelectionTestAccess::RecordID(window)};
    }
    qint64 CurrentRecord() const
    {
        const TabButton* tab = window->tabMain->CurrentButton();
        return tab ? tab->RecordID() : 0;
    }
    // Chooses the popup's row with this key, as a user would.
    static void Choose(QComboBox* popup, qint64 key)
    {
        const int row = popup->findData(key);
        ASSERT_GE(row, 0) << popup->objectName().toStdString() << " lists " << key;
        popup->setCurrentIndex(row);
        emit popup->activated(row);
    }
    // The record chooser's next answer: OK with these keys chosen, or Cancel.
    static void AnswerChooser(const QList<qint64>& ids, bool ok = true)
    {
        frmSelect::SetPickScript([ids, ok](frmSelect& select) {
            select.SelectIDs(ids);
            // OK by code: the button is off while nothing is chosen.
            if (ok)
                select.cmdOK_Action();
            else
                select.cmdCancel->click();
        });
    }

    Camp camp;
    QPointer<frmMain> window;
};

TEST_F(MainWindowSelection, TheBunkPopupOpensTheChosenBunkOnceAndReusesItsTab)
{
    window->tabSelector->setCurrentIndex(1);
    window->tabSelector->setCurrentIndex(0);  // refills the popup
    Choose(window->cbxSelectBunk, camp.Bunks[1]);
    Choose(window->cbxSelectBunk, camp.Bunks[0]);
    Choose(window->cbxSelectBunk, camp.Bunks[1]);
    EXPECT_EQ(Tabs(), (std::vector<std::pair<qint64, qint64>>{{ItemType::Bunk, camp.Bunks[1]},
                                                               {ItemType::Bunk, camp.Bunks[0]}}));
    EXPECT_EQ(Shown(), std::make_pair(ItemType::Bunk, camp.Bunks[1]));
    EXPECT_EQ(window->tabMain->CurrentButton()->ButtonCaption(), QStringLiteral("Cabin 2"));
}

// A bunk saved elsewhere (the bunk editor reports its save on the change
// feed) is offered by the bunk popup at once, without a change of page; the
// refill opens no tab. Another page's popups wait for their page.
TEST_F(MainWindowSelection, TheBunkPopupFollowsBunksSavedElsewhere)
{
    window->tabSelector->setCurrentIndex(0);
    const qint64 session = Make(ItemType::Session, {{QStringLiteral("DayBegin"), 0}, {QStringLiteral("DayEnd"), 55}});
    auto addBunk = [&](const char* name) {
        const qint64 bunk = Make(ItemType::Bunk, {{QStringLiteral("Name"), QLatin1String(name)}});
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), session}});
        Data::RecordChanged(ItemType::Bunk, bunk);
        QApplication::processEvents();
        return bunk;
    };
    const qint64 added = addBunk("Cabin 9");
    EXPECT_GE(window->cbxSelectBunk->findData(added), 0);
    EXPECT_EQ(window->cbxSelectBunk->currentIndex(), -1);
    EXPECT_TRUE(Tabs().empty());

    window->tabSelector->setCurrentIndex(1);
    const qint64 later = addBunk("Cabin 10");
    window->tabSelector->setCurrentIndex(0);
    EXPECT_GE(window->cbxSelectBunk->findData(later), 0) << "refilled when its page comes forward";
}

TEST_F(MainWindowSelection, ChoosersOpenEveryPickedRecordAndShowTheLast)
{
    const qint64 pool = ActLoc(camp.Act, QStringLiteral("Pool"));
    struct Case {
        const char* Name;
        QPushButton* Button;
        qint64 Kind;
        QList<qint64> Picked;
    };
    const Case cases[] = {
        {"bunks", window->cmdSelectBunk, ItemType::Bunk, {camp.Bunks[0], camp.Bunks[1]}},
        // In the chooser's order: "Archery Pool" before "Archery Range".
        {"activity-locations", window->cmdSelectActLoc, ItemType::ActActLoc, {pool, camp.ActLoc}},
    };
    for (const Case& c : cases) {
        window->tabMain->RemoveAllTabs();
        AnswerChooser(c.Picked);
        c.Button->click();
        std::vector<std::pair<qint64, qint64>> expected;
        for (qint64 id : c.Picked) expected.emplace_back(c.Kind, id);
        EXPECT_EQ(Tabs(), expected) << c.Name;
        EXPECT_EQ(Shown(), std::make_pair(c.Kind, c.Picked.last())) << c.Name;

        // A cancelled chooser changes nothing, also with rows chosen.
        AnswerChooser({c.Picked.first()}, false);
        c.Button->click();
        EXPECT_EQ(Tabs(), expected) << c.Name;
        EXPECT_EQ(CurrentRecord(), c.Picked.last()) << c.Name;

        // Confirmed with nothing chosen: the tabs stay, none is current.
        AnswerChooser({});
        c.Button->click();
        EXPECT_EQ(Tabs().size(), expected.size()) << c.Name;
        EXPECT_EQ(window->tabMain->CurrentButton(), nullptr) << c.Name;
        EXPECT_EQ(Shown(), std::make_pair(qint64(0), qint64(0))) << c.Name;
    }
}

TEST_F(MainWindowSelection, ThePersonPickerOffersStaffAndCampersAndOpensThePicked)
{
    // A bunk counselor (type 1) and a camper (type 14).
    const qint64 staff = Person(QStringLiteral("Robin"), QStringLiteral("Lake"), 1, {});
    const qint64 camper = Person(QStringLiteral("Sam"), QStringLiteral("Ash"), 14, {{QStringLiteral("BunkID"), camp.Bunks[0]}});
    QList<qint64> offered;
    frmStaffSelect::SetPickScript([&](frmStaffSelect& p) {
        EXPECT_TRUE(p.Multiple);
        p.All();  // every person type the pick offers
        for (int row = 0; row < p.RowCount(); ++row) {
            offered << p.RowStaffID(row);
            p.SetRowSelected(row, p.RowStaffID(row) == staff || p.RowStaffID(row) == camper);
        }
        p.cmdOK->click();
    });
    window->cmdSelectPeople->click();
    EXPECT_TRUE(offered.contains(staff) && offered.contains(camper)) << offered.size();
    ASSERT_EQ(Tabs().size(), 2u);
    EXPECT_EQ(Tabs()[0].first, ItemType::Staff);
    EXPECT_EQ(Shown(), std::make_pair(ItemType::Staff, Tabs()[1].second));
    EXPECT_EQ(window->tabSelector->currentIndex(), 1);

    frmStaffSelect::SetPickScript([](frmStaffSelect& p) { p.cmdCancel->click(); });
    window->cmdSelectPeople->click();
    EXPECT_EQ(Tabs().size(), 2u);
}

TEST_F(MainWindowSelection, SetsOpenTheActivityLocationsUsedInTheActiveDaysByActivityThenLocationName)
{
    // Two activities of two departments; "Canoeing" sorts before "Archery"'s
    // locations only by the activity name.
    const qint64 water = Dept(QStringLiteral("Waterfront"));
    const qint64 canoe = Act(QStringLiteral("Canoeing"), water);
    const qint64 dock = ActLoc(canoe, QStringLiteral("Dock"));
    const qint64 bay = ActLoc(canoe, QStringLiteral("Bay"));
    const qint64 field = ActLoc(camp.Act, QStringLiteral("Field"));
    const qint64 unused = EType(QStringLiteral("Spare"));
    const qint64 p1 = camp.Periods[0];
    Event(dock, camp.EType, 2, p1);
    Event(bay, camp.EType, 3, p1);
    Event(bay, camp.EType, 4, p1);  // the same location twice: one tab
    Event(camp.ActLoc, camp.EType, 5, p1);
    Event(field, camp.EType, 20, p1);  // outside the active days
    Event(field, camp.OverlayEType, 6, p1);
    Data::DayBegin = 0;
    Data::DayEnd = 13;
    window->tabSelector->setCurrentIndex(3);

    using Tabs_ = std::vector<std::pair<qint64, qint64>>;
    const auto A = ItemType::ActActLoc;
    struct Case {
        const char* Name;
        QComboBox* Popup;
        qint64 Key;
        Tabs_ Expected;  // the bar afterwards
        qint64 Current;  // 0: none
    };
    const Case cases[] = {
        {"regular type", window->cbxSelectEType, camp.EType, {{A, camp.ActLoc}, {A, bay}, {A, dock}}, dock},
        // An open tab is reused, not added again.
        {"overlay type", window->cbxSelectEType, camp.OverlayEType,
         {{A, camp.ActLoc}, {A, bay}, {A, dock}, {A, field}}, field},
        {"type without events in the days", window->cbxSelectEType, unused,
         {{A, camp.ActLoc}, {A, bay}, {A, dock}, {A, field}}, 0},
        {"department", window->cbxSelectDept, water, {{A, camp.ActLoc}, {A, bay}, {A, dock}, {A, field}}, dock},
    };
    for (const Case& c : cases) {
        Choose(c.Popup, c.Key);
        EXPECT_EQ(Tabs(), c.Expected) << c.Name;
        EXPECT_EQ(CurrentRecord(), c.Current) << c.Name;
        EXPECT_EQ(SelectionTestAccess::RecordID(window), c.Current) << c.Name;
    }

    // The sports department's events: the range and the field, in name order.
    window->tabMain->RemoveAllTabs();
    Choose(window->cbxSelectDept, camp.Dept);
    EXPECT_EQ(Tabs(), (Tabs_{{A, field}, {A, camp.ActLoc}}));
    EXPECT_EQ(CurrentRecord(), camp.ActLoc);
}

TEST_F(MainWindowSelection, TheSummaryAndTheEditorAreHandedTheShownActivity)
{
    const qint64 pool = ActLoc(camp.Act, QStringLiteral("Pool"));
    QStringList opened;
    qint64 printToInside = 0;
    Windows::SetOpener(WindowId::PrintBunkActivitySummary, [&](QWidget*, qint64 id) {
        opened << QStringLiteral("summary %1").arg(id);
        printToInside = Data::PrintTo;
        Data::PrintTo = 2;  // a user without the print right is sent to the screen
        return true;
    });
    Windows::SetOpener(WindowId::Activity, [&](QWidget*, qint64 id) {
        opened << QStringLiteral("editor %1").arg(id);
        return true;
    });
    AnswerChooser({pool});
    window->cmdSelectActLoc->click();
    ASSERT_EQ(Shown(), std::make_pair(ItemType::ActActLoc, pool));

    window->tbPrinter->click();
    window->cmdLiveBunkActSum->click();
    window->cmdEditAct_Pressed(window->cmdEditAct);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("summary %1").arg(camp.Act),
                                   QStringLiteral("editor %1").arg(camp.Act)}));
    EXPECT_EQ(printToInside, 1);
    EXPECT_EQ(Data::PrintTo, 1) << "the toolbar's output comes back after the report";
    EXPECT_TRUE(window->tbPrinter->isChecked());
    EXPECT_FALSE(window->tbScreen->isChecked());

    // On a bunk schedule both say so and open nothing.
    opened.clear();
    Choose(window->cbxSelectBunk, camp.Bunks[0]);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Select an Activity"), 1, kIconStop);
        prompter->Expect(QStringLiteral("Select an Activity"), 1, kIconStop);
        window->cmdLiveBunkActSum->click();
        window->cmdEditAct_Pressed(window->cmdEditAct);
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MainWindowSelection, TheMealsToggleRedrawsTheGridWithOrWithoutTheMealPeriods)
{
    const qint64 lunch = Period(QStringLiteral("Lunch"), 2, {{QStringLiteral("PeriodType"), 2}});
    const std::vector<qint64> regular{camp.Periods[0], camp.Periods[1], camp.Periods[2]};
    Data::ShowMeals = false;
    Choose(window->cbxSelectBunk, camp.Bunks[0]);
    ASSERT_EQ(SelectionTestAccess::Rows(window), regular);

    window->tbMeals->click();
    EXPECT_TRUE(Data::ShowMeals);
    const std::vector<qint64> withMeals = SelectionTestAccess::Rows(window);
    EXPECT_EQ(withMeals.size(), 4u);
    EXPECT_NE(std::find(withMeals.begin(), withMeals.end(), lunch), withMeals.end());

    window->tbMeals->click();
    EXPECT_FALSE(Data::ShowMeals);
    EXPECT_EQ(SelectionTestAccess::Rows(window), regular);
}

}  // namespace
