/*
 * Asks for a colour through one replaceable function held for the whole process, with Qt's colour
 * dialog answering while that function is empty.
 */
#include "ui/widgets/ColourChooser.h"

#include <QColorDialog>

namespace ColourChooser {

namespace {

Chooser& InstalledChooser()
{
    static Chooser chooser;
    return chooser;
}

}  // namespace

std::optional<QColor> Choose(const QColor& start, const QString& prompt, QWidget* parent)
{
    if (const Chooser& chooser = InstalledChooser()) return chooser(start, prompt, parent);
    const QColor chosen = QColorDialog::getColor(start, parent, prompt);
    // Qt reports a cancelled dialog as an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

Chooser Install(Chooser chooser)
{
    Chooser previous = std::move(InstalledChooser());
    InstalledChooser() = std::move(chooser);
    return previous;
}

}  // namespace ColourChooser
