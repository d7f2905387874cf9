#pragma once
// Choosing a colour, as the message boxes go through the prompter: the program
// asks with Qt's colour dialog, tests install a scripted chooser that answers
// at once (no test waits on a dialog).

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ColourChooser {

// Shows a modal chooser starting from `start` with the prompt; the colour
// chosen, or nothing when the user cancels.
using Chooser = std::function<std::optional<QColor>(const QColor& start, const QString& prompt, QWidget* parent)>;

std::optional<QColor> Choose(const QColor& start, const QString& prompt, QWidget* parent = nullptr);

// Installs a chooser (an empty one goes back to Qt's dialog); returns the previous one.
Chooser Install(Chooser chooser);

}  // namespace ColourChooser
