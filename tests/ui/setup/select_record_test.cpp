// Picking records through the selector, with the pick scripted.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "setup/SelectRecord.h"
#include "mainwindow/frmMain.h"
#include "setup/frmSelect.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

qint64 AddRow(qint64 itemType, const std::vector<std::pair<QString, QVariant>>& values)
{
    const qint64 id = Data::NewRecord(itemType);
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : values) {
        sets << QStringLiteral("`%1`=?").arg(column);
        params << value;
    }
    params << id;
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE `%1` SET %2 WHERE `%3`=?")
                                     .arg(Data::GetTableName(itemType), sets.join(QLatin1Char(',')),
                                          Data::GetKeyField(itemType)),
                                 params));
    return id;
}

// What the script saw when the selector was shown.
struct Shown {
    QString prompt;
    bool selectAllEnabled = false, invertEnabled = false;
    QList<qint64> listed;
    QStringList texts;
    QList<qint64> selected;
};

class SelectRecord : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        archery = AddRow(ItemType::Act, {{"Name", "Archery"}});
        boating = AddRow(ItemType::Act, {{"Name", "Boating"}});
        canoe = AddRow(ItemType::Act, {{"Name", "Canoe"}});
        const qint64 field = AddRow(ItemType::Loc, {{"Name", "Field"}, {"MultipleEvents", 0}});
        const qint64 lake = AddRow(ItemType::Loc, {{"Name", "Lake"}, {"MultipleEvents", 1}});
        const qint64 dock = AddRow(ItemType::Loc, {{"Name", "Dock"}, {"MultipleEvents", 0}});
        range = AddRow(ItemType::ActLoc, {{"Name", "Range"}, {"ActID", archery}, {"LocID", field}, {"Findable", 1}});
        lakeSide = AddRow(ItemType::ActLoc, {{"Name", "Lake"}, {"ActID", boating}, {"LocID", lake}, {"Findable", 1}});
        dockSide = AddRow(ItemType::ActLoc, {{"Name", "Dock"}, {"ActID", boating}, {"LocID", dock}, {"Findable", 1}});
        AddRow(ItemType::ActLoc, {{"Name", "Shed"}, {"ActID", canoe}, {"LocID", dock}, {"Findable", 0}});
        // Day 3, period 2: the field is taken, the lake allows several events,
        // and the dock's event is hidden.
        AddRow(ItemType::Event, {{"ActLocID", range}, {"DayOfCamp", 3}, {"PeriodID", 2}, {"HiddenEvent", 0}});
        AddRow(ItemType::Event, {{"ActLocID", lakeSide}, {"DayOfCamp", 3}, {"PeriodID", 2}, {"HiddenEvent", 0}});
        AddRow(ItemType::Event, {{"ActLocID", dockSide}, {"DayOfCamp", 3}, {"PeriodID", 2}, {"HiddenEvent", 1}});
    }
    void TearDown() override
    {
        frmSelect::SetPickScript({});
        DatabaseTest::TearDown();
    }

    // Scripts the next pick: records what was shown, then runs the answer.
    void Answer(std::function<void(frmSelect&)> answer)
    {
        frmSelect::SetPickScript([this, answer](frmSelect& select) {
            shown = Shown{};
            shown.prompt = select.lblSelect->text();
            shown.selectAllEnabled = select.cmdSelectAll->isEnabled();
            shown.invertEnabled = select.cmdInvert->isEnabled();
            shown.listed = select.ListedIDs();
            for (int row = 0; row < select.lstSelect->count(); ++row) {
                shown.texts << select.lstSelect->item(row)->text();
                if (select.lstSelect->item(row)->isSelected()) shown.selected << shown.listed[row];
            }
            answer(select);
        });
    }
    static void Pick(frmSelect& select, const QList<qint64>& ids)
    {
        select.SelectIDs(ids);
        select.cmdOK->click();
    }

    qint64 archery = 0, boating = 0, canoe = 0, range = 0, lakeSide = 0, dockSide = 0;
    Shown shown;
};

using Keys = QList<qint64>;

TEST_F(SelectRecord, FreeActivityLocationsOfTheGridCell)
{
    frmMain::Instance()->GridDayOfCamp = 3;
    frmMain::Instance()->GridPeriodID = 2;
    Answer([this](frmSelect& s) { Pick(s, {dockSide}); });
    EXPECT_EQ(Data::PickRecord(ItemType::FreeActLoc), dockSide);
    EXPECT_EQ(shown.listed, (Keys{dockSide, lakeSide}));
    EXPECT_EQ(shown.texts, (QStringList{"Boating Dock", "Boating Lake"}));

    // Another cell: the field is free there.
    frmMain::Instance()->GridDayOfCamp = 4;
    Answer([](frmSelect& s) { s.cmdCancel->click(); });
    EXPECT_EQ(Data::PickRecord(ItemType::FreeActLoc), std::nullopt);
    EXPECT_EQ(shown.listed, (Keys{range, dockSide, lakeSide}));

    // A cell given by the caller wins over the main window's.
    Answer([this](frmSelect& s) { Pick(s, {range, lakeSide}); });
    EXPECT_EQ(Data::PickRecords(ItemType::FreeActLoc, 0, {3, 2}), (Keys{lakeSide}));
    EXPECT_EQ(shown.listed, (Keys{dockSide, lakeSide}));

    // The selector forgot the special query: activities are listed again.
    Answer([this](frmSelect& s) { Pick(s, {boating}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), boating);
    EXPECT_EQ(shown.listed, (Keys{archery, boating, canoe}));
}

TEST_F(SelectRecord, FindableActivitiesOnceEach)
{
    Answer([this](frmSelect& s) { Pick(s, {archery}); });
    EXPECT_EQ(Data::PickRecord(ItemType::FindableAct, archery), archery);
    EXPECT_EQ(shown.listed, (Keys{archery, boating}));
    EXPECT_EQ(shown.selected, Keys{archery});  // the preselected row
}

TEST_F(SelectRecord, PromptAndButtonsFollowTheKindOfPick)
{
    Answer([](frmSelect& s) { s.cmdOK->click(); });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), Keys{}) << "confirmed with no row chosen";
    EXPECT_EQ(shown.prompt, "Select one or more:");
    EXPECT_TRUE(shown.selectAllEnabled && shown.invertEnabled);

    Answer([this](frmSelect& s) { Pick(s, {canoe}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), canoe);
    EXPECT_EQ(shown.prompt, "Select one:");
    EXPECT_FALSE(shown.selectAllEnabled || shown.invertEnabled);

    // A single pick confirmed with no row chosen gives no key.
    Answer([](frmSelect& s) {
        s.SelectIDs({});
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);
}

TEST_F(SelectRecord, MultiplePicksListTheKeysInListOrder)
{
    Answer([this](frmSelect& s) { Pick(s, {canoe, archery}); });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), (Keys{archery, canoe}));

    Answer([](frmSelect& s) {
        s.SelectIDs({});
        s.cmdInvert->click();
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), (Keys{archery, boating, canoe}));

    // A double click confirms what is selected.
    Answer([this](frmSelect& s) {
        s.SelectIDs({boating});
        emit s.lstSelect->itemDoubleClicked(s.lstSelect->item(1));
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Act), Keys{boating});
}

TEST_F(SelectRecord, CancelledPicksReturnNothingAndForgetTheLastAnswer)
{
    // A confirmed pick first: a cancel after it must not hand its keys back.
    Answer([this](frmSelect& s) { Pick(s, {archery, canoe}); });
    ASSERT_EQ(Data::PickRecords(ItemType::Act), (Keys{archery, canoe}));

    Answer([this](frmSelect& s) {
        s.SelectIDs({boating});
        s.cmdCancel->click();
    });
    EXPECT_EQ(Data::PickRecords(ItemType::Act, boating), std::nullopt);
    EXPECT_EQ(Data::PickRecord(ItemType::Act, boating), std::nullopt);

    // A script that neither confirms nor cancels counts as a cancel.
    Answer([this](frmSelect& s) { s.SelectIDs({boating}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);

    // The close box cancels too, and the window goes away at once.
    Answer([this](frmSelect& s) {
        s.SelectIDs({boating});
        s.close();
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);
    EXPECT_EQ(frmSelect::OpenInstance(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A fresh window serves the next pick.
    Answer([this](frmSelect& s) { Pick(s, {archery}); });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), archery);
}

TEST_F(SelectRecord, OKAndCancelHideTheWindowWhichServesTheNextPick)
{
    frmSelect* first = nullptr;
    Answer([&](frmSelect& s) {
        first = &s;
        s.show();
        s.cmdCancel->click();
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), std::nullopt);
    Answer([&](frmSelect& s) {
        EXPECT_EQ(&s, first);
        s.show();
        Pick(s, {canoe});
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(Data::PickRecord(ItemType::Act), canoe);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSelect::OpenInstance(), first);
}

}  // namespace
