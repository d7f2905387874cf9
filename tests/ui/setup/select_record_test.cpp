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

TEST_F(SelectRecord, FreeActivityLocationsOfTheGridCell)
{
    frmMain::Instance()->GridDayOfCamp = 3;
    frmMain::Instance()->GridPeriodID = 2;
    Answer([this](frmSelect& s) { Pick(s, {dockSide}); });
    EXPECT_EQ(Data::SelectRecord(ItemType::FreeActLoc, false, 0), dockSide);
    EXPECT_EQ(shown.listed, (QList<qint64>{dockSide, lakeSide}));
    EXPECT_EQ(shown.texts, (QStringList{"Boating Dock", "Boating Lake"}));

    // Another cell: the field is free there.
    frmMain::Instance()->GridDayOfCamp = 4;
    Answer([](frmSelect& s) { s.cmdCancel->click(); });
    EXPECT_EQ(Data::SelectRecord(ItemType::FreeActLoc, false, 0), 0);
    EXPECT_EQ(shown.listed, (QList<qint64>{range, dockSide, lakeSide}));

    // The selector forgot the special query: activities are listed again.
    Answer([this](frmSelect& s) { Pick(s, {boating}); });
    EXPECT_EQ(Data::SelectRecord(ItemType::Act, false, 0), boating);
    EXPECT_EQ(shown.listed, (QList<qint64>{archery, boating, canoe}));
}

TEST_F(SelectRecord, FindableActivitiesOnceEach)
{
    Answer([this](frmSelect& s) { Pick(s, {archery}); });
    EXPECT_EQ(Data::SelectRecord(ItemType::FindableAct, false, archery), archery);
    EXPECT_EQ(shown.listed, (QList<qint64>{archery, boating}));
    EXPECT_EQ(shown.selected, QList<qint64>{archery});  // the preselected row
}

TEST_F(SelectRecord, PromptAndButtonsFollowTheKindOfPick)
{
    Answer([](frmSelect& s) { s.cmdOK->click(); });
    EXPECT_EQ(Data::SelectRecord(ItemType::Act, true, 0), -1);
    EXPECT_EQ(shown.prompt, "Select one or more:");
    EXPECT_TRUE(shown.selectAllEnabled && shown.invertEnabled);
    EXPECT_EQ(frmSelect::Instance()->SelectList, "") << "confirmed with no row chosen";
    EXPECT_TRUE(frmSelect::Instance()->SelectedIDs.isEmpty());

    Answer([this](frmSelect& s) { Pick(s, {canoe}); });
    EXPECT_EQ(Data::SelectRecord(ItemType::Act, false, 0), canoe);
    EXPECT_EQ(shown.prompt, "Select one:");
    EXPECT_FALSE(shown.selectAllEnabled || shown.invertEnabled);
}

TEST_F(SelectRecord, MultiplePicksListTheKeysInListOrder)
{
    Answer([this](frmSelect& s) { Pick(s, {canoe, archery}); });
    EXPECT_EQ(Data::SelectRecord(ItemType::Act, true, 0), -1);
    EXPECT_EQ(frmSelect::Instance()->SelectList, QStringLiteral("%1,%2").arg(archery).arg(canoe));
    EXPECT_EQ(frmSelect::Instance()->SelectedIDs, (QList<qint64>{archery, canoe}));

    Answer([](frmSelect& s) {
        s.SelectIDs({});
        s.cmdInvert->click();
        s.cmdOK->click();
    });
    EXPECT_EQ(Data::SelectRecord(ItemType::Act, true, 0), -1);
    EXPECT_EQ(frmSelect::Instance()->SelectedIDs, (QList<qint64>{archery, boating, canoe}));
}

TEST_F(SelectRecord, CancelledPicksGiveZeroAndLeaveNoChoice)
{
    for (bool multiple : {false, true}) {
        Answer([this](frmSelect& s) {
            s.SelectIDs({boating});
            s.cmdCancel->click();
        });
        EXPECT_EQ(Data::SelectRecord(ItemType::Act, multiple, boating), 0);
        EXPECT_TRUE(Data::SelectCancelled);
        EXPECT_EQ(frmSelect::Instance()->SelectedID, 0);
        EXPECT_EQ(frmSelect::Instance()->SelectList, "");
        EXPECT_TRUE(frmSelect::Instance()->SelectedIDs.isEmpty());
    }

    // The close box cancels too, and the window goes away.
    Answer([this](frmSelect& s) {
        s.SelectIDs({boating});
        s.close();
    });
    EXPECT_EQ(Data::SelectRecord(ItemType::Act, false, 0), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSelect::OpenInstance(), nullptr);

    // A fresh window serves the next pick.
    Answer([this](frmSelect& s) { Pick(s, {archery}); });
    EXPECT_EQ(Data::SelectRecord(ItemType::Act, false, 0), archery);
}

}  // namespace
