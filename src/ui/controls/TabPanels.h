#pragma once
// Tab panels that show every caption whole. A bar never shortens a caption;
// a row of tabs that the style's own spacing makes wider than its panel takes
// narrow tabs (4 pixels either side of the text, outlined in the tab tones of
// Colours.h), as the event editor's seven tabs always did. A row wider than
// its panel even so keeps each tab whole, the rest reached by the bar's
// scroll buttons; a window whose design tabs do not fit needs a wider panel.

class QTabWidget;

namespace Controls {

// The Form calls it for every panel once its pages are added.
void KeepTabCaptionsWhole(QTabWidget* panel);

// Gives the panel's tabs the narrow spacing.
void NarrowTabs(QTabWidget* panel);

}  // namespace Controls
