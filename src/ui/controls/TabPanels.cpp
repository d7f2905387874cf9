/*
 * Two calls working on a tab panel's bar: one turns caption shortening off and measures the row,
 * and hands a row wider than its panel to the other for restyling.
 */
#include "ui/controls/TabPanels.h"

#include "ui/controls/Colours.h"

#include <QTabBar>
#include <QTabWidget>

namespace Controls {

void NarrowTabs(QTabWidget* panel)
{
    const QPalette colours = panel->palette();
    // Colours go into the style sheet as fixed names, so a later palette change needs another
    // call.
    panel->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 3px 4px; border: 1px solid %1; border-bottom: none;"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px; background: %2; }"
                       " QTabBar::tab:selected { background: %3; }")
            .arg(ToneColour(Tone::TabBorder, colours).name(), ToneColour(Tone::TabGround, colours).name(),
                 ToneColour(Tone::TabCurrent, colours).name()));
}

void KeepTabCaptionsWhole(QTabWidget* panel)
{
    panel->setElideMode(Qt::ElideNone);
    // The bar's size hint is its row of tabs at their whole widths.
    if (panel->tabBar()->sizeHint().width() > panel->width()) NarrowTabs(panel);
}

}  // namespace Controls
