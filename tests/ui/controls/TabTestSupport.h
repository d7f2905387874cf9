#pragma once
// A shown 850-pixel tab strip on a window, the strip's events recorded in
// order, and scripted menus and drags for the tab tests.

#include "controls/ControlTestSupport.h"
#include "data/Data.h"
#include "data/Theme.h"
#include "session/Globals.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/TabButton.h"
#include "ui/controls/TabStrip.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStringList>

#include <vector>

namespace ControlTest {

class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();
        Data::TabsShowClose = false;
        Globals::CursorLocked = false;
        window.resize(900, 60);
        strip = new TabStrip(&window);
        strip->setObjectName(QStringLiteral("tabMain"));
        strip->setGeometry(0, 0, 850, 24);
        window.show();
        QObject::connect(strip, &TabStrip::Action,
                         [this](TabButton* tab) { events << "Action " + tab->ButtonCaption(); });
        QObject::connect(strip, &TabStrip::SearchChangedEvent, [this](TabButton* tab, bool on) {
            events << QStringLiteral("SearchChanged %1 %2").arg(tab->ButtonCaption(), on ? "on" : "off");
        });
        QObject::connect(strip, &TabStrip::TabRemoved, [this] { events << "TabRemoved"; });
        QObject::connect(strip, &TabStrip::NoCurrentTab, [this] { events << "NoCurrentTab"; });
    }
    void TearDown() override
    {
        Controls::SetMenuRunner(nullptr);
        Controls::SetDragRunner(nullptr);
        Globals::CursorLocked = false;
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        Data::SetSystemDarkModeOverride(std::nullopt);
        Data::ResetGlobals();
    }

    // Tabs with the given captions, added in order and laid out.
    std::vector<TabButton*> AddTabs(const QStringList& captions)
    {
        std::vector<TabButton*> tabs;
        for (const QString& caption : captions) tabs.push_back(strip->AddTab(caption));
        strip->Redraw();
        events.clear();
        return tabs;
    }
    // Captions in display order, hidden tabs included.
    QStringList Order() const
    {
        QStringList captions;
        for (const TabButton* tab : strip->Buttons) captions << tab->ButtonCaption();
        return captions;
    }
    static void DeleteClosedTabs() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the contextual menu of a canvas the way a right-click does and
    // chooses the item with the tag (none for an empty tag). Returns the texts
    // offered, with "*" after a checked one.
    QStringList UseMenu(QWidget* canvas, QPoint at, const QString& tag)
    {
        QStringList offered;
        Controls::SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* item : menu.actions()) {
                offered << item->text() + (item->isChecked() ? "*" : "");
                if (!item->isEnabled()) offered.back() += "(disabled)";
                if (Controls::MenuTag(item) == tag) chosen = item;
            }
            return chosen;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
        QApplication::sendEvent(canvas, &event);
        return offered;
    }

    QWidget window;
    TabStrip* strip = nullptr;
    QStringList events;
};

}  // namespace ControlTest
