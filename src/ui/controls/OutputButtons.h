#pragma once
// The output and orientation groups of a main window's toolbar: five toggles
// for where the next printout goes (printer, screen, text, CSV, PDF) and three
// for its page orientation. The choices are the program-wide settings
// Data::PrintTo and orvo::Orientation; the buttons only show them, so every
// main window brings its groups in line with the settings when it becomes
// active, and a press writes the setting before the group is set.

#include <QtGlobal>

#include <initializer_list>

class QAbstractButton;

namespace Controls {

struct OutputButtonGroup {
    QAbstractButton* Printer;
    QAbstractButton* Screen;
    QAbstractButton* Text;
    QAbstractButton* CSV;
    QAbstractButton* PDF;
};

struct OrientationButtonGroup {
    QAbstractButton* Portrait;
    QAbstractButton* Landscape;
    QAbstractButton* Auto;
};

// All five up, then the one of Data::PrintTo down; a kind without a button
// (the issue list, the camper view, anything else) becomes the screen.
void ShowOutputKind(const OutputButtonGroup& group);
// All three up, then the one of orvo::Orientation down; any other value
// leaves all three up.
void ShowOrientation(const OrientationButtonGroup& group);

// The clicked button down and the others of its group up, in the group's
// order; a click on the button already down leaves it down.
void PressOnly(std::initializer_list<QAbstractButton*> group, QAbstractButton* clicked);

// A press of an output button: Data::PrintTo becomes `kind`, then the group
// shows the clicked button down.
void ChooseOutputKind(const OutputButtonGroup& group, qint64 kind, QAbstractButton* clicked);
// A press of an orientation button, the same way with orvo::Orientation.
void ChooseOrientation(const OrientationButtonGroup& group, qint64 orientation, QAbstractButton* clicked);

}  // namespace Controls
