#pragma once
// What the grid-editing tests share: a main window (not shown) whose grid
// frame and cell tables the test lays out by hand, real mouse presses on the
// grid canvas at a cell's position, the contextual menu driven through the
// menu runner, and recorders for the windows the grid opens.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/MainControls.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/mainwindow/GridMenu.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSlider>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

// The grid state of a window, as the drawing would leave it.
struct GridEditAccess {
    static void Show(frmMain& w, qint64 itemType, qint64 recordId)
    {
        w.GridItemType = itemType;
        w.GridRecordID = recordId;
    }
    static void Frame(frmMain& w, qint64 col1Day, qint64 lastColDay, const std::vector<qint64>& rowPeriods)
    {
        w.GridCol1Day = col1Day;
        w.GridLastColDay = lastColDay;
        w.GridRowToPerID = rowPeriods;
        const qint64 lastRow = qint64(rowPeriods.size()) - 1;
        w.CEvents.Resize(Data::MaxDay, lastRow);
        w.CEventsHidden.Resize(Data::MaxDay, lastRow);
        w.CEventsContinues.Resize(Data::MaxDay, lastRow);
    }
    static void Cell(frmMain& w, qint64 day, qint64 row, qint64 value) { w.CEvents.At(day, row) = value; }
    // The flag tables are written a whole day at a time (every row of the day).
    static void DayFlags(frmMain& w, qint64 day, bool hidden, bool continues)
    {
        w.CEventsHidden.Fill(day, day, hidden);
        w.CEventsContinues.Fill(day, day, continues);
    }
    static void Quick(frmMain& w, bool on, qint64 target)
    {
        w.QuickModeEnabled = on;
        w.QuickModeActLocID = target;
    }
    static bool Valid(const frmMain& w) { return w.GridPositionValid; }
    static qint64 Row(const frmMain& w) { return w.GridRow; }
    static qint64 ItemType(const frmMain& w) { return w.GridItemType; }
    static qint64 RecordID(const frmMain& w) { return w.GridRecordID; }
    static TabButton* CurrentTab(const frmMain& w) { return w.tabMain->CurrentButton(); }
    static qint64 TabCount(const frmMain& w) { return w.tabMain->Buttons.size(); }
    static QString Status(const frmMain& w) { return w.lblStatus->text(); }
    static void Redrawn(frmMain& w) { w.UpdateGrid(); }
};

namespace GridEditTest {

using namespace EventsFixture;

// A press and a release of the button at the canvas position, delivered as
// the application delivers them to a widget (the test programs do not link
// Qt Test; this is what its mouseClick does for a window not on screen).
inline void MouseClick(QWidget* widget, Qt::MouseButton button, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// One entry of a contextual menu as it was offered.
struct MenuEntry {
    QString Text;
    bool Enabled = false;
    bool Checked = false;
    QVariant Tag;
    bool Separator = false;
};

// A window whose grid shows one record over days 0..6 (columns 0..6) and the
// three periods of the camp; the cells are set by the test.
class GridFixture : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn();
        Data::BunkWord = QStringLiteral("Cabin");
        window = frmMain::Instance();
        window->Grid->resize(800, 400);
        rows = {camp.Periods[0], camp.Periods[1], camp.Periods[2]};
        editors = Events::SetEventEditorOpener([this](qint64 id) { edited.push_back(id); });
        lists = Events::SetMultipleEventsOpener([this](qint64 type, qint64 id, qint64 day, qint64 period, bool all) {
            multiple.push_back({type, id, day, period, all ? 1 : 0});
        });
        GridEdit::SetJoinEventOpener([this](const GridEdit::JoinEventRequest& r) { joins.push_back(r); });
        GridEdit::SetSignupChoiceOpener([this](const GridEdit::SignupChoice& c) { signups.push_back(c); });
    }
    void TearDown() override
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Controls::SetMenuRunner(nullptr);
        frmSelect::SetPickScript(nullptr);
        Events::SetEventEditorOpener(editors);
        Events::SetMultipleEventsOpener(lists);
        GridEdit::SetJoinEventOpener(nullptr);
        GridEdit::SetSignupChoiceOpener(nullptr);
        DatabaseTest::TearDown();
    }

    // The grid shows the record; the cells are what `cells` says (day, row) -> value.
    void ShowGrid(qint64 itemType, qint64 recordId)
    {
        shownType = itemType;
        shownId = recordId;
        if (itemType == ItemType::Staff) window->radCamper[0]->setChecked(true);
    }
    void ShowCamper(qint64 camperId)
    {
        ShowGrid(ItemType::Staff, camperId);
        window->radCamper[1]->setChecked(true);
    }
    // Lays the drawing out again (as a redraw would), then the cells.
    void Lay()
    {
        Data::GridMarginWidth = kMargin;
        Data::GridColumnWidth = kColumn;
        frmMain::GridTop = kHeading;
        frmMain::GridRowHeight = kRow;
        GridEditAccess::Show(*window, shownType, shownId);
        GridEditAccess::Frame(*window, 0, 6, rows);
        for (const auto& [cell, value] : cells) GridEditAccess::Cell(*window, cell.first, cell.second, value);
        for (const auto& [day, flags] : dayFlags) GridEditAccess::DayFlags(*window, day, flags.first, flags.second);
    }
    // The layout every test draws with (as Lay sets it).
    static constexpr int kMargin = 35, kColumn = 95, kHeading = 12, kRow = 40;
    static QPoint CellPoint(qint64 day, qint64 row)
    {
        return QPoint(int(kMargin + day * kColumn + kColumn / 2), int(kHeading + row * kRow + kRow / 2));
    }
    // A left click at the cell, as the user makes it.
    void Click(qint64 day, qint64 row)
    {
        Lay();
        MouseClick(window->Grid, Qt::LeftButton, CellPoint(day, row));
    }
    // A right click at the point: the press, then the contextual-menu event
    // the framework raises for it; the menu offered is kept in `menu` and the
    // enabled entry with the text `choose` (if any) is chosen: the first one,
    // or the one after `skip` others of the same text.
    bool RightClickAt(QPoint at, const QString& choose = QString(), int skip = 0)
    {
        Lay();
        menu.clear();
        bool shown = false;
        Controls::SetMenuRunner([&](QMenu& m, const QPoint&) -> QAction* {
            shown = true;
            QAction* chosen = nullptr;
            for (QAction* a : m.actions()) {
                menu.push_back({a->text(), a->isEnabled(), a->isChecked(), a->data(), a->isSeparator()});
                if (!choose.isEmpty() && a->text() == choose && a->isEnabled() && !chosen && skip-- == 0) chosen = a;
            }
            return chosen;
        });
        MouseClick(window->Grid, Qt::RightButton, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->Grid->mapToGlobal(at));
        QApplication::sendEvent(window->Grid, &event);
        return shown;
    }
    bool RightClick(qint64 day, qint64 row, const QString& choose = QString(), int skip = 0)
    {
        return RightClickAt(CellPoint(day, row), choose, skip);
    }
    const MenuEntry* Entry(const QString& text) const
    {
        for (const MenuEntry& e : menu)
            if (e.Text == text) return &e;
        return nullptr;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const MenuEntry& e : menu) texts << (e.Separator ? QStringLiteral("-") : e.Text);
        return texts;
    }

    static qint64 Scalar(const QString& sql, const QVariantList& params = {})
    {
        Data::RowSet r;
        EXPECT_TRUE(Data::SQLSelect(r, sql, params));
        if (r.AfterLastRow()) return -1;
        return r.Column(0).IntegerValue();
    }
    static qint64 JournalRows(const QVariantList& params = {})
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM log"), params);
    }
    // The frmSelect pick: the rows with these keys, then OK.
    static void Pick(const QList<qint64>& ids)
    {
        frmSelect::SetPickScript([ids](frmSelect& s) {
            s.SelectIDs(ids);
            s.cmdOK_Action();
        });
    }

    EventsFixture::Camp camp;
    frmMain* window = nullptr;
    std::vector<qint64> rows;
    qint64 shownType = 0, shownId = 0;
    std::map<std::pair<qint64, qint64>, qint64> cells;
    std::map<qint64, std::pair<bool, bool>> dayFlags;
    std::vector<MenuEntry> menu;
    std::vector<qint64> edited;
    std::vector<std::vector<qint64>> multiple;
    std::vector<GridEdit::JoinEventRequest> joins;
    std::vector<GridEdit::SignupChoice> signups;
    Events::EventEditorOpener editors;
    Events::MultipleEventsOpener lists;
};

}  // namespace GridEditTest
